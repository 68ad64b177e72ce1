/*
 * Shows the recurring message boxes through SkinMessageBox, each text read by key from the
 * language file's "Messages" section just before its box is built. The two question variants
 * differ only in the kind of box. Each returns true only for ResultOK, so Cancel or any other
 * result gives false.
 */
#include "settings/Messages.h"

#include "platform/skin/SkinMessageBox.h"
#include "settings/Language.h"

namespace Messages {

QString text(const AppFolders &folders, const QString &key)
{
    // Read and released before the box opens: nothing stays open while the
    // user thinks.
    return LanguageFile(folders).text(QStringLiteral("Messages"), key);
}

void helpModeNotice(QWidget *parent, const AppFolders &folders)
{
    SkinMessageBox::show(parent, SkinMessageBox::Information, text(folders, QStringLiteral("HelpMode")), SkinMessageBox::Yes);
}

bool ask(QWidget *parent, const AppFolders &folders, const QString &key)
{
    return SkinMessageBox::show(parent, SkinMessageBox::Confirmation, text(folders, key),
                                SkinMessageBox::OK | SkinMessageBox::Cancel)
           == SkinMessageBox::ResultOK;
}

bool askWarning(QWidget *parent, const AppFolders &folders, const QString &key)
{
    return SkinMessageBox::show(parent, SkinMessageBox::Warning, text(folders, key),
                                SkinMessageBox::OK | SkinMessageBox::Cancel)
           == SkinMessageBox::ResultOK;
}

} // namespace Messages
