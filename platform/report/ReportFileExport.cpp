// File dialog, overwrite question and progress around ReportExport::write.
#include "platform/report/ReportFileExport.h"

#include "platform/report/PageCache.h"
#include "platform/report/ReportErrorDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Each of these function-local statics holds a replacement for one dialog, and while it is empty
// the real dialog is shown. The set functions at the end of the file fill them, and an empty
// function brings the dialog back.
std::function<bool(const QString &)> &question()
{
    static std::function<bool(const QString &)> q;
    return q;
}

// This replaces the picture options dialog. It receives the initial options and returns nullopt to
// cancel.
std::function<
    std::optional<ReportFileExport::PictureOptions>(const ReportFileExport::PictureOptions &)> &
pictureQuestion()
{
    static std::function<std::optional<ReportFileExport::PictureOptions>(
        const ReportFileExport::PictureOptions &)>
        q;
    return q;
}

// This replaces the picture save dialog. It receives the filter text and returns the path, which
// is empty to cancel.
std::function<QString(const QString &)> &fileQuestion()
{
    static std::function<QString(const QString &)> q;
    return q;
}

// This replaces the export save dialog. It receives the filter texts and writes the chosen one
// through the pointer.
std::function<QString(const QStringList &, QString *)> &exportFileQuestion()
{
    static std::function<QString(const QStringList &, QString *)> q;
    return q;
}

// When set, it is called with the progress dialog after each page's update.
std::function<void(QProgressDialog *)> &progressWatcher()
{
    static std::function<void(QProgressDialog *)> w;
    return w;
}

// It is declared here because writeWithProgress calls it before its definition.
bool mayOverwrite(const QString &path, QWidget *parent);

// Writes with a progress dialog that offers "İptal"; it shows once the export has run for
// half a second, so short exports do not flash it. Errors go to the error dialog.
bool writeWithProgress(int pages,
                       const std::function<bool(const ReportExport::Options &, QString *)> &write,
                       const QString &path, bool askBeforeOverwrite, QWidget *parent,
                       const ReportExport::Options &options)
{
    // The overwrite question comes before any dialog is built. A refusal returns false and shows
    // no error.
    if (askBeforeOverwrite && QFileInfo::exists(path) && !mayOverwrite(path, parent))
        return false;
    QProgressDialog progress(QStringLiteral("Dışa aktarılıyor…"), QStringLiteral("İptal"), 0, pages,
                             parent);
    progress.setWindowTitle(QStringLiteral("Dışa Aktar"));
    progress.setAccessibleName(QStringLiteral("Dışa Aktar"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // Reaching the last page neither closes nor resets the dialog, so its cancel state can still
    // be read after write returns.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // The copy carries the wrapping callback, and the caller's own progress callback is still
    // called from inside it.
    ReportExport::Options o = options;
    o.progress = [&](int done, int total) {
        progress.setLabelText(
            QStringLiteral("Dışa aktarılıyor: sayfa %1 / %2").arg(done).arg(total));
        // On a window-modal dialog, setValue also processes pending events, which is how a click
        // on İptal reaches wasCanceled while the export runs.
        progress.setValue(done);
        if (progressWatcher())
            progressWatcher()(&progress);
        // The export goes on only while both the caller's callback, if there is one, and the user
        // allow it. When the caller's callback alone returns false, that is not a user cancel, so
        // its error is shown.
        return (!options.progress || options.progress(done, total)) && !progress.wasCanceled();
    };
    QString error;
    if (!write(o, &error)) {
        // A cancel the user asked for is not an error to show. (Closing the dialog would
        // count as a cancel, so it is only hidden.)
        const bool userCancelled = progress.wasCanceled();
        progress.hide();
        if (!userCancelled)
            ReportErrorDialog::show(parent, error);
        return false;
    }
    return true;
}

// Asks for the file of an export; the chosen filter or the path's suffix gives the format.
QString askExportFile(const QList<ReportExport::Format> &formats, QWidget *parent,
                      ReportExport::Format *format)
{
    QStringList filters;
    for (ReportExport::Format f : formats)
        filters << ReportExport::filterText(f);
    QString chosen;
    // The dialog's own overwrite question is off: ours follows the caller's wish.
    const QString path
        = exportFileQuestion()
              ? exportFileQuestion()(filters, &chosen)
              : QFileDialog::getSaveFileName(parent, QStringLiteral("Dışa Aktar"), QString(),
                                             filters.join(QStringLiteral(";;")), &chosen,
                                             QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return QString();
    const auto bySuffix = ReportExport::formatForSuffix(QFileInfo(path).suffix());
    // The filters were built in the order of formats, so the chosen filter's index picks the
    // format. An unknown filter (index -1) falls back to the first format.
    const qsizetype index = filters.indexOf(chosen);
    *format = formats.value(index < 0 ? 0 : index);
    QString target = path;
    // A suffix naming an offered format wins over the filter. With Pdf and Csv offered and the CSV
    // filter chosen, "report.pdf" exports PDF, "report" gets the CSV suffix appended, and
    // "report.xyz" keeps its name and is written as CSV.
    if (bySuffix && formats.contains(*bySuffix))
        *format = *bySuffix;
    else if (QFileInfo(path).suffix().isEmpty())
        target += QLatin1Char('.') + ReportExport::suffix(*format);
    return target;
}

// This list is the order of the dialog's entries. exportPicture also checks the chosen format
// against it.
const QList<ReportExport::Format> &pictureFormats()
{
    static const QList<ReportExport::Format> formats
        = {ReportExport::Format::Png, ReportExport::Format::Jpeg, ReportExport::Format::Bmp,
           ReportExport::Format::Tiff, ReportExport::Format::Gif};
    return formats;
}

std::optional<ReportFileExport::PictureOptions>
askPictureOptions(const ReportFileExport::PictureOptions &initial, QWidget *parent)
{
    if (pictureQuestion())
        return pictureQuestion()(initial);
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Resim Seçenekleri"));
    // The layout and widgets are children of the dialog and go with it when the function returns.
    auto *form = new QFormLayout(&dialog);
    auto *format = new QComboBox(&dialog);
    for (ReportExport::Format f : pictureFormats())
        format->addItem(ReportExport::filterText(f), int(f));
    // findData gives -1 for a format that is not a picture format, and qMax turns that into the
    // first entry, PNG.
    format->setCurrentIndex(qMax(0, format->findData(int(initial.format))));
    auto *quality = new QSpinBox(&dialog);
    quality->setRange(0, 100);
    quality->setSuffix(QStringLiteral(" %"));
    quality->setValue(initial.quality);
    auto *dpi = new QDoubleSpinBox(&dialog);
    // A dpi value in initial outside 30..1200 is pulled into range by the spin box.
    dpi->setRange(30, 1200);
    dpi->setDecimals(0);
    dpi->setSuffix(QStringLiteral(" dpi"));
    dpi->setValue(initial.dpi);
    // Quality matters only for JPEG, so it is enabled for that format alone, though its value is
    // returned for the others too. It runs once below to set the starting state.
    const auto jpegOnly = [=] {
        quality->setEnabled(format->currentData().toInt() == int(ReportExport::Format::Jpeg));
    };
    QObject::connect(format, &QComboBox::currentIndexChanged, &dialog, jpegOnly);
    jpegOnly();
    const QList<QPair<QString, QWidget *>> rows = {{QStringLiteral("Biçim"), format},
                                                   {QStringLiteral("Kalite"), quality},
                                                   {QStringLiteral("Çözünürlük"), dpi}};
    for (const auto &[caption, widget] : rows) {
        widget->setAccessibleName(caption);
        form->addRow(caption + QLatin1Char(':'), widget);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    ReportFileExport::PictureOptions chosen;
    chosen.format = ReportExport::Format(format->currentData().toInt());
    chosen.quality = quality->value();
    chosen.dpi = dpi->value();
    return chosen;
}

bool mayOverwrite(const QString &path, QWidget *parent)
{
    if (question())
        return question()(path);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Dosya Var"),
                    QStringLiteral("\"%1\" dosyası zaten var. Üzerine yazılsın mı?")
                        .arg(QFileInfo(path).fileName()),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Evet"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Hayır"));
    // No is the default, so pressing Enter does not overwrite.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

namespace ReportFileExport {

bool exportTo(const PreparedReport &report, ReportExport::Format format, const QString &path,
              bool askBeforeOverwrite, QWidget *parent, const ReportExport::Options &options)
{
    // The page count sets the progress range. The lambda captures report and path by reference,
    // which holds because the export finishes before exportTo returns.
    return writeWithProgress(
        int(report.pages.size()),
        [&](const ReportExport::Options &o, QString *error) {
            return ReportExport::write(report, format, path, error, o);
        },
        path, askBeforeOverwrite, parent, options);
}

bool exportTo(const PageCache &cache, ReportExport::Format format, const QString &path,
              bool askBeforeOverwrite, QWidget *parent, const ReportExport::Options &options)
{
    return writeWithProgress(
        cache.count(),
        [&](const ReportExport::Options &o, QString *error) {
            return ReportExport::write(cache, format, path, error, o);
        },
        path, askBeforeOverwrite, parent, options);
}

bool exportWithDialog(const PreparedReport &report, const QList<ReportExport::Format> &formats,
                      bool askBeforeOverwrite, QWidget *parent)
{
    // This is only a start value; askExportFile sets it whenever it returns a path.
    ReportExport::Format format = ReportExport::Format::Pdf;
    const QString target = askExportFile(formats, parent, &format);
    // An empty target is a cancel, so false is returned without exporting.
    return !target.isEmpty() && exportTo(report, format, target, askBeforeOverwrite, parent);
}

bool exportWithDialog(const PageCache &cache, const QList<ReportExport::Format> &formats,
                      bool askBeforeOverwrite, QWidget *parent)
{
    ReportExport::Format format = ReportExport::Format::Pdf;
    const QString target = askExportFile(formats, parent, &format);
    return !target.isEmpty() && exportTo(cache, format, target, askBeforeOverwrite, parent);
}

bool exportPicture(const PreparedReport &report, QWidget *parent, const PictureOptions &initial)
{
    const auto options = askPictureOptions(initial, parent);
    // The format is checked because a hook may return any format, not only a picture one.
    if (!options || !pictureFormats().contains(options->format))
        return false;
    const QString filter = ReportExport::filterText(options->format);
    QString path = fileQuestion()
                       ? fileQuestion()(filter)
                       : QFileDialog::getSaveFileName(parent, QStringLiteral("Resim Olarak Kaydet"),
                                                      QString(), filter, nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return false;
    // A name without a suffix gets the format's suffix, and a given suffix is kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + ReportExport::suffix(options->format);
    ReportExport::Options o;
    // The quality is bounded again because a hook's value does not pass through the spin box. The
    // dpi is passed on as chosen.
    o.jpegQuality = qBound(0, options->quality, 100);
    o.dpi = options->dpi;
    // The save dialog's own overwrite question was turned off, so this call always asks.
    return exportTo(report, options->format, path, true, parent, o);
}

void setPictureOptionsQuestion(
    std::function<std::optional<PictureOptions>(const PictureOptions &)> q)
{
    pictureQuestion() = std::move(q);
}

void setFileQuestion(std::function<QString(const QString &)> q)
{
    fileQuestion() = std::move(q);
}

void setExportFileQuestion(std::function<QString(const QStringList &, QString *)> q)
{
    exportFileQuestion() = std::move(q);
}

void setProgressWatcher(std::function<void(QProgressDialog *)> watcher)
{
    progressWatcher() = std::move(watcher);
}

void setOverwriteQuestion(std::function<bool(const QString &)> q)
{
    question() = std::move(q);
}

} // namespace ReportFileExport
