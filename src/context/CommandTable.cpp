#include "context/CommandTable.h"

#include "platform/skin/ErrorDisplay.h"

#include <QAction>

CommandTable::CommandTable(QObject *parent) : QObject(parent) {}

CommandTable::~CommandTable() = default;

QAction *CommandTable::add(const CommandSpec &spec, Handler handler)
{
    Entry &entry = m_entries[int(spec.id)];
    Q_ASSERT(!entry.action);
    entry.spec = spec;
    entry.handler = std::move(handler);
    entry.action = new QAction(this);
    entry.action->setObjectName(spec.name);
    entry.action->setShortcuts(spec.keys);
    const CommandId id = spec.id;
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

const CommandSpec &CommandTable::spec(CommandId id) const
{
    return m_entries[int(id)].spec;
}

QList<CommandId> CommandTable::ids() const
{
    QList<CommandId> ids;
    for (const Entry &entry : m_entries)
        if (entry.action)
            ids << entry.spec.id;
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
    const QByteArray what = QByteArrayLiteral("command ") + entry.spec.name.toUtf8();
    ErrorDisplay::guard(what.constData(), [this, &entry] {
        if (entry.spec.helpModeNotice && m_helpModeActive && m_helpModeActive()) {
            if (m_helpModeNotice)
                m_helpModeNotice();
            return;
        }
        if (entry.handler)
            entry.handler();
    });
}
