/*
 * Builds the error message, with any cause put before the language file's "Error" text, and sends
 * the numbered report only when the user picks OK.
 */
#include "help/ErrorOffer.h"

#include "help/ErrorReport.h"
#include "platform/skin/SkinMessageBox.h"
#include "settings/Language.h"

bool offerErrorReport(QWidget *parent, const AppFolders &folders, int number, const QString &cause)
{
    QString text = LanguageFile(folders).text(QStringLiteral("Messages"), QStringLiteral("Error"));
    if (!cause.isEmpty())
        text = cause + QStringLiteral("\n\n") + text;
    const int answer = SkinMessageBox::show(parent, SkinMessageBox::Error, text, SkinMessageBox::OK | SkinMessageBox::No);
    // Any answer other than OK, No included, returns false and sends nothing.
    if (answer != SkinMessageBox::ResultOK)
        return false;
    ErrorReport::send(folders, number);
    return true;
}
