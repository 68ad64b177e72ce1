// Exports a book to a Word document without the program's windows, for
// scripts and checks: all records, a title page, the date line right, the
// caption line centred, page breaks between records.
//   quillery-export BOOKFOLDER OUTPUT.docx [--title NAME]

#include "export/WordExporter.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTime>
#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "quillery-export: %s\n", qPrintable(message));
    return 1;
}

// Weekday (1 = Sunday), two spaces, short date, two spaces, long time.
QString stampText(const QVariant &day, const QVariant &date, const QVariant &time)
{
    const QLocale locale = QLocale::system();
    const int stored = day.toInt();
    const QString name = stored >= 1 && stored <= 7 ? locale.dayName(stored == 1 ? 7 : stored - 1) : QString();
    const QDate d = QDate::fromString(date.toString(), Qt::ISODate);
    const QTime t = QTime::fromString(time.toString(), QStringLiteral("HH:mm:ss"));
    return name + QStringLiteral("  ") + (d.isValid() ? locale.toString(d, QLocale::ShortFormat) : date.toString())
           + QStringLiteral("  ") + (t.isValid() ? locale.toString(t, QLocale::LongFormat) : time.toString());
}

} // namespace

int main(int argc, char **argv)
{
    // No display is needed: the documents are laid out offscreen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2 && !(args.size() == 4 && args[2] == QStringLiteral("--title"))) {
        std::fprintf(stderr, "usage: quillery-export BOOKFOLDER OUTPUT.docx [--title NAME]\n");
        return 2;
    }
    const QFileInfo book(args[0]);
    if (!book.isDir() || !QFileInfo::exists(QDir(args[0]).filePath(QStringLiteral("bf.db"))))
        return fail(QStringLiteral("%1 is not a book folder (it holds no bf.db)").arg(args[0]));
    if (QFileInfo::exists(args[1]))
        return fail(QStringLiteral("%1 exists already; it is not replaced").arg(args[1]));
    const QString title = args.size() == 4 ? args[3] : book.fileName();

    WordExportOptions options;
    WordExporter exporter(options, stampText);
    const WordExporter::Result result = exporter.exportBook(
        QDir::toNativeSeparators(book.absoluteFilePath()) + QDir::separator(), true, title, std::nullopt, args[1]);
    switch (result) {
    case WordExporter::Result::Done:
        return 0;
    case WordExporter::Result::NoRecords:
        return fail(QStringLiteral("the book has no records"));
    case WordExporter::Result::BookUnreadable:
        return fail(QStringLiteral("the book cannot be read: %1").arg(exporter.errorText()));
    case WordExporter::Result::SaveFailed:
        return fail(QStringLiteral("the document cannot be written: %1").arg(exporter.errorText()));
    case WordExporter::Result::Cancelled:
        break;
    }
    return 1;
}
