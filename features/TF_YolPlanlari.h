// The route plan list window, opened by the "Tarifler" toggle and by the "Yol Tarifleri" tab:
// the plans in the grid Gr_YolPlanlari (visibility, stop markers, travel mode and name).
// Selecting a row makes its plan current; a double-click shows or hides its route.
#pragma once

#include "platform/ui/shell/ToolWindow.h"

namespace Kolvetra {
class QueryDataLink;
class TD_Kolvetra_Veri;
namespace Ui {
class Grid;
}
} // namespace Kolvetra

class TF_YolPlanlari : public Platform::ToolWindow
{
    Q_OBJECT
public:
    explicit TF_YolPlanlari(QWidget *owner);

    // The grid reads the plan table of the data module (created after this window).
    void VeriBagla(Kolvetra::TD_Kolvetra_Veri *veri);

    // Toggles gorunurluk of the current plan (an empty value counts as false) and posts it.
    void Db_YolPlanlariCellDblClick();

    Kolvetra::Ui::Grid *Gr_YolPlanlari;

private:
    Kolvetra::TD_Kolvetra_Veri *fVeri = nullptr;
    Kolvetra::QueryDataLink *S_YolPlanlari = nullptr;
};
