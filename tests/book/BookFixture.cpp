/*
 * Builds the temporary book folder used by the book tests, and the helpers that fill a table, read
 * back its captions and make RTF bodies of a chosen size.
 */
#include "BookFixture.h"

#include "book/BookSchema.h"
#include "book/Table.h"

#include <QDir>
#include <QFile>

BookFixture::BookFixture()
{
    // Each step runs only if the previous one succeeded, because && stops at the first failure.
    // The Date folder must exist before the date table can be created inside it.
    m_valid = m_dir.isValid() && QDir(m_dir.path()).mkdir(QStringLiteral("Date"))
              && BookSchema::createRecordTable(tablePath()) && BookSchema::createDateTable(dateFolder() + "/d.db");
}

void BookFixture::open(Table &table, const QString &order) const
{
    table.open(folder(), QStringLiteral("bf.db"), order);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void addRecords(Table &table, const QStringList &captions, const QStringList &dates)
{
    for (int i = 0; i < captions.size(); ++i) {
        table.insert();
        table.setFieldValue(QStringLiteral("Caption"), captions.at(i));
        // When fewer dates than captions are given, the remaining records get no Date or Time.
        if (i < dates.size()) {
            table.setFieldValue(QStringLiteral("Date"), dates.at(i));
            table.setFieldValue(QStringLiteral("Time"), QStringLiteral("12:00:00"));
        }
        table.post();
    }
}

QStringList captionsShown(const Table &table)
{
    QStringList out;
    for (int row = 0; row < table.rowCount(); ++row)
        out << table.valueAt(row, QStringLiteral("Caption")).toString();
    return out;
}

QByteArray rtfBody(const QString &label, int size)
{
    QByteArray body = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + label.toUtf8() + "\\par ";
    // Padding stops once the body reaches size - 1, so the closing brace brings it to at least
    // size. It can overshoot by up to one 27-byte phrase: for size 200 the result ends between 200
    // and 226 bytes. A label longer than size gets no padding.
    while (body.size() < size - 1)
        body += "lorem ipsum dolor sit amet ";
    return body + "}";
}
