// Exporting a prepared report to a file the user picks: the file dialog with the export
// filters, a question before overwriting where the caller wants one (the map picture's JPEG
// export asks; the filters of the preview do not), progress for long exports and the
// engine's error dialog.
#pragma once

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportExport.h"

#include <functional>

class QWidget;

namespace ReportFileExport {

// Writes `report` to `path`. When `askBeforeOverwrite` is set and the file exists, the user
// is asked first; "no" leaves the file alone and returns false. Errors are shown.
bool exportTo(const PreparedReport &report, ReportExport::Format format, const QString &path,
              bool askBeforeOverwrite, QWidget *parent = nullptr,
              const ReportExport::Options &options = {});
// Asks for the file with the filters of `formats`, then exports as exportTo does.
bool exportWithDialog(const PreparedReport &report, const QList<ReportExport::Format> &formats,
                      bool askBeforeOverwrite, QWidget *parent = nullptr);
// Tests answer the overwrite question themselves (nullptr restores the message box).
void setOverwriteQuestion(std::function<bool(const QString &path)> question);

} // namespace ReportFileExport
