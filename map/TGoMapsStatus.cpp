// The map component's state file: SaveMapStatus and LoadMapStatus over the state file's
// writer and reader (map/state), with the component's own collections.
#include "map/TGoMaps.h"

#include "map/state/TGMMapStatus.h"

bool TGoMaps::SaveMapStatus(const QString &filename)
{
    TGMMapStatus status(*this);
    return status.Save(filename);
}

bool TGoMaps::LoadMapStatus(const QString &filename)
{
    TGMMapStatus status(*this);
    return status.Load(filename);
}
