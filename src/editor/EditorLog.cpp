/*
 * Defines the lcEditor logging category for the editor's messages.
 */
#include "editor/EditorLog.h"

Q_LOGGING_CATEGORY(lcEditor, "quillery.editor")
