// The file cache of prepared pages: pages read back as they were laid out, preparation that
// sends each page to the cache as the next one starts, every export filter and the preview
// working from the cache as they do from memory, and the preview's export with its progress
// dialog, its cancel and no question before overwriting.
#include "platform/report/BuiltinTemplates.h"
#include "platform/report/MemoryTable.h"
#include "platform/report/PageCache.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportErrorDialog.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportFileExport.h"
#include "platform/report/ReportPreview.h"

#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The route steps report over `rows` steps, with the page count in its footer.
ReportTemplate stepsTemplate()
{
    auto tpl = BuiltinTemplates::load(QStringLiteral("YolPlani"));
    EXPECT_TRUE(tpl);
    tpl->findObject(QStringLiteral("baslik"))->text = QStringLiteral("Ankara İzmir Yolu");
    for (ReportPage &page : tpl->pages)
        for (ReportBand &band : page.bands)
            for (ReportObject &o : band.objects)
                if (o.text.contains(QStringLiteral("[Page#]")))
                    o.text.replace(QStringLiteral("[Page#]"),
                                   QStringLiteral("[Page#] / [TotalPages#]"));
    return *tpl;
}

MemoryTable &routeSteps(int rows)
{
    static MemoryTable table({{QStringLiteral("Adres"), QMetaType::QString, 500},
                              {QStringLiteral("Mesafe"), QMetaType::Double, 0},
                              {QStringLiteral("Index"), QMetaType::Int, 0}});
    table.clear();
    for (int i = 1; i <= rows; ++i)
        table.appendRow({QStringLiteral("Adım %1; Çankaya ğüşİıöç").arg(i), 1000.5 * i, i});
    return table;
}

void setUpRoute(ReportEngine &engine, const ReportDataset &data)
{
    engine.setTemplate(stepsTemplate());
    engine.setDataset(QStringLiteral("Güzergah"), &data);
    engine.setLocale(QLocale(QLocale::Turkish));
    engine.setNow(QDateTime(QDate(2026, 3, 1), QTime(9, 30)));
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A page with one item of every kind and every look an item can carry.
PreparedPage pageOfEveryLook()
{
    PreparedPage page{QSizeF(297, 210), {}};
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    for (int kind = PreparedItem::Text; kind <= PreparedItem::RichText; ++kind) {
        PreparedItem item;
        item.kind = PreparedItem::Kind(kind);
        item.rect = QRectF(1.25 + kind, 2.5, 30.125, 4.75);
        item.text = QStringLiteral("Metin %1 ğüşİ\n\tikinci").arg(kind);
        item.html = kind == PreparedItem::RichText ? QStringLiteral("<b>kalın</b>") : QString();
        item.objectName = QStringLiteral("nesne%1").arg(kind);
        item.font = {QStringLiteral("DejaVu Sans"), 17, true, false, true, QColor(1, 2, 3)};
        item.fill = kind % 2 ? QColor(200, 100, 50) : QColor();
        item.frame.sides = ReportFrame::Left | ReportFrame::Bottom;
        item.frame.width = 2.5;
        item.frame.color = QColor(Qt::blue);
        item.frame.style = ReportFrame::Dot;
        item.frame.sideWidths = {-1, 4, -1, 0.5};
        item.frame.sideColors = {QColor(Qt::red), QColor(), QColor(), QColor(Qt::green)};
        item.frame.sideStyles = {-1, ReportFrame::Dash, -1, ReportFrame::DashDot};
        item.hAlign = ReportObject::AlignRight;
        item.vAlign = ReportObject::AlignBottom;
        item.wordWrap = false;
        item.picture = kind == PreparedItem::Picture ? picture : QImage();
        item.stretch = false;
        item.keepAspect = false;
        item.center = true;
        page.items.append(item);
    }
    return page;
}

void expectSameCachedItem(const PreparedItem &a, const PreparedItem &b)
{
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.rect, b.rect);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.html, b.html);
    EXPECT_EQ(a.objectName, b.objectName);
    EXPECT_EQ(a.font, b.font);
    EXPECT_EQ(a.fill, b.fill);
    EXPECT_EQ(a.frame, b.frame);
    EXPECT_EQ(a.hAlign, b.hAlign);
    EXPECT_EQ(a.vAlign, b.vAlign);
    EXPECT_EQ(a.wordWrap, b.wordWrap);
    EXPECT_EQ(a.picture, b.picture);
    EXPECT_EQ(a.stretch, b.stretch);
    EXPECT_EQ(a.keepAspect, b.keepAspect);
    EXPECT_EQ(a.center, b.center);
}

} // namespace

TEST(PageCache, PagesReadBackAsTheyWereWritten)
{
    QTemporaryDir dir;
    PageCache cache(dir.path());
    ASSERT_TRUE(cache.isOpen()) << cache.errorString().toStdString();
    const PreparedPage page = pageOfEveryLook();
    PreparedPage second = page;
    second.size = QSizeF(100, 50);
    second.items[0].text = QStringLiteral("Sayfa 2 / ") + QChar(PageCache::TotalPagesMark);
    ASSERT_TRUE(cache.append(page));
    ASSERT_TRUE(cache.append(second, {0}));
    ASSERT_TRUE(cache.append(page));
    EXPECT_EQ(cache.count(), 3);
    EXPECT_GT(cache.fileSize(), 0);
    EXPECT_EQ(QFileInfo(cache.fileName()).dir(), QDir(dir.path()));

    // Read in any order, any number of times.
    for (int index : {2, 0, 1, 1}) {
        SCOPED_TRACE(index);
        const PreparedPage back = cache.page(index);
        const PreparedPage &want = index == 1 ? second : page;
        EXPECT_EQ(back.size, want.size);
        ASSERT_EQ(back.items.size(), want.items.size());
        for (int i = 0; i < want.items.size(); ++i) {
            SCOPED_TRACE(i);
            if (index == 1 && i == 0)
                EXPECT_EQ(back.items.at(0).text, QStringLiteral("Sayfa 2 / 3"));
            else
                expectSameCachedItem(back.items.at(i), want.items.at(i));
        }
    }
    // Outside the cache: an empty page of no size.
    EXPECT_TRUE(cache.page(3).items.isEmpty());
    EXPECT_TRUE(cache.page(-1).size.isEmpty());

    cache.clear();
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.fileSize(), 0);
    // The file goes with the cache.
    QString file;
    {
        PageCache other(dir.path());
        ASSERT_TRUE(other.append(page));
        file = other.fileName();
        EXPECT_TRUE(QFile::exists(file));
    }
    EXPECT_FALSE(QFile::exists(file));
    PageCache nowhere(dir.filePath(QStringLiteral("yok/yok")));
    EXPECT_FALSE(nowhere.isOpen());
    EXPECT_FALSE(nowhere.append(page));
    EXPECT_TRUE(nowhere.errorString().startsWith(QStringLiteral("Sayfa önbelleği")));
}

// Preparing into the cache gives the same pages as preparing in memory (the HTML export,
// which carries every text, place, font, colour, frame and picture, is the same byte for
// byte), with page numbers and the page count in the footers, and the pages go to the cache
// while the rows are laid out.
TEST(PageCache, PreparedIntoTheCacheAsInMemory)
{
    class Watched : public ReportDataset
    {
    public:
        Watched(const ReportDataset &inner, const PageCache &cache)
            : fInner(inner)
            , fCache(cache)
        {}
        QStringList fieldNames() const override { return fInner.fieldNames(); }
        int rowCount() const override { return fInner.rowCount(); }
        QVariant value(int row, int field) const override
        {
            if (row == rowCount() - 1)
                cachedAtLastRow = qMax(cachedAtLastRow, fCache.count());
            return fInner.value(row, field);
        }
        mutable int cachedAtLastRow = -1;

    private:
        const ReportDataset &fInner;
        const PageCache &fCache;
    };

    QTemporaryDir dir;
    const MemoryTable &data = routeSteps(400);
    ReportEngine memory;
    setUpRoute(memory, data);
    QString error;
    ASSERT_TRUE(memory.prepare(&error)) << error.toStdString();
    const PreparedReport &inMemory = memory.prepared();
    ASSERT_GE(inMemory.pages.size(), 5);

    PageCache cache(dir.path());
    const Watched watched(data, cache);
    ReportEngine cached;
    setUpRoute(cached, watched);
    ASSERT_TRUE(cached.prepareToCache(cache, &error)) << error.toStdString();
    EXPECT_TRUE(cached.prepared().isEmpty());
    ASSERT_EQ(cache.count(), inMemory.pages.size());
    // When the last row was laid out, every page before the last was already on disk.
    EXPECT_EQ(watched.cachedAtLastRow, cache.count() - 1);

    const QString total = QString::number(cache.count());
    for (int p : {0, cache.count() - 1}) {
        QStringList texts;
        for (const PreparedItem &item : cache.page(p).items)
            texts << item.text;
        EXPECT_TRUE(texts.contains(QStringLiteral("Page %1 / %2").arg(p + 1).arg(total)))
            << texts.join(QLatin1Char('|')).toStdString();
    }
    const QString a = dir.filePath(QStringLiteral("bellek.html"));
    const QString b = dir.filePath(QStringLiteral("onbellek.html"));
    ASSERT_TRUE(ReportExport::write(inMemory, ReportExport::Format::Html, a, &error));
    ASSERT_TRUE(ReportExport::write(cache, ReportExport::Format::Html, b, &error));
    EXPECT_EQ(bytesOf(a), bytesOf(b));

    // A failing preparation leaves the cache empty; a second one replaces the first.
    ReportEngine broken;
    setUpRoute(broken, data);
    broken.reportTemplate().findObject(QStringLiteral("baslik"))->text = QStringLiteral("[Yok]");
    EXPECT_FALSE(broken.prepareToCache(cache, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Rapor hazırlanamadı"))) << error.toStdString();
    EXPECT_EQ(cache.count(), 0);
    ASSERT_TRUE(cached.prepareToCache(cache, &error)) << error.toStdString();
    EXPECT_EQ(cache.count(), inMemory.pages.size());
}

// Every filter writes the same from the cache as from memory: byte for byte where the
// format holds no time of writing, otherwise the same rows.
TEST(PageCache, EveryFilterWritesTheSameFromTheCache)
{
    QTemporaryDir dir;
    ReportEngine engine;
    setUpRoute(engine, routeSteps(150));
    QString error;
    ASSERT_TRUE(engine.prepare(&error)) << error.toStdString();
    const PreparedReport &report = engine.prepared();
    PageCache cache(dir.path());
    ASSERT_TRUE(cache.append(report));
    for (ReportExport::Format f : ReportExport::allFormats()) {
        const QString suffix = ReportExport::suffix(f);
        SCOPED_TRACE(suffix.toStdString());
        QStringList fromMemory, fromCache;
        QList<int> progress;
        ReportExport::Options o;
        o.progress = [&](int done, int total) {
            progress << done << total;
            return true;
        };
        ASSERT_TRUE(ReportExport::write(report, f, dir.filePath(QStringLiteral("m.") + suffix),
                                        &error, {}, &fromMemory))
            << error.toStdString();
        ASSERT_TRUE(ReportExport::write(cache, f, dir.filePath(QStringLiteral("c.") + suffix),
                                        &error, o, &fromCache))
            << error.toStdString();
        ASSERT_EQ(fromMemory.size(), fromCache.size());
        EXPECT_EQ(progress.size(), 2 * cache.count());
        EXPECT_EQ(progress.mid(progress.size() - 2), (QList<int>{cache.count(), cache.count()}));
        // XLSX, the OpenDocument files and PDF carry the time they were written.
        const bool timed = f == ReportExport::Format::Xlsx || f == ReportExport::Format::Ods
                           || f == ReportExport::Format::Odt || f == ReportExport::Format::Pdf;
        for (int i = 0; i < fromMemory.size(); ++i) {
            EXPECT_GT(QFileInfo(fromCache.at(i)).size(), 0);
            if (!timed) {
                EXPECT_EQ(bytesOf(fromMemory.at(i)), bytesOf(fromCache.at(i)))
                    << fromCache.at(i).toStdString();
            }
        }
    }
    // Nothing is left beside the files: no part files, no content files.
    for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();

    // A cache file cut short behind the cache's back: the export fails and leaves no file.
    QTemporaryDir out;
    ASSERT_TRUE(QFile::resize(cache.fileName(), cache.fileSize() / 2));
    for (ReportExport::Format f :
         {ReportExport::Format::Csv, ReportExport::Format::Xlsx, ReportExport::Format::Png}) {
        SCOPED_TRACE(ReportExport::suffix(f).toStdString());
        error.clear();
        QStringList written;
        EXPECT_FALSE(ReportExport::write(
            cache, f, out.filePath(QStringLiteral("kesik.") + ReportExport::suffix(f)), &error, {},
            &written));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Sayfa önbelleği okunamadı")))
            << error.toStdString();
        EXPECT_TRUE(written.isEmpty());
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// The preview of a cached report shows the page read from the cache: the same picture as
// the preview of the report in memory, page after page.
TEST(PageCache, PreviewShowsThePagesOfTheCache)
{
    QTemporaryDir dir;
    ReportEngine engine;
    setUpRoute(engine, routeSteps(120));
    QString error;
    ASSERT_TRUE(engine.prepare(&error)) << error.toStdString();
    auto cache = std::make_shared<PageCache>(dir.path());
    ASSERT_TRUE(cache->append(engine.prepared()));
    ReportPreview fromMemory(engine.prepared());
    ReportPreview fromCache{std::shared_ptr<const PageCache>(cache)};
    fromMemory.show();
    fromCache.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fromCache));
    EXPECT_EQ(fromCache.pageCount(), cache->count());
    for (int p : {0, 1, cache->count() - 1}) {
        fromMemory.showPage(p);
        fromCache.showPage(p);
        EXPECT_EQ(fromCache.pageText(), fromMemory.pageText());
        EXPECT_EQ(fromCache.pageWidget()->grab().toImage(),
                  fromMemory.pageWidget()->grab().toImage())
            << "page " << p;
    }
}

// The preview's export: the file dialog's choice, a progress dialog with "İptal" while the
// pages are written, no question before overwriting, and a cancel that leaves no file and
// shows no error.
TEST(PageCache, PreviewExportShowsProgressCancelsAndOverwritesWithoutAsking)
{
    QTemporaryDir dir;
    ReportEngine engine;
    setUpRoute(engine, routeSteps(300));
    QString error;
    auto cache = std::make_shared<PageCache>(dir.path());
    ASSERT_TRUE(engine.prepareToCache(*cache, &error)) << error.toStdString();
    ASSERT_GE(cache->count(), 4);
    const QString target = dir.filePath(QStringLiteral("rapor.xlsx"));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("eski");
    }
    QStringList offered;
    ReportFileExport::setExportFileQuestion([&](const QStringList &filters, QString *chosen) {
        offered = filters;
        *chosen = filters.value(0);
        return target;
    });
    bool asked = false;
    ReportFileExport::setOverwriteQuestion([&](const QString &) { return asked = true; });
    QStringList shownErrors;
    ReportErrorDialog::setHandler([&](const QString &m) { shownErrors << m; });
    struct Seen
    {
        int maximum = -1;
        int value = -1;
        QString cancelText;
        bool modal = false;
    } seen;
    int cancelAt = -1;
    ReportFileExport::setProgressWatcher([&](QProgressDialog *dialog) {
        seen.maximum = dialog->maximum();
        seen.value = dialog->value();
        seen.modal = dialog->windowModality() != Qt::NonModal;
        for (QPushButton *b : dialog->findChildren<QPushButton *>())
            seen.cancelText = b->text();
        if (dialog->value() == cancelAt)
            dialog->cancel();
    });

    ReportPreview preview{std::shared_ptr<const PageCache>(cache)};
    preview.exportReport();
    EXPECT_TRUE(offered.contains(ReportExport::filterText(ReportExport::Format::Ods)));
    EXPECT_FALSE(asked);
    EXPECT_TRUE(shownErrors.isEmpty()) << shownErrors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(seen.maximum, cache->count());
    EXPECT_EQ(seen.value, cache->count());
    EXPECT_EQ(seen.cancelText, QStringLiteral("İptal"));
    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(bytesOf(target).startsWith("PK")); // the old bytes are gone

    // Cancelled at the second page: the earlier file stays as it was, nothing else appears.
    const QByteArray before = bytesOf(target);
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    cancelAt = 2;
    ReportFileExport::setExportFileQuestion([&](const QStringList &filters, QString *chosen) {
        *chosen = filters.value(0);
        return dir.filePath(QStringLiteral("iptal.ods"));
    });
    preview.exportReport();
    EXPECT_EQ(seen.value, 2);
    EXPECT_TRUE(shownErrors.isEmpty());
    EXPECT_EQ(bytesOf(target), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);

    // A folder that cannot hold files: the error is shown and nothing is written.
    cancelAt = -1;
    ReportFileExport::setExportFileQuestion([&](const QStringList &filters, QString *chosen) {
        *chosen = filters.value(0);
        return target + QStringLiteral("/alt/rapor.csv");
    });
    preview.exportReport();
    ASSERT_EQ(shownErrors.size(), 1);
    EXPECT_TRUE(shownErrors.at(0).contains(QStringLiteral("yazılamadı")))
        << shownErrors.at(0).toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);

    ReportFileExport::setExportFileQuestion(nullptr);
    ReportFileExport::setOverwriteQuestion(nullptr);
    ReportFileExport::setProgressWatcher(nullptr);
    ReportErrorDialog::setHandler(nullptr);
}
