// Build tool: writes the program's logo (the window icon) as a PNG of the given side, for
// the desktop entry of the installed program.
//   kolvetra_simge <file.png> <side>
#include "platform/mapservice/TPointPictures.h"

#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <file.png> <side>\n", argv[0]);
        return 2;
    }
    const int side = std::atoi(argv[2]);
    if (side <= 0 || side > 1024) {
        std::fprintf(stderr, "kolvetra_simge: bad side %s\n", argv[2]);
        return 2;
    }
    if (!MapService::TPointPictures::Logo(side).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "kolvetra_simge: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
