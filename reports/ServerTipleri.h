// The eleven server types of a report definition, by code: what the list window's column
// and the record window's image combo box show (a 32×32 picture and a name each; the
// picture's index equals the code).
#pragma once

#include <QIcon>
#include <QString>

namespace Kolvetra::ServerTipleri {

constexpr int Sayi = 11;

// "ORACLE", "MICROSOFT SQL SERVER", … "ODBC"; empty outside 0 to 10.
QString Ad(int kod);
// The type's picture (Im_ServerTipi): a database drum in the type's colour with its short
// name; a null icon outside 0 to 10.
QIcon Resim(int kod);

} // namespace Kolvetra::ServerTipleri
