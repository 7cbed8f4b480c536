// Text beyond the field's size is cut off as it is typed or pasted, so that a post never
// fails on the field's width.
#include "platform/ui/DbMemoEdit.h"

#include "platform/ui/DataLink.h"
#include "platform/ui/FieldBinding.h"

#include <QTextCursor>

namespace Kolvetra::Ui {

DbMemoEdit::DbMemoEdit(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_binding(new FieldBinding(this, [this](const QVariant &v) {
        const QString text = v.toString();
        // Setting the text only when it differs keeps the caret and undo history while the same
        // value comes back.
        if (text != toPlainText())
            setPlainText(text);
        // The box is disabled while there is no dataset or no current record, so nothing can be
        // typed with nowhere to write it.
        setEnabled(m_binding->link() && m_binding->link()->currentRow() >= 0);
    }))
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // Values being shown are not written back; the guard on trimming stops the textChanged
        // that removeSelectedText raises from running this again.
        if (m_binding->showing() || m_trimming)
            return;
        QString text = toPlainText();
        // With a limit of 10, pasting 15 characters removes characters 10 to 14, and the remaining
        // 10 are written.
        if (m_maxLength > 0 && text.size() > m_maxLength) {
            m_trimming = true;
            QTextCursor c(document());
            c.setPosition(m_maxLength);
            c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            c.removeSelectedText();
            m_trimming = false;
            text = toPlainText();
        }
        m_binding->write(text);
    });
}

void DbMemoEdit::bind(DataLink *link, const QString &field)
{
    const int size = link ? link->fieldSize(field) : 0;
    // A field size of 0 or less, or no dataset, means no limit.
    m_maxLength = size > 0 ? size : 0;
    m_binding->bind(link, field);
}

} // namespace Kolvetra::Ui

#include "moc_DbMemoEdit.cpp"
