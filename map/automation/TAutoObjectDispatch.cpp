// Name lookup and invocation of the automation bridge over Qt's meta-object system:
// invokable methods are the methods with parameter information, Q_PROPERTYs the
// published properties, children the owned components; only the members that the
// object's own classes declare count, never those of the toolkit classes they build on.
#include "map/automation/TAutoObjectDispatch.h"

#include "map/automation/TClassMap.h"
#include "map/automation/TObjectWrapper.h"

#include <QLocale>
#include <QMetaObject>
#include <exception>

namespace {

// Only public plain methods and slots count. Signals are never published, so script cannot emit
// them through a name.
bool isPublished(const QMetaMethod &m)
{
    return m.access() == QMetaMethod::Public
           && (m.methodType() == QMetaMethod::Method || m.methodType() == QMetaMethod::Slot);
}

// The first class of `meta`'s chain that belongs to the UI toolkit (Qt names its classes
// "Q…"): its members (close, hide, setEnabled, setStyleSheet, grab, objectName …) are not
// the object's own and are never published, only those its own classes declare.
const QMetaObject *toolkitBase(const QMetaObject *meta)
{
    // Walks up from the most derived class. Member indices below the returned class's counts
    // belong to it and its bases, so callers start their scans at its methodCount or
    // propertyCount. A chain with no toolkit class uses QObject's own members as the cut-off.
    while (meta) {
        const char *name = meta->className();
        // Only the first two characters are checked: "QWidget" matches, while "TGoMaps" or a lone
        // "Q" does not.
        if (name[0] == 'Q' && name[1] >= 'A' && name[1] <= 'Z')
            return meta;
        meta = meta->superClass();
    }
    return &QObject::staticMetaObject;
}

bool isObjectType(QMetaType type)
{
    // True for pointers to QObject descendants. Such values are handed out as adapters rather than
    // as plain values.
    return type.flags().testFlag(QMetaType::PointerToQObject);
}

} // namespace

TAutoObjectDispatch::TAutoObjectDispatch(TObjectWrapper *instance, bool owned)
    : fInstance(instance)
    , fOwned(owned)
{}

TAutoObjectDispatch::~TAutoObjectDispatch()
{
    // The adapter deletes the wrapper only when it was built with owned set, as ConvertObject
    // does. The wrapped object itself is never deleted here.
    if (fOwned)
        delete fInstance;
}

QString TAutoObjectDispatch::ValueText(const QVariant &value)
{
    // Example in a locale with comma decimals: 1234.5 gives "1234,5", the int 3 gives "3", true
    // gives "True", and an invalid or null variant gives an empty string. Every number type goes
    // through double.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return {};
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        QLocale locale;
        // Keeps large numbers such as 12345 free of group separators in every locale.
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    default:
        return value.toString();
    }
}

bool TAutoObjectDispatch::findMethod(const QString &name, Member &member) const
{
    // The wrapper is searched first, then the object it wraps, so a wrapper member hides a
    // same-named member of the wrapped object. A null wrapper or wrapped object is skipped.
    QObject *targets[] = {fInstance, fInstance ? fInstance->Object() : nullptr};
    for (QObject *target : targets) {
        if (!target)
            continue;
        const QMetaObject *meta = target->metaObject();
        // The scan starts past the toolkit base's methods, so only members declared by the
        // object's own classes are visible. Among overloads, the one with the lowest index wins.
        for (int i = toolkitBase(meta)->methodCount(); i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            if (isPublished(m)
                && QString::fromLatin1(m.name()).compare(name, Qt::CaseInsensitive) == 0) {
                // The member keeps the caller's spelling as its name, and later lookups in
                // GetIDsOfNames compare against that spelling, ignoring letter case.
                member = {Kind::Method, name, target, m, {}, -1};
                return true;
            }
        }
    }
    return false;
}

bool TAutoObjectDispatch::findProperty(const QString &name, Member &member) const
{
    QObject *targets[] = {fInstance, fInstance ? fInstance->Object() : nullptr};
    for (QObject *target : targets) {
        if (!target)
            continue;
        const QMetaObject *meta = target->metaObject();
        // Properties follow the same target order and the same toolkit cut-off as methods.
        for (int i = toolkitBase(meta)->propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            if (QString::fromLatin1(p.name()).compare(name, Qt::CaseInsensitive) == 0) {
                member = {Kind::Property, name, target, {}, p, -1};
                return true;
            }
        }
    }
    // Components are searched only among the wrapped object's direct children, and only after no
    // property matched. Unnamed children never match.
    QObject *wrapped = fInstance ? fInstance->Object() : nullptr;
    if (wrapped) {
        const QObjectList children = wrapped->children();
        for (int i = 0; i < children.size(); ++i)
            if (!children.at(i)->objectName().isEmpty()
                && children.at(i)->objectName().compare(name, Qt::CaseInsensitive) == 0) {
                // The stored position is the child's index at lookup time. Invoke reads the
                // children list again by that position.
                member = {Kind::Component, name, wrapped, {}, {}, i};
                return true;
            }
    }
    return false;
}

quint32 TAutoObjectDispatch::GetIDsOfNames(const QStringList &names, QList<int> &ids)
{
    // Every id starts at −1, so unresolved names stay −1, including every named argument of a
    // property or component.
    ids = QList<int>(names.size(), -1);
    if (names.isEmpty())
        return DISP_E_UNKNOWNNAME;
    const QString &name = names.first();
    // A name already resolved reuses its id. Ids stay stable for the adapter's life, since
    // fMembers is only appended to.
    for (int i = 0; i < fMembers.size(); ++i)
        if (fMembers.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
            ids[0] = FirstId + i;
            break;
        }
    if (ids[0] < 0) {
        Member member;
        // Methods are tried before properties and components, so a method hides a property of the
        // same name. Each new name gets the next id: the first name resolved gets 100, the second
        // 101.
        if (!findMethod(name, member) && !findProperty(name, member))
            return DISP_E_UNKNOWNNAME;
        fMembers.append(member);
        ids[0] = FirstId + int(fMembers.size()) - 1;
    }
    const Member &member = fMembers.at(ids[0] - FirstId);
    quint32 code = S_OK;
    // Each further name is matched against the method's declared parameter names, and its id is
    // that parameter's zero-based position. Example: names ["Move", "y"] for Move(x, y) give ids
    // [100, 1] when Move was the first name resolved.
    for (int n = 1; n < names.size(); ++n) {
        if (member.kind == Kind::Method) {
            const QList<QByteArray> params = member.method.parameterNames();
            for (int p = 0; p < params.size(); ++p)
                if (QString::fromLatin1(params.at(p)).compare(names.at(n), Qt::CaseInsensitive)
                    == 0)
                    ids[n] = p;
        }
        // One unmatched argument name makes the whole answer DISP_E_UNKNOWNNAME, yet the member id
        // and the other matched positions are still filled in.
        if (ids[n] < 0)
            code = DISP_E_UNKNOWNNAME;
    }
    return code;
}

quint32 TAutoObjectDispatch::GetTypeInfoCount(int &count) const
{
    count = 0;
    return E_NOTIMPL;
}

TAutoObjectDispatch::Result TAutoObjectDispatch::failure(const QString &message) const
{
    Result r;
    r.Code = E_FAIL;
    r.Source = QStringLiteral("TAutoObjectDispatch");
    r.Description = message;
    return r;
}

std::shared_ptr<TAutoObjectDispatch> TAutoObjectDispatch::ConvertObject(QObject *object)
{
    // A null object maps to a null adapter.
    if (!object)
        return nullptr;
    const QMetaObject *wrapper = ClassMap().FindObjectWrapper(object->metaObject());
    // When no wrapper class is registered for the object's class or any ancestor, script gets
    // null.
    if (!wrapper)
        return nullptr;
    // The new wrapper is owned by the returned adapter and is deleted along with it.
    return std::make_shared<TAutoObjectDispatch>(TObjectWrapper::Connect(wrapper, object), true);
}

TAutoObjectDispatch::Result TAutoObjectDispatch::handOut(const QVariant &value, QMetaType type)
{
    Result r;
    // Object-typed values come back as adapters, with IsObject set even when the pointer or its
    // wrapper is null, so script sees null rather than a plain value.
    if (isObjectType(type)) {
        r.IsObject = true;
        r.Object = ConvertObject(value.value<QObject *>());
        return r;
    }
    r.Value = value;
    return r;
}

TAutoObjectDispatch::Result TAutoObjectDispatch::invokeMethod(const Member &member,
                                                              const QVariantList &args)
{
    const QMetaMethod &m = member.method;
    // Arguments are positional and their count must match exactly; no parameter has a default.
    if (args.size() != m.parameterCount())
        return failure(QStringLiteral("%1 expects %2 arguments, got %3")
                           .arg(QString::fromLatin1(m.name()))
                           .arg(m.parameterCount())
                           .arg(args.size()));
    // QMetaMethod::invoke takes at most ten arguments, which is also the size of the array below.
    if (m.parameterCount() > 10)
        return failure(
            QStringLiteral("%1 has too many parameters").arg(QString::fromLatin1(m.name())));
    QVariantList converted;
    for (int i = 0; i < args.size(); ++i) {
        const QMetaType type = m.parameterMetaType(i);
        QVariant v = args.at(i);
        // String parameters take the ValueText form of any argument, so true arrives as "True" and
        // 2.5 as "2.5" or "2,5" depending on the host locale. QVariant parameters take the
        // argument unchanged. Other parameters are converted in place, and a failed conversion
        // ends the call, reporting a 1-based argument number.
        if (type.id() == QMetaType::QString) {
            v = ValueText(v);
        } else if (type.id() != QMetaType::QVariant && !v.convert(type)) {
            return failure(QStringLiteral("Could not convert argument %1 of %2 ('%3') to %4")
                               .arg(i + 1)
                               .arg(QString::fromLatin1(m.name()), args.at(i).toString(),
                                    QString::fromLatin1(type.name())));
        }
        converted.append(v);
    }
    // Entries past the argument count stay default-constructed, and invoke treats them as absent.
    // Each entry points into converted, which stays unchanged until invoke returns. A QVariant
    // parameter gets the variant itself; the others get its contained value.
    QGenericArgument a[10];
    for (int i = 0; i < converted.size(); ++i) {
        const QMetaType type = m.parameterMetaType(i);
        a[i] = type.id() == QMetaType::QVariant
                   ? QGenericArgument("QVariant", &converted[i])
                   : QGenericArgument(type.name(), converted[i].constData());
    }
    QVariant ret;
    QGenericReturnArgument retArg;
    // The return variant is created with the method's return type, so invoke can write the result
    // into its storage.
    if (m.returnType() != QMetaType::Void) {
        ret = QVariant(m.returnMetaType());
        retArg = QGenericReturnArgument(m.returnMetaType().name(), ret.data());
    }
    bool called = false;
    // An exception thrown by the host method becomes a failure Result that carries its message.
    try {
        called = m.invoke(member.target, Qt::DirectConnection, retArg, a[0], a[1], a[2], a[3], a[4],
                          a[5], a[6], a[7], a[8], a[9]);
    } catch (const std::exception &e) {
        return failure(QString::fromLocal8Bit(e.what()));
    }
    // invoke answers false when the call cannot be made, and the caller then gets a failure rather
    // than an empty value.
    if (!called)
        return failure(QStringLiteral("%1 could not be called").arg(QString::fromLatin1(m.name())));
    return m.returnType() == QMetaType::Void ? Result{} : handOut(ret, m.returnMetaType());
}

TAutoObjectDispatch::Result TAutoObjectDispatch::Invoke(int id, const QVariantList &args,
                                                        bool propertyPut)
{
    // An unknown id answers an empty S_OK Result rather than a failure.
    const int at = id - FirstId;
    if (at < 0 || at >= fMembers.size())
        return {};
    // The member is taken by copy: a call may resolve new names, and appending to fMembers can
    // move the stored members while they are still in use.
    const Member member = fMembers.at(at);
    try {
        switch (member.kind) {
        case Kind::Method:
            return invokeMethod(member, args);
        case Kind::Property:
            // A write passes the raw variant on and leaves conversion to QMetaProperty::write. A
            // false answer becomes a failure that names the value.
            if (propertyPut) {
                if (args.size() != 1)
                    return failure(QStringLiteral("%1 is set with one value").arg(member.name));
                if (!member.property.write(member.target, args.first()))
                    return failure(QStringLiteral("%1 could not be set to '%2'")
                                       .arg(member.name, args.first().toString()));
                return {};
            }
            // A read ignores any arguments it is given.
            return handOut(member.property.read(member.target), member.property.metaType());
        case Kind::Component: {
            // Children are read again at call time, so an index that is now past the end fails as
            // no longer owned.
            const QObjectList children = member.target->children();
            if (member.componentIndex >= children.size())
                return failure(QStringLiteral("%1 is no longer owned").arg(member.name));
            Result r;
            r.IsObject = true;
            r.Object = ConvertObject(children.at(member.componentIndex));
            return r;
        }
        }
    } catch (const std::exception &e) {
        return failure(QString::fromLocal8Bit(e.what()));
    }
    return {};
}
