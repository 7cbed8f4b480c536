// Inner widgets of Grid: the table view that places the filter row under its header and
// draws the empty-grid text, the filter row itself and the row indicator.
#pragma once

#include <QHeaderView>
#include <QTableView>

class QLineEdit;

namespace Kolvetra::Ui {
class Grid;
}

namespace Kolvetra::Ui::Internal {

// One editor per filterable column under the header; while all are empty and none has
// the focus the row shows its prompt across its width, and a click opens the editor
// under the mouse.
class GridFilterRow final : public QWidget
{
    Q_OBJECT
public:
    explicit GridFilterRow(QWidget *parent);

    void setColumns(const QList<bool> &filterable);
    void setPrompt(const QString &prompt);
    QString prompt() const { return m_prompt; }
    void setText(int column, const QString &text);
    QString text(int column) const;
    QLineEdit *editor(int column) const;
    // Places the editors over the header's sections.
    void place(const QHeaderView *header);
    bool isPrompting() const;

signals:
    void textEdited(int column, const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateMode();

    QList<QLineEdit *> m_editors; // nullptr for columns that do not filter
    QString m_prompt;
    const QHeaderView *m_header = nullptr;
};

// Marks the current row with an arrow, or the record being edited or inserted.
class RowIndicator final : public QHeaderView
{
    Q_OBJECT
public:
    explicit RowIndicator(Grid *grid);
    QSize sizeHint() const override { return {14, 0}; }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    Grid *m_grid;
};

class GridView final : public QTableView
{
    Q_OBJECT
public:
    explicit GridView(Grid *grid);

    GridFilterRow *filterRow() const { return m_filterRow; }
    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const { return m_filterRowVisible; }
    void setEmptyText(const QString &text);
    QString emptyText() const { return m_emptyText; }

protected:
    void updateGeometries() override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    Grid *m_grid;
    GridFilterRow *m_filterRow;
    bool m_filterRowVisible = false;
    QString m_emptyText;
};

} // namespace Kolvetra::Ui::Internal
