#include "book/DBEdit.h"
#include "platform/skin/ErrorDisplay.h"
#include "platform/AppError.h"
#include "book/BookLog.h"

#include "book/DataSource.h"
#include "book/EditKeys.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

DBEdit::DBEdit(QWidget *parent) : QLineEdit(parent)
{
    setReadOnly(true);
    // The line edit keeps the part of an insertion that fits and reports
    // the rest as rejected input; the user must hear that a paste was cut.
    connect(this, &QLineEdit::inputRejected, this, [this] {
        if (!m_typingKey)
            emit insertionShortened();
    });
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_dirty = true;
        // Edits that bypass the keyboard (the context menu's paste, for
        // example) still put the table into editing.
        Table *table = m_source ? m_source->table() : nullptr;
        if (table && table->isActive() && !table->isEditing()) {
            const QString typed = text();
            beginEdit();
            // Starting a new record reloaded the empty field; keep what the user did.
            if (text() != typed) {
                setText(typed);
                m_dirty = true;
            }
        }
    });
}

void DBEdit::setDataSource(DataSource *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &DataSource::dataChanged, this, &DBEdit::onDataChanged);
        connect(m_source, &DataSource::stateChanged, this, &DBEdit::onStateChanged);
        connect(m_source, &DataSource::updateRecordRequested, this, &DBEdit::writeField);
    }
    onStateChanged();
    loadField();
}

void DBEdit::setDataField(const QString &field)
{
    m_field = field;
    loadField();
}

void DBEdit::typeText(const QString &text)
{
    if (isReadOnly() || !beginEdit())
        return;
    setText(text);
    m_dirty = true;
}

void DBEdit::keyPressEvent(QKeyEvent *event)
{
    if (EditKeys::changesText(event) && !isReadOnly() && !beginEdit())
        return;
    const QScopedValueRollback typing(m_typingKey, !event->matches(QKeySequence::Paste));
    QLineEdit::keyPressEvent(event);
}

void DBEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() && !isReadOnly() && !beginEdit())
        return;
    QLineEdit::inputMethodEvent(event);
}

// When the table refuses, the error is shown here, at the control's edge,
// and the change is not applied.
bool DBEdit::beginEdit()
{
    Table *table = m_source ? m_source->table() : nullptr;
    if (!table || !table->isActive() || table->isEditing())
        return true;
    try {
        table->edit();
        return true;
    } catch (const AppError &error) {
        qCWarning(lcBook) << "the record cannot be edited:" << error.message();
        ErrorDisplay::show(error);
        return false;
    }
}

void DBEdit::loadField()
{
    Table *table = m_source ? m_source->table() : nullptr;
    QString value;
    if (table && table->isActive() && table->hasField(m_field))
        value = table->fieldValue(m_field).toString();
    if (text() != value)
        setText(value);
    m_dirty = false;
}

void DBEdit::writeField()
{
    Table *table = m_source ? m_source->table() : nullptr;
    if (!m_dirty || !table || !table->isEditing() || !table->hasField(m_field))
        return;
    m_writing = true;
    try {
        table->setFieldValue(m_field, text());
    } catch (const AppError &error) {
        // The record refused the value; the control stays as typed.
        qCWarning(lcBook) << "caption not written to the record:" << error.message();
    }
    m_writing = false;
    m_dirty = false;
}

void DBEdit::onDataChanged(const QString &field)
{
    if (m_writing)
        return;
    if (field.isEmpty() || field.compare(m_field, Qt::CaseInsensitive) == 0)
        loadField();
}

void DBEdit::onStateChanged()
{
    Table *table = m_source ? m_source->table() : nullptr;
    const bool active = table && table->isActive();
    setReadOnly(!active || (table->hasField(m_field) && table->isReadOnlyField(m_field)));
    if (!active)
        loadField();
}

DataSource *DBEdit::dataSource() const
{
    return m_source;
}
