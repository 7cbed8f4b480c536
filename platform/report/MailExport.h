// Mails a prepared report: asks with MailExportDialog (when the settings say so), exports
// the attachment to a temporary file and sends it. Failures are shown in the engine's
// error dialog. A password is sent only over TLS (STARTTLS or implicit TLS).
#pragma once

#include "platform/report/MailSettings.h"
#include "platform/report/PreparedReport.h"

#include <QString>
#include <functional>

class QWidget;

namespace MailExport {

// Exports and sends without asking; false with a Turkish message. confirmPlainLogin is asked
// before a password goes to a server that offers no TLS (none: it does not go).
bool send(const PreparedReport &report, const MailSettings &settings, QString *error,
          const std::function<bool()> &confirmPlainLogin = {});
// Exports on this thread, then sends on a thread of its own while a progress window is
// shown and events are processed; the password never goes without TLS. False with a
// Turkish message.
bool sendInBackground(const PreparedReport &report, const MailSettings &settings, QString *error,
                      QWidget *parent = nullptr);
// The whole export with its dialog, sent as sendInBackground does, and the error dialog;
// `settings` keeps what the user typed. True when the mail was sent.
bool run(const PreparedReport &report, MailSettings &settings, QWidget *parent = nullptr);

} // namespace MailExport
