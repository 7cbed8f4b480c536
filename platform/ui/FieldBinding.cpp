/*
 * Shared by the data-bound editors: it holds the dataset and field, shows the value through the
 * editor's callback, and writes the user's input back. Two flags keep the two directions apart.
 * While a value is being shown, write does nothing, so the editor's change signals cannot echo it
 * back. While a value is being written, refresh does nothing, so the dataset's change signal does
 * not overwrite the editor mid-typing. A refused write shows the stored value again.
 */
#include "platform/ui/FieldBinding.h"

#include "platform/ui/DataLink.h"

namespace Kolvetra::Ui {

FieldBinding::FieldBinding(QObject *owner, std::function<void(const QVariant &)> show)
    : QObject(owner)
    , m_show(std::move(show))
{}

void FieldBinding::bind(DataLink *link, const QString &field)
{
    // Connections to the earlier dataset are dropped so that only the new one triggers refreshes.
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_link = link;
    m_field = field;
    if (link) {
        m_connections << connect(link, &DataLink::currentChanged, this, [this] { refresh(); })
                      << connect(link, &DataLink::dataChanged, this, [this](const QString &f) {
                             // An empty field name in dataChanged stands for any field; otherwise
                             // field names match without regard to case.
                             if (f.isEmpty() || f.compare(m_field, Qt::CaseInsensitive) == 0)
                                 refresh();
                         });
    }
    refresh();
}

QVariant FieldBinding::value() const
{
    // m_link is a QPointer, so a destroyed dataset yields an invalid value here instead of a
    // dangling call.
    return m_link ? m_link->fieldValue(m_field) : QVariant();
}

bool FieldBinding::write(const QVariant &value)
{
    // Writes made while showing come from the editor reacting to its own setText and are ignored.
    if (m_showing || !m_link)
        return false;
    // The dataset's change signal must not put the value back into an editor the user is
    // typing in (that would move the caret).
    m_writing = true;
    const bool taken = m_link->setFieldValue(m_field, value);
    m_writing = false;
    if (taken)
        return true;
    // After a refusal the editor goes back to the value the dataset kept.
    refresh();
    return false;
}

void FieldBinding::refresh()
{
    // Skipping nested calls keeps a show callback that triggers refresh from recursing.
    if (m_showing || m_writing)
        return;
    m_showing = true;
    m_show(value());
    m_showing = false;
}

} // namespace Kolvetra::Ui

#include "moc_FieldBinding.cpp"
