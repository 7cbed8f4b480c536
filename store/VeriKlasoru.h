// Where the program keeps its records. The database and the report work folder live in
// "Kolvetra/" beside the executable. When the program is installed where its user may not
// write (a package under /usr, owned by root), that user works on a copy of their own: made
// once from the database beside the executable (or from the package's empty one), kept and
// never replaced afterwards, as a Windows installation under Program Files gets a per-user
// copy of the files it writes beside itself.
#pragma once

#include <QString>
#include <functional>

namespace Kolvetra {

// The folder that holds "Kolvetra/kolvetra.db3" and "Kolvetra/Temp" for this run:
// programKlasoru when its "Kolvetra" folder (and the database in it, when there is one) can
// be written; otherwise kullaniciKlasoru, where the folders and the database copy are made
// when missing. Should the copy fail, programKlasoru is returned (the records can then be
// read but not changed, and a change says why). `yazilabilir` tells whether a path can be
// written (a seam for tests, which run as a user who may write anywhere).
QString VeriKlasoru(const QString &programKlasoru, const QString &kullaniciKlasoru,
                    const std::function<bool(const QString &)> &yazilabilir = {});

// The per-user folder of VeriKlasoru: "Dunel Software/Kolvetra" in the user's data folder
// (on Linux ~/.local/share/Dunel Software/Kolvetra).
QString KullaniciVeriKlasoru();

} // namespace Kolvetra
