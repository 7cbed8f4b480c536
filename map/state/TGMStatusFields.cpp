// Value forms of the map-state file over the XML node's typed access.
#include "map/state/TGMStatusFields.h"

#include "map/TGMFunctions.h"
#include "map/TGMTypes.h"
#include "map/xml/TGMXmlError.h"
#include "map/xml/TGMXmlNode.h"
#include "map/xml/TGMXmlNodeList.h"

namespace TGMStatusFields {

namespace {

// The colour text stored for clNoColor; ReadColor compares it with the unescaped value, so a
// stored "null" reads back as no colour.
const QLatin1String kNoColor("null");

// Adds an open tag and closes it at once, so the leaf becomes a child of the list's current node
// and the current node stays put; successive writes therefore add siblings.
TGMXmlNode *Leaf(TGMXmlNodeList &nodes, const char *name)
{
    return nodes.AddLeaf(QLatin1String(name));
}

// Turns a failed conversion into TGMStatusError naming the stored text, the leaf and its parent;
// it never returns, so the read functions need no return after their catch.
[[noreturn]] void Unreadable(const TGMXmlNode &parent, const char *name, const TGMXmlNode &leaf)
{
    throw TGMStatusError(QStringLiteral("the value \"%1\" of \"%2\" in \"%3\" is not a number")
                             .arg(leaf.AsString(), QLatin1String(name), parent.Name())
                             .toStdString());
}

} // namespace

void WriteBool(TGMXmlNodeList &nodes, const char *name, bool value)
{
    Leaf(nodes, name)->SetAsBoolean(value);
}

void WriteInt(TGMXmlNodeList &nodes, const char *name, int value)
{
    Leaf(nodes, name)->SetAsInteger(value);
}

void WriteFloat(TGMXmlNodeList &nodes, const char *name, double value)
{
    Leaf(nodes, name)->SetAsFloat(value);
}

void WriteColor(TGMXmlNodeList &nodes, const char *name, int value)
{
    Leaf(nodes, name)->SetAsString(value == clNoColor ? QString(kNoColor) : ColorToJS(value));
}

void WriteText(TGMXmlNodeList &nodes, const char *name, const QString &value)
{
    Leaf(nodes, name)->SetAsString(value);
}

const TGMXmlNode &Element(const TGMXmlNode &parent, const char *name)
{
    // Only direct children are searched and the first exact match wins; a later element with the
    // same name is never read.
    const TGMXmlNode *node = parent.Children().NodeByName(QLatin1String(name));
    if (!node)
        throw TGMStatusError(QStringLiteral("the element \"%1\" is missing in \"%2\"")
                                 .arg(QLatin1String(name), parent.Name())
                                 .toStdString());
    return *node;
}

// Only a missing element throws: a value that is not an integer reads as false.
bool ReadBool(const TGMXmlNode &parent, const char *name)
{
    return Element(parent, name).AsBoolean();
}

int ReadInt(const TGMXmlNode &parent, const char *name)
{
    const TGMXmlNode &leaf = Element(parent, name);
    try {
        return leaf.AsInteger();
    } catch (const TGMXmlConvertError &) {
        Unreadable(parent, name, leaf);
    }
}

double ReadFloat(const TGMXmlNode &parent, const char *name)
{
    const TGMXmlNode &leaf = Element(parent, name);
    try {
        return leaf.AsFloat();
    } catch (const TGMXmlConvertError &) {
        Unreadable(parent, name, leaf);
    }
}

int ReadColor(const TGMXmlNode &parent, const char *name)
{
    const QString text = Element(parent, name).AsDisplayString();
    return text == kNoColor ? clNoColor : HtmlToColor(text);
}

QString ReadText(const TGMXmlNode &parent, const char *name)
{
    // Returns the value with the escapes undone, so a text written by WriteText comes back
    // unchanged.
    return Element(parent, name).AsDisplayString();
}

} // namespace TGMStatusFields
