// The page source file written after statements sent without waiting: a failure of such a
// statement is still thrown, but it neither keeps the source from being saved nor takes the
// place of the call's own "Fail to save HTML source." when the saving itself fails.
#include "map/TGoMaps.h"
#include "tests/support/FakeScriptHost.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <exception>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Reads the source as the browser host does: statements sent earlier are settled first (a
// failure among them is thrown from there).
class PageSourceSettlingHost : public FakeScriptHost
{
public:
    std::optional<QString> DocumentSource() override
    {
        Flush();
        if (sourceTimesOut)
            throw TScriptError("the map page did not answer in time");
        return documentSource;
    }
    bool sourceTimesOut = false;
};

QByteArray pageSourceFileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a call threw: its message and the message of the failure nested in it, if any.
struct PageSourceOutcome
{
    bool threw = false;
    bool scriptError = false;
    std::string message;
    std::string nested;
};

PageSourceOutcome pageSourceSave(TGoMaps &maps, const QString &path)
{
    PageSourceOutcome out;
    try {
        maps.SaveHTMLSourceToFile(path);
    } catch (const std::runtime_error &e) {
        out.threw = true;
        out.scriptError = dynamic_cast<const TScriptError *>(&e) != nullptr;
        out.message = e.what();
        try {
            std::rethrow_if_nested(e);
        } catch (const std::exception &inner) {
            out.nested = inner.what();
        }
    }
    return out;
}

TEST(PageSource, EarlierStatementFailureAndTheSavingsOwn)
{
    const std::string statementError = "ReferenceError: kvNoSuchThing is not defined";
    const QString source = QStringLiteral("<html><body>Ereğli</body></html>");
    const struct
    {
        const char *name;
        bool earlierFails;
        bool hasSource;
        bool sourceTimesOut;
        bool writable;
        // Expected: the file holds the source; what is thrown (empty: nothing) and nested.
        bool saved;
        std::string message;
        std::string nested;
    } cases[] = {
        {"all well", false, true, false, true, true, "", ""},
        {"earlier failure, source read", true, true, false, true, true, statementError, ""},
        {"earlier failure, no source", true, false, false, true, false, "Fail to save HTML source.",
         statementError},
        {"earlier failure, file not writable", true, true, false, false, false,
         "Fail to save HTML source.", statementError},
        {"no source", false, false, false, true, false, "Fail to save HTML source.", ""},
        {"source read times out", false, true, true, true, false, "Fail to save HTML source.",
         "the map page did not answer in time"},
    };
    for (const auto &k : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        auto *host = new PageSourceSettlingHost;
        TGoMaps maps(nullptr, host);
        host->onStatement = [](const QString &s) {
            if (s.startsWith(QLatin1String("kvNoSuchThing")))
                throw TScriptError("ReferenceError: kvNoSuchThing is not defined");
        };
        host->PostScript(k.earlierFails ? QStringLiteral("kvNoSuchThing();")
                                        : QStringLiteral("map.setZoom(5);"));
        if (k.hasSource)
            host->documentSource = source;
        host->sourceTimesOut = k.sourceTimesOut;
        const QString path = k.writable ? dir.filePath(QStringLiteral("kaynak.html"))
                                        : dir.filePath(QStringLiteral("yok/kaynak.html"));

        const PageSourceOutcome out = pageSourceSave(maps, path);
        EXPECT_EQ(out.threw, !k.message.empty()) << k.name;
        EXPECT_EQ(out.message, k.message) << k.name;
        EXPECT_EQ(out.nested, k.nested) << k.name;
        // The statement's failure reaches the caller as the script error it is.
        EXPECT_EQ(out.scriptError, k.message == statementError) << k.name;
        EXPECT_EQ(pageSourceFileBytes(path), k.saved ? source.toUtf8() : QByteArray()) << k.name;
        // Reported once: the next wait does not throw it again.
        EXPECT_NO_THROW(host->Flush()) << k.name;
    }
}

} // namespace
