// The map's small XML document: a tree of nodes that is written one node per indented line
// and read back by a forgiving parser. Files are in the Windows-1254 code page unless a
// byte-order mark says UTF-8 or UTF-16; characters outside the code page are written as
// character references ("&#1041;") and read back as themselves.
#pragma once

#include "map/xml/TGMXmlNodeList.h"

#include <QObject>
#include <QStringList>

class QIODevice;

class TGMXml : public QObject
{
    Q_OBJECT

public:
    explicit TGMXml(QObject *owner = nullptr);
    ~TGMXml() override;

    TGMXmlNodeList &Nodes() { return fNodes; }
    const TGMXmlNodeList &Nodes() const { return fNodes; }

    bool IncludeHeader() const { return fIncludeHeader; }
    void SetIncludeHeader(bool include) { fIncludeHeader = include; }

    // The document with stored (escaped) values, every line ended by CR LF.
    QString Text();
    // The same with the escapes undone.
    QString DisplayText();
    // Parses a text and adds what it holds to the tree (the tree is not cleared first).
    void SetText(const QString &text);

    // Writes the document in Windows-1254, no byte-order mark, lines ended by CR LF; a
    // character outside the code page is written as a decimal character reference.
    // Throws TGMXmlFileError when the stream cannot be written.
    void SaveToStream(QIODevice &stream);
    // Throws TGMXmlFileError when the file cannot be created or written.
    void SaveToFile(const QString &fileName);
    // Reads from the stream's position to its end; an empty stream leaves the tree as it is.
    void LoadFromStream(QIODevice &stream);
    // Throws TGMXmlFileError when the file cannot be opened or read.
    void LoadFromFile(const QString &fileName);

private:
    void buildStrings(bool display);

    TGMXmlNodeList fNodes;
    bool fIncludeHeader = false;
    QStringList fStrings;
};
