// The attachment is written to a temporary folder that is removed after sending. The
// attachment is drawn on the caller's thread; the SMTP session of the dialog's export runs on
// a thread of its own while a progress window is shown, so that the program's windows keep
// drawing while a slow server answers.
#include "platform/report/MailExport.h"

#include "platform/report/MailExportDialog.h"
#include "platform/report/MailMessage.h"
#include "platform/report/ReportErrorDialog.h"
#include "platform/report/ReportExport.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QThread>
#include <optional>

namespace {

// A mail ready to go: the account, the sender, the recipients and the whole message.
struct Outgoing
{
    SmtpAccount account;
    QString from;
    QStringList to;
    // The complete MIME message as built by MailMessage::build.
    QByteArray message;
};

// Resolves the format, exports into a temporary folder, reads the file back and builds the message
// and the recipient list; any failure sets *error, which is written without a null check, and
// returns nullopt.
std::optional<Outgoing> build(const PreparedReport &report, const MailSettings &settings,
                              QString *error)
{
    const auto format = ReportExport::formatForSuffix(settings.exportFormat);
    if (!format) {
        *error = QStringLiteral("Bilinmeyen ek biçimi \"%1\".").arg(settings.exportFormat);
        return std::nullopt;
    }
    // The image formats hold a single page, so a report with more pages is refused before anything
    // is exported.
    if (report.pages.size() > 1
        && (*format == ReportExport::Format::Png || *format == ReportExport::Format::Jpeg
            || *format == ReportExport::Format::Bmp || *format == ReportExport::Format::Tiff
            || *format == ReportExport::Format::Gif)) {
        *error = QStringLiteral("Birden çok sayfalı rapor tek resim olarak gönderilemez; "
                                "PDF seçiniz.");
        return std::nullopt;
    }
    // The temporary folder and the exported file are removed when dir goes out of scope as build
    // returns, which is why the attachment is read into memory first.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        *error = QStringLiteral("Geçici klasör oluşturulamadı.");
        return std::nullopt;
    }
    // Only the last part of a typed name: the attachment stays inside the temporary folder.
    QString base
        = QFileInfo(QString(settings.fileName).replace(QLatin1Char('\\'), QLatin1Char('/')))
              .completeBaseName();
    // For example "C:\raporlar\ay.sonu.xls" gives "ay.sonu", and the chosen format's suffix is
    // then added; an empty name, or one starting with a dot, becomes "rapor".
    if (base.isEmpty() || base.startsWith(QLatin1Char('.')))
        base = QStringLiteral("rapor");
    const QString name = base + QLatin1Char('.') + ReportExport::suffix(*format);
    const QString path = dir.filePath(name);
    if (!ReportExport::write(report, *format, path, error))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Ek dosyası okunamadı.");
        return std::nullopt;
    }
    MailContent mail;
    mail.fromName = settings.fromName;
    mail.fromAddress = settings.fromMail;
    mail.fromCompany = settings.fromCompany;
    mail.to = settings.address;
    mail.subject = settings.subject;
    mail.body = settings.lines;
    mail.signature = settings.signature;
    mail.attachmentName = name;
    mail.attachment = file.readAll();
    static const QHash<ReportExport::Format, QByteArray> types = {
        {ReportExport::Format::Pdf, "application/pdf"},
        {ReportExport::Format::Png, "image/png"},
        {ReportExport::Format::Jpeg, "image/jpeg"},
        {ReportExport::Format::Bmp, "image/bmp"},
        {ReportExport::Format::Tiff, "image/tiff"},
        {ReportExport::Format::Gif, "image/gif"},
        {ReportExport::Format::Html, "text/html; charset=UTF-8"},
        {ReportExport::Format::Csv, "text/csv; charset=UTF-8"},
        {ReportExport::Format::Text, "text/plain; charset=UTF-8"},
        {ReportExport::Format::Odt, "application/vnd.oasis.opendocument.text"},
        {ReportExport::Format::Xlsx,
         "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {ReportExport::Format::Ods, "application/vnd.oasis.opendocument.spreadsheet"},
        {ReportExport::Format::ExcelXml, "application/xml"},
        {ReportExport::Format::Rtf, "application/rtf"},
        {ReportExport::Format::Dbf, "application/x-dbf"},
        {ReportExport::Format::DotMatrix, "application/octet-stream"},
    };
    // Any format missing from the table is sent as application/octet-stream.
    mail.attachmentType = types.value(*format, "application/octet-stream");
    const auto message = MailMessage::build(mail, error);
    if (!message)
        return std::nullopt;
    // The recipients are parsed again here to get the address list for the SMTP envelope, separate
    // from the To header.
    const auto to = MailMessage::recipients(mail.to, error);
    if (!to)
        return std::nullopt;
    // The sender address from the settings also becomes the envelope sender.
    return Outgoing{settings.account(), mail.fromAddress, *to, *message};
}

} // namespace

namespace MailExport {

bool send(const PreparedReport &report, const MailSettings &settings, QString *error,
          const std::function<bool()> &confirmPlainLogin)
{
    std::optional<Outgoing> mail = build(report, settings, error);
    if (!mail)
        return false;
    // The confirmation callback is attached only on this path, which sends on the caller's thread.
    mail->account.confirmPlainLogin = confirmPlainLogin;
    return SmtpMailer::send(mail->account, mail->from, mail->to, mail->message, error);
}

bool sendInBackground(const PreparedReport &report, const MailSettings &settings, QString *error,
                      QWidget *parent)
{
    const std::optional<Outgoing> mail = build(report, settings, error);
    if (!mail)
        return false;
    // A range of 0 to 0 shows a busy indicator; with no cancel button and application modality,
    // the user waits until the session ends.
    QProgressDialog progress(QStringLiteral("E-posta gönderiliyor…"), QString(), 0, 0, parent);
    progress.setWindowTitle(QStringLiteral("E-posta ile Gönder"));
    progress.setAccessibleName(QStringLiteral("E-posta gönderiliyor"));
    progress.setCancelButton(nullptr);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    bool ok = false;
    QString failure;
    // The session is bounded by the account's time-out; the thread is always waited for.
    QThread *session = QThread::create([&] {
        ok = SmtpMailer::send(mail->account, mail->from, mail->to, mail->message, &failure);
    });
    QEventLoop loop;
    // The queued connection posts quit to this thread, so a thread that finishes before
    // loop.exec() starts still ends the loop once it runs.
    QObject::connect(session, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    session->start();
    progress.show();
    loop.exec();
    // wait() makes sure the thread has fully stopped before it is deleted and before ok and
    // failure are read.
    session->wait();
    delete session;
    progress.close();
    if (!ok && error)
        *error = failure;
    return ok;
}

bool run(const PreparedReport &report, MailSettings &settings, QWidget *parent)
{
    if (settings.showDialog) {
        QStringList formats;
        // The dialog offers the suffix of every export format.
        for (ReportExport::Format f : ReportExport::allFormats())
            formats << ReportExport::suffix(f);
        MailExportDialog dialog(settings, formats, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // The settings are replaced only when the dialog is accepted; a cancel returns false
        // without showing the error dialog.
        settings = dialog.settings();
    }
    // A password goes only over TLS: with no STARTTLS offered, the mail is not sent.
    QString error;
    const bool ok = sendInBackground(report, settings, &error, parent);
    if (!ok)
        ReportErrorDialog::show(parent, error);
    return ok;
}

} // namespace MailExport
