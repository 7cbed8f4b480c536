// The attachment is written to a temporary folder that is removed after sending.
#include "platform/report/MailExport.h"

#include "platform/report/MailExportDialog.h"
#include "platform/report/MailMessage.h"
#include "platform/report/ReportErrorDialog.h"
#include "platform/report/ReportExport.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>

namespace MailExport {

bool send(const PreparedReport &report, const MailSettings &settings, QString *error,
          const std::function<bool()> &confirmPlainLogin)
{
    const auto format = ReportExport::formatForSuffix(settings.exportFormat);
    if (!format) {
        *error = QStringLiteral("Bilinmeyen ek biçimi \"%1\".").arg(settings.exportFormat);
        return false;
    }
    if (report.pages.size() > 1
        && (*format == ReportExport::Format::Png || *format == ReportExport::Format::Jpeg
            || *format == ReportExport::Format::Bmp || *format == ReportExport::Format::Tiff
            || *format == ReportExport::Format::Gif)) {
        *error = QStringLiteral("Birden çok sayfalı rapor tek resim olarak gönderilemez; "
                                "PDF seçiniz.");
        return false;
    }
    QTemporaryDir dir;
    if (!dir.isValid()) {
        *error = QStringLiteral("Geçici klasör oluşturulamadı.");
        return false;
    }
    // Only the last part of a typed name: the attachment stays inside the temporary folder.
    QString base
        = QFileInfo(QString(settings.fileName).replace(QLatin1Char('\\'), QLatin1Char('/')))
              .completeBaseName();
    if (base.isEmpty() || base.startsWith(QLatin1Char('.')))
        base = QStringLiteral("rapor");
    const QString name = base + QLatin1Char('.') + ReportExport::suffix(*format);
    const QString path = dir.filePath(name);
    if (!ReportExport::write(report, *format, path, error))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Ek dosyası okunamadı.");
        return false;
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
    mail.attachmentType = types.value(*format, "application/octet-stream");
    const auto message = MailMessage::build(mail, error);
    if (!message)
        return false;
    const auto to = MailMessage::recipients(mail.to, error);
    if (!to)
        return false;
    SmtpAccount account = settings.account();
    account.confirmPlainLogin = confirmPlainLogin;
    return SmtpMailer::send(account, mail.fromAddress, *to, *message, error);
}

bool run(const PreparedReport &report, MailSettings &settings, QWidget *parent)
{
    if (settings.showDialog) {
        QStringList formats;
        for (ReportExport::Format f : ReportExport::allFormats())
            formats << ReportExport::suffix(f);
        MailExportDialog dialog(settings, formats, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        settings = dialog.settings();
    }
    const auto confirmPlainLogin = [parent, host = settings.smtpHost] {
        QApplication::restoreOverrideCursor();
        const auto answer = QMessageBox::question(
            parent, QStringLiteral("Şifreli Bağlantı Yok"),
            QStringLiteral("%1 sunucusu şifreli bağlantı (STARTTLS) sunmuyor. Şifreniz ağda açık "
                           "olarak gönderilecek ve başkalarınca okunabilir.\n\nYine de "
                           "gönderilsin mi?")
                .arg(host),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return answer == QMessageBox::Yes;
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool ok = send(report, settings, &error, confirmPlainLogin);
    QApplication::restoreOverrideCursor();
    if (!ok)
        ReportErrorDialog::show(parent, error);
    return ok;
}

} // namespace MailExport
