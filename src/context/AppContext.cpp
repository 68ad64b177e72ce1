/*
 * Holds each run's shared state; the constructor stores the program folder and ties the command
 * table's help mode to the run flag.
 */
#include "context/AppContext.h"

AppContext::AppContext(QString programFolder, QObject *parent)
    : QObject(parent), m_commands(new CommandTable(this))
{
    m_folders.program = std::move(programFolder);
    m_commands->setHelpMode([this] { return m_flags.helpMode; }, {});
}

AppContext::~AppContext() = default;

void AppContext::setCurrentBook(const CurrentBook &book)
{
    m_currentBook = book;
    Q_EMIT currentBookChanged();
}
