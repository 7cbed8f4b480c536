// Event delivery through the general error handler.
#include "platform/ui/shell/Application.h"

#include "platform/ui/shell/ErrorHandler.h"

namespace Platform {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{}

bool Application::notify(QObject *receiver, QEvent *event)
{
    bool result = false;
    ErrorHandler::run([&] { result = QApplication::notify(receiver, event); });
    return result;
}

} // namespace Platform

#include "moc_Application.cpp"
