// Records are kept as rows of QVariants in a read-only table model; the edit cycle keeps a
// copy of the record being edited so that cancel can put it back.
#include "platform/ui/MemoryDataLink.h"

#include <QAbstractTableModel>
#include <QDateTime>

namespace Kolvetra::Ui {
namespace Internal {

// Flat table of QVariant rows behind MemoryDataLink. Each mutator wraps its change in the matching
// reset, insert, remove or dataChanged notification so that attached views stay in step. The
// mutators do no bounds checks, so callers pass row numbers that exist.
class MemoryTableModel final : public QAbstractTableModel
{
public:
    explicit MemoryTableModel(QStringList headers)
        : headers(std::move(headers))
    {}

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // Flat table: any valid parent has no children.
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(headers.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        // value() yields an invalid QVariant for a column beyond the row's stored length.
        return rows.at(index.row()).value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return headers.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // Replaces every row at once, so views get a model reset rather than per-row signals.
    void replace(QList<QVariantList> newRows)
    {
        beginResetModel();
        rows = std::move(newRows);
        endResetModel();
    }
    void append(QVariantList values)
    {
        const int at = int(rows.size());
        beginInsertRows({}, at, at);
        rows.append(std::move(values));
        endInsertRows();
    }
    void erase(int row)
    {
        beginRemoveRows({}, row, row);
        rows.removeAt(row);
        endRemoveRows();
    }
    // Notifies only the one cell; setRow below notifies the span from the first column to the
    // last.
    void setCell(int row, int column, const QVariant &value)
    {
        rows[row][column] = value;
        const QModelIndex i = index(row, column);
        emit dataChanged(i, i);
    }
    void setRow(int row, const QVariantList &values)
    {
        rows[row] = values;
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }

    QStringList headers;
    QList<QVariantList> rows;
};

} // namespace Internal

namespace {
// Header labels are the field names in field order, so a column number here is also the index into
// m_fields.
QStringList namesOf(const QList<MemoryDataLink::Field> &fields)
{
    QStringList names;
    for (const auto &f : fields)
        names << f.name;
    return names;
}
} // namespace

MemoryDataLink::MemoryDataLink(const QList<Field> &fields, QObject *parent)
    : DataLink(parent)
    , m_fields(fields)
    , m_model(std::make_unique<Internal::MemoryTableModel>(namesOf(fields)))
{}

MemoryDataLink::~MemoryDataLink() = default;

// Each incoming value is converted to its field's kind. A value that fails (for example "abcd" for
// a Text field of size 3), or a column the row lacks, becomes a null QVariant, and extra columns
// are ignored. The edit snapshot is discarded without posting, the state returns to Browse, and
// the current row becomes 0, or -1 when there are no rows.
void MemoryDataLink::setRows(const QList<QVariantList> &rows)
{
    QList<QVariantList> converted;
    converted.reserve(rows.size());
    for (const QVariantList &r : rows) {
        QVariantList values;
        values.reserve(m_fields.size());
        for (int c = 0; c < m_fields.size(); ++c) {
            QVariant v;
            if (!convert(m_fields.at(c), r.value(c), &v))
                v = QVariant();
            values << v;
        }
        converted << values;
    }
    m_saved.clear();
    m_model->replace(std::move(converted));
    setState(DataState::Browse);
    moveTo(m_model->rows.isEmpty() ? -1 : 0);
    emit dataChanged(QString());
}

// Uses the same per-field conversion as setRows. The current row only moves when there was none,
// from -1 to the new row 0.
void MemoryDataLink::appendRow(const QVariantList &values)
{
    QVariantList converted;
    for (int c = 0; c < m_fields.size(); ++c) {
        QVariant v;
        if (!convert(m_fields.at(c), values.value(c), &v))
            v = QVariant();
        converted << v;
    }
    m_model->append(std::move(converted));
    if (m_current < 0)
        moveTo(0);
    emit dataChanged(QString());
}

int MemoryDataLink::rowCount() const
{
    return int(m_model->rows.size());
}

QVariantList MemoryDataLink::row(int row) const
{
    return m_model->rows.value(row);
}

QAbstractItemModel *MemoryDataLink::model() const
{
    return m_model.get();
}

QStringList MemoryDataLink::fieldNames() const
{
    return m_model->headers;
}

// Moving to the row already current does nothing, even mid-edit. Moving elsewhere first posts a
// pending edit or insert, and the move is refused if that post fails.
bool MemoryDataLink::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    if (row == m_current)
        return true;
    if ((m_state == DataState::Edit || m_state == DataState::Insert) && !post())
        return false;
    moveTo(row);
    return true;
}

QVariant MemoryDataLink::fieldValue(const QString &field) const
{
    const int c = fieldColumn(field);
    if (c < 0 || m_current < 0)
        return {};
    return m_model->rows.at(m_current).value(c);
}

// 0 for an unknown field and for every kind but Text, so only text fields report a length limit.
int MemoryDataLink::fieldSize(const QString &field) const
{
    const int c = fieldColumn(field);
    return c < 0 || m_fields.at(c).kind != FieldKind::Text ? 0 : m_fields.at(c).size;
}

FieldKind MemoryDataLink::fieldKind(const QString &field) const
{
    const int c = fieldColumn(field);
    // Unknown field names are reported as Text.
    return c < 0 ? FieldKind::Text : m_fields.at(c).kind;
}

// A value that fails conversion is rejected before anything changes. Otherwise a record in Browse
// enters Edit, taking the cancel snapshot, even when the value turns out to be unchanged.
bool MemoryDataLink::setFieldValue(const QString &field, const QVariant &value)
{
    const int c = fieldColumn(field);
    QVariant converted;
    if (c < 0 || m_current < 0 || !convert(m_fields.at(c), value, &converted))
        return false;
    if (m_state == DataState::Browse && !edit())
        return false;
    const QVariant &old = m_model->rows.at(m_current).at(c);
    // The isNull check keeps a null and a typed zero or empty value, which QVariant may compare as
    // equal, from counting as the same.
    if (old.isNull() == converted.isNull() && old == converted)
        return true;
    m_model->setCell(m_current, c, converted);
    emit dataChanged(m_fields.at(c).name);
    return true;
}

// Keeps a copy of the current record; cancel() writes it back with setRow.
bool MemoryDataLink::edit()
{
    if (m_state == DataState::Edit || m_state == DataState::Insert)
        return true;
    if (m_current < 0)
        return false;
    m_saved = m_model->rows.at(m_current);
    setState(DataState::Edit);
    return true;
}

// A pending edit is posted first. The new record is always appended at the end, whatever row is
// current, and m_beforeInsert remembers where to return on cancel. Its cells are typed nulls for
// their kinds, with Text using a null QString.
bool MemoryDataLink::insert()
{
    if ((m_state == DataState::Edit || m_state == DataState::Insert) && !post())
        return false;
    m_beforeInsert = m_current;
    QVariantList empty;
    for (const Field &f : m_fields)
        empty << QVariant(f.kind == FieldKind::Integer    ? QMetaType(QMetaType::LongLong)
                          : f.kind == FieldKind::Float    ? QMetaType(QMetaType::Double)
                          : f.kind == FieldKind::Boolean  ? QMetaType(QMetaType::Bool)
                          : f.kind == FieldKind::DateTime ? QMetaType(QMetaType::QDateTime)
                          : f.kind == FieldKind::Blob     ? QMetaType(QMetaType::QByteArray)
                                                          : QMetaType(QMetaType::QString));
    m_model->append(empty);
    setState(DataState::Insert);
    moveTo(rowCount() - 1);
    emit dataChanged(QString());
    return true;
}

// Values are written into the model as they are set, so posting only drops the snapshot and
// returns to Browse.
bool MemoryDataLink::post()
{
    if (m_state != DataState::Edit && m_state != DataState::Insert)
        return false;
    m_saved.clear();
    setState(DataState::Browse);
    return true;
}

// Edit restores the snapshot over the row. Insert erases the appended row and returns to the row
// that was current before, or to the last row if that one is gone; that is -1 when the table is
// empty. For example, with 3 rows and row 1 current, an insert adds row 3, and cancelling erases
// it and returns to row 1.
bool MemoryDataLink::cancel()
{
    if (m_state == DataState::Edit) {
        m_model->setRow(m_current, m_saved);
        m_saved.clear();
        setState(DataState::Browse);
        emit dataChanged(QString());
        return true;
    }
    if (m_state == DataState::Insert) {
        m_model->erase(m_current);
        setState(DataState::Browse);
        const int back
            = m_beforeInsert >= 0 && m_beforeInsert < rowCount() ? m_beforeInsert : rowCount() - 1;
        m_current = -2; // force the signal even when the row number is the same
        moveTo(back);
        emit dataChanged(QString());
        return true;
    }
    return false;
}

// In Insert, deleting just drops the new record. In Edit, the record is restored first and then
// deleted. Afterwards the same row number stays current, now holding the next record, or the last
// row becomes current when the deleted row was last. Removing row 2 of 3 makes row 1 current.
bool MemoryDataLink::remove()
{
    if (m_state == DataState::Insert)
        return cancel();
    if (m_state == DataState::Edit)
        cancel();
    if (m_current < 0)
        return false;
    const int at = m_current;
    m_model->erase(at);
    // -2 makes moveTo signal even when the row number is unchanged, as when row 0 of 3 is removed
    // and row 0 stays current.
    m_current = -2;
    moveTo(at < rowCount() ? at : rowCount() - 1);
    emit dataChanged(QString());
    return true;
}

bool MemoryDataLink::convert(const Field &field, const QVariant &in, QVariant *out) const
{
    // Null and invalid input is accepted for every kind and stored as an untyped null.
    if (!in.isValid() || in.isNull()) {
        *out = QVariant();
        return true;
    }
    bool ok = true;
    switch (field.kind) {
    case FieldKind::Text: {
        const QString s = in.toString();
        // Text longer than the field's size is rejected, not truncated; a size of 0 allows any
        // length.
        if (field.size > 0 && s.size() > field.size)
            return false;
        *out = s;
        return true;
    }
    case FieldKind::Integer:
        *out = in.toLongLong(&ok);
        return ok;
    case FieldKind::Float:
        *out = in.toDouble(&ok);
        return ok;
    case FieldKind::Boolean:
        // Strings are accepted only as "true", "false", "1" or "0", ignoring case and surrounding
        // spaces, so " TRUE " passes and "yes" fails. Other types must be convertible to bool.
        if (in.typeId() == QMetaType::QString) {
            const QString s = in.toString().trimmed().toLower();
            if (s != "true" && s != "false" && s != "1" && s != "0")
                return false;
        } else if (!in.canConvert<bool>()) {
            return false;
        }
        *out = in.toBool();
        return true;
    case FieldKind::DateTime:
        *out = in.toDateTime();
        // Input that yields no valid date and time is rejected.
        return out->toDateTime().isValid();
    case FieldKind::Blob:
        *out = in.toByteArray();
        return true;
    }
    return false;
}

void MemoryDataLink::setState(DataState state)
{
    // Emits stateChanged only when the state actually changes.
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void MemoryDataLink::moveTo(int row)
{
    // Emits currentChanged only when the row number changes, which is why callers set m_current to
    // -2 to force the signal.
    if (row == m_current)
        return;
    m_current = row;
    emit currentChanged(row);
}

} // namespace Kolvetra::Ui

#include "moc_MemoryDataLink.cpp"
