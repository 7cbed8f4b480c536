/*
 * Binds a check box to a field: each value shown sets the check state, and each toggle writes the
 * new state through the binding.
 */
#include "platform/ui/DbCheckBox.h"

#include "platform/ui/FieldBinding.h"

namespace Kolvetra::Ui {

DbCheckBox::DbCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent)
    , m_binding(new FieldBinding(this, [this](const QVariant &v) {
        setChecked(v.isValid() && !v.isNull() && v.toBool());
    }))
{
    connect(this, &QCheckBox::toggled, this, [this](bool on) { m_binding->write(on); });
}

void DbCheckBox::bind(DataLink *link, const QString &field)
{
    m_binding->bind(link, field);
}

} // namespace Kolvetra::Ui

#include "moc_DbCheckBox.cpp"
