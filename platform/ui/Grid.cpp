// The grid keeps the dataset's current record and its selected row in step both ways,
// and writes in-place edits through the dataset so that its edit state follows.
#include "platform/ui/Grid.h"

#include "platform/ui/DataLink.h"
#include "platform/ui/GridDelegate.h"
#include "platform/ui/GridFilterModel.h"
#include "platform/ui/GridView.h"

#include <QDataStream>
#include <QEvent>
#include <QIODevice>
#include <QLineEdit>
#include <QSet>
#include <QVBoxLayout>

namespace Kolvetra::Ui {

namespace {
// Every saved layout starts with these two values, and restoreLayout rejects any byte array that
// starts with other values.
constexpr quint32 LayoutMagic = 0x4B475244; // "KGRD"
constexpr qint32 LayoutVersion = 1;
} // namespace

Grid::Grid(QWidget *parent)
    : QWidget(parent)
    , m_model(new GridFilterModel(this))
    , m_view(new Internal::GridView(this))
    , m_delegate(new Internal::GridDelegate(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // The view sees only the filter model, so view rows are filtered rows and must go through
    // sourceRow before they reach the dataset.
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    m_view->setEmptyText(tr("<No data to display>"));
    m_view->filterRow()->setPrompt(tr("Click here to define a filter"));
    setFocusProxy(m_view);
    // Tab leaves the grid, as it leaves every other control: a keyboard user is never held
    // in it. The arrows move between cells, and Tab in a cell's editor still goes on to the
    // next cell's.
    m_view->setTabKeyNavigation(false);

    // A row chosen in the view moves the dataset's current record; syncFromLink carries the other
    // direction.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { viewCurrentChanged(current.row()); });
    // Every reset of the filter model, such as a new filter, checks again that the current record
    // is still shown.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { afterFilter(); });
    connect(m_view->filterRow(), &Internal::GridFilterRow::textEdited, this,
            [this](int column, const QString &text) { m_model->setFilterText(column, text); });
    // A double-click first makes its record current, and the signal goes out only when the dataset
    // agrees to move.
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        const int row = sourceRow(index.row());
        if (m_link && row >= 0 && m_link->setCurrentRow(row))
            emit cellDoubleClicked(row, m_columns.value(index.column()).field);
    });
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = m_view->indexAt(pos);
        // A click outside any cell still emits, with row -1 and an empty field; a click on a
        // record the dataset refuses to make current emits nothing.
        int row = index.isValid() ? sourceRow(index.row()) : -1;
        if (m_link && row >= 0 && !m_link->setCurrentRow(row))
            return;
        emit cellRightClicked(row,
                              index.isValid() ? m_columns.value(index.column()).field : QString(),
                              m_view->viewport()->mapToGlobal(pos));
    });
}

Grid::~Grid()
{
    // The view reads the columns while it goes; it must go before them.
    for (const auto &c : m_linkConnections + m_lookupConnections)
        disconnect(c);
    // The header function captures this grid and reads m_columns, so it is removed before the view
    // goes.
    m_model->setHeader({});
    delete m_view;
    m_view = nullptr;
}

void Grid::setDataLink(DataLink *link)
{
    // Connections to a previous dataset are dropped so that only the new one drives the selection
    // and the row header.
    for (const auto &c : m_linkConnections)
        disconnect(c);
    m_linkConnections.clear();
    m_link = link;
    m_model->setSourceModel(link ? link->model() : nullptr);
    if (link) {
        m_linkConnections << connect(link, &DataLink::currentChanged, this,
                                     [this] { syncFromLink(); })
                          << connect(link, &DataLink::stateChanged, this,
                                     [this] { m_view->verticalHeader()->viewport()->update(); });
    }
    // Field positions differ between datasets, so the column map, lookups and widths are all
    // rebuilt.
    rebuildColumns();
}

void Grid::setColumns(const QList<GridColumn> &columns)
{
    // Declared widths are kept apart from the columns so that restoreLayout can replace them
    // without touching the column definitions.
    m_columns = columns;
    m_declaredWidths.clear();
    for (const GridColumn &c : columns)
        m_declaredWidths << c.width;
    rebuildColumns();
}

int Grid::columnOf(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        // Field names match without regard to case; the first matching column wins, and -1 means
        // none.
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void Grid::setRowHeight(int pixels)
{
    m_view->verticalHeader()->setDefaultSectionSize(pixels);
}

int Grid::rowHeight() const
{
    return m_view->verticalHeader()->defaultSectionSize();
}

void Grid::setStretchColumns(bool stretch)
{
    m_stretch = stretch;
    // Stretched columns always fill the viewport, so the horizontal scroll bar is switched off.
    m_view->setHorizontalScrollBarPolicy(stretch ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    applyWidths();
}

void Grid::setRowIndicatorVisible(bool visible)
{
    m_view->verticalHeader()->setVisible(visible);
}

void Grid::setEmptyText(const QString &text)
{
    m_view->setEmptyText(text);
}

QString Grid::emptyText() const
{
    return m_view->emptyText();
}

void Grid::setFilterRowVisible(bool visible)
{
    // Filters are cleared before the row is hidden, so no filter the user can no longer see keeps
    // rows out.
    if (!visible)
        clearFilters();
    m_view->setFilterRowVisible(visible);
    prepareFilter();
}

bool Grid::isFilterReady() const
{
    return m_model->textsPrepared();
}

void Grid::prepareFilter()
{
    // Texts are prepared only for filterable columns, and for none while the filter row is hidden.
    m_model->prepareTexts(isFilterRowVisible() ? m_filterable : QList<int>());
}

bool Grid::isFilterRowVisible() const
{
    return m_view->isFilterRowVisible();
}

void Grid::setFilterPrompt(const QString &text)
{
    m_view->filterRow()->setPrompt(text);
}

QString Grid::filterPrompt() const
{
    return m_view->filterRow()->prompt();
}

void Grid::setFilterText(int column, const QString &text)
{
    // A column with no filter editor (one rebuildColumns did not mark filterable) takes no filter
    // text.
    if (!m_view->filterRow()->editor(column))
        return;
    m_view->filterRow()->setText(column, text);
    m_model->setFilterText(column, text);
}

QString Grid::filterText(int column) const
{
    return m_view->filterRow()->text(column);
}

void Grid::clearFilters()
{
    for (int i = 0; i < m_columns.size(); ++i)
        m_view->filterRow()->setText(i, QString());
    m_model->clearFilters();
}

void Grid::setAllowEdit(bool allow)
{
    m_allowEdit = allow;
    m_model->setEditable(allow);
    // Editing in place starts on a double-click, the edit key or any typed key; without editing,
    // all triggers are off.
    m_view->setEditTriggers(allow ? QAbstractItemView::DoubleClicked
                                        | QAbstractItemView::EditKeyPressed
                                        | QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
}

int Grid::visibleRowCount() const
{
    return m_model->rowCount();
}

int Grid::sourceRow(int visibleRow) const
{
    return m_model->sourceRow(visibleRow);
}

QString Grid::cellText(int sourceRow, int column) const
{
    // Empty text covers a missing dataset, a column out of range and a negative row.
    if (!m_link || column < 0 || column >= m_columns.size() || sourceRow < 0)
        return {};
    // A grid column whose field the dataset lacks maps to -1 and shows nothing.
    const int field = m_model->sourceColumn(column);
    if (field < 0)
        return {};
    const QModelIndex index = m_link->model()->index(sourceRow, field);
    const GridColumn &c = m_columns.at(column);
    // A lookup cell shows the text stored for its key, and a null key or a key with no text gives
    // an empty string. Texts marked stale by a source change are read again here, on first use.
    if (c.kind == GridColumn::Kind::Lookup) {
        const QVariant key = index.data(Qt::EditRole);
        if (key.isNull())
            return QString();
        if (m_lookupsStale)
            rebuildLookups();
        return m_lookupTexts.value(column).value(key.toString());
    }
    if (c.kind == GridColumn::Kind::Image) {
        const GridColumn::ImageValue *entry = c.imageFor(index.data(Qt::EditRole));
        // An image cell has text only when its value has an entry and the column shows captions;
        // the entry's hint is that text.
        return entry && c.imageCaptions ? entry->hint : QString();
    }
    return index.data(Qt::DisplayRole).toString();
}

QString Grid::accessibleText(int sourceRow, int column) const
{
    if (!m_link || column < 0 || column >= m_columns.size() || sourceRow < 0)
        return {};
    const GridColumn &c = m_columns.at(column);
    const int field = m_model->sourceColumn(column);
    const QVariant value
        = field < 0 ? QVariant() : m_link->model()->index(sourceRow, field).data(Qt::EditRole);
    switch (c.kind) {
    case GridColumn::Kind::Check:
        // A check cell reads as one of two fixed words, for true and for false.
        return value.toBool() ? QStringLiteral("Evet") : QStringLiteral("Hayır");
    case GridColumn::Kind::Image: {
        // The picture is read by its hint, whether or not the column writes it beside.
        const GridColumn::ImageValue *entry = c.imageFor(value);
        return entry ? entry->hint : QString();
    }
    case GridColumn::Kind::Text:
    case GridColumn::Kind::Lookup:
        break;
    }
    return cellText(sourceRow, column);
}

QByteArray Grid::saveLayout() const
{
    QByteArray bytes;
    // Each column is saved by field name with its visual position, its declared width (not its
    // current, possibly stretched size) and its hidden flag, followed by the filter-row flag. The
    // stream version is fixed so the bytes read back the same way.
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << LayoutMagic << LayoutVersion << qint32(m_columns.size());
    const QHeaderView *header = m_view->horizontalHeader();
    for (int i = 0; i < m_columns.size(); ++i) {
        out << m_columns.at(i).field << qint32(header->visualIndex(i))
            << qint32(m_declaredWidths.value(i)) << header->isSectionHidden(i);
    }
    out << isFilterRowVisible();
    return bytes;
}

bool Grid::restoreLayout(const QByteArray &layout)
{
    QDataStream in(layout);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    qint32 version = 0, count = 0;
    in >> magic >> version >> count;
    // A negative or very large count marks damaged data, and the restore stops before reading any
    // entries.
    if (in.status() != QDataStream::Ok || magic != LayoutMagic || version != LayoutVersion
        || count < 0 || count > 10000)
        return false;
    struct Saved
    {
        QString field;
        qint32 visual, width;
        bool hidden;
    };
    QList<Saved> saved;
    for (int i = 0; i < count; ++i) {
        Saved s;
        in >> s.field >> s.visual >> s.width >> s.hidden;
        saved << s;
    }
    bool filterRow = false;
    in >> filterRow;
    // Short or damaged data fails here, before anything in the grid has changed.
    if (in.status() != QDataStream::Ok)
        return false;

    QHeaderView *header = m_view->horizontalHeader();
    // Sorting by saved position and moving each column to the next place rebuilds the saved order:
    // positions 2, 0, 1 for fields A, B, C put B first, then C, then A. Saved fields the grid no
    // longer has take no place, and columns that were not saved end up after the restored ones.
    std::sort(saved.begin(), saved.end(),
              [](const Saved &a, const Saved &b) { return a.visual < b.visual; });
    int visual = 0;
    for (const Saved &s : saved) {
        const int column = columnOf(s.field);
        if (column < 0)
            continue;
        // A saved width of 0 or less keeps the declared width.
        if (s.width > 0)
            m_declaredWidths[column] = s.width;
        header->setSectionHidden(column, s.hidden);
        header->moveSection(header->visualIndex(column), qMin(visual++, header->count() - 1));
    }
    // This also clears the filters when the row ends up hidden, and prepares the filter texts.
    setFilterRowVisible(filterRow);
    applyWidths();
    return true;
}

QTableView *Grid::view() const
{
    return m_view;
}

void Grid::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Texts the windows did not set follow the active translation.
        m_view->viewport()->update();
    }
}

void Grid::rebuildColumns()
{
    QList<int> map;
    QList<bool> filterable;
    for (const GridColumn &c : m_columns) {
        // The value -1 marks a column whose field the dataset lacks, or every column when no
        // dataset is set.
        map << (m_link ? m_link->fieldColumn(c.field) : -1);
        // Only text, lookup and captioned image columns can be filtered, since only they have text
        // to match.
        filterable << (c.filterable
                       && (c.kind == GridColumn::Kind::Text || c.kind == GridColumn::Kind::Lookup
                           || (c.kind == GridColumn::Kind::Image && c.imageCaptions)));
    }
    m_model->setColumnMap(map);
    // The header reads m_columns each time it is asked, so later changes to captions or images
    // show without a rebuild.
    m_model->setHeader([this](int column, int role) -> QVariant {
        if (column < 0 || column >= m_columns.size())
            return {};
        const GridColumn &c = m_columns.at(column);
        if (role == Qt::DisplayRole)
            return c.caption;
        if (role == Qt::DecorationRole && !c.headerImage.isNull())
            return c.headerImage;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    });
    rebuildLookups();
    connectLookups();
    for (int i = 0; i < m_columns.size(); ++i) {
        const GridColumn &c = m_columns.at(i);
        // Lookup and captioned image columns give the model the text the user sees, so filters
        // match that text and not the stored key.
        if (c.kind == GridColumn::Kind::Lookup
            || (c.kind == GridColumn::Kind::Image && c.imageCaptions))
            m_model->setColumnText(i, [this, i](int row) { return cellText(row, i); });
    }
    m_view->filterRow()->setColumns(filterable);
    for (int i = 0; i < m_columns.size(); ++i) {
        if (QWidget *edit = m_view->filterRow()->editor(i))
            edit->setAccessibleName(QStringLiteral("%1 filtresi").arg(m_columns.at(i).caption));
    }
    m_model->setAccessibleText([this](int row, int column) { return accessibleText(row, column); });
    m_filterable.clear();
    for (int i = 0; i < filterable.size(); ++i) {
        if (filterable.at(i))
            m_filterable << i;
    }
    prepareFilter();
    // Sections first take their declared widths; applyWidths then spreads them over the viewport
    // when stretching is on.
    for (int i = 0; i < m_columns.size(); ++i)
        m_view->horizontalHeader()->resizeSection(i, m_declaredWidths.value(i));
    applyWidths();
    // A new column map or dataset can move the current record's row, so the selection is placed
    // again.
    syncFromLink();
}

void Grid::rebuildLookups() const
{
    // The list gets one hash per column, in column order, so cellText can index it by column; a
    // column that is not a lookup gets its fixed hash, which may be empty.
    m_lookupsStale = false;
    m_lookupTexts.clear();
    for (const GridColumn &c : m_columns) {
        // Fixed texts come first; a dataset row with the same key replaces the fixed text, because
        // insert overwrites.
        QHash<QString, QString> texts = c.lookup;
        if (c.kind == GridColumn::Kind::Lookup && c.lookupSource) {
            const QAbstractItemModel *m = c.lookupSource->model();
            const int key = c.lookupSource->fieldColumn(c.lookupKeyField);
            const int text = c.lookupSource->fieldColumn(c.lookupTextField);
            for (int r = 0; m && key >= 0 && text >= 0 && r < m->rowCount(); ++r)
                texts.insert(m->index(r, key).data(Qt::EditRole).toString(),
                             m->index(r, text).data().toString());
        }
        m_lookupTexts << texts;
    }
}

void Grid::connectLookups()
{
    for (const auto &c : m_lookupConnections)
        disconnect(c);
    m_lookupConnections.clear();
    // A set gives one connection per dataset, even when several columns share a source.
    QSet<DataLink *> sources;
    for (const GridColumn &c : m_columns) {
        if (c.kind == GridColumn::Kind::Lookup && c.lookupSource)
            sources.insert(c.lookupSource);
    }
    // The looked-up texts follow their datasets: read again when next shown, not at every
    // change (a dataset of thousands of rows changed row by row, as the points are at start,
    // would otherwise be read once per change).
    for (DataLink *source : sources) {
        m_lookupConnections << connect(source, &DataLink::dataChanged, this, [this] {
            m_lookupsStale = true;
            m_model->invalidateTexts();
            m_view->viewport()->update();
        });
    }
}

void Grid::applyWidths()
{
    // The flag stops a nested call while sections are being resized; with no columns there is
    // nothing to size.
    if (m_applyingWidths || m_columns.isEmpty())
        return;
    m_applyingWidths = true;
    QHeaderView *header = m_view->horizontalHeader();
    if (m_stretch) {
        int total = 0, last = -1;
        for (int i = 0; i < m_columns.size(); ++i) {
            if (!header->isSectionHidden(i)) {
                // Each visible column gets a share of the viewport in proportion to its declared
                // width, with 0 or less counting as 1. With widths 100, 50 and 50 and a viewport
                // of 400, the total is 200, so the first two columns get 200 and 100.
                total += qMax(1, m_declaredWidths.value(i));
                if (last < 0 || header->visualIndex(i) > header->visualIndex(last))
                    last = i;
            }
        }
        const int available = m_view->viewport()->width();
        int used = 0;
        for (int i = 0; i < m_columns.size() && total > 0; ++i) {
            if (header->isSectionHidden(i) || i == last)
                continue;
            const int w = int(qint64(qMax(1, m_declaredWidths.value(i))) * available / total);
            header->resizeSection(i, w);
            used += w;
        }
        // The visually rightmost visible column takes what is left (400 − 300 = 100 in the
        // example), so rounding never leaves a gap. It never goes below the header's minimum
        // section size.
        if (last >= 0)
            header->resizeSection(last, qMax(header->minimumSectionSize(), available - used));
    } else {
        for (int i = 0; i < m_columns.size(); ++i)
            header->resizeSection(i, m_declaredWidths.value(i));
    }
    m_applyingWidths = false;
}

void Grid::syncFromLink()
{
    // Setting the view's current index raises currentRowChanged; the flag keeps viewCurrentChanged
    // from moving the dataset back in return.
    if (m_syncing)
        return;
    m_syncing = true;
    const int row = m_link ? m_model->rowOf(m_link->currentRow()) : -1;
    if (row < 0) {
        m_view->selectionModel()->clearCurrentIndex();
        m_view->selectionModel()->clearSelection();
    } else {
        const QModelIndex current = m_view->currentIndex();
        // The current column is kept while the row changes, or column 0 when there is none.
        const QModelIndex target = m_model->index(row, current.isValid() ? current.column() : 0);
        m_view->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect
                                                              | QItemSelectionModel::Rows);
        m_view->scrollTo(target);
    }
    // The row header is repainted so it follows the new current row.
    m_view->verticalHeader()->viewport()->update();
    m_syncing = false;
}

void Grid::afterFilter()
{
    // The current record stays when it is still shown; otherwise the first shown row
    // becomes current, as the user sees it selected.
    if (m_link && m_model->rowOf(m_link->currentRow()) < 0 && m_model->rowCount() > 0)
        m_link->setCurrentRow(m_model->sourceRow(0));
    syncFromLink();
}

void Grid::viewCurrentChanged(int row)
{
    // Changes made by syncFromLink itself, and a cleared current index (row -1), do not move the
    // dataset.
    if (m_syncing || !m_link || row < 0)
        return;
    const int source = m_model->sourceRow(row);
    if (source >= 0 && source != m_link->currentRow() && !m_link->setCurrentRow(source))
        syncFromLink(); // the dataset refused to move: show where it is
}

bool Grid::writeCell(int visibleRow, int column, const QVariant &value)
{
    if (!m_link || !m_allowEdit || column < 0 || column >= m_columns.size())
        return false;
    const int source = m_model->sourceRow(visibleRow);
    // setFieldValue names no row, so the edited record must become current first; a refused move
    // refuses the edit.
    if (source < 0 || !m_link->setCurrentRow(source))
        return false;
    return m_link->setFieldValue(m_columns.at(column).field, value);
}

void Grid::keyCommand(int key, Qt::KeyboardModifiers modifiers, bool *handled)
{
    *handled = false;
    // With no dataset no key is handled, and the view keeps its default behaviour.
    if (!m_link)
        return;
    if (key == Qt::Key_Insert && modifiers == Qt::NoModifier && m_allowInsert) {
        *handled = true;
        // Insert on its own adds a record, and only when inserting is allowed.
        m_link->insert();
    } else if (key == Qt::Key_Delete && modifiers == Qt::ControlModifier && m_allowDelete) {
        *handled = true;
        // Delete needs Ctrl, so a plain Delete still reaches cell editing.
        m_link->remove();
    } else if (key == Qt::Key_Escape && m_link->state() != DataState::Browse
               && (m_allowEdit || m_allowInsert)) {
        *handled = true;
        // Escape cancels only a pending edit or insert, and only on a grid that can start one.
        m_link->cancel();
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter)
               && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier && !m_allowEdit
               && m_link->state() == DataState::Browse) {
        // Without a mouse, Return on a grid that edits nothing in place is its double-click.
        const QModelIndex index = m_view->currentIndex();
        // If no cell is current, or the dataset refuses to move, the key stays unhandled.
        const int row = index.isValid() ? sourceRow(index.row()) : -1;
        if (row < 0 || !m_link->setCurrentRow(row))
            return;
        *handled = true;
        emit cellDoubleClicked(row, m_columns.value(index.column()).field);
    }
}

} // namespace Kolvetra::Ui

#include "moc_Grid.cpp"
