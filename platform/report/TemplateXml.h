// Reads and writes templates in our versioned XML template format (see TEMPLATE_FORMAT.md).
// Writing is deterministic, so a template read and written again gives the same bytes.
// Reading checks every value and limit and returns a Turkish error for bad input.
#pragma once

#include "platform/report/ReportTemplate.h"

#include <QByteArray>
#include <optional>

namespace TemplateXml {

// Limits that keep hostile templates from exhausting memory or time.
constexpr qsizetype MaxBytes = 64 * 1024 * 1024;
constexpr int MaxPages = 256;
constexpr int MaxBands = 1024;
constexpr int MaxObjects = 4096;
constexpr double MaxMillimetres = 10000;

QByteArray write(const ReportTemplate &tpl);
// The template, or nullopt with a Turkish message in *error.
std::optional<ReportTemplate> read(const QByteArray &bytes, QString *error);

bool writeFile(const ReportTemplate &tpl, const QString &path, QString *error);
std::optional<ReportTemplate> readFile(const QString &path, QString *error);

} // namespace TemplateXml
