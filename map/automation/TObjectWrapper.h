// Wrappers through which page script sees host objects: a wrapper publishes its own
// members and, through the dispatch adapter's two-level lookup, those of the object
// it wraps (which it does not own). Wrapper classes are created through their
// meta-object, from a constructor taking the wrapped object (Connect).
#pragma once

#include <QObject>
#include <QString>

class TObjectWrapper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ClassName READ ClassName)
    Q_PROPERTY(QString ParentClass READ ParentClass)
public:
    Q_INVOKABLE explicit TObjectWrapper(QObject *object);

    // Creates a wrapper of the class `wrapperClass` (a TObjectWrapper descendant with
    // an invokable constructor taking QObject*) for `object`.
    static TObjectWrapper *Connect(const QMetaObject *wrapperClass, QObject *object);

    QObject *Object() const { return FObject; }
    // The wrapped object's class name.
    QString ClassName() const;
    // Its parent class name; empty for the root class.
    QString ParentClass() const;
    // True when the wrapped object's class or one of its ancestors is named `className`
    // (letter case ignored).
    Q_INVOKABLE bool InheritsFrom(const QString &className) const;

protected:
    QObject *FObject = nullptr;
};

// The wrapper of components (objects that own others as their children).
class TComponentWrapper : public TObjectWrapper
{
    Q_OBJECT
    Q_PROPERTY(int ComponentCount READ ComponentCount)
    Q_PROPERTY(int ComponentIndex READ ComponentIndex)
    Q_PROPERTY(int DesignInfo READ DesignInfo)
    Q_PROPERTY(QObject *Owner READ Owner)
public:
    Q_INVOKABLE explicit TComponentWrapper(QObject *object);

    int ComponentCount() const;
    // Position in the owner's list; −1 without owner.
    int ComponentIndex() const;
    // The designer position value (property "designInfo" of the object, else 0).
    int DesignInfo() const;
    QObject *Owner() const;
    Q_INVOKABLE QObject *GetComponent(int index) const;
    // The owned component with that name (letter case ignored), or none.
    Q_INVOKABLE QObject *FindComponent(const QString &name) const;
};
