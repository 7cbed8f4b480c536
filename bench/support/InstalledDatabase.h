// A database file as the install step makes it, from store/schema.sql, for benchmarks that
// read many stored records.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace InstalledDatabase {

// Creates the file at path (and its folder) from the schema and runs fill on it in one
// transaction. Stops the benchmark when the schema cannot be applied.
void install(const QString &path, const std::function<void(QSqlDatabase &)> &fill);

} // namespace InstalledDatabase
