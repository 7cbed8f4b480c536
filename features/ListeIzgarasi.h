// What the list windows of points, regions and route plans share: a read-only grid with a
// filter row and 32-pixel rows, columns of marks for Boolean fields, and a Boolean field of
// the current row shown or hidden by a double-click or the space bar.
#pragma once

#include "platform/ui/DataLink.h"
#include "platform/ui/GridColumn.h"

#include <functional>

namespace Kolvetra {
namespace Db {
class Query;
}
namespace Ui {
class Grid;
}

namespace ListeIzgarasi {

// Fills the window's body with the grid, names the grid and its table (accessible name ad),
// and gives it 32-pixel rows, columns stretched to its width, no frame, no row indicator and
// the filter row with its prompt.
void Hazirla(QWidget *govde, Ui::Grid *grid, const QString &nesneAdi, const QString &ad);

// A Boolean column that shows a mark for true only; the hints name all three values.
Ui::GridColumn IsaretSutunu(const QString &alan, int genislik, const QIcon &isaret,
                            const QString &dogruIpucu, const QString &yanlisIpucu);

// Turns a Boolean field of the current record over (an empty value counts as false) and
// posts it. A refused post reaches the general error handler with the database layer's
// message, and the record stays in edit state.
void IsaretDegistir(Db::Query *veri, const QString &alan);

// The space bar on the grid's table calls degistir, as a double-click does on a row.
void BoslukTusunaBagla(Ui::Grid *grid, std::function<void()> degistir);

} // namespace ListeIzgarasi
} // namespace Kolvetra
