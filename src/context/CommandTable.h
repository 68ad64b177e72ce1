#pragma once

#include "context/CommandId.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QAction;

// What a command is, apart from what it does.
struct CommandInfo
{
    CommandId id;
    QString name;     // object name of its action: the control's name
    QString hintKey;  // key of its hint in the language file's "Hints"
    QList<QKeySequence> keys;
    // In help mode the command shows the help-mode notice instead of acting.
    bool helpModeNotice = false;
};

// The table of commands: one QAction per command id, carrying its keys,
// with the handler that runs it. Buttons and keys trigger the action; windows
// and tests run a command by id. A handler's error is caught here, at the
// command's edge, and shown through the one error display, so no exception
// ever leaves a slot.
class CommandTable : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    explicit CommandTable(QObject *parent = nullptr);
    ~CommandTable() override;

    QAction *add(const CommandInfo &info, Handler handler);
    bool contains(CommandId id) const;
    QAction *action(CommandId id) const;
    const CommandInfo &info(CommandId id) const;
    QList<CommandId> ids() const;

    // Runs the command as its button or key would: nothing when its action is
    // disabled, the notice instead in help mode where the command says so.
    void trigger(CommandId id);

    // How the table knows help mode is on, and shows the notice.
    void setHelpMode(std::function<bool()> active, std::function<void()> notice);

private:
    void run(CommandId id);

    struct Entry
    {
        CommandInfo info;
        Handler handler;
        QAction *action = nullptr;
    };
    std::array<Entry, kCommandCount> m_entries;
    std::function<bool()> m_helpModeActive;
    std::function<void()> m_helpModeNotice;
};
