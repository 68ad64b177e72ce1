#pragma once

#include <QLineEdit>
#include <QPointer>

class DataSource;

// A single-line edit bound to one field of a data source's table.
//
// It shows the field of the current record, puts the table into editing as
// soon as the user starts to change the text (so typing into an empty table
// starts a new record first), and writes its text into the record just
// before the record is posted, only when the user changed it. The length
// limit is QLineEdit's maxLength. While the table is closed it is
// read-only and empty.
class DBEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DBEdit(QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const;
    void setDataField(const QString &field);
    QString dataField() const { return m_field; }
    // Shows the text as if the user had typed it: the table goes into
    // editing and the text is written into the record when it is posted.
    void typeText(const QString &text);

Q_SIGNALS:
    // Pasted or dropped text did not fit: only as much as maxLength() leaves
    // room for was taken. A typed key refused at the limit is no news and
    // does not count.
    void insertionShortened();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    bool beginEdit();
    void loadField();
    void writeField();
    void onDataChanged(const QString &field);
    void onStateChanged();

    QPointer<DataSource> m_source;
    QString m_field;
    bool m_dirty = false;    // the user changed the text since it was loaded
    bool m_writing = false;
    bool m_typingKey = false;  // inside a key press that types, not pastes
};
