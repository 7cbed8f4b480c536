// Nodes of the map's XML model: the escapes, the tag-text name parsing, typed values under
// both decimal separators, and the node list's current-node walk.
#include "map/xml/TGMXmlError.h"
#include "map/xml/TGMXmlNode.h"
#include "tests/support/QtPrinters.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Restores the default locale that a test changes.
class LocaleGuard
{
public:
    // The saved locale is a member initializer, so it is taken before this body replaces the
    // default; the destructor puts it back even when an expectation fails, so later tests keep
    // their own locale.
    explicit LocaleGuard(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved = QLocale();
};

const QLocale kPointLocale(QLocale::English, QLocale::UnitedStates);
const QLocale kCommaLocale(QLocale::Turkish, QLocale::Turkey);

} // namespace

TEST(TGMXmlNode, EscapesEveryOccurrenceAndUndoesThem)
{
    struct Case
    {
        QString text;
        QString stored;
    };
    // Ampersand, the angle brackets and the double quote become their usual entities, while the
    // apostrophe is stored as "&pos;"; every occurrence is replaced, and text without these
    // characters, non-ASCII included, is stored unchanged.
    const Case cases[] = {
        {"a&b's", "a&amp;b&pos;s"},
        {"<x y=\"1\">", "&lt;x y=&quot;1&quot;&gt;"},
        {"&&''", "&amp;&amp;&pos;&pos;"},
        // Text that looks like an escape must survive the round trip as it was.
        {"&lt; &amp; &pos;", "&amp;lt; &amp;amp; &amp;pos;"},
        {"İstanbul", "İstanbul"},
        {"", ""},
    };
    // A fresh node per case: AsString must give the stored form and AsDisplayString must undo it
    // exactly.
    for (const Case &c : cases) {
        TGMXmlNode node;
        node.SetAsString(c.text);
        EXPECT_EQ(node.AsString(), c.stored) << c.text.toStdString();
        EXPECT_EQ(node.AsDisplayString(), c.text) << c.text.toStdString();
    }
}

TEST(TGMXmlNode, LeavesUnknownEntitiesAndCaseVariantsAlone)
{
    // Unescape knows only the exact lowercase entities the node writes, so numeric references,
    // other named entities, case variants, an entity without its semicolon and a bare ampersand
    // all come back unchanged.
    const QString stored[] = {"&#65; &nbsp;", "&AMP; &Lt;", "&amp", "a & b"};
    for (const QString &s : stored)
        EXPECT_EQ(TGMXmlNode::Unescape(s), s) << s.toStdString();
    // "&quot;" and "&gt;" are decoded, but "&apos;" is kept as it is, since the apostrophe's
    // entity here is "&pos;".
    EXPECT_EQ(TGMXmlNode::Unescape("&quot;&gt;&apos;"), "\">&apos;");
}

TEST(TGMXmlNode, NameSetterStripsTagAndSplitsOneAttribute)
{
    struct Case
    {
        QString given;
        QString name;
        QString attrName;
        QString attrValue;
    };
    // The name runs to the first space, the attribute name from there to the first "=", and the
    // value after it. For example, "x a=\"1\" b=\"2\"" splits at the first "=" only, so the value
    // "\"1\" b=\"2\"" loses every quote and becomes "1 b=2". An unquoted value reads as empty. For
    // "  <spaced>  ", the trailing ">" survives as well, because before trimming the last
    // character is a space.
    const Case cases[] = {
        {"<node attr=\"x\">", "node", "attr", "x"},
        {"node", "node", "", ""},
        {"  <spaced>  ", "<spaced>", "", ""}, // only a leading "<" is stripped, before trimming
        {"<open", "open", "", ""},
        {"close>", "close", "", ""},
        {"x a=\"1\" b=\"2\"", "x", "a", "1 b=2"},
        {"<m k = \"  v w \">", "m", "k", "  v w "}, // trimmed before the quotes go
        {"<m k=unquoted>", "m", "k", ""},
        {"<m a b=\"1\">", "m", "a b", "1"},
    };
    for (const Case &c : cases) {
        TGMXmlNode node;
        node.SetName(c.given);
        EXPECT_EQ(node.Name(), c.name) << c.given.toStdString();
        EXPECT_EQ(node.Attribute().Name(), c.attrName) << c.given.toStdString();
        EXPECT_EQ(node.Attribute().Value(), c.attrValue) << c.given.toStdString();
    }
}

TEST(TGMXmlNode, AttributeSettersTrimAndDropQuotes)
{
    TGMXmlNodeAttribute attribute;
    attribute.SetName("  ad ");
    // The value is trimmed first, then every double quote is removed, inner ones included: "
    // \"a\"b\" " becomes "\"a\"b\"" and then "ab".
    attribute.SetValue(" \"a\"b\" ");
    EXPECT_EQ(attribute.Name(), "ad");
    EXPECT_EQ(attribute.Value(), "ab");
}

TEST(TGMXmlNode, FloatsFollowTheUserDecimalSeparator)
{
    struct Case
    {
        QLocale locale;
        double value;
        QString stored;
    };
    // Stored text uses the default locale's decimal separator and at most 15 significant digits,
    // with no grouping and no trailing zeros. So -37.123456789012345 keeps 2 + 13 digits as
    // "-37.1234567890123", and 41.0 is written "41".
    const Case cases[] = {
        {kPointLocale, 1.1, "1.1"},
        {kCommaLocale, 1.1, "1,1"},
        {kCommaLocale, 1234567.25, "1234567,25"}, // never a group separator
        {kPointLocale, 0.1 + 0.2, "0.3"},         // 15 significant digits
        {kPointLocale, -37.123456789012345, "-37.1234567890123"},
        {kCommaLocale, 41.0, "41"},
    };
    for (const Case &c : cases) {
        // One guard per iteration, so each case runs under its own locale and the previous default
        // is back before the next case.
        LocaleGuard guard(c.locale);
        TGMXmlNode node;
        node.SetAsFloat(c.value);
        EXPECT_EQ(node.AsString(), c.stored);
        // The value read back is compared with the stored text rather than with c.value, because
        // the write has already rounded to 15 digits.
        EXPECT_DOUBLE_EQ(node.AsFloat(),
                         std::stod(QString(c.stored).replace(',', '.').toStdString()));
    }
}

TEST(TGMXmlNode, FloatWrittenUnderOneSeparatorFailsUnderTheOther)
{
    // The node keeps only the text; the separator applies when converting, so the same stored text
    // reads differently once the locale changes.
    TGMXmlNode node;
    {
        LocaleGuard guard(kCommaLocale);
        node.SetAsFloat(1.1);
    }
    {
        // Under the point locale, "1,1" throws instead of giving a partial number; the new write
        // here stores "2.5".
        LocaleGuard guard(kPointLocale);
        EXPECT_THROW(node.AsFloat(), TGMXmlConvertError);
        node.SetAsFloat(2.5);
    }
    // This guard lasts to the end of the test, and under the comma locale "2.5" fails in the same
    // way.
    LocaleGuard guard(kCommaLocale);
    EXPECT_THROW(node.AsFloat(), TGMXmlConvertError);
}

TEST(TGMXmlNode, NumbersThatDoNotConvertThrowButBooleansDoNot)
{
    LocaleGuard guard(kPointLocale);
    TGMXmlNode node;
    // AsInteger throws TGMXmlConvertError for empty text, letters, trailing junk or a fraction,
    // rather than returning zero.
    for (const QString bad : {"", "abc", "12x", "1.5"}) {
        node.SetAsString(bad);
        EXPECT_THROW(node.AsInteger(), TGMXmlConvertError) << bad.toStdString();
    }
    for (const QString bad : {"", "abc", "1,5", "1.5.1"}) {
        node.SetAsString(bad);
        EXPECT_THROW(node.AsFloat(), TGMXmlConvertError) << bad.toStdString();
    }
    struct Case
    {
        QString stored;
        bool value;
    };
    // AsBoolean never throws: only "1" reads as true, and every other text, "true" and empty
    // included, reads as false.
    for (const Case &c : {Case{"1", true}, Case{"0", false}, Case{"yes", false}, Case{"", false},
                          Case{"true", false}}) {
        node.SetAsString(c.stored);
        EXPECT_EQ(node.AsBoolean(), c.value) << c.stored.toStdString();
    }
    node.SetAsBoolean(true);
    EXPECT_EQ(node.AsString(), "1");
    node.SetAsBoolean(false);
    EXPECT_EQ(node.AsString(), "0");
    node.SetAsInteger(-42);
    EXPECT_EQ(node.AsString(), "-42");
    EXPECT_EQ(node.AsInteger(), -42);
}

TEST(TGMXmlNodeList, OpenAndCloseTagsWalkTheCurrentNode)
{
    TGMXmlNodeList top;
    // AddOpenTag adds under the current node and then makes the new node current, so "filedata"
    // lands under "map".
    TGMXmlNode *map = top.AddOpenTag("map");
    TGMXmlNode *data = top.AddOpenTag("filedata");
    // AddLeaf adds under the current node without changing it, so "version" becomes a sibling of
    // "software".
    TGMXmlNode *software = top.AddLeaf("software");
    top.AddLeaf("version");
    // Each close moves the current node up to its parent. Closing "map" leaves no current node, so
    // later adds go into the top list itself.
    top.AddCloseTag();
    // Opened and closed at once, "markers" has no children and so counts as a leaf.
    TGMXmlNode *markers = top.AddOpenTag("markers");
    top.AddCloseTag();
    top.AddCloseTag();
    EXPECT_EQ(top.CurrentNode(), nullptr);
    top.AddCloseTag(); // an extra close is ignored
    TGMXmlNode *second = top.AddLeaf("second");

    ASSERT_EQ(top.Count(), 2);
    EXPECT_EQ(top.Root(), map);
    EXPECT_EQ(top.Items(1), second);
    EXPECT_EQ(map->Children().Count(), 2);
    EXPECT_EQ(data->Children().Count(), 2);
    EXPECT_EQ(software->Parent(), data);
    EXPECT_EQ(markers->Parent(), map);
    // Level is 0 for nodes in the top list and one more for each parent above.
    EXPECT_EQ(software->Level(), 2);
    EXPECT_EQ(map->Level(), 0);
    EXPECT_TRUE(software->IsLeafNode());
    EXPECT_TRUE(markers->IsLeafNode());
    EXPECT_FALSE(map->IsLeafNode());
    // NodeByName compares names case-sensitively and searches only the list's own items.
    EXPECT_EQ(map->Children().NodeByName("markers"), markers);
    EXPECT_EQ(map->Children().NodeByName("Markers"), nullptr);
    EXPECT_EQ(top.NodeByName("software"), nullptr); // not searched below the list

    top.Clear();
    EXPECT_EQ(top.Count(), 0);
    EXPECT_EQ(top.Root(), nullptr);
}

TEST(TGMXmlNodeList, ChildListAddsUnderItsOwner)
{
    TGMXmlNode owner;
    // A node's child list has its owner as current node, so every add lands one level below the
    // owner.
    EXPECT_EQ(owner.Children().CurrentNode(), &owner);
    TGMXmlNode *a = owner.Children().AddLeaf("a");
    TGMXmlNode *b = owner.Children().AddLeaf("b");
    EXPECT_EQ(owner.Children().Count(), 2);
    EXPECT_EQ(a->Parent(), &owner);
    EXPECT_EQ(b->Level(), 1);
}

TEST(TGMXmlNode, EnumerateNodesVisitsDirectChildrenInOrder)
{
    TGMXmlNodeList top;
    TGMXmlNode *root = top.AddOpenTag("root");
    top.AddOpenTag("a");
    top.AddLeaf("deep");
    top.AddCloseTag();
    top.AddLeaf("b");
    top.AddLeaf("c");

    QStringList seen;
    // The callback gets the node it was called on as sender, and visits only direct children in
    // insertion order; "deep", one level further down, is skipped.
    root->EnumerateNodes([&](TGMXmlNode *sender, TGMXmlNode *node) {
        EXPECT_EQ(sender, root);
        seen << node->Name();
    });
    EXPECT_EQ(seen, QStringList({"a", "b", "c"}));
    root->EnumerateNodes(nullptr); // no callback: nothing happens
}
