#pragma once

#include "export/WordExportOptions.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QTextDocument;
class WordSelection;

// Writes a book's records into a new Word document: an optional title
// page, then each record's date line, caption line and body, separated by
// page breaks or blank lines. The book is read through a table of its own,
// so the main window's record, selection and the system clipboard stay as
// they are.
class WordExporter
{
public:
    // The date line of a record: weekday, date and time of its creation.
    using StampText = std::function<QString(const QVariant &day, const QVariant &date, const QVariant &time)>;
    // Records done so far and in all; false cancels the export.
    using Progress = std::function<bool(int done, int total)>;

    enum class Result { Done, Cancelled, NoRecords, BookUnreadable, SaveFailed };

    WordExporter(const WordExportOptions &options, StampText stampText);

    // bookFolder: stored form, ending with a separator; byCaption: the
    // order of the record list. onlyRecord: the key of the one record to
    // export instead of all. The document goes to outputPath, which must
    // not exist yet.
    Result exportBook(const QString &bookFolder, bool byCaption, const QString &bookName,
                      std::optional<qint64> onlyRecord, const QString &outputPath, const Progress &progress = {});

    QString errorText() const { return m_error; }

    // One record as it goes into the document.
    void composeRecord(QTextDocument *target, const QVariant &day, const QVariant &date, const QVariant &time,
                       const QString &caption, const QByteArray &body) const;

    // A file name in the folder that does not exist yet:
    // "<book name> <date> <time>.docx", numbered when taken.
    static QString freshDocumentPath(const QString &folder, const QString &bookName);

private:
    void titlePage(WordSelection &selection, const QString &bookName) const;

    WordExportOptions m_options;
    StampText m_stampText;
    QString m_error;
};
