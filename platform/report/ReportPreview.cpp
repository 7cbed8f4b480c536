// Pages are painted straight from the prepared primitives at the zoomed size, so opening
// a long report costs no more than painting its first page.
#include "platform/report/ReportPreview.h"

#include "platform/report/MailExport.h"
#include "platform/report/PageCache.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportErrorDialog.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportFileExport.h"
#include "platform/report/ReportPrinter.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QToolBar>

namespace {
// The zoom box's own entries; a fitted zoom is shown after them.
constexpr int FixedZooms = 7;
} // namespace

// Paints one prepared page at a given number of device pixels per millimetre. It does not own the
// page: the pointer must stay valid until the next setPage, which ReportPreview arranges.
class PreviewPageWidget : public QWidget
{
public:
    explicit PreviewPageWidget(QWidget *parent)
        : QWidget(parent)
    {
        // The paint event fills its whole rectangle white first, so Qt need not erase the
        // background.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void setPage(const PreparedPage *page, double dotsPerMm)
    {
        fPage = page;
        fDotsPerMm = dotsPerMm;
        // Without a page the widget is sized as a 210 by 297 mm sheet; at 100% and 96 dpi (about
        // 3.78 pixels per mm) that is 793 by 1122 pixels.
        const QSizeF mm = page ? page->size : QSizeF(210, 297);
        setFixedSize(int(mm.width() * dotsPerMm), int(mm.height() * dotsPerMm));
        update();
    }
    // Counts paint events; paintCount reads it.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (fPage)
            PageRenderer::paint(p, *fPage, fDotsPerMm);
        ++paints;
    }

private:
    const PreparedPage *fPage = nullptr;
    double fDotsPerMm = 1;
};

ReportPreview::ReportPreview(const PreparedReport &report, QWidget *parent)
    : QMainWindow(parent)
    , fReport(report)
{
    build();
}

ReportPreview::ReportPreview(std::shared_ptr<const PageCache> cache, QWidget *parent)
    : QMainWindow(parent)
    , fCache(std::move(cache))
{
    build();
}

// A page cache, when given, decides the count; otherwise the pages held in memory do.
int ReportPreview::pageCount() const
{
    return fCache ? fCache->count() : int(fReport.pages.size());
}

// The zoom box and the page widget must exist before showPage runs, because updateState uses both.
void ReportPreview::build()
{
    setWindowTitle(QStringLiteral("Önizleme"));
    auto *bar = addToolBar(QStringLiteral("Önizleme"));
    bar->setMovable(false);
    bar->addAction(QStringLiteral("Yazdır"), this, &ReportPreview::print);
    bar->addAction(QStringLiteral("Dışa Aktar"), this, &ReportPreview::exportReport);
    bar->addAction(QStringLiteral("E-posta Gönder"), this, &ReportPreview::mailReport);
    bar->addSeparator();
    fZoomBox = new QComboBox(bar);
    for (int z : {25, 50, 75, 100, 150, 200, 400})
        fZoomBox->addItem(QStringLiteral("%%1").arg(z), z / 100.0);
    // Index 3 is the 100% entry.
    fZoomBox->setCurrentIndex(3);
    fZoomBox->setAccessibleName(QStringLiteral("Yakınlaştırma"));
    fZoomBox->setToolTip(QStringLiteral("Yakınlaştırma"));
    connect(fZoomBox, &QComboBox::activated, this, [this](int i) {
        // A zoom the user picks ends the template's fitting.
        fOptions.zoomMode = ReportPreviewOptions::Zoom;
        setZoom(fZoomBox->itemData(i).toDouble());
    });
    bar->addWidget(fZoomBox);
    bar->addSeparator();
    fFirst = bar->addAction(QStringLiteral("İlk Sayfa"), this, &ReportPreview::firstPage);
    fPrevious = bar->addAction(QStringLiteral("Önceki Sayfa"), this, &ReportPreview::previousPage);
    fPageLabel = new QLabel(bar);
    bar->addWidget(fPageLabel);
    fNext = bar->addAction(QStringLiteral("Sonraki Sayfa"), this, &ReportPreview::nextPage);
    fLast = bar->addAction(QStringLiteral("Son Sayfa"), this, &ReportPreview::lastPage);
    bar->addSeparator();
    bar->addAction(QStringLiteral("Kapat"), this, &QWidget::close);

    fScroll = new QScrollArea(this);
    fScroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    fScroll->setBackgroundRole(QPalette::Dark);
    fScroll->setAccessibleName(QStringLiteral("Sayfa"));
    fPageWidget = new PreviewPageWidget(fScroll);
    fScroll->setWidget(fPageWidget);
    setCentralWidget(fScroll);
    resize(900, 1000);
    showPage(0);
}

QString ReportPreview::pageText() const
{
    return fPageLabel->text();
}

QWidget *ReportPreview::pageWidget() const
{
    return fPageWidget;
}

int ReportPreview::paintCount() const
{
    return fPageWidget->paints;
}

void ReportPreview::showPage(int index)
{
    // With no pages the index is clamped to 0.
    fPage = qBound(0, index, qMax(0, pageCount() - 1));
    updateState();
}

void ReportPreview::setZoom(double zoom)
{
    // Any zoom, fitted or given, is clamped to between 10% and 800%.
    fZoom = qBound(0.1, zoom, 8.0);
    updateState();
}

void ReportPreview::setOptions(const ReportPreviewOptions &options)
{
    // A fixed zoom mode applies the given zoom; any other mode fits the page to the window now and
    // on each resize.
    fOptions = options;
    if (options.zoomMode == ReportPreviewOptions::Zoom)
        setZoom(options.zoom);
    else
        fitZoom();
    setWindowState(options.maximized ? (windowState() | Qt::WindowMaximized)
                                     : (windowState() & ~Qt::WindowMaximized));
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (fOptions.zoomMode != ReportPreviewOptions::Zoom)
        fitZoom();
}

void ReportPreview::fitZoom()
{
    const QSizeF mm = pageCount() ? fReport.pages.at(fPage).size : QSizeF(210, 297);
    // The room is the scroll area's viewport less a 24 pixel margin. Example: 900 pixels of room
    // across and a 210 mm page at 96 dpi give 876 / 793.7, a zoom of about 1.10.
    const QSize room = fScroll->maximumViewportSize() - QSize(24, 24);
    const double dotsPerMm = logicalDpiX() / 25.4;
    // An empty page size or no room leaves the zoom as it was.
    if (mm.isEmpty() || room.isEmpty())
        return;
    const double width = room.width() / (mm.width() * dotsPerMm);
    const double height = room.height() / (mm.height() * dotsPerMm);
    // Page width mode uses the width ratio alone; other fitting modes take the smaller ratio so
    // the whole page fits.
    setZoom(fOptions.zoomMode == ReportPreviewOptions::PageWidth ? width : qMin(width, height));
}

void ReportPreview::updateState()
{
    const double dotsPerMm = fZoom * logicalDpiX() / 25.4;
    const PreparedPage *page = nullptr;
    // A cached page is copied into fShown so the pointer handed to the page widget stays valid
    // until the next update.
    if (fCache && pageCount()) {
        fShown = fCache->page(fPage);
        page = &fShown;
    } else if (pageCount()) {
        page = &fReport.pages.at(fPage);
    }
    fPageWidget->setPage(page, dotsPerMm);
    // An empty report shows " Sayfa 0 / 0 ".
    fPageLabel->setText(
        QStringLiteral(" Sayfa %1 / %2 ").arg(pageCount() ? fPage + 1 : 0).arg(pageCount()));
    // The zoom box names the zoom in force, also one fitted to the window.
    int shown = -1;
    // Looks for an entry within 0.005 of the zoom; if none, the entry after the fixed ones is
    // replaced, so a fitted zoom of 1.103 shows as "%110" carrying 1.103.
    for (int i = 0; i < fZoomBox->count() && shown < 0; ++i)
        if (qAbs(fZoomBox->itemData(i).toDouble() - fZoom) < 0.005)
            shown = i;
    if (shown < 0) {
        if (fZoomBox->count() > FixedZooms)
            fZoomBox->removeItem(FixedZooms);
        fZoomBox->addItem(QStringLiteral("%%1").arg(qRound(fZoom * 100)), fZoom);
        shown = FixedZooms;
    }
    fZoomBox->setCurrentIndex(shown);
    fFirst->setEnabled(fPage > 0);
    fPrevious->setEnabled(fPage > 0);
    fNext->setEnabled(fPage + 1 < pageCount());
    fLast->setEnabled(fPage + 1 < pageCount());
}

// Does nothing for an empty report, and explains instead of opening the print dialog when no
// printer is installed.
void ReportPreview::print()
{
    if (pageCount() == 0)
        return;
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        ReportErrorDialog::show(this,
                                QStringLiteral("Bu bilgisayarda tanımlı bir yazıcı yok. Yazıcı "
                                               "ekledikten sonra yeniden deneyin ya da raporu "
                                               "\"Dışa Aktar\" ile PDF olarak kaydedin."));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Yazdır"));
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // "Current page" is turned into a range of just the page shown, numbered from 1 for the
    // printer.
    if (printer.printRange() == QPrinter::CurrentPage) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(fPage + 1, fPage + 1);
    }
    QString error;
    // Printing reads the same source as the preview, the cache or the pages in memory, and any
    // error text is shown.
    if (!(fCache ? ReportPrinter::print(printer, *fCache, &error)
                 : ReportPrinter::print(printer, fReport, &error)))
        ReportErrorDialog::show(this, error);
}

void ReportPreview::exportReport()
{
    // The export filters of the preview overwrite without asking and show their progress.
    if (fCache)
        ReportFileExport::exportWithDialog(*fCache, ReportExport::allFormats(), false, this);
    else
        ReportFileExport::exportWithDialog(fReport, ReportExport::allFormats(), false, this);
}

void ReportPreview::mailReport()
{
    // A mail attachment is made from the pages in memory (a cached report is read whole).
    const PreparedReport cached = fCache ? fCache->toReport() : PreparedReport();
    const PreparedReport &report = fCache ? cached : fReport;
    if (fMail) {
        MailExport::run(report, *fMail, this);
        return;
    }
    // Without settings from the caller, the user's own are used and kept for next time.
    MailSettings settings = MailSettings::loadForCurrentUser();
    MailExport::run(report, settings, this);
    settings.saveForCurrentUser();
}

#include "moc_ReportPreview.cpp"
