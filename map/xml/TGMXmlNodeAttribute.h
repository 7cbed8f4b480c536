// The one attribute an element of the map's XML dialect may carry. Both parts are kept
// trimmed, and the value never holds a double quote, so it can be written unescaped.
#pragma once

#include <QString>

class TGMXmlNodeAttribute
{
public:
    QString Name() const { return fName; }
    // Stores the text trimmed of surrounding blanks.
    void SetName(const QString &name);

    QString Value() const { return fValue; }
    // Stores the text trimmed, then with every double quote removed.
    void SetValue(const QString &value);

private:
    QString fName;
    QString fValue;
};
