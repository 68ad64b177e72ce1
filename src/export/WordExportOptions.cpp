/*
 * Loads and saves the Word export choices in the "Word" settings section. Each alignment is stored
 * as three booleans, of which saveChoices writes exactly one as true, and alignment reads them
 * back. Fonts are read from the "Font" section but saveChoices does not write them; the dialog
 * stores them.
 */
#include "export/WordExportOptions.h"

#include "settings/Profile.h"

namespace {

const QString kWord = QStringLiteral("Word");
const QString kFont = QStringLiteral("Font");

// Reading order decides ties: Left and Right both true gives Left. A missing key defaults to true
// only for the fallback's own key, so a file with no alignment keys yields the fallback.
WordExportOptions::Align alignment(const Profile &settings, const QString &prefix, WordExportOptions::Align fallback)
{
    // The first ticked of the three; a hand-edited file with none ticked
    // keeps the usual alignment.
    if (settings.readBool(kWord, prefix + QStringLiteral("Left"), fallback == WordExportOptions::Align::Left))
        return WordExportOptions::Align::Left;
    if (settings.readBool(kWord, prefix + QStringLiteral("Center"), fallback == WordExportOptions::Align::Center))
        return WordExportOptions::Align::Center;
    if (settings.readBool(kWord, prefix + QStringLiteral("Right"), fallback == WordExportOptions::Align::Right))
        return WordExportOptions::Align::Right;
    return fallback;
}

} // namespace

// Every choice defaults to true; the date defaults to the right and the caption to the centre.
WordExportOptions WordExportOptions::load(const Profile &settings)
{
    WordExportOptions o;
    o.allRecords = settings.readBool(kWord, QStringLiteral("ExportAllRecords"), true);
    o.printTitle = settings.readBool(kWord, QStringLiteral("PrintTitle"), true);
    o.insertDate = settings.readBool(kWord, QStringLiteral("InsertDate"), true);
    o.insertCaption = settings.readBool(kWord, QStringLiteral("InsertCaption"), true);
    o.insertBreak = settings.readBool(kWord, QStringLiteral("InsertBreak"), true);
    o.dateAlign = alignment(settings, QStringLiteral("InsertDate"), Align::Right);
    o.captionAlign = alignment(settings, QStringLiteral("InsertCaption"), Align::Center);
    FontSpec defaults;
    defaults.hasColor = true;
    o.titleFont = settings.readFont(kFont, titleFontPrefix(), defaults);
    o.dateFont = settings.readFont(kFont, dateFontPrefix(), defaults);
    o.captionFont = settings.readFont(kFont, captionFontPrefix(), defaults);
    return o;
}

// Writes only the check and alignment choices; the fonts stay as they are in the settings.
void WordExportOptions::saveChoices(Profile &settings) const
{
    settings.writeBool(kWord, QStringLiteral("ExportAllRecords"), allRecords);
    settings.writeBool(kWord, QStringLiteral("PrintTitle"), printTitle);
    settings.writeBool(kWord, QStringLiteral("InsertDate"), insertDate);
    settings.writeBool(kWord, QStringLiteral("InsertCaption"), insertCaption);
    settings.writeBool(kWord, QStringLiteral("InsertBreak"), insertBreak);
    for (const auto &[prefix, align] : {std::pair{QStringLiteral("InsertDate"), dateAlign},
                                        std::pair{QStringLiteral("InsertCaption"), captionAlign}}) {
        settings.writeBool(kWord, prefix + QStringLiteral("Left"), align == Align::Left);
        settings.writeBool(kWord, prefix + QStringLiteral("Center"), align == Align::Center);
        settings.writeBool(kWord, prefix + QStringLiteral("Right"), align == Align::Right);
    }
}
