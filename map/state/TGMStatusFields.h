// The value forms of the map-state file: how a Boolean, an integer, a number, a colour, a
// text and an enumeration code are written as leaves of the XML document and read back from
// the children of an element, with failures that name the element.
#pragma once

#include <QString>
#include <stdexcept>

class TGMXmlNode;
class TGMXmlNodeList;

// A state document that cannot be read: a missing element, a value that does not convert,
// a foreign "software". The message names the element.
class TGMStatusError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace TGMStatusFields {

// Leaves under the list's current node.
void WriteBool(TGMXmlNodeList &nodes, const char *name, bool value);
void WriteInt(TGMXmlNodeList &nodes, const char *name, int value);
// The host's decimal separator, up to 15 significant digits.
void WriteFloat(TGMXmlNodeList &nodes, const char *name, double value);
// Six upper-case hexadecimal digits red, green, blue; "null" for no colour.
void WriteColor(TGMXmlNodeList &nodes, const char *name, int value);
// Escaped in the file; read back unchanged.
void WriteText(TGMXmlNodeList &nodes, const char *name, const QString &value);

// The child of `parent` named exactly `name`; throws TGMStatusError when there is none.
const TGMXmlNode &Element(const TGMXmlNode &parent, const char *name);
bool ReadBool(const TGMXmlNode &parent, const char *name);
int ReadInt(const TGMXmlNode &parent, const char *name);
double ReadFloat(const TGMXmlNode &parent, const char *name);
// "null" is no colour; other texts are read as red, green and blue pairs.
int ReadColor(const TGMXmlNode &parent, const char *name);
QString ReadText(const TGMXmlNode &parent, const char *name);
// An enumeration code 0 … `last`; a code outside that range leaves `field` unchanged.
template <class E> void ReadEnum(const TGMXmlNode &parent, const char *name, int last, E &field)
{
    const int code = ReadInt(parent, name);
    if (code >= 0 && code <= last)
        field = static_cast<E>(code);
}

} // namespace TGMStatusFields
