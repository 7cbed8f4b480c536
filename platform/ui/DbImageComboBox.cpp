/*
 * Binds a drop-down of captioned images to a field. Each entry keeps a value, and the field's
 * value selects the entry whose value has the same text form. Choosing an entry writes its stored
 * value back.
 */
#include "platform/ui/DbImageComboBox.h"

#include "platform/ui/FieldBinding.h"

namespace Kolvetra::Ui {

DbImageComboBox::DbImageComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_binding(new FieldBinding(this, [this](const QVariant &v) {
        int found = -1;
        // Values are compared as strings, so an integer field matches entries added with string
        // values. When several entries match, the last one wins.
        for (int i = 0; i < count() && v.isValid() && !v.isNull(); ++i) {
            if (itemData(i).toString() == v.toString())
                found = i;
        }
        setCurrentIndex(found);
    }))
{
    connect(this, &QComboBox::activated, this,
            [this](int index) { m_binding->write(itemData(index)); });
}

void DbImageComboBox::bind(DataLink *link, const QString &field)
{
    m_binding->bind(link, field);
}

void DbImageComboBox::addEntry(const QIcon &image, const QString &text, const QVariant &value)
{
    addItem(image, text, value);
    // Showing the value again lets a value that arrived before its entry existed become selected
    // once the entry is added.
    m_binding->refresh();
}

} // namespace Kolvetra::Ui

#include "moc_DbImageComboBox.cpp"
