/*
 * Builds a small tool window around a QCalendarWidget that starts on today's date, with weeks
 * beginning on Monday, no week numbers and every header in normal weight. Activating a day, by
 * double-click or Enter, goes through ErrorDisplay::guard to CalendarDblClick. CalendarDblClick
 * appends the date in the system's short format to the record's body when a book host exists.
 */
#include "tools/TCalendarForm.h"

#include "context/AppContext.h"
#include "context/BookHost.h"
#include "platform/skin/ErrorDisplay.h"
#include "settings/AppearancePass.h"
#include "settings/WindowOpacity.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QTableView>
#include <QTextCharFormat>
#include <QVBoxLayout>

TCalendarForm::TCalendarForm(AppContext &context, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_context(context)
{
    setObjectName(QStringLiteral("CalendarForm"));
    // Closing the window deletes it, so each calendar opened frees itself.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Calendar = new QCalendarWidget(this);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    Calendar->setFirstDayOfWeek(Qt::Monday);
    Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar->setGridVisible(false);
    // No day stands out in bold or in colour: every day is a plain day.
    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    Calendar->setHeaderTextFormat(plain);
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        Calendar->setWeekdayTextFormat(Qt::DayOfWeek(day), plain);
    // The day grid is the calendar's internal QTableView, found by type; if none is found, the
    // cursor is left unchanged.
    if (auto *days = Calendar->findChild<QTableView *>())
        days->viewport()->setCursor(Qt::PointingHandCursor);
    Calendar->setSelectedDate(QDate::currentDate());
    layout->addWidget(Calendar);
    setFixedSize(ClientWidth, ClientHeight);
    setWindowTitle(context.text(QStringLiteral("Captions"), QStringLiteral("Calendar")));
    // The opacity stored in the settings file is applied to this window only.
    AppearancePass::applyOpacity(WindowOpacity::fromSettings(context.folders().settingsFile()), {this});
    connect(Calendar, &QCalendarWidget::activated, this, [this](const QDate &date) {
        ErrorDisplay::guard("calendar", [this, date] { CalendarDblClick(date); });
    });
    // Left edge on the main window's, top 15 pixels above the main window's.
    if (mainWindow) {
        const QRect main = mainWindow->frameGeometry();
        move(main.left(), main.top() - 15);
    }
}

void TCalendarForm::CalendarDblClick(const QDate &date)
{
    if (BookHost *host = m_context.bookHost())
        host->appendBodyLine(QLocale::system().toString(date, QLocale::ShortFormat));
}
