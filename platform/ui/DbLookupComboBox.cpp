/*
 * A key drop-down whose list comes either from another dataset or from fixed (key, text) pairs,
 * bound to a key field. The list is filled from the source's rows with each key as item data, and
 * it is filled again whenever the source reports a change. After every refill the bound field's
 * value is shown again, so the selection matches the key even when the list arrives after the
 * value. Choosing an entry writes its key to the field.
 */
#include "platform/ui/DbLookupComboBox.h"

#include "platform/ui/DataLink.h"
#include "platform/ui/FieldBinding.h"

#include <QAbstractItemModel>

namespace Kolvetra::Ui {

DbLookupComboBox::DbLookupComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_binding(new FieldBinding(this, [this](const QVariant &v) {
        int found = -1;
        // Keys are compared as strings, so a numeric key matches whatever type the source column
        // gives; with duplicate keys the last entry wins.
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

void DbLookupComboBox::bind(DataLink *link, const QString &field)
{
    m_binding->bind(link, field);
}

void DbLookupComboBox::setListSource(DataLink *source, const QString &keyField,
                                     const QString &listField)
{
    // Dropping the previous connection first keeps an earlier source from refilling the list after
    // it has been replaced.
    disconnect(m_sourceConnection);
    m_source = source;
    m_keyField = keyField;
    m_listField = listField;
    if (source)
        m_sourceConnection = connect(source, &DataLink::dataChanged, this, [this] { reload(); });
    reload();
}

void DbLookupComboBox::setList(const QList<std::pair<QVariant, QString>> &entries)
{
    // A fixed list ends any link to a source; clearing m_source also makes reload do nothing from
    // then on.
    disconnect(m_sourceConnection);
    m_source = nullptr;
    clear();
    for (const auto &[key, text] : entries)
        addItem(text, key);
    m_binding->refresh();
}

void DbLookupComboBox::reload()
{
    // Also returns when the source has been destroyed, since m_source is a QPointer.
    if (!m_source)
        return;
    clear();
    const QAbstractItemModel *m = m_source->model();
    const int key = m_source->fieldColumn(m_keyField);
    const int text = m_source->fieldColumn(m_listField);
    // An unknown key or text field (column -1) or a missing model leaves the list empty instead of
    // reading bad columns.
    for (int r = 0; m && key >= 0 && text >= 0 && r < m->rowCount(); ++r)
        addItem(m->index(r, text).data().toString(), m->index(r, key).data(Qt::EditRole));
    // clear() has dropped the selection, so the stored key is looked up again in the new list.
    m_binding->refresh();
}

} // namespace Kolvetra::Ui

#include "moc_DbLookupComboBox.cpp"
