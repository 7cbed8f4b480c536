// The map's XML document: the writer's exact lines, the forgiving parser and its quirks, and
// the file forms (Windows-1254 without a mark, UTF-8 and UTF-16 with one).
#include "map/xml/TGMXml.h"
#include "map/xml/TGMXmlError.h"
#include "map/xml/TGMXmlNode.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestPaths.h"

#include <QBuffer>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every line, the last one included, ends in CR LF, because that is how the writer ends each line
// of Text().
QString joinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + "\r\n";
    return text;
}

// The example document: map / filedata / software, version.
void buildExample(TGMXml &xml)
{
    TGMXmlNodeList &nodes = xml.Nodes();
    nodes.AddOpenTag("map");
    nodes.AddOpenTag("filedata");
    nodes.AddLeaf("software")->SetAsString("TGoMaps");
    nodes.AddLeaf("version")->SetAsString("1.1");
    // AddLeaf adds under whichever tag is open at the time, and each AddCloseTag steps out one
    // level: first out of filedata, then out of map.
    nodes.AddCloseTag();
    nodes.AddCloseTag();
}

// Compares two trees node by node: names, attributes and the stored values of leaves.
void expectSameTree(const TGMXmlNodeList &a, const TGMXmlNodeList &b, const QString &path = {})
{
    // An ASSERT inside a void helper returns only from the helper, so when the counts differ the
    // loop below never indexes past the shorter list.
    ASSERT_EQ(a.Count(), b.Count()) << path.toStdString();
    for (int i = 0; i < a.Count(); ++i) {
        const TGMXmlNode *x = a.Items(i);
        const TGMXmlNode *y = b.Items(i);
        const QString here = path + "/" + x->Name();
        EXPECT_EQ(x->Name(), y->Name()) << here.toStdString();
        EXPECT_EQ(x->Attribute().Name(), y->Attribute().Name()) << here.toStdString();
        EXPECT_EQ(x->Attribute().Value(), y->Attribute().Value()) << here.toStdString();
        // Only leaves have their values compared, because the value of an inner node is not
        // written and, once parsed, holds whatever whitespace came before its end tag.
        if (x->IsLeafNode()) {
            EXPECT_EQ(x->AsString(), y->AsString()) << here.toStdString();
        }
        expectSameTree(x->Children(), y->Children(), here);
    }
}

// EXPECT rather than ASSERT: a fixture that will not open still returns (empty) bytes, and the
// test then fails at its comparison.
QByteArray readFixture(const QString &name)
{
    QFile file(TestPaths::fixture("xml/" + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Besides the Turkish letters, this text holds an ampersand and apostrophes, so it also exercises
// escaping.
const QString kTurkish = QStringLiteral("Ereğli & Şile 'İçöü' ı ş ç ö ü Ç Ö Ü Ğ");

} // namespace

TEST(TGMXml, WritesOneIndentedLinePerNode)
{
    TGMXml xml;
    buildExample(xml);
    EXPECT_EQ(xml.Text(), joinLines({"<map>", "  <filedata>", "    <software>TGoMaps</software>",
                                     "    <version>1.1</version>", "  </filedata>", "</map>"}));
    // With the header switched on, the header line comes first, followed by CR LF, and the rest of
    // the lines come after it unchanged.
    xml.SetIncludeHeader(true);
    EXPECT_TRUE(xml.Text().startsWith("<?xml version=\"1.0\">\r\n<map>\r\n"));
}

TEST(TGMXml, WritesAttributeAndKeepsOwnValueOfInnerNodesUnwritten)
{
    TGMXml xml;
    // An open tag may be given as a whole tag with its attribute; it is written back as given, and
    // the end tag carries only the name.
    TGMXmlNode *marker = xml.Nodes().AddOpenTag("<marker index=\"3\">");
    marker->SetAsString("never written");
    xml.Nodes().AddLeaf("empty");
    xml.Nodes().AddCloseTag();
    EXPECT_EQ(xml.Text(), joinLines({"<marker index=\"3\">", "  <empty></empty>", "</marker>"}));
}

TEST(TGMXml, TextKeepsEscapesAndDisplayTextUndoesThem)
{
    TGMXml xml;
    xml.Nodes().AddLeaf("v")->SetAsString("a&b's");
    // In Text() the ampersand is stored as &amp; and the apostrophe as &pos;, while DisplayText
    // shows both as plain characters.
    EXPECT_EQ(xml.Text(), "<v>a&amp;b&pos;s</v>\r\n");
    EXPECT_EQ(xml.DisplayText(), "<v>a&b's</v>\r\n");
}

TEST(TGMXml, EmptyDocumentHasNoTextEvenWithHeader)
{
    TGMXml xml;
    // The header is written only when there is at least one node; an empty document saves zero
    // bytes.
    xml.SetIncludeHeader(true);
    EXPECT_EQ(xml.Text(), "");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    xml.SaveToStream(buffer);
    EXPECT_TRUE(buffer.data().isEmpty());
}

TEST(TGMXml, ParsingWrittenTextGivesTheSameTree)
{
    TGMXml source;
    source.SetIncludeHeader(true);
    TGMXmlNodeList &nodes = source.Nodes();
    nodes.AddOpenTag("<map version=\"1.1\">");
    // Each value becomes its own v leaf. Among them are text that looks like tags or escapes,
    // surrounding spaces, a line break, a tab and an empty string.
    const QString nasty[] = {"a&b's",      "</map>",        "<x>",       "\"quoted\"", "&lt;",
                             "  padded  ", "line\r\nbreak", "tab\there", kTurkish,     ""};
    for (const QString &value : nasty)
        nodes.AddLeaf("v")->SetAsString(value);
    nodes.AddOpenTag("nested");
    nodes.AddOpenTag("deeper");
    nodes.AddLeaf("leaf")->SetAsString("x");
    nodes.AddCloseTag();
    nodes.AddCloseTag();
    nodes.AddCloseTag();
    nodes.AddLeaf("second");

    TGMXml copy;
    copy.SetText(source.Text());
    expectSameTree(source.Nodes(), copy.Nodes());
    // Here Root() is the map node, and its first ten children are the v leaves in the order they
    // were added. AsDisplayString is checked against the unescaped originals, while expectSameTree
    // compared stored forms.
    const TGMXmlNode *map = copy.Nodes().Root();
    for (int i = 0; i < int(std::size(nasty)); ++i)
        EXPECT_EQ(map->Children().Items(i)->AsDisplayString(), nasty[i]);
}

TEST(TGMXml, ParserQuirks)
{
    struct Case
    {
        const char *name;
        QString text;
        // Expected: "name=value" of every node in document order, children indented by ".".
        QStringList nodes;
    };
    // Example: in the first row "lead" is lost, because the later run "tail" replaces it as a's
    // value. In the comments row, nothing closes "!-- c --" or "a/", so each opens a level and b
    // ends up two levels deep.
    const Case cases[] = {
        {"text between tags lands in the enclosing node",
         "<a>lead<b>1</b>tail</a>",
         {"a=tail", ".b=1"}},
        {"inner node keeps the whitespace before its end tag",
         "<a>\r\n  <b>1</b>\r\n</a>",
         {"a=\r\n", ".b=1"}},
        {"extra close tags are ignored once nothing is open",
         "</x></y><a>1</a></a></a><b>2</b>",
         {"a=1", "b=2"}},
        {"close tag names are not checked", "<a><b>1</c></d><e>2</e>", {"a=", ".b=1", "e=2"}},
        {"declarations are skipped", "<?xml version=\"1.0\"?><a>1</a>", {"a=1"}},
        {"comments and self-closing tags are open tags",
         "<!-- c --><a/><b>1</b>",
         {"!-- c --=", ".a/=", "..b=1"}},
        {"text before the first tag is dropped", "junk<a>1</a>junk", {"a=1"}},
        {"a lone < without > ends the parse", "<a>1</a><b>2</b><c 3", {"a=1", "b=2"}},
        {"an attribute in a parsed tag", "<node attr=\"x\">v</node>", {"node[attr=x]=v"}},
        {"values stay in their stored form",
         "<a>x &amp; &pos; &#65;</a>",
         {"a=x &amp; &pos; &#65;"}},
    };
    for (const Case &c : cases) {
        TGMXml xml;
        xml.SetText(c.text);
        QStringList seen;
        // A std::function lets the lambda call itself; each level of depth adds one dot in front
        // of the name.
        std::function<void(const TGMXmlNodeList &, int)> walk
            = [&](const TGMXmlNodeList &list, int depth) {
                  for (int i = 0; i < list.Count(); ++i) {
                      const TGMXmlNode *n = list.Items(i);
                      QString entry = QString(depth, '.') + n->Name();
                      // The bracketed attribute is added only when the node has an attribute name,
                      // so plain nodes appear as "name=value".
                      if (!n->Attribute().Name().isEmpty())
                          entry += "[" + n->Attribute().Name() + "=" + n->Attribute().Value() + "]";
                      seen << entry + "=" + n->AsString();
                      walk(n->Children(), depth + 1);
                  }
              };
        walk(xml.Nodes(), 0);
        EXPECT_EQ(seen, c.nodes) << c.name;
    }
}

// SetText does not clear the tree, so the second call adds b and c after a, giving three top-level
// nodes.
TEST(TGMXml, SecondTextIsAppendedAfterTheFirst)
{
    TGMXml xml;
    xml.SetText("<a>1</a>");
    xml.SetText("<b>2</b><c>3</c>");
    ASSERT_EQ(xml.Nodes().Count(), 3);
    EXPECT_EQ(xml.Nodes().Items(2)->Name(), "c");
    EXPECT_EQ(xml.Nodes().Items(2)->AsString(), "3");
}

TEST(TGMXml, SavesTurkishTextInTheTurkishCodePage)
{
    TGMXml xml;
    xml.SetIncludeHeader(true);
    xml.Nodes().AddOpenTag("map");
    // A leaf can also be given a whole tag with an attribute; the saved bytes must match the
    // cp1254 fixture byte for byte, header included.
    xml.Nodes().AddLeaf("<yer tur=\"il\">")->SetAsString(kTurkish);
    xml.Nodes().AddLeaf("not")->SetAsString("a<b");
    xml.Nodes().AddCloseTag();

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    xml.SaveToStream(buffer);
    EXPECT_EQ(buffer.data(), readFixture("turkce_cp1254.xml"));
}

TEST(TGMXml, LoadsEveryEncodingToTheSameTree)
{
    TGMXml expected;
    // The code-page fixture serves as the reference tree, and the three marked fixtures must parse
    // to the same tree.
    expected.LoadFromFile(TestPaths::fixture("xml/turkce_cp1254.xml"));
    const TGMXmlNode *yer = expected.Nodes().Root()->Children().NodeByName("yer");
    ASSERT_NE(yer, nullptr);
    EXPECT_EQ(yer->AsDisplayString(), kTurkish);
    EXPECT_EQ(yer->Attribute().Value(), "il");

    for (const QString name : {"turkce_utf8bom.xml", "turkce_utf16le.xml", "turkce_utf16be.xml"}) {
        TGMXml xml;
        xml.LoadFromFile(TestPaths::fixture("xml/" + name));
        SCOPED_TRACE(name.toStdString());
        expectSameTree(expected.Nodes(), xml.Nodes());
    }
}

TEST(TGMXml, FileRoundTripThroughTheCodePage)
{
    // Characters outside the code page are written as character references: the bytes stay
    // Windows-1254, and every text comes back as it was.
    struct Case
    {
        const char *name;
        QString text;
        QByteArray written; // the leaf's line in the file
    };
    const Case cases[] = {
        {"Turkish", kTurkish + " ğĞıIiİşŞçÇöÖüÜ €",
         "<v>Ere\xF0li &amp; \xDEile &pos;\xDD\xE7\xF6\xFC&pos; \xFD \xFE \xE7 \xF6 \xFC \xC7 "
         "\xD6 \xDC \xD0 \xF0\xD0\xFDIi\xDD\xFE\xDE\xE7\xC7\xF6\xD6\xFC\xDC \x80</v>"},
        {"Cyrillic", "Москва", "<v>&#1052;&#1086;&#1089;&#1082;&#1074;&#1072;</v>"},
        {"Greek", "Ωμέγα", "<v>&#937;&#956;&#941;&#947;&#945;</v>"},
        {"Chinese", "北京 站", "<v>&#21271;&#20140; &#31449;</v>"},
        {"emoji (a surrogate pair)", "x😀y", "<v>x&#128512;y</v>"},
        {"a C1 control outside the code page", QString(QChar(0x80)), "<v>&#128;</v>"},
        {"half a surrogate pair", QString(QChar(0xD83D)) + "a", "<v>&#65533;a</v>"},
        // Text that looks like a reference is escaped as any other ampersand.
        {"a reference typed as text", "&#1052; &#x41E;", "<v>&amp;#1052; &amp;#x41E;</v>"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("durum.xml");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TGMXml out;
        out.Nodes().AddOpenTag("map");
        out.Nodes().AddLeaf("v")->SetAsString(c.text);
        out.SaveToFile(path);
        out.SaveToFile(path); // overwriting gives the same file, not a longer one

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // No header is set, so the file holds exactly three CR LF lines: map, the leaf indented by
        // two spaces, and the end tag.
        EXPECT_EQ(file.readAll(), "<map>\r\n  " + c.written + "\r\n</map>\r\n");

        TGMXml in;
        in.LoadFromFile(path);
        ASSERT_EQ(in.Nodes().Count(), 1);
        // A lone high surrogate is written as the replacement character's reference, so it is the
        // only case that reads back changed.
        const QString expected = c.text.startsWith(QChar(0xD83D))
                                     ? QString(QChar::ReplacementCharacter) + "a"
                                     : c.text;
        EXPECT_EQ(in.Nodes().Root()->Children().Items(0)->AsDisplayString(), expected);
    }
}

TEST(TGMXml, RandomTextsComeBackThroughTheCodePage)
{
    // Texts drawn from markup, ampersands and "#;", Turkish letters, the code page's upper
    // half, other scripts and characters beyond the first plane.
    const QString pool = QStringLiteral("<>&'\"#;x0 ğĞıİşŞ€™ÿМωé北😀𝄞\u0080\u00A0\uFFFD");
    // The fixed seed makes every run draw the same 300 texts.
    QRandomGenerator random(26);
    for (int sample = 0; sample < 300; ++sample) {
        QString text;
        const int length = int(random.bounded(1, 24));
        for (int i = 0; i < length; ++i) {
            const int at = int(random.bounded(pool.size()));
            text += pool.at(at);
            // at + 1 stays inside the pool because each high surrogate in it is directly followed
            // by its low half; a low half drawn on its own is taken off again, so only whole pairs
            // reach the text.
            if (pool.at(at).isHighSurrogate())
                text += pool.at(at + 1);
            else if (pool.at(at).isLowSurrogate())
                text.chop(1); // half a pair alone is no text
        }
        TGMXml out;
        out.Nodes().AddLeaf("v")->SetAsString(text);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        out.SaveToStream(buffer);
        buffer.close();
        buffer.open(QIODevice::ReadOnly);
        TGMXml in;
        in.LoadFromStream(buffer);
        ASSERT_EQ(in.Nodes().Count(), 1) << text.toStdString();
        // With a single leaf and no header, Root() is that leaf.
        EXPECT_EQ(in.Nodes().Root()->AsDisplayString(), text);
    }
}

TEST(TGMXml, CodePageFilesReadOnlyReferencesThatCannotChangeTheMarkup)
{
    // Hand-written references outside the code page are read as their characters; those that
    // would be markup, controls or no character at all stay text.
    const std::pair<QByteArray, QString> cases[] = {
        {"<v>&#x41C;&#X43e;&#1089;</v>", "Мос"},
        {"<v>&#60;b&#62;</v>", "&#60;b&#62;"},
        {"<v>&#38;amp;</v>", "&#38;amp;"},
        {"<v>&#55357;&#1114112;&#;&#x;&#12a;&#99999999999;</v>",
         "&#55357;&#1114112;&#;&#x;&#12a;&#99999999999;"},
        {"<v>&#1052</v>", "&#1052"},
    };
    // AsString returns the stored form. References to characters outside the code page are
    // replaced by their characters, while the ones in the other rows (markup characters, a lone
    // surrogate, values past the Unicode range, empty, malformed, overflowing or missing their
    // semicolon) are kept as written.
    for (const auto &[bytes, text] : cases) {
        SCOPED_TRACE(bytes.toStdString());
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        TGMXml in;
        in.LoadFromStream(buffer);
        ASSERT_EQ(in.Nodes().Count(), 1);
        EXPECT_EQ(in.Nodes().Root()->AsString(), text);
    }
}

TEST(TGMXml, FloatsReadBackOnlyUnderTheSeparatorTheyWereWrittenWith)
{
    // A default-constructed QLocale is a copy of the current default, which is restored at the
    // end; none of the checks before that is an ASSERT, so the restore always runs.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    TGMXml out;
    out.Nodes().AddLeaf("lat")->SetAsFloat(37.8746);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    out.SaveToStream(buffer);
    EXPECT_EQ(buffer.data(), "<lat>37,8746</lat>\r\n");

    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    TGMXml in;
    in.LoadFromStream(buffer);
    // The number was written with the Turkish comma, so it reads back only while the default
    // locale is Turkish; under the C locale the same text throws TGMXmlConvertError.
    EXPECT_DOUBLE_EQ(in.Nodes().Root()->AsFloat(), 37.8746);
    QLocale::setDefault(QLocale::c());
    EXPECT_THROW(in.Nodes().Root()->AsFloat(), TGMXmlConvertError);
    QLocale::setDefault(saved);
}

TEST(TGMXml, EmptyStreamLeavesTheTreeAndMissingFileThrows)
{
    TGMXml xml;
    xml.SetText("<a>1</a>");
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    // A stream with no bytes leaves the earlier tree as it was.
    xml.LoadFromStream(empty);
    EXPECT_EQ(xml.Text(), "<a>1</a>\r\n");

    QTemporaryDir dir;
    EXPECT_THROW(xml.LoadFromFile(dir.filePath("yok.xml")), TGMXmlFileError);
    EXPECT_THROW(xml.SaveToFile(dir.filePath("no/such/folder/x.xml")), TGMXmlFileError);
    // Neither the failed load nor the failed save changed the tree.
    EXPECT_EQ(xml.Nodes().Count(), 1);
}

TEST(TGMXml, HostileInputNeitherCrashesNorHangs)
{
    // A million open tags nest a million levels; parsing and releasing must not recurse.
    {
        // All million tags sit in one chain, so there is a single top-level node. CurrentNode is
        // the innermost one still open; with levels counted from zero its Level is 999999, and it
        // holds the trailing x.
        TGMXml deep;
        deep.SetText(QString("<a>").repeated(1000000) + "x");
        EXPECT_EQ(deep.Nodes().Count(), 1);
        EXPECT_EQ(deep.Nodes().CurrentNode()->Level(), 999999);
        EXPECT_EQ(deep.Nodes().CurrentNode()->AsString(), "x");
    }
    // Writing is iterative too (the indents make its output grow with the square of the depth).
    TGMXml deep;
    deep.SetText(QString("<a>").repeated(5000));
    // With 5000 unclosed tags, the innermost has no children and is written on a single line, so
    // there are 4999 open lines, 1 leaf line and 4999 close lines, which is 9999 line ends.
    EXPECT_EQ(deep.Text().count('\n'), 5000 * 2 - 1);

    // Binary bytes and truncated text.
    QByteArray binary;
    // Because 131 is odd, i * 131 + 7 runs through all 256 byte values, repeating them across the
    // 4096 bytes.
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 131 + 7) & 0xFF));
    // These inputs are binary noise, a tree cut off mid-tag, a lone <, and byte-order marks with
    // little or nothing after them. Nothing is checked: each only has to load and write without
    // crashing or hanging.
    for (const QByteArray &bytes : {binary, QByteArray("<a><b>1</b"), QByteArray("<"),
                                    QByteArray("\xFF\xFE<\x00"), QByteArray("\xEF\xBB\xBF")}) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        TGMXml xml;
        xml.LoadFromStream(buffer);
        xml.Text();
    }
}
