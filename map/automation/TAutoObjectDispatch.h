// The dispatch adapter between page script and a wrapper: resolves member names to ids
// (methods of the wrapper, then of the wrapped object, then properties, then owned
// components; letter case ignored; ids from 100), invokes them by id, converts values,
// and hands every host object it returns to script as a new adapter (or null when no
// wrapper class is registered for it). Nothing thrown in host code passes the adapter.
#pragma once

#include <QList>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QStringList>
#include <QVariant>
#include <memory>

class TObjectWrapper;

class TAutoObjectDispatch
{
public:
    // Automation answer codes.
    static constexpr quint32 S_OK = 0;
    static constexpr quint32 DISP_E_UNKNOWNNAME = 0x80020006;
    static constexpr quint32 E_NOTIMPL = 0x80004001;
    static constexpr quint32 E_FAIL = 0x80004005;
    static constexpr int FirstId = 100;

    enum class Kind { Method, Property, Component };

    struct Result
    {
        quint32 Code = S_OK;
        QVariant Value;                              // a plain value
        std::shared_ptr<TAutoObjectDispatch> Object; // a host object, as an adapter
        bool IsObject = false;                       // the value is an object (Object may be null)
        QString Source;                              // on failure: the adapter's class name
        QString Description;                         // on failure: the error's message
    };

    TAutoObjectDispatch(TObjectWrapper *instance, bool owned);
    ~TAutoObjectDispatch();
    TAutoObjectDispatch(const TAutoObjectDispatch &) = delete;
    TAutoObjectDispatch &operator=(const TAutoObjectDispatch &) = delete;

    TObjectWrapper *Instance() const { return fInstance; }

    // names[0] is the member, the rest named arguments. Fills ids (one per name, −1
    // when not found) and answers S_OK or DISP_E_UNKNOWNNAME.
    quint32 GetIDsOfNames(const QStringList &names, QList<int> &ids);
    // Calls a method, reads a property (no arguments) or, with propertyPut and exactly
    // one argument, writes it; hands out an owned component.
    Result Invoke(int id, const QVariantList &args, bool propertyPut = false);
    // Type information is not offered.
    quint32 GetTypeInfoCount(int &count) const;
    quint32 GetTypeInfo() const { return E_NOTIMPL; }

    // A host object as script sees it: a new adapter over a new wrapper of the class
    // registered for its class, or null when there is none.
    static std::shared_ptr<TAutoObjectDispatch> ConvertObject(QObject *object);
    // A script value as text: numbers in the host's number format (its decimal
    // separator, no group separators), booleans "True"/"False", null empty.
    static QString ValueText(const QVariant &value);

private:
    struct Member
    {
        Kind kind;
        QString name;
        QObject *target;
        QMetaMethod method;
        QMetaProperty property;
        int componentIndex = -1;
    };

    bool findMethod(const QString &name, Member &member) const;
    bool findProperty(const QString &name, Member &member) const;
    Result invokeMethod(const Member &member, const QVariantList &args);
    Result handOut(const QVariant &value, QMetaType type);
    Result failure(const QString &message) const;

    TObjectWrapper *fInstance;
    bool fOwned;
    QList<Member> fMembers; // id = FirstId + position
};
