// The attribute of an XML node: trimmed name, trimmed value without double quotes.
#include "map/xml/TGMXmlNodeAttribute.h"

void TGMXmlNodeAttribute::SetName(const QString &name)
{
    fName = name.trimmed();
}

void TGMXmlNodeAttribute::SetValue(const QString &value)
{
    fValue = value.trimmed();
    fValue.remove(QLatin1Char('"'));
}
