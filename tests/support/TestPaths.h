// Paths the tests read fixtures from and write scratch files to.
#pragma once

#include <QString>

namespace TestPaths {

// The repository root ("tests/fixtures/…" lives below it).
QString sourceDir();
// A fixture file below tests/fixtures/.
QString fixture(const QString &relativePath);

} // namespace TestPaths
