// The tile paths of the embedded map service, for the map types' sources of the settings:
//   GET /tiles/<type>/<z>/<x>/<y>      a tile of the type's local package ("normal",
//                                      "satellite", "hybrid", "physical"); 204 when the
//                                      package has no such tile
//   GET /hillshade/<z>/<x>/<y>         a hillshade tile of "Arsa" computed from the SRTM
//                                      files of the elevation folder, kept on disk
// Tiles are read and computed on a pool of threads of their own, so the page's files and
// icons never wait behind them.
#pragma once

#include "platform/mapservice/TMapServiceContent.h"

#include <QByteArray>
#include <QString>
#include <optional>

class QHttpServer;

namespace MapService {

// Opens the packages of `sources`, adds the paths above to the server and records in
// `options` what the page draws for each type (and the Turkish messages of the packages
// that cannot be used, whose types fall back to the offline basemap).
void RegisterTileServices(QHttpServer &server, const TMapSources &sources,
                          TServiceOptions &options);

// A hillshade tile (PNG, black shadow and white light with alpha) of z/x/y from the SRTM
// files of `elevationFolder`; empty when there is no elevation under the tile, nothing for
// coordinates outside the zoom's range.
std::optional<QByteArray> HillshadeTile(const QString &elevationFolder, int z, int x, int y);

} // namespace MapService
