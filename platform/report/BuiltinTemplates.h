// The application's four fixed templates, kept as resource files in our template format:
// "Ekran" (map picture), "NoktaBilgileri" (point card), "Bolge" (points of a region) and
// "YolPlani" (route steps).
#pragma once

#include "platform/report/ReportTemplate.h"

#include <QStringList>
#include <optional>

namespace BuiltinTemplates {

QStringList names();
// The template's bytes as stored in the resources (empty for an unknown name).
QByteArray bytes(const QString &name);
// The parsed template, or nullopt with a Turkish message.
std::optional<ReportTemplate> load(const QString &name, QString *error = nullptr);

} // namespace BuiltinTemplates
