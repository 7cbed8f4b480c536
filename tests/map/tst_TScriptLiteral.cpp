// Statement texts written as page string literals: exact escapes, and the texts read back
// unchanged.
#include "map/TScriptLiteral.h"

#include "tests/support/QtPrinters.h"
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Starts from an empty string, so the result holds only what Append wrote: the opening quote, the
// escaped text and the closing quote.
QString literalOf(const QString &text)
{
    QString out;
    TScriptLiteral::Append(out, text);
    return out;
}

} // namespace

TEST(ScriptLiteral, EscapesWhatWouldEndOrChangeTheLiteral)
{
    // Each row pairs a text with its exact literal. An empty text gives just two quote marks,
    // U+2028 and U+2029 are escaped although they are not control characters, markup such as
    // </script> is left as it is, and a surrogate is escaped only when it is not part of a
    // high-then-low pair.
    const struct
    {
        const char *name;
        QString text;
        QString literal;
    } cases[] = {
        {"plain", QStringLiteral("map.setZoom(3);"), QStringLiteral("\"map.setZoom(3);\"")},
        {"empty", QString(), QStringLiteral("\"\"")},
        {"quote and backslash", QStringLiteral("a\"b\\c'd"), QStringLiteral("\"a\\\"b\\\\c'd\"")},
        {"line breaks and tab", QStringLiteral("x;\r\ny;\tz"),
         QStringLiteral("\"x;\\r\\ny;\\tz\"")},
        {"other control characters", QString(QChar(1)) + QChar(0x1f) + QChar(0),
         QStringLiteral("\"\\u0001\\u001f\\u0000\"")},
        {"line and paragraph separators", QString(QChar(0x2028)) + QChar(0x2029),
         QStringLiteral("\"\\u2028\\u2029\"")},
        {"markup stays", QStringLiteral("</script><b>"), QStringLiteral("\"</script><b>\"")},
        {"Turkish letters and a pair stay",
         QStringLiteral("Çağrı İş ") + QString::fromUtf16(u"\U0001F600"),
         QStringLiteral("\"Çağrı İş ") + QString::fromUtf16(u"\U0001F600") + QLatin1Char('"')},
        {"lone high surrogate", QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b"),
         QStringLiteral("\"a\\ud800b\"")},
        {"lone low surrogate at the end", QStringLiteral("a") + QChar(0xdc00),
         QStringLiteral("\"a\\udc00\"")},
        {"pair in the wrong order", QString(QChar(0xdc00)) + QChar(0xd800),
         QStringLiteral("\"\\udc00\\ud800\"")},
    };
    // The row's name goes into the failure message, so a failing row can be told apart from the
    // others.
    for (const auto &c : cases)
        EXPECT_EQ(literalOf(c.text), c.literal) << c.name;
}

// Array's output is read by Qt's JSON parser, so this checks both that it is well formed and that
// each element gives back its text; the empty list must come back empty too.
TEST(ScriptLiteral, ArrayReadsBackAsTheSameTexts)
{
    QStringList texts{QString(), QStringLiteral("var m1;"),
                      QStringLiteral("m1.title = \"Köprü \\\"A\\\"\";\r\nmap.addOverlay(m1);"),
                      QString(QChar(0x2028)) + QStringLiteral("x") + QChar(0x7f) + QChar(0x1b),
                      QString::fromUtf16(u"\U0001F600 ok")};
    QString large;
    // Each of the 5000 rounds adds four characters (a quote, a backslash, a paragraph separator
    // and a printable character from 0x20 to 0x79), which gives one 20000-character text made
    // mostly of characters that need escapes.
    for (int i = 0; i < 5000; ++i)
        large += QStringLiteral("\"\\") + QChar(0x2029) + QChar(ushort(0x20 + i % 90));
    texts << large;
    for (const QStringList &list : {QStringList(), texts}) {
        const QString array = TScriptLiteral::Array(list);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(array.toUtf8(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        ASSERT_TRUE(document.isArray());
        QStringList back;
        for (const QJsonValue &v : document.array())
            back << v.toString();
        EXPECT_EQ(back, list);
    }
}
