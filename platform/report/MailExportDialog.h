// The mail export's dialog: recipient, subject, message, attachment format and the SMTP
// account. It edits a MailSettings and leaves sending to MailExport.
#pragma once

#include "platform/report/MailSettings.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

class MailExportDialog : public QDialog
{
    Q_OBJECT
public:
    // `formats` are the suffixes offered for the attachment ("pdf", "jpg" …).
    MailExportDialog(const MailSettings &settings, const QStringList &formats,
                     QWidget *parent = nullptr);

    // The settings with what the user typed.
    MailSettings settings() const;

    QLineEdit *recipientEdit() const { return fAddress; }
    QLineEdit *subjectEdit() const { return fSubject; }
    QLineEdit *hostEdit() const { return fHost; }
    QLineEdit *passwordEdit() const { return fPassword; }

private:
    MailSettings fSettings;
    QLineEdit *fAddress;
    QLineEdit *fSubject;
    QPlainTextEdit *fLines;
    QComboBox *fFormat;
    QLineEdit *fHost;
    QSpinBox *fPort;
    QLineEdit *fLogin;
    QLineEdit *fPassword;
    QLineEdit *fFromName;
    QLineEdit *fFromMail;
    QLineEdit *fFromCompany;
    QComboBox *fSecurity;
};
