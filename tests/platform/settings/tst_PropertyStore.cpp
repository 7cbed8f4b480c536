// Property stores: window properties and opaque values written under the store's key and
// read back by a store of a later run; values that were never stored leave the window as
// it is.
#include "platform/settings/PropertyStore.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using Platform::PropertyStore;

namespace {

// Each test gets a fresh temporary directory for user-scope native settings, so stores begin empty
// and the real settings are never touched.
class PropertyStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Only settings objects made after this call use the new path, so it has to come before
        // any store is created.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    }
    QSettings settings() const
    {
        // Opens the same organisation and application that the stores use, so a test can read or
        // plant raw values beneath them.
        return QSettings(PropertyStore::organisation(), PropertyStore::application());
    }
    QTemporaryDir dir;
};

const QStringList AllWindowProperties = {
    PropertyStore::AlphaBlendValue, PropertyStore::Height, PropertyStore::Left, PropertyStore::Top,
    PropertyStore::Visible,         PropertyStore::Width};

} // namespace

TEST_F(PropertyStoreTest, WindowComesBackWhereAndAsItWasInTheNextRun)
{
    {
        // The inner block plays the first run: its widget and store are destroyed before the
        // second run builds new ones.
        QWidget w;
        w.setObjectName(QStringLiteral("F_Noktalar"));
        PropertyStore store(QStringLiteral("Noktalar"));
        store.addWindow(&w, AllWindowProperties);
        w.move(123, 87);
        w.resize(548, 700);
        // An opacity of 200/255, about 0.784; after restore, 0.784 times 255 rounds back to 200.
        w.setWindowOpacity(200 / 255.0);
        // Shown so that Visible is saved as true.
        w.show();
        // Saving is explicit; this test does not rely on the store writing on its own.
        store.save();
    }
    QWidget w;
    w.setObjectName(QStringLiteral("F_Noktalar"));
    PropertyStore store(QStringLiteral("Noktalar"));
    store.addWindow(&w, AllWindowProperties);
    store.restore();
    EXPECT_EQ(w.pos(), QPoint(123, 87));
    EXPECT_EQ(w.size(), QSize(548, 700));
    EXPECT_EQ(qRound(w.windowOpacity() * 255), 200);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(PropertyStoreTest, KeysAreTheStoreKeyThenTheComponentName)
{
    QWidget w;
    w.setObjectName(QStringLiteral("F_YolPlanlari"));
    w.move(10, 20);
    w.resize(300, 400);
    PropertyStore store(QStringLiteral("Yol Planları"));
    store.addWindow(&w, {PropertyStore::Left, PropertyStore::Top, PropertyStore::Visible,
                         PropertyStore::Width, PropertyStore::Height});
    store.save();
    QSettings s = settings();
    // Keys take the form store key, object name, property, with the space and Turkish letters left
    // as they are.
    EXPECT_EQ(s.value(QStringLiteral("Yol Planları/F_YolPlanlari/Left")).toInt(), 10);
    EXPECT_EQ(s.value(QStringLiteral("Yol Planları/F_YolPlanlari/Top")).toInt(), 20);
    EXPECT_EQ(s.value(QStringLiteral("Yol Planları/F_YolPlanlari/Width")).toInt(), 300);
    EXPECT_EQ(s.value(QStringLiteral("Yol Planları/F_YolPlanlari/Height")).toInt(), 400);
    // The window was never shown, so Visible is stored as false.
    EXPECT_FALSE(s.value(QStringLiteral("Yol Planları/F_YolPlanlari/Visible")).toBool());
    // Only the properties asked for are written.
    EXPECT_FALSE(s.contains(QStringLiteral("Yol Planları/F_YolPlanlari/AlphaBlendValue")));
}

TEST_F(PropertyStoreTest, NothingStoredLeavesTheWindowAsItIs)
{
    QWidget w;
    w.setObjectName(QStringLiteral("F_Bolgeler"));
    w.move(40, 50);
    w.resize(548, 738);
    PropertyStore store(QStringLiteral("Bölgeler"));
    store.addWindow(&w, AllWindowProperties);
    store.restore();
    EXPECT_EQ(w.pos(), QPoint(40, 50));
    EXPECT_EQ(w.size(), QSize(548, 738));
    // With nothing stored, the opacity stays at its default of fully opaque and the window stays
    // hidden.
    EXPECT_EQ(w.windowOpacity(), 1.0);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(PropertyStoreTest, DamagedValuesDoNotBreakTheWindow)
{
    {
        // The settings object is scoped so that it is destroyed, writing its values, before the
        // store reads them.
        QSettings s = settings();
        // A word for the width, a negative height and an alpha far above 255: none of them may
        // change the window.
        s.setValue(QStringLiteral("Noktalar/F_Noktalar/Width"), QStringLiteral("geniş"));
        s.setValue(QStringLiteral("Noktalar/F_Noktalar/Height"), -5);
        s.setValue(QStringLiteral("Noktalar/F_Noktalar/AlphaBlendValue"), 9999);
    }
    QWidget w;
    w.setObjectName(QStringLiteral("F_Noktalar"));
    w.resize(548, 738);
    PropertyStore store(QStringLiteral("Noktalar"));
    store.addWindow(&w, AllWindowProperties);
    store.restore();
    EXPECT_EQ(w.size(), QSize(548, 738));
    EXPECT_EQ(w.windowOpacity(), 1.0);
}

TEST_F(PropertyStoreTest, OpaqueValueOfAComponentRoundTrips)
{
    // The explicit length keeps the leading zero byte: one, one, eleven letters and one make 14,
    // and the fifteenth is the literal's terminating zero, so the value is binary data that must
    // round trip.
    const QByteArray layout("\x00\x01grid-layout\xff", 15);
    QByteArray restored;
    {
        PropertyStore store(QStringLiteral("Bölgeler"));
        // The save run only needs the getter; its setter does nothing.
        store.addValue(
            QStringLiteral("Gr_Bolgeler"), QStringLiteral("Layout"), [&] { return layout; },
            [](const QVariant &) {});
        store.save();
    }
    PropertyStore store(QStringLiteral("Bölgeler"));
    // The restore run only needs the setter, which receives the stored value.
    store.addValue(
        QStringLiteral("Gr_Bolgeler"), QStringLiteral("Layout"), [] { return QVariant(); },
        [&](const QVariant &v) { restored = v.toByteArray(); });
    store.restore();
    EXPECT_EQ(restored, layout);
}

TEST_F(PropertyStoreTest, StoresOfTwoWindowsUnderOneKeyKeepApart)
{
    {
        QWidget list, record;
        list.setObjectName(QStringLiteral("F_Raporlar"));
        record.setObjectName(QStringLiteral("F_Raporlar_Kayit"));
        list.move(1, 2);
        record.move(300, 400);
        // Two stores share one key, and the object names keep their entries apart.
        PropertyStore a(QStringLiteral("Dış Bağlantılar")), b(QStringLiteral("Dış Bağlantılar"));
        a.addWindow(&list, {PropertyStore::Left, PropertyStore::Top});
        b.addWindow(&record, {PropertyStore::Left, PropertyStore::Top});
        a.save();
        // The second save must leave the first store's entries in place.
        b.save();
    }
    QWidget list, record;
    list.setObjectName(QStringLiteral("F_Raporlar"));
    record.setObjectName(QStringLiteral("F_Raporlar_Kayit"));
    PropertyStore a(QStringLiteral("Dış Bağlantılar")), b(QStringLiteral("Dış Bağlantılar"));
    a.addWindow(&list, {PropertyStore::Left, PropertyStore::Top});
    b.addWindow(&record, {PropertyStore::Left, PropertyStore::Top});
    a.restore();
    b.restore();
    EXPECT_EQ(list.pos(), QPoint(1, 2));
    EXPECT_EQ(record.pos(), QPoint(300, 400));
}
