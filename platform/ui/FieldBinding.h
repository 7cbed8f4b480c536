// What every data-bound editor shares: the dataset and field it shows, re-reading the
// value when the record moves or the field changes, and writing the user's input back
// (which puts the dataset in edit state).
#pragma once

#include "platform/ui/DataLink.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>

namespace Kolvetra::Ui {

class FieldBinding final : public QObject
{
    Q_OBJECT
public:
    // show puts a value into the editor; it runs with showing() true, so that the
    // editor's own change signals can tell a shown value from the user's input.
    FieldBinding(QObject *owner, std::function<void(const QVariant &)> show);

    void bind(DataLink *link, const QString &field);
    DataLink *link() const { return m_link; }
    QString field() const { return m_field; }
    bool showing() const { return m_showing; }
    // The field's value in the current record (invalid without a record).
    QVariant value() const;
    // Writes the user's value; when the dataset refuses it, the editor shows the stored
    // value again. Returns whether it was taken.
    bool write(const QVariant &value);
    // Shows the field's current value again.
    void refresh();

private:
    std::function<void(const QVariant &)> m_show;
    QPointer<DataLink> m_link;
    QString m_field;
    bool m_showing = false;
    bool m_writing = false;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace Kolvetra::Ui
