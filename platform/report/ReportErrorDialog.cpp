// Message box of the engine, with a seam for tests.
#include "platform/report/ReportErrorDialog.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace {
// Built on first call, so show and setHandler share one handler without depending on static
// initialisation order.
std::function<void(const QString &)> &handler()
{
    static std::function<void(const QString &)> h;
    return h;
}
} // namespace

namespace ReportErrorDialog {

void show(QWidget *parent, const QString &message)
{
    // A set handler takes the message instead of the modal box.
    if (handler()) {
        handler()(message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Hata"), message, QMessageBox::Ok,
                    parent);
    // Gives the OK button a Turkish caption.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
    box.exec();
}

void setHandler(std::function<void(const QString &)> h)
{
    handler() = std::move(h);
}

} // namespace ReportErrorDialog
