// A node of the map's XML dialect: a name, one optional attribute, a text value kept in its
// escaped form, and the child nodes. Typed access reads and writes the value in the user's
// number format (the default QLocale's decimal separator).
#pragma once

#include "map/xml/TGMXmlNodeAttribute.h"
#include "map/xml/TGMXmlNodeList.h"

#include <QString>
#include <functional>

class TGMXmlNode
{
public:
    using EnumerateCallback = std::function<void(TGMXmlNode *sender, TGMXmlNode *node)>;

    explicit TGMXmlNode(TGMXmlNode *parentNode = nullptr);
    virtual ~TGMXmlNode();
    TGMXmlNode(const TGMXmlNode &) = delete;
    TGMXmlNode &operator=(const TGMXmlNode &) = delete;

    QString Name() const { return fName; }
    // Accepts a bare name or a whole tag text: strips "<" and ">", trims, and splits off one
    // attribute (name before "=", value from the first double quote on, quotes removed).
    virtual void SetName(const QString &name);

    TGMXmlNodeAttribute &Attribute() { return fElement; }
    const TGMXmlNodeAttribute &Attribute() const { return fElement; }
    TGMXmlNodeList &Children() { return fChildren; }
    const TGMXmlNodeList &Children() const { return fChildren; }
    TGMXmlNode *Parent() const { return fParent; }
    bool IsLeafNode() const { return fChildren.Count() == 0; }
    // Number of ancestors: 0 for a top-level node.
    int Level() const;

    // The stored (escaped) value.
    QString AsString() const { return fValue; }
    // Stores the text with & < > ' " escaped.
    void SetAsString(const QString &value);
    // The value with the escapes undone.
    QString AsDisplayString() const;

    // Throws TGMXmlConvertError when the value is not a decimal integer.
    int AsInteger() const;
    void SetAsInteger(int value);
    // In the user's decimal separator, up to 15 significant digits; throws
    // TGMXmlConvertError when the value is not a number in that format.
    double AsFloat() const;
    void SetAsFloat(double value);
    // "1" is true; "0", any other integer and any non-integer text are false.
    bool AsBoolean() const;
    void SetAsBoolean(bool value);

    // Calls the callback for each direct child in order (not recursive).
    void EnumerateNodes(const EnumerateCallback &callback);

    // The escaped form of a text, and the text of an escaped form.
    static QString Escape(const QString &text);
    static QString Unescape(const QString &text);

private:
    friend class TGMXmlNodeList;
    // Stores a parsed value as it stands (it is already in escaped form).
    void setRawValue(const QString &value) { fValue = value; }
    friend class TGMXml;

    TGMXmlNodeList fChildren;
    TGMXmlNodeAttribute fElement;
    QString fName;
    TGMXmlNode *fParent;
    QString fValue;
};
