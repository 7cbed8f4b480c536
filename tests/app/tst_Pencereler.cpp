// The windows created at start-up besides the main window: their names, captions, client
// sizes, kinds and the keys their positions are kept under.
#include "app/TF_ProgramHakkinda.h"
#include "features/TD_Kolvetra_Gorsel.h"
#include "features/TF_Bolgeler.h"
#include "features/TF_Kayit_Bolgeler.h"
#include "features/TF_Kayit_Noktalar.h"
#include "features/TF_Kayit_Tarifler.h"
#include "features/TF_Noktalar.h"
#include "features/TF_YolPlanlari.h"
#include "reports/TF_Raporlar.h"
#include "reports/TF_Raporlar_Kayit.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class PencerelerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Points the user-scope settings into this test's temporary directory, so the key checks
        // below see only what the windows of this test wrote when they were destroyed.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    }
    QTemporaryDir dir;
};

// Compares the centre of the rectangle built from pos() and size(), not the frame, with the centre
// of the primary screen's available area, and needs an exact match. Example: with an available
// area of 0,0 800x600 the centre is (399,299); a 387x242 window at (206,179) spans 206..592 and
// 179..420, so its centre is also (399,299).
bool Centred(const QWidget &w)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    return QRect(w.pos(), w.size()).center() == screen.center();
}

} // namespace

TEST_F(PencerelerTest, ToolWindowFrames)
{
    struct Row
    {
        // Builds the window with the given owner as its parent; the loop deletes it itself.
        std::function<Platform::ToolWindow *(QWidget *)> make;
        const char *name;
        const char *caption;
        QSize size;
        bool centred;
        // Expected height of the window's header; 0 means the window must have no header at all.
        int header;
        const char *storedKey; // a property written at exit, empty for none
    };
    // The stored keys start with the window's caption, or with a shared one such as "Noktalar",
    // and two windows store nothing, which the check after the loop confirms.
    const Row rows[] = {
        {[](QWidget *o) { return new TF_Noktalar(o); },
         "F_Noktalar",
         "Noktalar",
         {548, 738},
         false,
         129,
         "Noktalar/F_Noktalar/AlphaBlendValue"},
        {[](QWidget *o) { return new TF_Bolgeler(o); },
         "F_Bolgeler",
         "Bölgeler",
         {548, 738},
         false,
         130,
         "Bölgeler/F_Bolgeler/AlphaBlendValue"},
        {[](QWidget *o) { return new TF_YolPlanlari(o); },
         "F_YolPlanlari",
         "Yol Planları",
         {548, 738},
         false,
         130,
         "Yol Planları/F_YolPlanlari/Visible"},
        {[](QWidget *o) { return new TF_Raporlar(o); },
         "F_Raporlar",
         "Dış Bağlantılar",
         {548, 738},
         false,
         130,
         "Dış Bağlantılar/F_Raporlar/Visible"},
        {[](QWidget *o) { return new TF_Kayit_Noktalar(o); },
         "F_Kayit_Noktalar",
         "Nokta Kayıt Kontrol",
         {548, 744},
         true,
         130,
         "Noktalar/Kayıt/F_Kayit_Noktalar/Left"},
        {[](QWidget *o) { return new TF_Kayit_Bolgeler(o); },
         "F_Kayit_Bolgeler",
         "Bölge Düzenleme",
         {548, 770},
         true,
         130,
         ""},
        {[](QWidget *o) { return new TF_Raporlar_Kayit(o); },
         "F_Raporlar_Kayit",
         "Raporlar Kayıt",
         {548, 738},
         true,
         0,
         "Dış Bağlantılar/F_Raporlar_Kayit/Visible"},
        {[](QWidget *o) { return new TF_Kayit_Tarifler(o); },
         "F_Kayit_Tarifler",
         "Yol Tarifleri Kayıt",
         {542, 717},
         true,
         130,
         ""},
    };
    // Each window is deleted through its unique_ptr before the owner goes out of scope, and
    // deleting a QObject takes it out of its parent's children, so the owner never deletes it a
    // second time.
    QWidget owner;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        std::unique_ptr<Platform::ToolWindow> w(r.make(&owner));
        EXPECT_EQ(w->objectName(), QString::fromUtf8(r.name));
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(r.caption));
        EXPECT_EQ(w->size(), r.size);
        EXPECT_TRUE(w->windowFlags() & Qt::Tool);
        EXPECT_EQ(w->parentWidget(), &owner); // stays above the main window
        EXPECT_FALSE(w->isVisible());
        if (r.centred) {
            EXPECT_TRUE(Centred(*w));
        }
        // A non-zero header height means a header must exist with exactly that height; zero means
        // header() must return nullptr.
        if (r.header) {
            ASSERT_NE(w->header(), nullptr);
            EXPECT_EQ(w->header()->height(), r.header);
        } else {
            EXPECT_EQ(w->header(), nullptr);
        }
        // The settings are read only after this reset, because the window's destructor is where
        // the values are written; reading them before the reset would find nothing.
        w.reset(); // the store saves here
        QSettings s(QStringLiteral("Dunel Software"), QStringLiteral("Kolvetra"));
        // An empty storedKey starts with the terminating zero, so the check is skipped for windows
        // without a store.
        if (*r.storedKey) {
            EXPECT_TRUE(s.contains(QString::fromUtf8(r.storedKey)));
        }
    }
    // Windows without a store of their own write nothing.
    QSettings s(QStringLiteral("Dunel Software"), QStringLiteral("Kolvetra"));
    // All keys are joined into one string so that a substring search finds an object name anywhere
    // in a key path.
    const QString keys = s.allKeys().join(QLatin1Char(' '));
    // These two windows are exactly the rows with an empty storedKey.
    for (const char *none : {"F_Kayit_Bolgeler", "F_Kayit_Tarifler"})
        EXPECT_FALSE(keys.contains(QString::fromUtf8(none))) << none;
}

TEST_F(PencerelerTest, AboutWindow)
{
    TF_ProgramHakkinda w;
    EXPECT_EQ(w.objectName(), QStringLiteral("F_ProgramHakkinda"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Progrma Hakkında"));
    EXPECT_EQ(w.size(), QSize(387, 242));
    EXPECT_TRUE(Centred(w));
    // The picture is one pixel shorter than the 242-pixel window.
    EXPECT_EQ(w.Resim->pixmap().size(), QSize(387, 241));
    // The two links sit at the bottom right, inside the window.
    for (QLabel *link : {w.SiteBaglantisi, w.YazarBaglantisi}) {
        // The geometry is compared in the window's own coordinates, so the link must lie fully
        // inside 0,0 387x242.
        EXPECT_TRUE(QRect(QPoint(), w.size()).contains(link->geometry()));
        EXPECT_GT(link->geometry().center().x(), w.width() / 2);
        // With integer division, 242 * 3 / 4 is 181, so the centre of the link must lie below y
        // 181; the check above needs it right of x 193.
        EXPECT_GT(link->geometry().center().y(), w.height() * 3 / 4);
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    }
    // The place names' licence asks for their credit, readable beside the links.
    const QLabel *credit = w.VeriKaynagi;
    EXPECT_TRUE(credit->text().contains(QStringLiteral("GeoNames")));
    EXPECT_TRUE(credit->text().contains(QStringLiteral("CC BY")));
    EXPECT_TRUE(QRect(QPoint(), w.size()).contains(credit->geometry()));
    // The credit label may not overlap either link, so the links stay clickable.
    for (QLabel *link : {w.SiteBaglantisi, w.YazarBaglantisi})
        EXPECT_FALSE(credit->geometry().intersects(link->geometry()));
}

TEST_F(PencerelerTest, PictureDataModuleKeepsItsMailStoreKey)
{
    TD_Kolvetra_Gorsel d;
    EXPECT_EQ(d.objectName(), QStringLiteral("D_Kolvetra_Gorsel"));
    // The key is the settings path that the mail settings of this module are kept under.
    EXPECT_EQ(d.MailAyarlari.key(), QStringLiteral("Ana Sayfa/Mail Ayarları"));
}
