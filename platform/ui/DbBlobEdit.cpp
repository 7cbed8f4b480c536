/*
 * Shows a read-only box that says whether a binary field holds data, with a button beside it. On
 * each value the binding's callback refreshes the box text and the button's accessible
 * description, and a click is passed on as buttonClicked.
 */
#include "platform/ui/DbBlobEdit.h"

#include "platform/ui/FieldBinding.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace Kolvetra::Ui {

DbBlobEdit::DbBlobEdit(QWidget *parent)
    : QWidget(parent)
    , m_box(new QLineEdit(this))
    , m_button(new QToolButton(this))
    , m_binding(new FieldBinding(this, [this](const QVariant &v) {
        // The field counts as holding data only when the value is valid, not null and at least one
        // byte long.
        const bool has = v.isValid() && !v.isNull() && !v.toByteArray().isEmpty();
        m_box->setText(has ? tr("(BLOB)") : tr("(empty)"));
        m_button->setAccessibleDescription(m_box->text());
    }))
{
    m_box->setReadOnly(true);
    // The box only tells whether there is data: the keyboard goes to the button, which
    // tells the same to a screen reader.
    m_box->setFocusPolicy(Qt::NoFocus);
    m_button->setText(QStringLiteral("…"));
    m_button->setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_box, 1);
    layout->addWidget(m_button);
    // Focus given to the widget goes on to the button.
    setFocusProxy(m_button);
    connect(m_button, &QToolButton::clicked, this, &DbBlobEdit::buttonClicked);
}

void DbBlobEdit::bind(DataLink *link, const QString &field)
{
    m_binding->bind(link, field);
}

QString DbBlobEdit::text() const
{
    return m_box->text();
}

} // namespace Kolvetra::Ui

#include "moc_DbBlobEdit.cpp"
