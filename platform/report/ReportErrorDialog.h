// The report engine's own error dialog, for failures inside the engine (printer, export,
// mail): a Turkish message box with one OK button.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace ReportErrorDialog {

void show(QWidget *parent, const QString &message);
// Tests replace the dialog to see the message without a modal loop (nullptr restores it).
void setHandler(std::function<void(const QString &)> handler);

} // namespace ReportErrorDialog
