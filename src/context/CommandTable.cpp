/*
 * Keeps one entry per CommandId in an array indexed by the id: its info, its handler and a QAction
 * parented to the table. add wires each action's triggered signal to run, so buttons, keys and
 * trigger all end in run, which checks help mode before it calls the handler.
 */
#include "context/CommandTable.h"

#include "platform/skin/ErrorDisplay.h"

#include <QAction>

CommandTable::CommandTable(QObject *parent) : QObject(parent) {}

CommandTable::~CommandTable() = default;

QAction *CommandTable::add(const CommandInfo &info, Handler handler)
{
    Entry &entry = m_entries[int(info.id)];
    // Each id may be added only once; a second add trips this assertion in debug builds.
    Q_ASSERT(!entry.action);
    entry.info = info;
    entry.handler = std::move(handler);
    entry.action = new QAction(this);
    entry.action->setObjectName(info.name);
    entry.action->setShortcuts(info.keys);
    const CommandId id = info.id;
    connect(entry.action, &QAction::triggered, this, [this, id] { run(id); });
    return entry.action;
}

bool CommandTable::contains(CommandId id) const
{
    return m_entries[int(id)].action != nullptr;
}

QAction *CommandTable::action(CommandId id) const
{
    Q_ASSERT(contains(id));
    return m_entries[int(id)].action;
}

const CommandInfo &CommandTable::info(CommandId id) const
{
    return m_entries[int(id)].info;
}

QList<CommandId> CommandTable::ids() const
{
    QList<CommandId> ids;
    for (const Entry &entry : m_entries)
        if (entry.action)
            ids << entry.info.id;
    return ids;
}

void CommandTable::trigger(CommandId id)
{
    if (contains(id))
        action(id)->trigger();
}

void CommandTable::setHelpMode(std::function<bool()> active, std::function<void()> notice)
{
    m_helpModeActive = std::move(active);
    m_helpModeNotice = std::move(notice);
}

void CommandTable::run(CommandId id)
{
    const Entry &entry = m_entries[int(id)];
    const QByteArray what = QByteArrayLiteral("command ") + entry.info.name.toUtf8();
    ErrorDisplay::guard(what.constData(), [this, &entry] {
        // The notice replaces the handler only when the command asks for it and a help-mode check
        // is set and answers true; a missing notice callback then makes the command do nothing at
        // all.
        if (entry.info.helpModeNotice && m_helpModeActive && m_helpModeActive()) {
            if (m_helpModeNotice)
                m_helpModeNotice();
            return;
        }
        if (entry.handler)
            entry.handler();
    });
}
