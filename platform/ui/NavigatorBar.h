// A row of buttons that moves through and edits a dataset: only the buttons asked for are
// shown, each enabled when the dataset's state allows its action.
#pragma once

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace Kolvetra::Ui {

class DataLink;
class Grid;

class NavigatorBar : public QWidget
{
    Q_OBJECT
public:
    enum Button {
        First = 0x1,
        Prior = 0x2,
        Next = 0x4,
        Last = 0x8,
        Insert = 0x10,
        Delete = 0x20,
        Edit = 0x40,
        Post = 0x80,
        Cancel = 0x100,
        Refresh = 0x200,
        Filter = 0x400,
    };
    Q_DECLARE_FLAGS(Buttons, Button)
    Q_FLAG(Buttons)

    explicit NavigatorBar(QWidget *parent = nullptr);

    void setDataLink(DataLink *link);
    // The grid whose filter row the filter button shows and hides.
    void setGrid(Grid *grid);
    void setButtons(Buttons buttons);
    Buttons buttons() const { return m_buttons; }
    // The button for an action (nullptr for a button not shown).
    QToolButton *button(Button which) const;

signals:
    // The refresh button was pressed; the dataset's owner re-reads it.
    void refreshRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    void run(Button which);
    void updateStates();
    void updateIcons();

    QPointer<DataLink> m_link;
    QPointer<Grid> m_grid;
    Buttons m_buttons;
    QList<std::pair<Button, QToolButton *>> m_all;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace Kolvetra::Ui

Q_DECLARE_OPERATORS_FOR_FLAGS(Kolvetra::Ui::NavigatorBar::Buttons)
