// The main window's look: skin, transparency, button pictures and their
// hover sizes, the editor's look for the skin's category, record fonts with
// the editor colour, the skin chooser and the new-record transition.

#include "app/window/TMainForm.h"

#include "app/AppLog.h"

#include "app/commands/MainButtons.h"
#include "app/commands/ToolbarButtons.h"
#include "app/editor/EditorPane.h"
#include "context/AppContext.h"
#include "library/LibraryLocation.h"
#include "editor/FindReplaceDialog.h"
#include "book/DBEdit.h"
#include "book/DBGrid.h"
#include "book/DBRichEdit.h"
#include "platform/effects/PictureHoverTracker.h"
#include "platform/effects/Transition.h"
#include "platform/skin/CaptionHint.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/RoundedGroupBox.h"
#include "settings/AppearancePass.h"
#include "settings/ColorCode.h"
#include "settings/EditorColorAdaptation.h"
#include "settings/EditorLookPass.h"
#include "settings/Profile.h"
#include "settings/SkinCategory.h"
#include "settings/WindowOpacity.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTextCharFormat>
#include <QToolButton>

#include <algorithm>

void TMainForm::attachAppearance()
{
    m_hover = new PictureHoverTracker(this);
    const QString icons = m_context.folders().iconsFolder();
    for (const MainButton &b : kMainButtons) {
        const QString file = QString::fromLatin1(b.picture);
        m_hover->addButton(m_buttons[b.tag], icons + QStringLiteral("%1x%1\\").arg(b.normalSize()) + file, b.normalSize(),
                           icons + QStringLiteral("%1x%1\\").arg(b.enlargedSize()) + file, b.enlargedSize());
    }
    for (QWidget *surface : {centralWidget(), static_cast<QWidget *>(MainGroupBox), static_cast<QWidget *>(CaptionGroupBox),
                             static_cast<QWidget *>(EditorGroupBox), static_cast<QWidget *>(LeftSideGroupBox),
                             static_cast<QWidget *>(DBNavGroupBox), static_cast<QWidget *>(MiddleGroupBox),
                             static_cast<QWidget *>(AdditionalGroupBox), MainStatusBar,
                             static_cast<QWidget *>(CreatedStatusPanel), static_cast<QWidget *>(ModifiedStatusPanel),
                             static_cast<QWidget *>(RecCountStatusPanel)})
        m_hover->addBackground(surface);
    CaptionHint::attach(m_editor->captionBox(), [this] { return MainDBGrid->currentIndex().data().toString(); });
}

void TMainForm::loadButtonPictures()
{
    m_hover->loadNormalPictures();
    // A missing picture leaves its button blank without a message; the log
    // says how many were found, for a report about an odd-looking window.
    int found = 0;
    for (const PictureButton *b : m_buttons)
        found += b && !b->picture().isNull() ? 1 : 0;
    qCInfo(lcApp) << "button pictures found:" << found << "of" << int(m_buttons.size());
}

namespace {

// The width a panel needs to show the widest of the texts whole.
int widthFor(const QLabel *panel, const QStringList &texts)
{
    const QFontMetrics metrics(panel->font());
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    // The frame on both sides and a little air.
    const QMargins inner = panel->contentsMargins();
    return widest + 2 * (panel->frameWidth() + panel->margin()) + inner.left() + inner.right()
           + metrics.averageCharWidth();
}

} // namespace

void TMainForm::sizeStatusPanels()
{
    // Seven digits: a book of up to ten million records.
    constexpr int kCountDigits = 7;
    const StatusTexts &texts = m_texts.status;
    RecCountStatusPanel->setFixedWidth(widthFor(RecCountStatusPanel, texts.countSamples(kCountDigits)));
    const int stamp = widthFor(CreatedStatusPanel, texts.stampSamples());
    CreatedStatusPanel->setFixedWidth(stamp);
    ModifiedStatusPanel->setFixedWidth(stamp);
    // The search box gives up width first: a word or two still fit in it,
    // while a clipped count or stamp would be a wrong reading.
    const int others = MainStatusBar->minimumSizeHint().width() - SearchBox->minimumWidth();
    const QMargins around = centralWidget()->layout()->contentsMargins();
    const int room = DefaultWidth - around.left() - around.right() - others;
    const int least = 10 * SearchBox->fontMetrics().averageCharWidth();
    SearchBox->setFixedWidth(std::min(SearchBoxWidth, std::max(room, least)));
}

void TMainForm::applyAppearanceSettings()
{
    if (AppearancePass::loadSkin(m_context.folders()))
        qCInfo(lcApp) << "skin loaded";
    else
        qCWarning(lcApp) << "the skin could not be loaded; the plain look stays";
    // A library number 0 is left by help mode when the program ended inside
    // it: the user's own library comes back.
    Profile settings = m_context.settings();
    LibraryLocation::recoverAfterHelpMode(settings);
    settings.flush();
    // The main window and its find and replace dialogs; windows made later
    // apply the same settings when they are created.
    AppearancePass::applyOpacity(WindowOpacity::fromSettings(m_context.folders().settingsFile()),
                                 {this, m_editor->findDialog(), m_editor->replaceDialog()});
}

void TMainForm::applyEditorLook()
{
    EditorLookTargets targets;
    targets.mainGroupBox = MainGroupBox;
    targets.editorGroupBox = EditorGroupBox;
    targets.editor = m_editor->bodyEditor();
    targets.captionField = m_editor->captionBox();
    targets.recordList = MainDBGrid;
    for (const ToolbarButton &b : kToolbarButtons)
        targets.toolbarButtons << m_editor->toolbarButton(b.command);
    EditorLookPass::apply(EditorLook::forCategory(SkinCategories::currentCategory(m_context.folders().settingsFile())),
                          targets, m_context.folders().editorGlyphsFolder());
}

void TMainForm::applyRecordFonts()
{
    Profile settings = m_context.settings();
    const QString font = QStringLiteral("Font");
    m_editor->captionBox()->setFont(settings.readFont(font, QStringLiteral("Title"), FontSpec()).toQFont());
    MainDBGrid->setFont(settings.readFont(font, QStringLiteral("Items"), FontSpec()).toQFont());
    m_editor->bodyEditor()->setFont(settings.readFont(font, QStringLiteral("Editor"), FontSpec()).toQFont());

    // The editor's text colour, adapted to dark skins when that is wanted.
    qint32 code = settings.readInteger(font, QStringLiteral("EditorColor"), ColorCode::EditorDefault);
    const bool dark = SkinCategories::currentCategory(m_context.folders().settingsFile()) == SkinCategory::Dark;
    const bool adapt = settings.readBool(font, QStringLiteral("EditorCheckRadioBox"), true);
    if (const std::optional<qint32> adapted = EditorColorAdaptation::adapted(code, dark, adapt)) {
        code = *adapted;
        settings.writeInteger(font, QStringLiteral("EditorColor"), code);
    }
    // A code that names no colour (the stored default) leaves the text in the
    // skin's own text colour instead of fixing one into every record typed.
    if (const std::optional<QColor> color = ColorCode::toColor(code)) {
        m_editor->bodyEditor()->setTextColor(*color);
    } else {
        QTextCharFormat format = m_editor->bodyEditor()->currentCharFormat();
        format.clearForeground();
        m_editor->bodyEditor()->setCurrentCharFormat(format);
    }
    settings.flush();
}

void TMainForm::SkinsButtonClick()
{
    if (!AppearancePass::chooseSkin(this, m_context.folders()))
        return;
    restyleForSkin();
}

void TMainForm::applySkinFromSettings()
{
    AppearancePass::loadSkin(m_context.folders());
    restyleForSkin();
}

void TMainForm::restyleForSkin()
{
    applyEditorLook();
    for (QWidget *box : {static_cast<QWidget *>(DBNavGroupBox), static_cast<QWidget *>(LeftSideGroupBox),
                         static_cast<QWidget *>(CaptionGroupBox), static_cast<QWidget *>(MiddleGroupBox),
                         static_cast<QWidget *>(AdditionalGroupBox)})
        box->update();
    m_hover->loadNormalPictures();
}

Transition *TMainForm::prepareNewRecordTransition()
{
    const Profile settings = m_context.settings();
    if (!settings.readBool(QStringLiteral("Interface"), QStringLiteral("EditorEffects"), true))
        return nullptr;
    // The overlay takes its snapshot of the editor's old look now.
    return new Transition(m_editor->editorFrame());
}

void TMainForm::playNewRecordTransition(Transition *transition)
{
    if (!transition)
        return;
    transition->setMaskPicture(MaskCounter::maskPicture(m_context.folders().program, m_masks.next()));
    transition->run(Transition::Kind::Mask, 1000);
}
