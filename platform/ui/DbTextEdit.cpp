/*
 * A one-line box bound to a text field. It shows the field's value, and it is enabled only while a
 * dataset with a current record is bound. Each user edit is written at once.
 */
#include "platform/ui/DbTextEdit.h"

#include "platform/ui/DataLink.h"
#include "platform/ui/FieldBinding.h"

namespace Kolvetra::Ui {

DbTextEdit::DbTextEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_binding(new FieldBinding(this, [this](const QVariant &v) {
        // Comparing first avoids setText moving the caret while the written value comes back.
        if (text() != v.toString())
            setText(v.toString());
        setEnabled(m_binding->link() && m_binding->link()->currentRow() >= 0);
    }))
{
    // textEdited fires for user edits only, not for setText, so shown values are never written
    // back.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &t) { m_binding->write(t); });
}

void DbTextEdit::bind(DataLink *link, const QString &field)
{
    const int size = link ? link->fieldSize(field) : 0;
    // 32767 is QLineEdit's own default limit, used when the field reports no size.
    setMaxLength(size > 0 ? size : 32767);
    m_binding->bind(link, field);
}

} // namespace Kolvetra::Ui

#include "moc_DbTextEdit.cpp"
