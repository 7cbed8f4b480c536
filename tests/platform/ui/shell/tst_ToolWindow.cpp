// Tool windows: restored from their store before the derived window's own code runs,
// saved when destroyed, and telling when they are activated and hidden.
#include "platform/ui/shell/ToolWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using Platform::PropertyStore;
using Platform::ToolWindow;

namespace {

ToolWindow::Options ListOptions()
{
    ToolWindow::Options o;
    o.name = QStringLiteral("F_Liste");
    o.caption = QStringLiteral("Liste");
    o.clientSize = QSize(548, 738);
    o.storeKey = QStringLiteral("Liste");
    o.stored = {PropertyStore::Left, PropertyStore::Top, PropertyStore::Width,
                PropertyStore::Height, PropertyStore::Visible};
    o.headerHeight = 130;
    return o;
}

// Records what the window looked like when its own constructor code ran.
class Derived : public ToolWindow
{
public:
    explicit Derived(const Options &o, QWidget *owner = nullptr)
        : ToolWindow(o, owner)
    {
        sizeAtCreation = size();
        visibleAtCreation = isVisible();
    }
    QSize sizeAtCreation;
    bool visibleAtCreation = false;
};

class ToolWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ToolWindowTest, FirstRunHasTheGivenCaptionSizeAndHeaderAndIsHidden)
{
    Derived w(ListOptions());
    EXPECT_EQ(w.objectName(), QStringLiteral("F_Liste"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Liste"));
    EXPECT_EQ(w.size(), QSize(548, 738));
    EXPECT_TRUE(w.windowFlags() & Qt::Tool);
    ASSERT_NE(w.header(), nullptr);
    EXPECT_EQ(w.header()->height(), 130);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ToolWindowTest, OpenAtExitMeansOpenAtTheNextStartBeforeItsOwnCode)
{
    {
        Derived w(ListOptions());
        w.resize(500, 600);
        w.show();
    } // saved here
    Derived again(ListOptions());
    EXPECT_EQ(again.sizeAtCreation, QSize(500, 600));
    EXPECT_TRUE(again.visibleAtCreation);
    EXPECT_TRUE(again.isVisible());
}

TEST_F(ToolWindowTest, ClosedAtExitStaysClosed)
{
    {
        Derived w(ListOptions());
        w.show();
        w.close();
    }
    Derived again(ListOptions());
    EXPECT_FALSE(again.isVisible());
}

// The main window as the application has it: closing it quits, and the quit closes every
// window still open at once, before the main window itself is hidden.
class Owner : public QWidget
{
public:
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (onClose)
            onClose();
        QWidget::closeEvent(event);
    }
};

// As in the application: the list window belongs to the main window and is destroyed
// after the main window was closed.
TEST_F(ToolWindowTest, OpenWhenTheOwnerIsClosedReopensWhereItWas)
{
    const QPoint place(120, 90);
    struct Case
    {
        const char *what;
        bool closedByUser;
    } cases[] = {{"left open", false}, {"closed with its close box first", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        {
            Owner owner;
            owner.show();
            Derived w(ListOptions(), &owner);
            owner.onClose = [&w] { w.close(); };
            w.show();
            w.move(place);
            if (c.closedByUser)
                w.close();
            owner.close();
            EXPECT_FALSE(w.isVisible());
        } // w saved here, while its owner still exists
        QWidget owner;
        Derived again(ListOptions(), &owner);
        EXPECT_EQ(again.visibleAtCreation, !c.closedByUser);
        owner.show();
        EXPECT_EQ(again.isVisible(), !c.closedByUser);
        if (!c.closedByUser) {
            EXPECT_EQ(again.pos(), place);
        }
    }
}

TEST_F(ToolWindowTest, TellsWhenShownAndWhenHidden)
{
    Derived w(ListOptions());
    QSignalSpy activated(&w, &ToolWindow::activated);
    QSignalSpy hidden(&w, &ToolWindow::hidden);
    w.show();
    EXPECT_GE(activated.count(), 1);
    EXPECT_EQ(hidden.count(), 0);
    w.close(); // the close box hides the window
    EXPECT_EQ(hidden.count(), 1);
}

TEST_F(ToolWindowTest, CentredWindowIsCentredOnTheScreen)
{
    ToolWindow::Options o = ListOptions();
    o.placement = ToolWindow::Placement::Centred;
    o.storeKey.clear();
    Derived w(o);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(QRect(w.pos(), o.clientSize).center(), screen.center());
}
