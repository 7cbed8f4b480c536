// The rows a grid shows: the dataset's rows in their order, less those that a column's
// filter text does not occur in. Texts are folded by Turkish rules once per column and
// kept; a keystroke that only lengthens a filter looks at the rows still shown.
#pragma once

#include <QAbstractProxyModel>
#include <QHash>
#include <QTimer>
#include <functional>
#include <vector>

namespace Kolvetra::Ui {

class GridFilterModel final : public QAbstractProxyModel
{
    Q_OBJECT
public:
    // Text of a source row in a column, as the grid shows it.
    using TextOf = std::function<QString(int sourceRow)>;

    explicit GridFilterModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model) override;
    // The source column behind each column (default: all source columns in order), and
    // the header of each column.
    void setColumnMap(const QList<int> &sourceColumns);
    int sourceColumn(int column) const;
    using HeaderOf = std::function<QVariant(int column, int role)>;
    void setHeader(HeaderOf headerOf) { m_headerOf = std::move(headerOf); }
    // How a column's cells read when filtering (default: the source's display text).
    void setColumnText(int column, TextOf textOf);
    // What screen readers read of a cell (Qt::AccessibleTextRole): the text the grid draws,
    // where that is not the field's own text (pictures, lookups, check boxes).
    using CellText = std::function<QString(int sourceRow, int column)>;
    void setAccessibleText(CellText textOf) { m_accessibleText = std::move(textOf); }
    // Filters a column by the text (empty text: no filter on it). Rows pass when every
    // filtered column contains its text, in any letter case, by Turkish rules.
    void setFilterText(int column, const QString &text);
    QString filterText(int column) const;
    void clearFilters();
    bool isFiltered() const { return !m_filters.isEmpty(); }
    // Rows are editable in place when set; writes go to the dataset, not to the model.
    void setEditable(bool editable) { m_editable = editable; }
    // Folds the texts of these columns while the program is idle, a slice at a time, so
    // that the first keystroke in the filter row finds them ready.
    void prepareTexts(const QList<int> &columns);
    bool textsPrepared() const;
    // Forgets the folded texts (after a lookup's texts changed) and filters again.
    void invalidateTexts();

    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    int sourceRow(int row) const;
    int rowOf(int sourceRow) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    void refilter(bool narrowing);
    bool accepts(int sourceRow) const;
    const std::vector<QString> &folded(int column) const;
    void foldUpTo(std::vector<QString> &texts, int column, int end) const;
    void prepareStep();
    void sourceAboutToChangeRows();
    void sourceRowsChanged();
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);

    QHash<int, QString> m_filters; // column -> folded text
    QHash<int, TextOf> m_textOf;
    QList<int> m_columnMap;
    bool m_mapped = false;
    HeaderOf m_headerOf;
    CellText m_accessibleText;
    mutable QHash<int, std::vector<QString>> m_folded;
    std::vector<int> m_rows; // shown rows, when filtered
    // Earlier results while the user types, so that deleting a letter again costs nothing.
    struct Earlier
    {
        QHash<int, QString> filters;
        std::vector<int> rows;
    };
    std::vector<Earlier> m_earlier;
    mutable std::vector<int> m_proxyOf; // source row -> shown row, built on demand
    mutable bool m_proxyOfValid = false;
    bool m_editable = false;
    QList<int> m_prepare;
    QTimer *m_prepareTimer;
    bool m_resetting = false;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace Kolvetra::Ui
