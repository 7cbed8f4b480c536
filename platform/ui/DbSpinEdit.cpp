/*
 * A spin box bound to an integer field that covers the whole int range. A null value converts to
 * 0. Each value change the user makes is written at once; changes made while showing a value are
 * not written, because the binding ignores writes during a show.
 */
#include "platform/ui/DbSpinEdit.h"

#include "platform/ui/FieldBinding.h"

#include <limits>

namespace Kolvetra::Ui {

DbSpinEdit::DbSpinEdit(QWidget *parent)
    : QSpinBox(parent)
    , m_binding(new FieldBinding(this, [this](const QVariant &v) { setValue(v.toInt()); }))
{
    // The full int range keeps the spin box's default limits from clamping stored values.
    setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    connect(this, &QSpinBox::valueChanged, this, [this](int v) { m_binding->write(v); });
}

void DbSpinEdit::bind(DataLink *link, const QString &field)
{
    m_binding->bind(link, field);
}

} // namespace Kolvetra::Ui

#include "moc_DbSpinEdit.cpp"
