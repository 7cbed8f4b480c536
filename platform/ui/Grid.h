// A data grid over a DataLink: columns bound to fields (text, check, image by value,
// lookup), a filter row that filters as the user types, a row indicator, an empty-grid
// text, the dataset's current record as the selected row, and a layout kept as bytes.
#pragma once

#include "platform/ui/GridColumn.h"

#include <QPointer>
#include <QWidget>

class QTableView;

namespace Kolvetra::Ui {

class DataLink;
class GridFilterModel;
namespace Internal {
class GridView;
class GridDelegate;
} // namespace Internal

class Grid : public QWidget
{
    Q_OBJECT
public:
    // The selected row's background, as a colour value (red + 256 × green + 65536 × blue).
    static constexpr int SelectionColourValue = 12937777;

    explicit Grid(QWidget *parent = nullptr);
    ~Grid() override;

    void setDataLink(DataLink *link);
    DataLink *dataLink() const { return m_link; }
    // Columns in display order; fields the dataset lacks show nothing.
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    int columnOf(const QString &field) const;

    void setRowHeight(int pixels);
    int rowHeight() const;
    // Columns share the grid's width in the proportion of their widths.
    void setStretchColumns(bool stretch);
    bool stretchColumns() const { return m_stretch; }
    void setRowIndicatorVisible(bool visible);
    void setEmptyText(const QString &text);
    QString emptyText() const;

    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const;
    void setFilterPrompt(const QString &text);
    QString filterPrompt() const;
    // What the filter row holds for a column (as if the user typed it).
    void setFilterText(int column, const QString &text);
    QString filterText(int column) const;
    void clearFilters();
    // Whether the filter row's columns are ready for the first keystroke (the grid
    // prepares them while the program is idle).
    bool isFilterReady() const;

    // Whether the grid itself may insert (Insert key), edit (in place) and delete
    // (Ctrl+Delete) records. All three are off at first.
    void setAllowInsert(bool allow) { m_allowInsert = allow; }
    void setAllowEdit(bool allow);
    void setAllowDelete(bool allow) { m_allowDelete = allow; }
    bool allowInsert() const { return m_allowInsert; }
    bool allowEdit() const { return m_allowEdit; }
    bool allowDelete() const { return m_allowDelete; }

    // Rows shown now (after filtering) and the dataset row behind one of them.
    int visibleRowCount() const;
    int sourceRow(int visibleRow) const;
    // The text a cell shows (lookup text for lookup columns), by dataset row.
    QString cellText(int sourceRow, int column) const;
    // What a screen reader reads of a cell: the cell's text, the hint of its picture, or
    // "Evet"/"Hayır" for a check box.
    QString accessibleText(int sourceRow, int column) const;

    // Column order, widths and the filter row's visibility, for the property stores.
    QByteArray saveLayout() const;
    // Applies a saved layout; fields no longer present are skipped. Returns false and
    // changes nothing when the bytes are not a layout.
    bool restoreLayout(const QByteArray &layout);

    QTableView *view() const;

signals:
    // The user double-clicked a cell, or pressed Return on it in a grid that does not edit
    // in place; its record is the dataset's current record now.
    void cellDoubleClicked(int sourceRow, const QString &field);
    // The user right-clicked a cell (its record made current) or the empty grid (row -1).
    void cellRightClicked(int sourceRow, const QString &field, const QPoint &globalPos);

protected:
    void changeEvent(QEvent *event) override;

private:
    friend class Internal::GridView;
    friend class Internal::GridDelegate;
    void rebuildColumns();
    void rebuildLookups() const;
    void connectLookups();
    void prepareFilter();
    void applyWidths();
    void syncFromLink();
    void afterFilter();
    void viewCurrentChanged(int row);
    bool writeCell(int visibleRow, int column, const QVariant &value);
    void keyCommand(int key, Qt::KeyboardModifiers modifiers, bool *handled);

    QPointer<DataLink> m_link;
    QList<GridColumn> m_columns;
    // The looked-up texts, made again from their datasets when next needed after a change.
    mutable QList<QHash<QString, QString>> m_lookupTexts;
    mutable bool m_lookupsStale = false;
    QList<int> m_declaredWidths;
    QList<int> m_filterable;
    GridFilterModel *m_model;
    Internal::GridView *m_view;
    Internal::GridDelegate *m_delegate;
    QList<QMetaObject::Connection> m_linkConnections;
    QList<QMetaObject::Connection> m_lookupConnections;
    bool m_stretch = false;
    bool m_allowInsert = false;
    bool m_allowEdit = false;
    bool m_allowDelete = false;
    bool m_syncing = false;
    bool m_applyingWidths = false;
};

} // namespace Kolvetra::Ui
