#pragma once

#include <QFile>
#include <QMutex>
#include <QString>
#include <QtGlobal>

// The program's append-only log, quillery.log in a folder chosen by the
// caller. Opening it moves the earlier runs back one generation
// (quillery.log -> quillery.1.log -> ... -> quillery.<kGenerations>.log, the
// oldest dropped); a file about to grow past kMaxBytes is moved back the same
// way while running, so a runaway loop cannot fill the disk.
//
// Each entry is one UTF-8 line: local time with milliseconds and UTC offset,
// level, category and message. Line breaks inside a message become indented
// continuation lines, so a new entry is always a line starting with a digit.
// Every entry is flushed at once; a crash right after it keeps it.
//
// Safe to use from any thread. When the folder or the file cannot be made,
// the log stays closed and write() does nothing: logging never fails loudly.
class LogFile
{
public:
    static constexpr int kGenerations = 4;  // earlier logs kept beside the current one
    static constexpr qint64 kMaxBytes = 1024 * 1024;

    explicit LogFile(const QString &folder);
    ~LogFile();

    LogFile(const LogFile &) = delete;
    LogFile &operator=(const LogFile &) = delete;

    bool isOpen() const;
    // The current log file; empty when the log is closed.
    QString path() const;

    // An empty category is written as "default", as Qt names its own.
    void write(QtMsgType type, const QString &category, const QString &message) noexcept;

private:
    void shiftGenerations();
    bool openCurrent();
    QString generationPath(int generation) const;

    mutable QMutex m_mutex;
    QString m_folder;
    QFile m_file;
    qint64 m_size = 0;
};
