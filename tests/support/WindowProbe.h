#pragma once

#include "app/window/TMainForm.h"
#include "context/AppContext.h"

#include <QCoreApplication>
#include <QLabel>
#include <memory>

// The main window as main() builds it — an application context from the
// program folder, the window over it — for a test that drives it through its
// commands and looks at its controls by their names.
class TestWindow
{
public:
    // A fresh home makes every window a first run; its welcome window is
    // shown only where a test asks for it.
    explicit TestWindow(bool welcome = false)
        : m_context(std::make_unique<AppContext>(QCoreApplication::applicationDirPath())),
          m_form(std::make_unique<TMainForm>(*m_context))
    {
        m_context->flags().welcomeOnFirstRun = welcome;
    }

    TMainForm &form() const { return *m_form; }
    AppContext &context() const { return *m_context; }

private:
    // The context outlives the window, as in main().
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<TMainForm> m_form;
};

// A control of the window by its name.
template <class Widget>
Widget *control(const QWidget &window, const char *name)
{
    return window.findChild<Widget *>(QString::fromLatin1(name));
}

inline QString panelText(const QWidget &window, const char *name)
{
    const QLabel *panel = control<QLabel>(window, name);
    return panel ? panel->text() : QString();
}

inline void runCommand(TMainForm &form, CommandId id)
{
    form.context().commands().trigger(id);
}
