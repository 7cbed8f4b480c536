// The small pictures of the route-plan windows: shown (an eye), stop markers (a pin), on
// foot (a walker) and by vehicle (a car), drawn at 16 x 16.
#pragma once

#include <QIcon>

namespace Kolvetra::TarifSimgeleri {

QIcon Gorunur();
QIcon Isaretler();
QIcon Yuruyerek();
QIcon Aracla();

} // namespace Kolvetra::TarifSimgeleri
