// The application object catches what event handlers throw: the error is shown and the
// event loop keeps running. This suite has its own entry point, since it needs the
// guarded application object instead of the plain one of the other suites.
#include "platform/ui/shell/Application.h"
#include "platform/ui/shell/ErrorHandler.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

using Platform::ErrorHandler;

namespace {

struct Recorder
{
    Recorder()
    {
        ErrorHandler::setPresenter([this](const QString &m) { messages << m; });
    }
    ~Recorder() { ErrorHandler::setPresenter({}); }
    QStringList messages;
};

} // namespace

TEST(Application, ErrorInATimerIsShownAndTheLoopGoesOn)
{
    Recorder r;
    bool later = false;
    QTimer::singleShot(0, [] { throw std::runtime_error("zamanlayıcıda hata"); });
    QTimer::singleShot(0, [&] {
        later = true;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    EXPECT_TRUE(later);
    EXPECT_EQ(r.messages, QStringList{QStringLiteral("zamanlayıcıda hata")});
}

TEST(Application, ErrorInAClickIsShownAndTheButtonStillWorks)
{
    Recorder r;
    QPushButton button(QStringLiteral("Tamam"));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        if (++clicks == 1)
            throw std::runtime_error("ilk tıklamada hata");
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(r.messages, QStringList{QStringLiteral("ilk tıklamada hata")});
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    Platform::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
