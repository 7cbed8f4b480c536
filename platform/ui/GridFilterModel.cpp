// Unfiltered, the model maps rows one to one and passes the source's changes on as they
// come; filtered, it keeps the list of shown rows and resets when the source changes shape.
#include "platform/ui/GridFilterModel.h"

#include "platform/ui/TurkishText.h"

namespace Kolvetra::Ui {

namespace {
// After each slice the zero-interval timer is restarted, so the event loop handles input between
// slices. For example, 10000 rows are folded in three turns: up to 4000, 8000, then 10000.
constexpr int FoldSlice = 4000; // rows folded per idle turn
}

GridFilterModel::GridFilterModel(QObject *parent)
    : QAbstractProxyModel(parent)
    , m_prepareTimer(new QTimer(this))
{
    // Single-shot with zero interval: it fires once, on the next pass of the event loop.
    m_prepareTimer->setSingleShot(true);
    m_prepareTimer->setInterval(0);
    connect(m_prepareTimer, &QTimer::timeout, this, &GridFilterModel::prepareStep);
}

void GridFilterModel::prepareTexts(const QList<int> &columns)
{
    // The list replaces any earlier one, and preparation starts only if a listed column still
    // lacks folded text.
    m_prepare = columns;
    if (!textsPrepared())
        m_prepareTimer->start();
}

bool GridFilterModel::textsPrepared() const
{
    // A column counts as prepared once its folded list has an entry for every source row; columns
    // outside the proxy's range are ignored.
    const int n = sourceModel() ? sourceModel()->rowCount() : 0;
    for (int column : m_prepare) {
        if (column < 0 || column >= columnCount())
            continue;
        const auto it = m_folded.constFind(column);
        if (it == m_folded.cend() || int(it->size()) < n)
            return false;
    }
    return true;
}

// Each call folds one slice of the first unfinished column and rearms the timer. When every listed
// column is complete, it returns without rearming, which ends preparation.
void GridFilterModel::prepareStep()
{
    const int n = sourceModel() ? sourceModel()->rowCount() : 0;
    for (int column : m_prepare) {
        if (column < 0 || column >= columnCount())
            continue;
        auto it = m_folded.find(column);
        if (it == m_folded.end())
            it = m_folded.emplace(column, std::vector<QString>());
        if (int(it->size()) < n) {
            foldUpTo(*it, column, qMin(n, int(it->size()) + FoldSlice));
            m_prepareTimer->start();
            return;
        }
    }
}

void GridFilterModel::setSourceModel(QAbstractItemModel *model)
{
    // The old model's connections are dropped before switching, so its signals stop arriving.
    // Every cache, filter and row list is cleared because their row and column numbers referred to
    // the old model.
    beginResetModel();
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    QAbstractProxyModel::setSourceModel(model);
    m_folded.clear();
    m_earlier.clear();
    m_textOf.clear();
    m_filters.clear();
    m_rows.clear();
    m_proxyOfValid = false;
    if (model) {
        using M = QAbstractItemModel;
        // Resets and layout changes are framed as one full reset of this model, begun on the
        // before-signal and rebuilt on the after-signal.
        m_connections << connect(model, &M::modelAboutToBeReset, this,
                                 [this] { sourceAboutToChangeRows(); })
                      << connect(model, &M::modelReset, this, [this] { sourceRowsChanged(); })
                      << connect(model, &M::layoutAboutToBeChanged, this,
                                 [this] { sourceAboutToChangeRows(); })
                      << connect(model, &M::layoutChanged, this, [this] { sourceRowsChanged(); })
                      << connect(model, &M::dataChanged, this, &GridFilterModel::sourceDataChanged)
                      << connect(model, &M::headerDataChanged, this, &M::headerDataChanged)
                      << connect(model, &M::rowsAboutToBeInserted, this,
                                 [this](const QModelIndex &, int first, int last) {
                                     // While filtered, the shown-row list holds source row numbers
                                     // that an insertion would shift, so the proxy resets instead.
                                     // Unfiltered rows map one to one, so the insertion can be
                                     // passed straight on.
                                     if (isFiltered())
                                         sourceAboutToChangeRows();
                                     else
                                         beginInsertRows({}, first, last);
                                 })
                      << connect(model, &M::rowsInserted, this,
                                 [this] {
                                     // The flag, not the current filter state, tells which path
                                     // the before-signal took, so the begin and end calls always
                                     // pair up.
                                     if (m_resetting)
                                         sourceRowsChanged();
                                     else
                                         endInsertRows();
                                 })
                      << connect(model, &M::rowsAboutToBeRemoved, this,
                                 [this](const QModelIndex &, int first, int last) {
                                     if (isFiltered())
                                         sourceAboutToChangeRows();
                                     else
                                         beginRemoveRows({}, first, last);
                                 })
                      << connect(model, &M::rowsRemoved, this, [this] {
                             if (m_resetting)
                                 sourceRowsChanged();
                             else
                                 endRemoveRows();
                         });
    }
    endResetModel();
}

// Proxy column i shows source column sourceColumns[i]. Changing the map clears the filters and
// folded texts, since they are keyed by proxy column.
void GridFilterModel::setColumnMap(const QList<int> &sourceColumns)
{
    beginResetModel();
    m_columnMap = sourceColumns;
    m_mapped = true;
    m_folded.clear();
    m_earlier.clear();
    m_textOf.clear();
    m_filters.clear();
    m_rows.clear();
    m_proxyOfValid = false;
    endResetModel();
}

int GridFilterModel::sourceColumn(int column) const
{
    if (!m_mapped)
        return column;
    // Proxy columns beyond the map give -1, which callers treat as no source column.
    return m_columnMap.value(column, -1);
}

void GridFilterModel::setColumnText(int column, TextOf textOf)
{
    // The column's own text function replaces the source's display text for folding. Its old
    // folded texts and every cached result are dropped, and the rows are filtered again only when
    // this column is currently filtered.
    m_textOf.insert(column, std::move(textOf));
    m_folded.remove(column);
    m_earlier.clear();
    if (m_filters.contains(column))
        refilter(false);
}

void GridFilterModel::setFilterText(int column, const QString &text)
{
    // Needles and row texts both pass through the same fold, so matching is done between folded
    // forms.
    const QString needle = TurkishText::fold(text);
    const QString old = m_filters.value(column);
    if (needle == old)
        return;
    // A longer text that holds the old one can only drop rows: look at the shown ones.
    const bool narrowing = !old.isEmpty() && needle.contains(old);
    // Empty text removes the column's filter instead of storing an empty needle.
    if (needle.isEmpty())
        m_filters.remove(column);
    else
        m_filters.insert(column, needle);
    refilter(narrowing);
}

QString GridFilterModel::filterText(int column) const
{
    return m_filters.value(column);
}

void GridFilterModel::clearFilters()
{
    // Returning early avoids a needless model reset when nothing is filtered.
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    refilter(false);
}

void GridFilterModel::invalidateTexts()
{
    // Rebuilds everything derived from cell text: background preparation is restarted, and the
    // rows are filtered again if a filter is active.
    m_folded.clear();
    m_earlier.clear();
    if (!m_prepare.isEmpty())
        m_prepareTimer->start();
    if (isFiltered())
        refilter(false);
}

QModelIndex GridFilterModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return {};
    // An unmapped proxy column yields an invalid source index.
    const int column = sourceColumn(proxyIndex.column());
    if (column < 0)
        return {};
    return sourceModel()->index(sourceRow(proxyIndex.row()), column);
}

QModelIndex GridFilterModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    // A row hidden by the filter, or a source column outside the map, gives an invalid index.
    const int row = rowOf(sourceIndex.row());
    const int column
        = m_mapped ? int(m_columnMap.indexOf(sourceIndex.column())) : sourceIndex.column();
    return row < 0 || column < 0 ? QModelIndex() : index(row, column);
}

int GridFilterModel::sourceRow(int row) const
{
    if (!isFiltered())
        return row;
    // Visible rows outside the shown list map to -1.
    return row >= 0 && row < int(m_rows.size()) ? m_rows[row] : -1;
}

int GridFilterModel::rowOf(int sourceRow) const
{
    if (!sourceModel() || sourceRow < 0 || sourceRow >= sourceModel()->rowCount())
        return -1;
    if (!isFiltered())
        return sourceRow;
    // The reverse table is built lazily on the first lookup after each change, sized to the source
    // rows with -1 for hidden ones. For example, shown rows {2, 5} give entry 2 = 0 and entry 5 =
    // 1.
    if (!m_proxyOfValid) {
        m_proxyOf.assign(sourceModel()->rowCount(), -1);
        for (int i = 0; i < int(m_rows.size()); ++i)
            m_proxyOf[m_rows[i]] = i;
        m_proxyOfValid = true;
    }
    return m_proxyOf[sourceRow];
}

QModelIndex GridFilterModel::index(int row, int column, const QModelIndex &parent) const
{
    // The model is a flat table, so any valid parent yields no index.
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex GridFilterModel::parent(const QModelIndex &) const
{
    return {};
}

int GridFilterModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    return isFiltered() ? int(m_rows.size()) : sourceModel()->rowCount();
}

int GridFilterModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    return m_mapped ? int(m_columnMap.size()) : sourceModel()->columnCount();
}

Qt::ItemFlags GridFilterModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Editability is one switch for all cells; per-column read-only is enforced by the delegate
    // refusing to create an editor.
    return m_editable ? f | Qt::ItemIsEditable : f;
}

QVariant GridFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // When set, the header callback replaces the source's headers entirely, for every role.
    if (m_headerOf)
        return m_headerOf(section, role);
    const int column = sourceColumn(section);
    return sourceModel() && column >= 0 ? sourceModel()->headerData(column, orientation, role)
                                        : QVariant();
}

QVariant GridFilterModel::data(const QModelIndex &index, int role) const
{
    // The accessible-text callback receives the dataset row but the proxy column.
    if (role == Qt::AccessibleTextRole && m_accessibleText && index.isValid())
        return m_accessibleText(sourceRow(index.row()), index.column());
    return QAbstractProxyModel::data(index, role);
}

void GridFilterModel::refilter(bool narrowing)
{
    beginResetModel();
    m_proxyOfValid = false;
    if (isFiltered()) {
        // Up to 16 earlier filter sets are kept with their row lists, so returning to one, for
        // example after a backspace, reuses its rows without a scan.
        const auto earlier = std::find_if(m_earlier.begin(), m_earlier.end(),
                                          [&](const Earlier &e) { return e.filters == m_filters; });
        if (earlier != m_earlier.end()) {
            m_rows = earlier->rows;
        } else {
            // The folded texts of the filtered columns, looked up once, not per row.
            std::vector<std::pair<const std::vector<QString> *, QStringView>> tests;
            for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it)
                tests.emplace_back(&folded(it.key()), it.value());
            auto pass = [&tests](int r) {
                for (const auto &[texts, needle] : tests) {
                    // A row passes only if every filtered column's folded text contains that
                    // column's needle; a row past a column's folded list fails.
                    if (r >= int(texts->size()) || !QStringView((*texts)[r]).contains(needle))
                        return false;
                }
                return true;
            };
            std::vector<int> rows;
            // When narrowing, only the rows shown now are tested; otherwise every source row is.
            if (narrowing) {
                rows.reserve(m_rows.size());
                for (int r : m_rows) {
                    if (pass(r))
                        rows.push_back(r);
                }
            } else {
                const int n = sourceModel() ? sourceModel()->rowCount() : 0;
                for (int r = 0; r < n; ++r) {
                    if (pass(r))
                        rows.push_back(r);
                }
            }
            m_rows = std::move(rows);
            // Once 16 results are kept, the oldest is dropped first.
            if (m_earlier.size() >= 16)
                m_earlier.erase(m_earlier.begin());
            m_earlier.push_back({m_filters, m_rows});
        }
    } else {
        m_rows.clear();
        // With no filter, the row list's memory is released too, since rows map one to one.
        m_rows.shrink_to_fit();
    }
    endResetModel();
}

// Applies the same test as refilter's pass; used row by row when the source changes.
bool GridFilterModel::accepts(int sourceRow) const
{
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
        const std::vector<QString> &texts = folded(it.key());
        if (sourceRow >= int(texts.size()) || !texts[sourceRow].contains(it.value()))
            return false;
    }
    return true;
}

// Any rows not yet folded by idle preparation are folded here at once, so filtering never waits
// for the timer but may pay the whole cost at the first keystroke.
const std::vector<QString> &GridFilterModel::folded(int column) const
{
    auto it = m_folded.find(column);
    if (it == m_folded.end())
        it = m_folded.emplace(column, std::vector<QString>());
    const int n = sourceModel() ? sourceModel()->rowCount() : 0;
    if (int(it->size()) < n)
        foldUpTo(*it, column, n);
    return *it;
}

void GridFilterModel::foldUpTo(std::vector<QString> &texts, int column, int end) const
{
    QAbstractItemModel *m = sourceModel();
    if (!m)
        return;
    // Space is reserved for every source row, even when only one slice is folded.
    texts.reserve(m->rowCount());
    const TextOf textOf = m_textOf.value(column);
    const int sc = sourceColumn(column);
    // Uses the column's text function, given the source row, when one is set; otherwise the
    // display text of the mapped source column.
    for (int r = int(texts.size()); r < end; ++r)
        texts.push_back(TurkishText::fold(textOf ? textOf(r) : m->index(r, sc).data().toString()));
}

void GridFilterModel::sourceAboutToChangeRows()
{
    // A second before-signal that arrives before its after-signal is ignored, so only one reset is
    // open at a time.
    if (m_resetting)
        return;
    m_resetting = true;
    beginResetModel();
}

void GridFilterModel::sourceRowsChanged()
{
    // When no before-signal opened a reset, one is opened here so that endResetModel still has its
    // matching begin.
    if (!m_resetting)
        beginResetModel();
    m_resetting = false;
    // Every cache is dropped because source row numbers may now mean different records.
    m_folded.clear();
    m_earlier.clear();
    if (!m_prepare.isEmpty())
        m_prepareTimer->start();
    m_proxyOfValid = false;
    // The shown rows are recomputed from scratch, which folds each filtered column in full.
    if (isFiltered()) {
        m_rows.clear();
        const int n = sourceModel() ? sourceModel()->rowCount() : 0;
        for (int r = 0; r < n; ++r) {
            if (accepts(r))
                m_rows.push_back(r);
        }
    }
    endResetModel();
}

void GridFilterModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!topLeft.isValid())
        return;
    // Refresh the folded texts of the changed rows (lookups may read other columns too).
    m_earlier.clear();
    bool membershipChanged = false;
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        // Membership is read before the texts are refreshed, so it reflects the old values.
        const bool wasShown = rowOf(r) >= 0;
        for (auto it = m_folded.begin(); it != m_folded.end(); ++it) {
            // Only rows that are already folded are refreshed; rows not yet folded will read their
            // new values when they are folded.
            if (r < int(it->size())) {
                const TextOf textOf = m_textOf.value(it.key());
                (*it)[r] = TurkishText::fold(
                    textOf ? textOf(r)
                           : sourceModel()->index(r, sourceColumn(it.key())).data().toString());
            }
        }
        // A row that enters or leaves the result changes the row list, so a full refilter replaces
        // the per-row notifications.
        if (isFiltered() && accepts(r) != wasShown)
            membershipChanged = true;
    }
    if (membershipChanged) {
        refilter(false);
        return;
    }
    const int lastColumn = columnCount() - 1;
    if (lastColumn < 0)
        return;
    // Unfiltered rows are forwarded as one range across every column.
    if (!isFiltered()) {
        emit dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), lastColumn));
        return;
    }
    // Filtered rows are announced one by one at their shown positions, and hidden rows are
    // skipped.
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        const int shown = rowOf(r);
        if (shown >= 0)
            emit dataChanged(index(shown, 0), index(shown, lastColumn));
    }
}

} // namespace Kolvetra::Ui

#include "moc_GridFilterModel.cpp"
