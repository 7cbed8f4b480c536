// The point list window: the stored points in a grid (picture, visibility, draggability,
// caption and hint), opened and closed by the "Noktalar" toggle of the ribbon. A
// double-click shows or hides a point; the right-click menu edits or deletes it through
// the main window's routines.
#pragma once

#include "features/PencereBildirimleri.h"
#include "platform/ui/shell/ToolWindow.h"

#include <functional>

class TF_Noktalar : public Platform::ToolWindow
{
    Q_OBJECT
public:
    explicit TF_Noktalar(QWidget *owner);

    // Binds the grid to the data module's point table (S_Noktalar).
    void VeriBagla(Kolvetra::TD_Kolvetra_Veri *veri);

    // Called by "Düzenle" and "Sil" of the right-click menu, on the current point record
    // (the clicked row was made current first).
    std::function<void()> Duzenle;
    std::function<void()> Sil;
    // Called by Ctrl+F1 in the grid (the empty grid's text offers it for a new point);
    // nothing happens while it is not set.
    std::function<void()> Ekle;

    // Shows or hides the point of the double-clicked row: show := not show (empty counts
    // as false), posted at once.
    void Db_NoktalarCellDblClick();
    void A_DuzenleClick();
    void A_SilClick();

    Kolvetra::Ui::Grid *Db_Noktalar;
    QMenu *PopupMenu;
    QAction *A_Duzenle;
    QAction *A_Sil;

protected:
    // The grid's keys: Ctrl+F1 calls Ekle, the menu key or Shift+F10 opens the menu on the current
    // row, the space bar shows or hides its point, as a double-click does.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MenuAc(const QPoint &globalPos);

    Kolvetra::QueryDataLink *fNoktalar = nullptr;
};
