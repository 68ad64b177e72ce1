#pragma once

#include "settings/FontStyle.h"

class Profile;

// What a Word export writes, as the settings keep it: section "Word" for
// the choices, section "Font" for the three fonts.
struct WordExportOptions
{
    enum class Align { Left, Center, Right };

    bool allRecords = true;
    bool printTitle = true;
    bool insertDate = true;
    bool insertCaption = true;
    bool insertBreak = true;
    Align dateAlign = Align::Right;
    Align captionAlign = Align::Center;
    FontSpec titleFont;
    FontSpec dateFont;
    FontSpec captionFont;

    static WordExportOptions load(const Profile &settings);
    // The eleven choices (the fonts are written where they are chosen).
    void saveChoices(Profile &settings) const;

    static QString titleFontPrefix() { return QStringLiteral("WordTitle"); }
    static QString dateFontPrefix() { return QStringLiteral("DateTitle"); }
    static QString captionFontPrefix() { return QStringLiteral("CaptionTitle"); }
};
