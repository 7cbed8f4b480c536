// Draws and edits Grid cells by their column's kind, with the selected row in the grid's
// selection colours.
#pragma once

#include <QStyledItemDelegate>

namespace Kolvetra::Ui {
class Grid;
}

namespace Kolvetra::Ui::Internal {

class GridDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GridDelegate(Grid *grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    Grid *m_grid;
};

} // namespace Kolvetra::Ui::Internal
