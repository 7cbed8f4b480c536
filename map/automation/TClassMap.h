// The process-wide map from host classes to the wrapper classes that hand them to
// page script. Classes are meta-objects; a class registered after one of its
// ancestors is placed before that ancestor, so the most specific wrapper is found.
#pragma once

#include <QList>
#include <memory>

struct QMetaObject;

class TAutoRecord
{
public:
    TAutoRecord(const QMetaObject *aClass, const QMetaObject *objWrapper);
    // True when `aClass` is exactly this record's class.
    bool Equal(const QMetaObject *aClass) const { return aClass == FClass; }
    // The wrapper class when `aClass` is this record's class or derives from it.
    const QMetaObject *GetWrapper(const QMetaObject *aClass) const;

    const QMetaObject *FClass;
    const QMetaObject *FObjWrapper;
};

class TClassMap
{
public:
    // Throws std::logic_error "Class '<name>', already in class map" for a class
    // registered already.
    void AddClass(const QMetaObject *aClass, const QMetaObject *objWrapper);
    // Removes every entry of exactly this class and wrapper.
    void RemoveClass(const QMetaObject *aClass, const QMetaObject *objWrapper);
    // The wrapper of the first entry whose class is `aClass` or an ancestor; none else.
    const QMetaObject *FindObjectWrapper(const QMetaObject *aClass) const;
    // Entries in lookup order.
    const QList<TAutoRecord> &Entries() const { return fEntries; }

private:
    QList<TAutoRecord> fEntries;
};

// The process's class map, created at first use with (QObject, TComponentWrapper).
TClassMap &ClassMap();
