#pragma once

class QString;
class QWidget;

// The main window as help mode and the tour see it: what they do to it that
// no command of the command table does. Commands themselves (new record,
// save, sort, the library button) the tour runs by their ids.
class TourHost
{
public:
    virtual ~TourHost() = default;

    virtual QWidget *tourWindow() = 0;
    // The editor fills the window (the full-window layout is on).
    virtual bool editorFillsWindow() const = 0;
    // The tour's typing: the caption box or the body shows the text typed
    // so far, the control focused, the record taking it as typed.
    virtual void showTypedCaption(const QString &text) = 0;
    virtual void showTypedBody(const QString &text) = 0;
    // Loads an RTF file into the current record's body (nothing when the
    // file cannot be read).
    virtual void loadBodyFromFile(const QString &path) = 0;
    // A bookmark at the start of the caret's line, and the strip shown.
    virtual void addBookmarkAtCaretLine() = 0;
    // The skin named in the settings is loaded and the window restyled:
    // the editor's look, the frames and the button pictures.
    virtual void applySkinFromSettings() = 0;
    virtual void reloadButtonPictures() = 0;
    virtual void setHelpButtonEnabled(bool enabled) = 0;
    // Repaints the frames whose look help mode changes.
    virtual void repaintFrames() = 0;
};
