// A field of a dataset by its name given as plain text, as the feature routines name them.
#pragma once

#include "platform/db/Query.h"

namespace Kolvetra {

inline Db::Field &alan(Db::Query &q, const char *name)
{
    return q.FieldByName(QString::fromLatin1(name));
}

} // namespace Kolvetra
