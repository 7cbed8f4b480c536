// State of the main window that the data module's callbacks share with it: whether the
// stored records are on the map yet, the selected overlays and the last map position.
#pragma once

#include <functional>

namespace Kolvetra {

// Plain process-wide variables, all zero or false at start.
inline bool KayitlarYuklendi = false;
inline int SeciliNokta = 0;
inline int SeciliBolge = 0;
inline int SeciliTarif = 0;
inline double SonEnlem = 0;
inline double SonBoylam = 0;

// Enables or disables the five route-plan ribbon items; the main window sets it when its
// ribbon exists (the data module runs it whenever the route-plan table moves).
inline std::function<void(bool)> TarifKomutlariniAyarla;

} // namespace Kolvetra
