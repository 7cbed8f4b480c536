// The class map: ordering of descendants before ancestors, duplicates, lookup, removal.
#include "map/automation/TClassMap.h"
#include "map/automation/TObjectWrapper.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A small class tree: QObject <- Vehicle <- Truck, and a wrapper for each.
class Vehicle : public QObject
{
    Q_OBJECT
};
class Truck : public Vehicle
{
    Q_OBJECT
};
// Wrappers need an invokable constructor taking the object, so they can be built from the
// meta-objects the map stores.
class VehicleWrapper : public TObjectWrapper
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit VehicleWrapper(QObject *o)
        : TObjectWrapper(o)
    {}
};
class TruckWrapper : public TObjectWrapper
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TruckWrapper(QObject *o)
        : TObjectWrapper(o)
    {}
};

// Returns a map holding only the QObject entry, which any class without an entry of its own falls
// back to.
TClassMap withComponents()
{
    TClassMap map;
    map.AddClass(&QObject::staticMetaObject, &TComponentWrapper::staticMetaObject);
    return map;
}

// A second entry for a class already present throws logic_error naming that class, and the map
// keeps its one entry.
TEST(ClassMap, DuplicateClassIsRefusedWithItsName)
{
    TClassMap map = withComponents();
    try {
        map.AddClass(&QObject::staticMetaObject, &VehicleWrapper::staticMetaObject);
        FAIL();
    } catch (const std::logic_error &e) {
        EXPECT_STREQ(e.what(), "Class 'QObject', already in class map");
    }
    EXPECT_EQ(map.Entries().size(), 1);
}

// Entries are kept most-derived first, so Truck finds its own wrapper before Vehicle's or
// QObject's, and QTimer, which has no entry, falls back to the QObject entry.
TEST(ClassMap, DescendantGoesBeforeItsAncestorAndIsFoundFirst)
{
    TClassMap map = withComponents();
    map.AddClass(&Vehicle::staticMetaObject, &VehicleWrapper::staticMetaObject);
    map.AddClass(&Truck::staticMetaObject, &TruckWrapper::staticMetaObject);
    ASSERT_EQ(map.Entries().size(), 3);
    EXPECT_EQ(map.Entries()[0].FClass, &Truck::staticMetaObject);
    EXPECT_EQ(map.Entries()[1].FClass, &Vehicle::staticMetaObject);
    EXPECT_EQ(map.Entries()[2].FClass, &QObject::staticMetaObject);

    const struct
    {
        const QMetaObject *cls;
        const QMetaObject *wrapper;
    } cases[] = {
        {&Truck::staticMetaObject, &TruckWrapper::staticMetaObject},
        {&Vehicle::staticMetaObject, &VehicleWrapper::staticMetaObject},
        {&QTimer::staticMetaObject, &TComponentWrapper::staticMetaObject},
    };
    for (const auto &c : cases)
        EXPECT_EQ(map.FindObjectWrapper(c.cls), c.wrapper) << c.cls->className();
}

// Vehicle is added after Truck yet still lands behind it; with no QObject entry, a plain QObject
// finds nothing.
TEST(ClassMap, AncestorAddedLaterStillComesAfterTheDescendant)
{
    TClassMap map;
    map.AddClass(&Truck::staticMetaObject, &TruckWrapper::staticMetaObject);
    map.AddClass(&Vehicle::staticMetaObject, &VehicleWrapper::staticMetaObject);
    EXPECT_EQ(map.FindObjectWrapper(&Truck::staticMetaObject), &TruckWrapper::staticMetaObject);
    EXPECT_EQ(map.FindObjectWrapper(&QObject::staticMetaObject), nullptr);
}

// Removal needs both the class and the wrapper to match; a wrong wrapper leaves the entry in
// place.
TEST(ClassMap, RemoveTakesOnlyTheExactPair)
{
    TClassMap map = withComponents();
    map.AddClass(&Vehicle::staticMetaObject, &VehicleWrapper::staticMetaObject);
    map.RemoveClass(&Vehicle::staticMetaObject, &TruckWrapper::staticMetaObject);
    EXPECT_EQ(map.Entries().size(), 2);
    map.RemoveClass(&Vehicle::staticMetaObject, &VehicleWrapper::staticMetaObject);
    EXPECT_EQ(map.Entries().size(), 1);
    EXPECT_EQ(map.FindObjectWrapper(&Vehicle::staticMetaObject),
              &TComponentWrapper::staticMetaObject);
}

// The process-wide map already sends a class without an entry of its own to the component wrapper.
TEST(ClassMap, ProcessMapStartsWithComponents)
{
    EXPECT_EQ(ClassMap().FindObjectWrapper(&Truck::staticMetaObject),
              &TComponentWrapper::staticMetaObject);
}

} // namespace

#include "tst_TClassMap.moc"
