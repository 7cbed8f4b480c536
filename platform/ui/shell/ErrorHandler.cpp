// The message box of the general error handler: a critical box titled with the
// application's title, over the active window.
#include "platform/ui/shell/ErrorHandler.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace Platform {

namespace {

// The presenter is a function-local static, so it is built on first use whatever order other
// files' static objects start in; show() and setPresenter() both reach it only through this
// function.
ErrorHandler::Presenter &presenter()
{
    static ErrorHandler::Presenter p;
    return p;
}

} // namespace

bool ErrorHandler::run(const std::function<void()> &f)
{
    // catch (...) takes exceptions of any type, so nothing thrown by f leaves run; the text is
    // built from the exception while it is still being handled.
    try {
        f();
        return true;
    } catch (...) {
        show(message(std::current_exception()));
        return false;
    }
}

QString ErrorHandler::message(std::exception_ptr error)
{
    try {
        // Rethrowing the stored exception is the only way to reach its type: a std::exception
        // gives its what() read as UTF-8, while an empty what() or any other type gives the fixed
        // fallback text.
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        return text.isEmpty() ? QStringLiteral("Bilinmeyen bir hata oluştu.") : text;
    } catch (...) {
        return QStringLiteral("Bilinmeyen bir hata oluştu.");
    }
}

void ErrorHandler::show(const QString &text)
{
    // An empty std::function tests false, so passing an empty presenter to setPresenter brings
    // back the message box.
    if (presenter()) {
        presenter()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

ErrorHandler::Presenter ErrorHandler::setPresenter(Presenter p)
{
    // The old presenter is moved out before the new one goes in, so a caller can keep the returned
    // value and pass it back later to restore the earlier behaviour.
    Presenter old = std::move(presenter());
    presenter() = std::move(p);
    return old;
}

} // namespace Platform
