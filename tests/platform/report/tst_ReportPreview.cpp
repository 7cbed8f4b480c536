// The preview window opens offscreen on the first page, navigates and zooms, and paints
// the page's content.
#include "platform/report/BuiltinTemplates.h"
#include "platform/report/MemoryTable.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportErrorDialog.h"
#include "platform/report/ReportPreview.h"

#include <QApplication>
#include <QPrinterInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace {

PreparedReport pages(int n)
{
    PreparedReport r;
    for (int i = 0; i < n; ++i) {
        PreparedPage page{QSizeF(210, 297), {}};
        PreparedItem box;
        box.kind = PreparedItem::Box;
        box.rect = QRectF(10, 10, 190, 20);
        box.fill = QColor(Qt::black);
        page.items.append(box);
        PreparedItem text;
        text.rect = QRectF(10, 40, 190, 10);
        text.text = QStringLiteral("Sayfa %1").arg(i + 1);
        page.items.append(text);
        r.pages.append(page);
    }
    return r;
}

} // namespace

TEST(ReportPreview, OpensOnTheFirstPageAndNavigates)
{
    // The report is handed over by value from the helper, so this preview sees three pages, each
    // labelled from 1.
    ReportPreview preview(pages(3));
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    // currentPage is zero-based, while the label shows the page number from 1 followed by the page
    // count.
    EXPECT_EQ(preview.currentPage(), 0);
    EXPECT_EQ(preview.pageText().trimmed(), QStringLiteral("Sayfa 1 / 3"));
    // Each entry pairs a navigation slot with the zero-based page expected after it runs. Each
    // step starts from where the one before left off, so the order matters. previousPage on page 0
    // stays at 0, nextPage goes to 1 and then 2, another nextPage stays at 2, firstPage gives 0
    // and lastPage gives 2.
    const struct
    {
        void (ReportPreview::*step)();
        int page;
    } steps[] = {
        {&ReportPreview::previousPage, 0}, {&ReportPreview::nextPage, 1},
        {&ReportPreview::nextPage, 2},     {&ReportPreview::nextPage, 2},
        {&ReportPreview::firstPage, 0},    {&ReportPreview::lastPage, 2},
    };
    for (const auto &s : steps) {
        (preview.*s.step)();
        EXPECT_EQ(preview.currentPage(), s.page);
        // The label follows the same index plus one, so page 2 reads "Sayfa 3 / 3".
        EXPECT_EQ(preview.pageText().trimmed(), QStringLiteral("Sayfa %1 / 3").arg(s.page + 1));
    }
}

TEST(ReportPreview, ZoomScalesThePageAndContentIsPainted)
{
    ReportPreview preview(pages(2));
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    // The default-zoom size is read only after the window is exposed, so that layout has already
    // sized the page widget.
    const QSize normal = preview.pageWidget()->size();
    preview.setZoom(2.0);
    // The 2-pixel tolerance allows for rounding when the page size is scaled.
    EXPECT_NEAR(preview.pageWidget()->width(), normal.width() * 2, 2);
    EXPECT_NEAR(preview.pageWidget()->height(), normal.height() * 2, 2);
    // The paint check runs at half zoom. The pixel positions below are scaled from the grabbed
    // image's width, so they do not depend on the zoom.
    preview.setZoom(0.5);
    const QImage image = preview.pageWidget()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(preview.paintCount(), 0);
    // The black box 10 mm from the top left, the white margin around it.
    const double px = image.width() / 210.0;
    EXPECT_EQ(image.pixelColor(int(20 * px), int(20 * px)), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(int(5 * px), int(5 * px)), QColor(Qt::white));
}

// The template's preview options: a fixed zoom, the page's width or the whole page fitted
// to the window (and kept fitted when it is resized), and a maximized window.
TEST(ReportPreview, TheTemplatesPreviewOptionsAreApplied)
{
    ReportPreview preview(pages(1));
    // The size is set before the options, so that fitted modes compute against a known window
    // size.
    preview.resize(700, 900);
    // The fields are the mode, the zoom factor and whether to maximize, as the asserts on zoom()
    // and windowState() show.
    preview.setOptions({ReportPreviewOptions::Zoom, 1.5, false});
    EXPECT_DOUBLE_EQ(preview.zoom(), 1.5);
    // The maximized state is applied by setOptions even while the window is hidden.
    preview.setOptions({ReportPreviewOptions::PageWidth, 1, true});
    EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    // The window leaves the maximized state so that the explicit resizes below take effect.
    preview.setWindowState(Qt::WindowNoState);
    // The page widget's parent is taken as the scroll area's viewport. The lambda looks it up
    // afresh on each call.
    auto viewport = [&] { return preview.pageWidget()->parentWidget(); };
    // One tall size and one wide size check that the page-width fit is recomputed after each
    // resize.
    for (const QSize size : {QSize(700, 900), QSize(1100, 700)}) {
        preview.resize(size);
        // The page fills the width of the scroll area, less its small border.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // The gap must be 0 to 39 pixels. qWaitFor polls for up to 3000 ms because
                // relayout after a resize happens through events.
                const int gap = viewport()->width() - preview.pageWidget()->width();
                return gap >= 0 && gap < 40;
            },
            3000))
            << viewport()->width() << " " << preview.pageWidget()->width();
    }
    // A false maximize flag clears the maximized state, and whole-page mode must fit both
    // dimensions inside the viewport.
    preview.setOptions({ReportPreviewOptions::WholePage, 1, false});
    EXPECT_FALSE(preview.windowState() & Qt::WindowMaximized);
    EXPECT_LE(preview.pageWidget()->height(), viewport()->height());
    EXPECT_LE(preview.pageWidget()->width(), viewport()->width());
}

TEST(ReportPreview, EmptyReportShowsNoPage)
{
    // Braces are needed because parentheses around PreparedReport() would make this line declare a
    // function instead of a variable.
    ReportPreview preview{PreparedReport()};
    // With no pages the label reads 0 of 0.
    EXPECT_EQ(preview.pageText().trimmed(), QStringLiteral("Sayfa 0 / 0"));
    // Navigating forward with no pages leaves the index at 0.
    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), 0);
}

TEST(ReportPreview, ShowsAPreparedRegionList)
{
    auto tpl = BuiltinTemplates::load(QStringLiteral("Bolge"));
    ASSERT_TRUE(tpl);
    // The region name is set on the template before prepare, so the prepared pages carry it.
    tpl->findObject(QStringLiteral("BolgeAdi"))->text = QStringLiteral("Çankaya Bölgesi");
    // Each column is given as a name, a meta type and a third number. The rows below must match
    // this column order.
    MemoryTable points({{QStringLiteral("id"), QMetaType::Int, 0},
                        {QStringLiteral("caption"), QMetaType::QString, 100},
                        {QStringLiteral("la"), QMetaType::Double, 0},
                        {QStringLiteral("lo"), QMetaType::Double, 0}});
    points.appendRow({1, QStringLiteral("Kuğulu Park"), 39.9025, 32.8597});
    points.appendRow({2, QStringLiteral("Atakule"), 39.8856, 32.8556});
    points.appendRow({3, QStringLiteral("Kocatepe Camii"), 39.9166, 32.8603});
    ReportEngine engine;
    engine.setTemplate(*tpl);
    engine.setDataset(QStringLiteral("İçeren Bölgeler"), &points);
    // The locale is set before prepare so that formatted values in the prepared pages follow
    // Turkish conventions.
    engine.setLocale(QLocale(QLocale::Turkish));
    // prepare must succeed before prepared() is read for the preview.
    ASSERT_TRUE(engine.prepare());
    ReportPreview preview(engine.prepared());
    preview.resize(900, 700);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    const QImage page = preview.pageWidget()->grab().toImage();
    // The same pixels-per-millimetre scaling as the zoom test, taken from the grabbed page width.
    const double px = page.width() / 210.0;
    // The title box is grey (128, 128, 128) under its white text, 10 mm from the top.
    EXPECT_EQ(page.pixelColor(int(12 * px), int(11 * px)), QColor(128, 128, 128));
    // KOLVETRA_REPORT_SCREENSHOTS=<folder> keeps the window for the documentation.
    if (const QString dir = qEnvironmentVariable("KOLVETRA_REPORT_SCREENSHOTS"); !dir.isEmpty())
        preview.grab().save(dir + QStringLiteral("/onizleme.png"));
}

// The print button on a machine without printers says so instead of offering a print dialog
// that can print nowhere.
TEST(ReportPreview, PrintWithoutPrintersSaysSo)
{
    // The no-printer message can only be reached on a machine without printers, so the test is
    // skipped anywhere else.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has printers";
    ReportPreview preview(pages(1));
    QStringList shown;
    // The handler collects messages instead of showing a dialog. It is cleared right after print()
    // because the lambda refers to the local list.
    ReportErrorDialog::setHandler([&](const QString &m) { shown << m; });
    preview.print();
    ReportErrorDialog::setHandler(nullptr);
    // Exactly one message is expected from a single print call.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("yazıcı yok")))
        << shown.first().toStdString();
}
