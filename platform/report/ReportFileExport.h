// Exporting a prepared report to a file the user picks: the file dialog with the export
// filters, a question before overwriting where the caller wants one (the map picture's JPEG
// export asks; the filters of the preview do not), progress for long exports and the
// engine's error dialog.
#pragma once

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportExport.h"

#include <functional>
#include <optional>

class PageCache;
class QProgressDialog;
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
// The same two from the pages of a file cache. The progress dialog (with "İptal") shows
// while a long export runs, in every form of the export.
bool exportTo(const PageCache &cache, ReportExport::Format format, const QString &path,
              bool askBeforeOverwrite, QWidget *parent = nullptr,
              const ReportExport::Options &options = {});
bool exportWithDialog(const PageCache &cache, const QList<ReportExport::Format> &formats,
                      bool askBeforeOverwrite, QWidget *parent = nullptr);
// The picture export's options: format (PNG, JPEG, BMP, TIFF, GIF), JPEG quality and
// resolution, asked in a dialog before the file is chosen.
struct PictureOptions
{
    ReportExport::Format format = ReportExport::Format::Jpeg;
    int quality = 90; // JPEG, 0..100
    double dpi = 150;
};
// Asks for the picture options (`initial` preset), then for the file, then asks before
// overwriting, then exports. False when the user cancels or the export fails (shown).
bool exportPicture(const PreparedReport &report, QWidget *parent = nullptr,
                   const PictureOptions &initial = {});
// Tests answer the options dialog themselves (nullptr restores the dialog): the function
// gets the preset and returns the options chosen, or nullopt for "İptal".
void setPictureOptionsQuestion(
    std::function<std::optional<PictureOptions>(const PictureOptions &)> question);
// Tests choose the file themselves (nullptr restores the file dialog).
void setFileQuestion(std::function<QString(const QString &filter)> question);
// Tests choose the file of exportWithDialog themselves, with the filter text of the format
// (the returned path's suffix, or else that filter, gives the format); nullptr restores the
// file dialog.
void setExportFileQuestion(std::function<QString(const QStringList &filters, QString *chosen)> q);
// Tests watch the progress dialog of each export (nullptr: nobody watches): called after
// each page with the dialog, which a test may cancel.
void setProgressWatcher(std::function<void(QProgressDialog *)> watcher);
// Tests answer the overwrite question themselves (nullptr restores the message box).
void setOverwriteQuestion(std::function<bool(const QString &path)> question);

} // namespace ReportFileExport
