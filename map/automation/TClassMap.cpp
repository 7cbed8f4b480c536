// Class map of the automation bridge.
#include "map/automation/TClassMap.h"

#include "map/automation/TObjectWrapper.h"

#include <QMetaObject>
#include <stdexcept>

namespace {

bool inheritsOrIs(const QMetaObject *cls, const QMetaObject *ancestor)
{
    // Walks the superclass chain starting with cls itself, so every class counts as its own
    // ancestor.
    for (const QMetaObject *m = cls; m; m = m->superClass())
        if (m == ancestor)
            return true;
    return false;
}

} // namespace

TAutoRecord::TAutoRecord(const QMetaObject *aClass, const QMetaObject *objWrapper)
    : FClass(aClass)
    , FObjWrapper(objWrapper)
{}

const QMetaObject *TAutoRecord::GetWrapper(const QMetaObject *aClass) const
{
    return inheritsOrIs(aClass, FClass) ? FObjWrapper : nullptr;
}

void TClassMap::AddClass(const QMetaObject *aClass, const QMetaObject *objWrapper)
{
    // A new class goes to the end by default.
    qsizetype at = fEntries.size();
    for (qsizetype i = 0; i < fEntries.size(); ++i) {
        const TAutoRecord &entry = fEntries.at(i);
        // A duplicate throws before anything is inserted, so the map is left unchanged.
        if (entry.Equal(aClass))
            throw std::logic_error(QStringLiteral("Class '%1', already in class map")
                                       .arg(QLatin1String(aClass->className()))
                                       .toStdString());
        // The new class is inserted before the first entry that is its ancestor. With (QObject)
        // mapped, adding QWidget puts it at position 0, so a QPushButton finds the QWidget wrapper
        // before the QObject one.
        if (inheritsOrIs(aClass, entry.FClass)) {
            at = i;
            break;
        }
    }
    fEntries.insert(at, TAutoRecord(aClass, objWrapper));
}

void TClassMap::RemoveClass(const QMetaObject *aClass, const QMetaObject *objWrapper)
{
    // Runs backwards so that removeAt does not shift entries still to be visited.
    for (qsizetype i = fEntries.size() - 1; i >= 0; --i)
        if (fEntries.at(i).Equal(aClass) && fEntries.at(i).FObjWrapper == objWrapper)
            fEntries.removeAt(i);
}

const QMetaObject *TClassMap::FindObjectWrapper(const QMetaObject *aClass) const
{
    for (const TAutoRecord &entry : fEntries)
        if (const QMetaObject *w = entry.GetWrapper(aClass))
            return w;
    return nullptr;
}

TClassMap &ClassMap()
{
    // The static local is built once, at the first call, with every QObject mapped to
    // TComponentWrapper as the fallback.
    static TClassMap map = [] {
        TClassMap m;
        m.AddClass(&QObject::staticMetaObject, &TComponentWrapper::staticMetaObject);
        return m;
    }();
    return map;
}
