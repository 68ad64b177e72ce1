#pragma once

#include <QDate>
#include <QWidget>

class AppContext;
class QCalendarWidget;

// A month calendar beside the main window. A double-click on a day (or
// Enter) writes that date as a new last line of the record's body. Each
// press of the Calendar button opens another one; each goes when closed.
class TCalendarForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 244;
    static constexpr int ClientHeight = 201;

    TCalendarForm(AppContext &context, QWidget *mainWindow);

    QCalendarWidget *calendar() const { return Calendar; }

    void CalendarDblClick(const QDate &date);

private:
    AppContext &m_context;
    QCalendarWidget *Calendar = nullptr;
};
