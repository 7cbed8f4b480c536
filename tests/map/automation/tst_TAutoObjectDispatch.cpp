// The bridge's member contract: ids from 100, letter case ignored, methods before
// properties, wrapper before wrapped object, owned components by name, objects handed
// out as new adapters or null, conversions and failures reported, never thrown.
#include "map/automation/TAutoObjectDispatch.h"
#include "map/automation/TClassMap.h"
#include "map/automation/TObjectWrapper.h"
#include "tests/support/QtPrinters.h"

#include <QLocale>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Not a child of anything that has a wrapper other than the component one.
class Gadget : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QObject *Partner READ Partner)
    Q_PROPERTY(QString Collide READ Collide)
public:
    QString Caption() const { return fCaption; }
    void SetCaption(const QString &c) { fCaption = c; }
    QObject *Partner() const { return fPartner; }
    QString Collide() const { return QStringLiteral("property"); }

    // Takes two strings, so numeric and boolean arguments must be converted to text by the
    // dispatch.
    Q_INVOKABLE QString Join(const QString &a, const QString &b) const { return a + "+" + b; }
    Q_INVOKABLE int Twice(int v) const { return 2 * v; }
    // Throws, so the dispatch has to turn the exception into an error result.
    Q_INVOKABLE void Fail() const { throw std::runtime_error("gadget failed"); }

    // Starts as ilk and is changed through a property put.
    QString fCaption = QStringLiteral("ilk");
    // Not owned; stays null until a test points it at a local object.
    QObject *fPartner = nullptr;
};

// A wrapper whose own method shadows a property of the wrapped object.
class GadgetWrapper : public TComponentWrapper
{
    Q_OBJECT
public:
    // The invokable constructor lets a wrapper be created from its meta-object, given only the
    // object it wraps.
    Q_INVOKABLE explicit GadgetWrapper(QObject *o)
        : TComponentWrapper(o)
    {}
    // Shares its name with Gadget's Collide property; the dispatch must answer method, so the
    // wrapper's members are found first.
    Q_INVOKABLE QString Collide() const { return QStringLiteral("method"); }
};

// A widget like the map component: its own members and the toolkit's many others.
class MapWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Zoom READ Zoom)
public:
    int Zoom() const { return 7; }
    Q_INVOKABLE QString Echo(const QString &text) const { return text; }
};

class Dispatch : public ::testing::Test
{
protected:
    // The child named Kayit is the one owned component; the dispatch receives a new GadgetWrapper
    // around the gadget.
    void SetUp() override
    {
        gadget.setObjectName(QStringLiteral("gadget"));
        auto *child = new QObject(&gadget);
        child->setObjectName(QStringLiteral("Kayit"));
        dispatch = std::make_unique<TAutoObjectDispatch>(new GadgetWrapper(&gadget), true);
    }

    // Resolves one name and returns its id, or -1 when no id came back; a failed lookup is
    // recorded as a test failure but does not stop the test.
    int idOf(const QString &name)
    {
        QList<int> ids;
        EXPECT_EQ(dispatch->GetIDsOfNames({name}, ids), TAutoObjectDispatch::S_OK)
            << name.toStdString();
        return ids.value(0, -1);
    }

    // Declared before dispatch, so the dispatch, which refers to the gadget, is destroyed first.
    Gadget gadget;
    std::unique_ptr<TAutoObjectDispatch> dispatch;
};

// Ids are handed out from 100 in order of first request, names match regardless of case, and each
// adapter numbers its names independently.
TEST_F(Dispatch, IdsStartAt100AndRepeatForTheSameMember)
{
    EXPECT_EQ(idOf("Join"), 100);
    EXPECT_EQ(idOf("caption"), 101);
    EXPECT_EQ(idOf("JOIN"), 100);
    EXPECT_EQ(idOf("Caption"), 101);
    QList<int> ids;
    EXPECT_EQ(dispatch->GetIDsOfNames({"NoSuchThing"}, ids),
              TAutoObjectDispatch::DISP_E_UNKNOWNNAME);
    // An unknown name yields -1 in its slot of the id list.
    EXPECT_EQ(ids, QList<int>{-1});
    // A second adapter keeps its own table.
    TAutoObjectDispatch other(new GadgetWrapper(&gadget), true);
    ids.clear();
    other.GetIDsOfNames({"Caption"}, ids);
    EXPECT_EQ(ids.first(), 100);
}

// Names after the member are its parameters: B gives position 1 and a gives 0, while an unknown
// parameter gives -1 together with the unknown-name code.
TEST_F(Dispatch, NamedArgumentsMatchParameterNames)
{
    QList<int> ids;
    EXPECT_EQ(dispatch->GetIDsOfNames({"join", "B", "a"}, ids), TAutoObjectDispatch::S_OK);
    EXPECT_EQ(ids, (QList<int>{100, 1, 0}));
    EXPECT_EQ(dispatch->GetIDsOfNames({"join", "c"}, ids), TAutoObjectDispatch::DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids, (QList<int>{100, -1}));
}

// ClassName, ParentClass, InheritsFrom and ComponentCount answer for the wrapped object although
// Gadget declares none of them, and InheritsFrom ignores case (qobject).
TEST_F(Dispatch, MethodsPropertiesAndComponentsResolve)
{
    EXPECT_EQ(dispatch->Invoke(idOf("join"), {"a", "b"}).Value.toString(), QStringLiteral("a+b"));
    EXPECT_EQ(dispatch->Invoke(idOf("Collide"), {}).Value.toString(), QStringLiteral("method"));
    EXPECT_EQ(dispatch->Invoke(idOf("ClassName"), {}).Value.toString(), QStringLiteral("Gadget"));
    EXPECT_EQ(dispatch->Invoke(idOf("ParentClass"), {}).Value.toString(),
              QStringLiteral("QObject"));
    EXPECT_EQ(dispatch->Invoke(idOf("InheritsFrom"), {"qobject"}).Value.toBool(), true);
    EXPECT_EQ(dispatch->Invoke(idOf("InheritsFrom"), {"QTimer"}).Value.toBool(), false);
    EXPECT_EQ(dispatch->Invoke(idOf("ComponentCount"), {}).Value.toInt(), 1);

    // An owned child resolves by its name like a member and comes back as a new adapter around
    // that child.
    const auto kayit = dispatch->Invoke(idOf("kayit"), {});
    ASSERT_TRUE(kayit.IsObject);
    ASSERT_TRUE(kayit.Object);
    EXPECT_EQ(kayit.Object->Instance()->Object(), gadget.children().first());

    // FindComponent also ignores case, so KAYIT finds the plain QObject child.
    const auto found = dispatch->Invoke(idOf("FindComponent"), {"KAYIT"});
    ASSERT_TRUE(found.Object);
    EXPECT_EQ(found.Object->Instance()->ClassName(), QStringLiteral("QObject"));
}

// Only MapWidget's own Zoom and Echo, plus the bridge's own names, resolve; members inherited from
// QWidget and QObject return the unknown-name code.
TEST(DispatchOfAWidget, PublishesOnlyTheObjectsOwnMembers)
{
    MapWidget widget;
    widget.setObjectName(QStringLiteral("Harita"));
    TAutoObjectDispatch dispatch(new TComponentWrapper(&widget), true);
    QList<int> ids;
    ASSERT_EQ(dispatch.GetIDsOfNames({"echo"}, ids), TAutoObjectDispatch::S_OK);
    EXPECT_EQ(dispatch.Invoke(ids.first(), {"a"}).Value.toString(), QStringLiteral("a"));
    ASSERT_EQ(dispatch.GetIDsOfNames({"Zoom"}, ids), TAutoObjectDispatch::S_OK);
    EXPECT_EQ(dispatch.Invoke(ids.first(), {}).Value.toInt(), 7);
    ASSERT_EQ(dispatch.GetIDsOfNames({"ClassName"}, ids), TAutoObjectDispatch::S_OK);
    // The toolkit's slots and properties of the widget and of QObject stay out of reach.
    const char *toolkit[]
        = {"close",      "hide",    "show",       "setEnabled",  "setStyleSheet", "grab",
           "setVisible", "raise",   "update",     "repaint",     "setFocus",      "deleteLater",
           "objectName", "enabled", "styleSheet", "windowTitle", "geometry",      "visible"};
    for (const char *name : toolkit) {
        EXPECT_EQ(dispatch.GetIDsOfNames({name}, ids), TAutoObjectDispatch::DISP_E_UNKNOWNNAME)
            << name;
    }
}

// A write needs the put flag and exactly one value; two values give E_FAIL, and a plain call then
// reads back the stored yeni.
TEST_F(Dispatch, PropertyWriteNeedsThePutMarkerAndOneValue)
{
    const int id = idOf("Caption");
    EXPECT_EQ(dispatch->Invoke(id, {"yeni"}, true).Code, TAutoObjectDispatch::S_OK);
    EXPECT_EQ(gadget.Caption(), QStringLiteral("yeni"));
    EXPECT_EQ(dispatch->Invoke(id, {"a", "b"}, true).Code, TAutoObjectDispatch::E_FAIL);
    EXPECT_EQ(dispatch->Invoke(id, {}).Value.toString(), QStringLiteral("yeni"));
}

TEST_F(Dispatch, ObjectsWithoutWrapperReadAsNull)
{
    // Every QObject has the component wrapper; a null pointer reads as null.
    const auto none = dispatch->Invoke(idOf("Partner"), {});
    // A null pointer property still reports an object result, with no adapter.
    EXPECT_TRUE(none.IsObject);
    EXPECT_FALSE(none.Object);
    QObject partner;
    gadget.fPartner = &partner;
    const auto some = dispatch->Invoke(idOf("Partner"), {});
    ASSERT_TRUE(some.Object);
    EXPECT_EQ(some.Object->Instance()->Object(), &partner);
    // With no wrapper registered for its class, an existing object reads as null.
    ClassMap().RemoveClass(&QObject::staticMetaObject, &TComponentWrapper::staticMetaObject);
    const auto unwrapped = dispatch->Invoke(idOf("Partner"), {});
    ClassMap().AddClass(&QObject::staticMetaObject, &TComponentWrapper::staticMetaObject);
    EXPECT_TRUE(unwrapped.IsObject);
    EXPECT_FALSE(unwrapped.Object);
}

// The default locale decides how numbers become text: Turkish gives 37,5, C gives 37.5, and true
// becomes True.
TEST_F(Dispatch, NumbersToTextUseTheHostFormat)
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_EQ(dispatch->Invoke(idOf("Join"), {37.5, 1234567}).Value.toString(),
              QStringLiteral("37,5+1234567"));
    // Restores the C locale so later tests are not affected.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(dispatch->Invoke(idOf("Join"), {37.5, true}).Value.toString(),
              QStringLiteral("37.5+True"));
}

// Each failing call returns E_FAIL with a source and a description instead of throwing; the text
// 21 still converts to an int and doubles to 42.
TEST_F(Dispatch, FailuresBecomeErrorsNotExceptions)
{
    const struct
    {
        const char *member;
        QVariantList args;
        const char *description;
    } cases[] = {
        {"Fail", {}, "gadget failed"},
        {"Twice", {"on iki"}, "Could not convert argument 1 of Twice ('on iki') to int"},
        {"Twice", {}, "Twice expects 1 arguments, got 0"},
        {"GetComponent", {5}, "List index out of bounds (5)"},
    };
    for (const auto &c : cases) {
        const auto r = dispatch->Invoke(idOf(c.member), c.args);
        EXPECT_EQ(r.Code, TAutoObjectDispatch::E_FAIL) << c.member;
        EXPECT_EQ(r.Source, QStringLiteral("TAutoObjectDispatch"));
        EXPECT_EQ(r.Description, QLatin1String(c.description));
    }
    EXPECT_EQ(dispatch->Invoke(idOf("Twice"), {"21"}).Value.toInt(), 42);
    // Ids that were never issued do nothing.
    EXPECT_EQ(dispatch->Invoke(99, {}).Code, TAutoObjectDispatch::S_OK);
    EXPECT_EQ(dispatch->Invoke(150, {}).Code, TAutoObjectDispatch::S_OK);
    int count = -1;
    EXPECT_EQ(dispatch->GetTypeInfoCount(count), TAutoObjectDispatch::E_NOTIMPL);
    EXPECT_EQ(dispatch->GetTypeInfo(), TAutoObjectDispatch::E_NOTIMPL);
}

} // namespace

#include "tst_TAutoObjectDispatch.moc"
