/*
 * Prints prepared pages on a QPrinter, from a report held in memory or from a page cache, through
 * one loop that reads each page through a getter. The loop turns the dialog's page range into
 * 0-based indices, gives the printer each page's own layout before the page is started, and draws
 * the page with PageRenderer.
 */
#include "platform/report/ReportPrinter.h"

#include "platform/report/PageCache.h"
#include "platform/report/PageRenderer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <functional>

namespace {

// Landscape pages are given to the printer as their paper in portrait, turned: printers
// know "A4, landscape" but not a 297 x 210 mm sheet.
QPageLayout layoutOf(const PreparedPage &page)
{
    // A square page counts as portrait.
    const bool landscape = page.size.width() > page.size.height();
    const QSizeF paper = landscape ? page.size.transposed() : page.size;
    return QPageLayout(QPageSize(paper, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// Prints the pages of `pageAt`, read one at a time.
bool printPages(QPrinter &printer, int pages, const std::function<PreparedPage(int)> &pageAt,
                QString *error)
{
    if (pages == 0) {
        if (error)
            *error = QStringLiteral("Yazdırılacak sayfa yok.");
        return false;
    }
    int first = 0;
    int last = pages - 1;
    // Example: pages 3 to 10 of a 5-page report give first 2 and last min(5, 10) - 1 = 4. A range
    // starting at page 7 gives first 6, which is past last, so the error below is returned.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = qMin(pages, qMax(printer.fromPage(), printer.toPage())) - 1;
    }
    if (first > last) {
        if (error)
            *error = QStringLiteral("Seçilen sayfalar raporda yok.");
        return false;
    }
    printer.setFullPage(true);
    QPainter painter;
    for (int i = first; i <= last; ++i) {
        const PreparedPage page = pageAt(i);
        // The layout is set before begin() starts the first page and before newPage() starts each
        // later one, so every sheet gets its own size and orientation.
        printer.setPageLayout(layoutOf(page));
        if (i == first) {
            if (!painter.begin(&printer)) {
                if (error)
                    *error = QStringLiteral("Yazıcı kullanılamıyor.");
                return false;
            }
        } else if (!printer.newPage()) {
            painter.end();
            if (error)
                *error = QStringLiteral("Yazıcıya yeni sayfa gönderilemedi.");
            return false;
        }
        // Dots per inch divided by 25.4 gives dots per millimetre; for example, 600 dpi gives
        // about 23.6.
        PageRenderer::paint(painter, page, printer.resolution() / 25.4);
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("Yazdırma tamamlanamadı.");
        return false;
    }
    return true;
}

} // namespace

namespace ReportPrinter {

bool print(QPrinter &printer, const PreparedReport &report, QString *error)
{
    return printPages(
        printer, int(report.pages.size()), [&](int i) { return report.pages.at(i); }, error);
}

bool print(QPrinter &printer, const PageCache &cache, QString *error)
{
    return printPages(
        printer, cache.count(), [&](int i) { return cache.page(i); }, error);
}

} // namespace ReportPrinter
