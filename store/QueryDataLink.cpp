// Maps the DataLink calls onto the dataset's own operations; the dataset's errors become
// false results with their message kept.
#include "store/QueryDataLink.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/TableModel.h"

#include <QDateTime>

namespace Kolvetra {

namespace {

// Translates the dataset's four states one to one into the interface's states; a value outside the
// four falls through the switch to Inactive.
Ui::DataState uiState(Db::DatasetState s)
{
    switch (s) {
    case Db::DatasetState::Inactive:
        return Ui::DataState::Inactive;
    case Db::DatasetState::Browse:
        return Ui::DataState::Browse;
    case Db::DatasetState::Edit:
        return Ui::DataState::Edit;
    case Db::DatasetState::Insert:
        return Ui::DataState::Insert;
    }
    return Ui::DataState::Inactive;
}

// Picks the type of the typed null that fieldValue returns for an empty value: Integer and
// SmallInt become int, LargeInt qlonglong, and every other kind, text and memo among them,
// QString.
QMetaType metaTypeOf(Db::FieldKind kind)
{
    switch (kind) {
    case Db::FieldKind::Integer:
    case Db::FieldKind::SmallInt:
        return QMetaType::fromType<int>();
    case Db::FieldKind::LargeInt:
        return QMetaType::fromType<qlonglong>();
    case Db::FieldKind::Real:
        return QMetaType::fromType<double>();
    case Db::FieldKind::Boolean:
        return QMetaType::fromType<bool>();
    case Db::FieldKind::Blob:
        return QMetaType::fromType<QByteArray>();
    case Db::FieldKind::DateTime:
        return QMetaType::fromType<QDateTime>();
    default:
        return QMetaType::fromType<QString>();
    }
}

} // namespace

// The model is built over the same dataset and owned by this link; the four dataset signals are
// forwarded so grids and editors hear of moves, edits and state changes.
QueryDataLink::QueryDataLink(Db::Query *dataset, QObject *parent)
    : DataLink(parent)
    , m_dataset(dataset)
    , m_model(new Db::TableModel(dataset, this))
{
    connect(dataset, &Db::Query::currentChanged, this, &DataLink::currentChanged);
    // A reset of the rows is reported as one data change with an empty field name instead of a
    // named field.
    connect(dataset, &Db::Query::rowsReset, this, [this] { emit dataChanged(QString()); });
    connect(dataset, &Db::Query::fieldChanged, this, &DataLink::dataChanged);
    connect(dataset, &Db::Query::stateChanged, this,
            [this] { emit stateChanged(uiState(m_dataset->State())); });
}

// Runs one dataset operation: success clears the kept message, a Db::DbError becomes false with
// its message in m_lastError, and any other exception passes on to the caller.
template <typename F> bool QueryDataLink::attempt(F &&operation)
{
    try {
        operation();
        m_lastError.clear();
        return true;
    } catch (const Db::DbError &e) {
        m_lastError = e.message();
        return false;
    }
}

QAbstractItemModel *QueryDataLink::model() const
{
    return m_model;
}

QStringList QueryDataLink::fieldNames() const
{
    QStringList names;
    for (int i = 0; i < m_dataset->FieldCount(); ++i)
        names << m_dataset->Fields(i).FieldName();
    return names;
}

int QueryDataLink::currentRow() const
{
    // -1 stands for no current row, both for a closed dataset and for one with nothing shown;
    // display rows also hold a record being inserted.
    if (!m_dataset->Active() || m_dataset->displayCount() == 0)
        return -1;
    return m_dataset->displayRow();
}

bool QueryDataLink::setCurrentRow(int row)
{
    // Rows outside the shown range are refused before the dataset is touched, so m_lastError keeps
    // its previous message in that case.
    if (!m_dataset->Active() || row < 0 || row >= m_dataset->displayCount())
        return false;
    return attempt([&] { m_dataset->moveToDisplayRow(row); });
}

QVariant QueryDataLink::fieldValue(const QString &field) const
{
    const Db::Field *f = m_dataset->FindField(field);
    if (!f || currentRow() < 0)
        return QVariant();
    const QVariant v = f->Value();
    // An empty value comes back as a null of the field's type, e.g. a null latitude as a null
    // double, so an editor still sees which kind the field holds.
    return v.isNull() ? QVariant(metaTypeOf(f->Kind())) : v;
}

int QueryDataLink::fieldSize(const QString &field) const
{
    const Db::Field *f = m_dataset->FindField(field);
    // 0 for an unknown field; setFieldValue reads a size of 0 as no length limit.
    return f ? f->Size() : 0;
}

Ui::FieldKind QueryDataLink::fieldKind(const QString &field) const
{
    const Db::Field *f = m_dataset->FindField(field);
    if (!f)
        return Ui::FieldKind::Text;
    switch (f->Kind()) {
    case Db::FieldKind::Integer:
    case Db::FieldKind::SmallInt:
    case Db::FieldKind::LargeInt:
        return Ui::FieldKind::Integer;
    case Db::FieldKind::Real:
        return Ui::FieldKind::Float;
    case Db::FieldKind::Boolean:
        return Ui::FieldKind::Boolean;
    case Db::FieldKind::Blob:
        return Ui::FieldKind::Blob;
    case Db::FieldKind::DateTime:
        return Ui::FieldKind::DateTime;
    default:
        return Ui::FieldKind::Text;
    }
}

bool QueryDataLink::setFieldValue(const QString &field, const QVariant &value)
{
    Db::Field *f = m_dataset->FindField(field);
    if (!f || currentRow() < 0)
        return false;
    return attempt([&] {
        // Checked before the record goes into edit state, so a refused value changes nothing.
        const QVariant v = f->normalized(value);
        if (f->IsLookup())
            throw Db::DbError(
                QStringLiteral("\"%1\" alanı hesaplanır, değiştirilemez.").arg(field));
        // Only text fields with a positive size are checked: hint has size 200, so a 201-character
        // value is refused, while a memo field is not length-checked here.
        if (f->Kind() == Db::FieldKind::Text && f->Size() > 0 && v.toString().size() > f->Size())
            throw Db::DbError(
                QStringLiteral("\"%1\" alanı en çok %2 karakter alır.").arg(field).arg(f->Size()));
        m_dataset->Edit();
        f->SetValue(v);
    });
}

Ui::DataState QueryDataLink::state() const
{
    return uiState(m_dataset->State());
}

bool QueryDataLink::edit()
{
    // Editing starts only from Browse on a non-empty dataset; a record already in edit or insert
    // gives false without touching m_lastError.
    if (m_dataset->State() != Db::DatasetState::Browse || m_dataset->IsEmpty())
        return false;
    return attempt([&] { m_dataset->Edit(); });
}

bool QueryDataLink::insert()
{
    if (!m_dataset->Active())
        return false;
    return attempt([&] { m_dataset->Append(); });
}

bool QueryDataLink::post()
{
    // Post and cancel need a pending edit or insert; in Browse or Inactive they return false at
    // once.
    if (m_dataset->State() != Db::DatasetState::Edit
        && m_dataset->State() != Db::DatasetState::Insert)
        return false;
    return attempt([&] { m_dataset->Post(); });
}

bool QueryDataLink::cancel()
{
    if (m_dataset->State() != Db::DatasetState::Edit
        && m_dataset->State() != Db::DatasetState::Insert)
        return false;
    return attempt([&] { m_dataset->Cancel(); });
}

bool QueryDataLink::remove()
{
    // Needs a current row, so an empty or closed dataset gives false without any dataset call.
    if (!m_dataset->Active() || currentRow() < 0)
        return false;
    return attempt([&] { m_dataset->Delete(); });
}

} // namespace Kolvetra

#include "moc_QueryDataLink.cpp"
