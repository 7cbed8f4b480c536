// The general error handler. Qt does not carry exceptions through its event loop, so every
// callback of the application runs through run() (ribbon commands, window callbacks) or
// through Application::notify(): an exception is shown in a message box and the
// application goes on.
#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace Platform {

class ErrorHandler
{
public:
    using Presenter = std::function<void(const QString &message)>;

    // Runs f; an exception it throws is shown and swallowed. Returns false when f threw.
    static bool run(const std::function<void()> &f);
    // The text shown for a caught exception.
    static QString message(std::exception_ptr error);
    // Shows a message the way the handler shows errors.
    static void show(const QString &message);
    // Replaces the message box (tests record the messages instead); an empty presenter
    // restores the message box. Returns the previous one.
    static Presenter setPresenter(Presenter presenter);
};

} // namespace Platform
