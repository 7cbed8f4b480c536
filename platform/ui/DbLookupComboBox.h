// A drop-down bound to a key field that lists the texts of another dataset (or a fixed
// list) and stores the key of the text chosen.
#pragma once

#include <QComboBox>
#include <QPointer>

namespace Kolvetra::Ui {

class DataLink;
class FieldBinding;

class DbLookupComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DbLookupComboBox(QWidget *parent = nullptr);
    void bind(DataLink *link, const QString &field);
    // The list: the texts of listField of every record of source, keyed by keyField;
    // it follows the source's changes.
    void setListSource(DataLink *source, const QString &keyField, const QString &listField);
    // A fixed list instead, as (key, text) pairs.
    void setList(const QList<std::pair<QVariant, QString>> &entries);

private:
    void reload();

    FieldBinding *m_binding;
    QPointer<DataLink> m_source;
    QString m_keyField;
    QString m_listField;
    QMetaObject::Connection m_sourceConnection;
};

} // namespace Kolvetra::Ui
