// Addresses of the images the embedded map service draws for points and regions: the
// fifteen preset point pictures, the logo, and the search, region and handle icons.
// They are what the database stores in a point's picture field, so they are formed in
// one place.
#pragma once

#include <QString>

namespace Kolvetra {

// The embedded map service's base address, without a trailing slash
// ("http://127.0.0.1:47615"); empty when the service cannot run.
QString IkonSunucusu();
// Address of preset point picture n (0…14): IkonSunucusu() + "/kolvetra/haziriconlar/NN.png".
QString HazirIkonAdresi(int n);
// Address of the logo picture.
QString LogoAdresi();
// Address of the search marker's picture.
QString AraBulAdresi();
// Address of a region's picture.
QString HaricAdresi();
// Address of a region corner's handle picture.
QString CubukAdresi();

} // namespace Kolvetra
