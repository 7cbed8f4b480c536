// The general error handler: a callback's exception becomes the message shown, whatever
// its kind, and the caller goes on.
#include "platform/ui/shell/ErrorHandler.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

using Platform::ErrorHandler;

namespace {

// Swaps the handler's presenter for one that appends each message to a list, so no message box
// opens while a test runs. The destructor sets an empty presenter again, which the last test
// relies on to get the real message box.
struct Recorder
{
    Recorder()
    {
        ErrorHandler::setPresenter([this](const QString &m) { messages << m; });
    }
    ~Recorder() { ErrorHandler::setPresenter({}); }
    QStringList messages;
};

struct Custom
{
};

} // namespace

TEST(ErrorHandler, ShowsTheMessageOfWhatWasThrown)
{
    struct Case
    {
        const char *what;
        std::function<void()> f;
        QString expected;
    };
    // An empty what() text, a thrown type that is not a std::exception and a plain int all end
    // with the same fallback message. An empty text is therefore treated like having no text at
    // all.
    const Case cases[] = {
        {"runtime error", [] { throw std::runtime_error("Tablo açılamadı: noktalar"); },
         QStringLiteral("Tablo açılamadı: noktalar")},
        {"logic error", [] { throw std::logic_error("bad index 7"); },
         QStringLiteral("bad index 7")},
        {"empty message", [] { throw std::runtime_error(""); },
         QStringLiteral("Bilinmeyen bir hata oluştu.")},
        {"not a std::exception", [] { throw Custom{}; },
         QStringLiteral("Bilinmeyen bir hata oluştu.")},
        {"an int", [] { throw 42; }, QStringLiteral("Bilinmeyen bir hata oluştu.")},
    };
    for (const Case &c : cases) {
        // A new Recorder for each case keeps each case's list to that case's one message.
        Recorder r;
        // run reports failure by returning false once the callback has thrown, and the exception
        // does not leave run.
        EXPECT_FALSE(ErrorHandler::run(c.f)) << c.what;
        EXPECT_EQ(r.messages, QStringList{c.expected}) << c.what;
    }
}

TEST(ErrorHandler, CallbackThatSucceedsShowsNothing)
{
    Recorder r;
    int calls = 0;
    EXPECT_TRUE(ErrorHandler::run([&] { ++calls; }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(r.messages.isEmpty());
}

TEST(ErrorHandler, GoesOnAfterAnErrorWithTheNextCallback)
{
    Recorder r;
    QStringList ran;
    ErrorHandler::run([&] {
        ran << "first";
        throw std::runtime_error("birinci");
    });
    ErrorHandler::run([&] { ran << "second"; });
    EXPECT_EQ(ran, (QStringList{"first", "second"}));
    EXPECT_EQ(r.messages, QStringList{"birinci"});
}

TEST(ErrorHandler, DefaultShowsAMessageBoxWithTheText)
{
    // The real message box, closed as soon as it is up.
    QString shown;
    // A zero-delay timer fires only when some event loop handles events. Here the only loop is the
    // one the message box runs while it is up, so the callback finds the box visible, reads its
    // text and accepts it, which lets run return.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                shown = box->text();
                box->accept();
            }
        }
    });
    ErrorHandler::run([] { throw std::runtime_error("Veritabanı bulunamadı"); });
    EXPECT_EQ(shown, QStringLiteral("Veritabanı bulunamadı"));
}
