// Object and component wrappers of the automation bridge.
#include "map/automation/TObjectWrapper.h"

#include <QMetaObject>
#include <QVariant>
#include <stdexcept>

TObjectWrapper::TObjectWrapper(QObject *object)
    : FObject(object)
{}

TObjectWrapper *TObjectWrapper::Connect(const QMetaObject *wrapperClass, QObject *object)
{
    // newInstance calls the wrapper class's invokable constructor that takes a QObject*; it
    // answers null when no such constructor exists.
    QObject *made = wrapperClass->newInstance(Q_ARG(QObject *, object));
    auto *wrapper = qobject_cast<TObjectWrapper *>(made);
    // A class that cannot be created, or that is not a TObjectWrapper, ends the process through
    // qFatal after deleting what was made; null is never returned.
    if (!wrapper) {
        delete made;
        qFatal("automation: %s cannot be created as an object wrapper", wrapperClass->className());
    }
    return wrapper;
}

QString TObjectWrapper::ClassName() const
{
    // Without a wrapped object, the class name is empty.
    return FObject ? QString::fromLatin1(FObject->metaObject()->className()) : QString();
}

QString TObjectWrapper::ParentClass() const
{
    if (!FObject || !FObject->metaObject()->superClass())
        return {};
    return QString::fromLatin1(FObject->metaObject()->superClass()->className());
}

bool TObjectWrapper::InheritsFrom(const QString &className) const
{
    // Every class in the chain is compared. Example: for a QPushButton, both "qwidget" and
    // "QObject" answer true.
    for (const QMetaObject *m = FObject ? FObject->metaObject() : nullptr; m; m = m->superClass())
        if (className.compare(QLatin1String(m->className()), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TComponentWrapper::TComponentWrapper(QObject *object)
    : TObjectWrapper(object)
{}

int TComponentWrapper::ComponentCount() const
{
    return FObject ? int(FObject->children().size()) : 0;
}

int TComponentWrapper::ComponentIndex() const
{
    // Without an object or an owner, the index is −1.
    if (!FObject || !FObject->parent())
        return -1;
    return int(FObject->parent()->children().indexOf(FObject));
}

int TComponentWrapper::DesignInfo() const
{
    // A missing property yields an invalid variant, whose toInt is 0.
    return FObject ? FObject->property("designInfo").toInt() : 0;
}

QObject *TComponentWrapper::Owner() const
{
    return FObject ? FObject->parent() : nullptr;
}

QObject *TComponentWrapper::GetComponent(int index) const
{
    // Throws std::out_of_range, for example "List index out of bounds (5)" for index 5 of five
    // children. The dispatch adapter turns that exception into a failure Result carrying the
    // message.
    if (!FObject || index < 0 || index >= FObject->children().size())
        throw std::out_of_range(
            QStringLiteral("List index out of bounds (%1)").arg(index).toStdString());
    return FObject->children().at(index);
}

QObject *TComponentWrapper::FindComponent(const QString &name) const
{
    // An empty name never matches anything, not even an unnamed child. Otherwise the first child
    // whose name matches, ignoring letter case, wins.
    if (!FObject || name.isEmpty())
        return nullptr;
    for (QObject *child : FObject->children())
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    return nullptr;
}

#include "moc_TObjectWrapper.cpp"
