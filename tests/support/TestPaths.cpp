// Paths the tests read fixtures from and write scratch files to.
#include "tests/support/TestPaths.h"

namespace TestPaths {

QString sourceDir()
{
    return QStringLiteral(KOLVETRA_SOURCE_DIR);
}

QString fixture(const QString &relativePath)
{
    return sourceDir() + QStringLiteral("/tests/fixtures/") + relativePath;
}

} // namespace TestPaths
