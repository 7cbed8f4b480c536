// The region list window: the stored regions in a grid (visibility mark and name), opened
// and closed by the "Bölgeler" toggle of the ribbon. A double-click or the space bar shows or
// hides a region; the grid's layout is kept with the window's position.
#pragma once

#include "features/PencereBildirimleri.h"
#include "platform/ui/shell/ToolWindow.h"

class TF_Bolgeler : public Platform::ToolWindow
{
    Q_OBJECT
public:
    explicit TF_Bolgeler(QWidget *owner);

    // Binds the grid to the data module's region table (S_Bolge); the first binding also
    // restores the grid's stored layout.
    void VeriBagla(Kolvetra::TD_Kolvetra_Veri *veri);

    // Shows or hides the region of the double-clicked row: gorunurluk := not gorunurluk
    // (empty counts as false), posted at once, which shows or hides its polygon.
    void Db_BolgelerCellDblClick();

    Kolvetra::Ui::Grid *Gr_Bolgeler;

private:
    Kolvetra::QueryDataLink *fBolgeler = nullptr;
    bool fDuzenYuklendi = false;
};
