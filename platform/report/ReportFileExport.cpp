// File dialog, overwrite question and progress around ReportExport::write.
#include "platform/report/ReportFileExport.h"

#include "platform/report/ReportErrorDialog.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>

namespace {

std::function<bool(const QString &)> &question()
{
    static std::function<bool(const QString &)> q;
    return q;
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
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

namespace ReportFileExport {

bool exportTo(const PreparedReport &report, ReportExport::Format format, const QString &path,
              bool askBeforeOverwrite, QWidget *parent, const ReportExport::Options &options)
{
    if (askBeforeOverwrite && QFileInfo::exists(path) && !mayOverwrite(path, parent))
        return false;
    QProgressDialog progress(QStringLiteral("Dışa aktarılıyor…"), QStringLiteral("İptal"), 0,
                             int(report.pages.size()), parent);
    progress.setWindowTitle(QStringLiteral("Dışa Aktar"));
    progress.setMinimumDuration(500);
    ReportExport::Options o = options;
    o.progress = [&](int done, int total) {
        progress.setValue(done);
        return (!options.progress || options.progress(done, total)) && !progress.wasCanceled();
    };
    QString error;
    if (!ReportExport::write(report, format, path, &error, o)) {
        ReportErrorDialog::show(parent, error);
        return false;
    }
    return true;
}

bool exportWithDialog(const PreparedReport &report, const QList<ReportExport::Format> &formats,
                      bool askBeforeOverwrite, QWidget *parent)
{
    QStringList filters;
    for (ReportExport::Format f : formats)
        filters << ReportExport::filterText(f);
    QString chosen;
    // The dialog's own overwrite question is off: ours follows the caller's wish.
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Dışa Aktar"),
                                                      QString(), filters.join(QStringLiteral(";;")),
                                                      &chosen, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return false;
    const auto bySuffix = ReportExport::formatForSuffix(QFileInfo(path).suffix());
    const qsizetype index = filters.indexOf(chosen);
    ReportExport::Format format = formats.value(index < 0 ? 0 : index);
    QString target = path;
    if (bySuffix && formats.contains(*bySuffix))
        format = *bySuffix;
    else if (QFileInfo(path).suffix().isEmpty())
        target += QLatin1Char('.') + ReportExport::suffix(format);
    return exportTo(report, format, target, askBeforeOverwrite, parent);
}

void setOverwriteQuestion(std::function<bool(const QString &)> q)
{
    question() = std::move(q);
}

} // namespace ReportFileExport
