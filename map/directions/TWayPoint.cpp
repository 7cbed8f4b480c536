// Step access of a delivered route point.
#include "map/directions/TWayPoint.h"

#include <stdexcept>

const TStep &TWayPoint::Steps(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range(
            QStringLiteral("List index out of bounds (%1)").arg(index).toStdString());
    return fSteps[size_t(index)];
}
