/*
 * Defines the lcTools logging category, "quillery.tools", used by the tools' log lines.
 */
#include "tools/ToolsLog.h"

Q_LOGGING_CATEGORY(lcTools, "quillery.tools")
