/*
 * Lists the section "Help" key names in one place. tourSubjects gives the balloon subjects in step
 * order, and typedSubjects gives the four edit fields whose texts are typed. all expands both
 * lists, together with the fixed welcome and help-button keys and the numbered collection, book
 * and item names, into the full key list. The lists are built anew on each call.
 */
#include "help/HelpKeys.h"

namespace HelpKeys {

// Fifty subjects, in the order the tour shows them, so inserting one shifts every later step.
QStringList tourSubjects()
{
    return {
        QStringLiteral("LibraryButton"), QStringLiteral("PageControl"), QStringLiteral("TabPageControl"),
        QStringLiteral("TabScrollPageControl"), QStringLiteral("BookShelfScrollPageControl"),
        QStringLiteral("CreateNewBook"), QStringLiteral("BookNameEdit"), QStringLiteral("CollectionNameComboBox"),
        QStringLiteral("CreateOnNewCollectionRadioBox"), QStringLiteral("CollectionNameEdit"),
        QStringLiteral("AfterCreateBook"), QStringLiteral("DBNavGroupBox"), QStringLiteral("NewRecord"),
        QStringLiteral("NameDBEdit"), QStringLiteral("MainDBRichEdit"), QStringLiteral("EditorInstrumentsButton"),
        QStringLiteral("EditorInstruments"), QStringLiteral("EditorInstrumentsButtonClose"),
        QStringLiteral("MainDBGrid"), QStringLiteral("MiddleGroupBox"), QStringLiteral("NewBookmark"),
        QStringLiteral("AboutBookmark"), QStringLiteral("Sort"), QStringLiteral("Word"),
        QStringLiteral("DocumentPropeties"), QStringLiteral("CopyRecord"), QStringLiteral("PasteRecord"),
        QStringLiteral("FullWindowEditor"), QStringLiteral("SkinsButton"), QStringLiteral("Customize"),
        QStringLiteral("FindButton"), QStringLiteral("ReplaceButton"), QStringLiteral("BackUpButton"),
        QStringLiteral("RestoreBackUpButton"), QStringLiteral("CalendarButton"), QStringLiteral("CalculatorButton"),
        QStringLiteral("SearchBox"), QStringLiteral("CreatedStatusPanel"), QStringLiteral("ModifiedStatusPanel"),
        QStringLiteral("RecCountStatusPanel"), QStringLiteral("LibraryEditButton"), QStringLiteral("EditBook"),
        QStringLiteral("EditLibrary"), QStringLiteral("CollectionListBox"), QStringLiteral("BookListBox"),
        QStringLiteral("CollectionGroupBox"), QStringLiteral("BookGroupBox"), QStringLiteral("MoveGroupBox"),
        QStringLiteral("SortCheckBoxes"), QStringLiteral("AboutButton"),
    };
}

QStringList typedSubjects()
{
    return {QStringLiteral("BookNameEdit"), QStringLiteral("CollectionNameEdit"), QStringLiteral("NameDBEdit"),
            QStringLiteral("MainDBRichEdit")};
}

QStringList all()
{
    QStringList keys{QStringLiteral("WelcomeCaption"), QStringLiteral("WelcomeText"),
                     QStringLiteral("AfterHelpTourText"), QStringLiteral("HelpButtonCaption"),
                     QStringLiteral("HelpButtonText")};
    // Numbered keys start at 1: CollectionName1 to CollectionName9, then BookName1 to BookName15.
    for (int c = 1; c <= CollectionCount; ++c)
        keys << QStringLiteral("CollectionName%1").arg(c);
    for (int b = 1; b <= BookNameCount; ++b)
        keys << QStringLiteral("BookName%1").arg(b);
    // Each tour subject gives a Caption and a Text key, except the two skipped below, so the fifty
    // subjects add 98 keys.
    for (const QString &subject : tourSubjects()) {
        // These two show under the toolbar button's title.
        if (subject != QLatin1String("EditorInstruments") && subject != QLatin1String("EditorInstrumentsButtonClose"))
            keys << subject + QStringLiteral("Caption");
        keys << subject + QStringLiteral("Text");
    }
    for (const QString &subject : typedSubjects())
        keys << subject + QStringLiteral("HelpText");
    // With the 5 fixed keys, 24 numbered names, 98 tour keys, 4 typed texts and 12 items, the list
    // holds 143 keys.
    for (int i = 1; i <= ItemCount; ++i)
        keys << QStringLiteral("Item%1").arg(i);
    return keys;
}

} // namespace HelpKeys
