/*
 * Builds the main window's localised texts from a language file in one pass and returns them by
 * value. Single strings are read by section and key through a small helper. The day names, the
 * button hints and the system strings are filled by loops over fixed tables, so a button or string
 * added to those tables is picked up here without further changes.
 */
#include "app/window/InterfaceTexts.h"

#include "app/commands/MainButtons.h"
#include "app/commands/ToolbarButtons.h"
#include "settings/Language.h"
#include "settings/LanguageKeys.h"

InterfaceTexts InterfaceTexts::load(const LanguageFile &language)
{
    const auto text = [&language](const char *section, const char *key) {
        return language.text(QString::fromLatin1(section), QString::fromLatin1(key));
    };
    InterfaceTexts t;
    // Only indices 1 to 7 are written, one per DayOfWeek key, so slot 0 of dayNames keeps whatever
    // StatusTexts gave it.
    for (int day = 1; day <= 7; ++day)
        t.status.dayNames[day] = language.text(QStringLiteral("Days"), QStringLiteral("DayOfWeek%1").arg(day));
    t.calculatorTitle = text("Captions", "Calculator");
    t.searchPlaceholder = text("Panels", "SearchBox");
    // The prefix gets a trailing space and the separator a space on each side, so the status code
    // can put numbers straight against them.
    t.status.recordPrefix = text("Panels", "Record") + u' ';
    t.status.noRecord = text("Panels", "NoRecord");
    t.status.separator = u' ' + text("Panels", "Of") + u' ';
    t.findDialogTitle = text("Captions", "FindDialog");
    t.replaceDialogTitle = text("Captions", "ReplaceDialog");
    t.findReplaceText = text("Captions", "FindReplaceMessageText");
    t.findReplaceNotFound = text("Captions", "FindReplaceMessageNotFound");
    t.replaceCountText = text("Captions", "TheCountOfTheReplacements");
    // Main buttons and toolbar buttons share one hash; if both tables use the same hint key, the
    // toolbar entry, inserted later, replaces the first.
    for (const MainButton &b : kMainButtons)
        t.hints.insert(hintKey(b), language.text(QStringLiteral("Hints"), hintKey(b)));
    for (const ToolbarButton &b : kToolbarButtons)
        t.hints.insert(QString::fromLatin1(b.hintKey), language.text(QStringLiteral("Hints"), QString::fromLatin1(b.hintKey)));
    // Appended in the order systemStringNames returns, so a string's position in that list is its
    // index here.
    for (const QString &name : systemStringNames())
        t.stringTable << language.text(QStringLiteral("System"), name);
    t.itemColumnTitle = text("Captions", "Item");
    t.keyNames = {text("Keys", "Ctrl"), text("Keys", "Alt"), text("Keys", "Shift")};
    // The translated filter name gets the fixed skin pattern appended; only the name comes from
    // the language file.
    t.skinFilter = text("SkinDialog", "Filter") + QStringLiteral(" (*.skn)|*.skn");
    t.skinDialogTitle = text("SkinDialog", "Title");
    return t;
}
