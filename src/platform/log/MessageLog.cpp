#include "platform/log/MessageLog.h"

#include "platform/log/LogFile.h"

#include <QMutex>
#include <QtGlobal>

#include <memory>

namespace {

struct State {
    QMutex mutex;
    std::shared_ptr<LogFile> file;  // shared so a message in flight outlives uninstall()
    QtMessageHandler previous = nullptr;
    bool installed = false;
};

// Never destroyed: messages sent while static objects are torn down at exit
// must still find it. The log is flushed after every entry, so nothing is lost.
State &state()
{
    static State *const s = new State;
    return *s;
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Set while this thread writes, so a message raised by the writing itself
    // goes only to the previous handler instead of deadlocking on the log.
    static thread_local bool writing = false;

    std::shared_ptr<LogFile> file;
    QtMessageHandler previous;
    {
        QMutexLocker lock(&state().mutex);
        file = state().file;
        previous = state().previous;
    }
    if (file && !writing) {
        writing = true;
        file->write(type, QString::fromUtf8(context.category), message);
        writing = false;
    }
    if (previous)
        previous(type, context, message);
}

} // namespace

namespace MessageLog {

bool install(const QString &folder)
{
    auto file = std::make_shared<LogFile>(folder);
    if (!file->isOpen())
        return false;
    QMutexLocker lock(&state().mutex);
    state().file = std::move(file);
    // Installing twice must not make this handler its own previous one.
    if (!state().installed) {
        state().previous = qInstallMessageHandler(handleMessage);
        state().installed = true;
    }
    return true;
}

void uninstall()
{
    std::shared_ptr<LogFile> file;
    {
        QMutexLocker lock(&state().mutex);
        if (!state().installed)
            return;
        qInstallMessageHandler(state().previous);
        state().previous = nullptr;
        state().installed = false;
        file = std::move(state().file);
    }
    // Closed here, outside the lock, unless a message is still being written.
}

QString path()
{
    QMutexLocker lock(&state().mutex);
    return state().file ? state().file->path() : QString();
}

} // namespace MessageLog
