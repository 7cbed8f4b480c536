// Filters of ReportExport that write table-shaped files from the rows of each page: the
// spreadsheets (XLSX, OpenDocument spreadsheet, Excel XML), RTF, DBF and the dot-matrix
// text. Used by ReportExport::write only.
#pragma once

#include "platform/report/ReportExport.h"

namespace ExportFilters {

// The rows of every page, page by page (ReportExport::rows of each page).
using PageRows = QList<QList<QStringList>>;

bool writeXlsx(const PageRows &pages, const QString &path, QString *error,
               const ReportExport::Options &o, QStringList *written);
bool writeOds(const PageRows &pages, const QString &path, QString *error,
              const ReportExport::Options &o, QStringList *written);
bool writeOdt(const PageRows &pages, const QString &path, QString *error,
              const ReportExport::Options &o, QStringList *written);
bool writeExcelXml(const PageRows &pages, const QString &path, QString *error,
                   const ReportExport::Options &o, QStringList *written);
bool writeRtf(const PageRows &pages, const QString &path, QString *error,
              const ReportExport::Options &o, QStringList *written);
bool writeDbf(const PageRows &pages, const QString &path, QString *error,
              const ReportExport::Options &o, QStringList *written);
bool writeDotMatrix(const PreparedReport &report, const QString &path, QString *error,
                    const ReportExport::Options &o, QStringList *written);

// Shared by the filters: the Turkish failure message, progress, and saving bytes whole
// (nothing is left behind when writing fails).
bool fail(QString *error, const QString &message);
bool cancelled(const ReportExport::Options &o, int done, int total, QString *error);
bool saveBytes(const QString &path, const QByteArray &bytes, QString *error, QStringList *written);

} // namespace ExportFilters
