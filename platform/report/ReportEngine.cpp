// Band layout. Every memo is compiled before the first page so that a bad expression stops
// preparation with a message instead of a half-made report; rows are then laid out with
// no parsing and no text layout beyond what auto-width and growing memos need. Title, master
// data and summary bands grow with their growing memos; page header and footer keep their
// heights.
#include "platform/report/ReportEngine.h"

#include "platform/report/AddOnObjects.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/MemoExpression.h"
#include "platform/report/PageCache.h"

#include <QFontMetricsF>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Converts between the template's millimetres and pixels at 96 dpi: 25.4 mm per inch over 96
// pixels is about 0.2646 mm per pixel, so a 100 mm wide memo is measured in a box of about 378
// pixels.
constexpr double MmPerPixel = 25.4 / 96.0;
// Items that print the page count hold this mark. Without a cache, run replaces it once every page
// exists; with a cache, the cache replaces it when pages are read back.
const QChar TotalPagesMark(PageCache::TotalPagesMark); // the page count until it is known

// One running total behind an aggregate in a memo expression. The master data band it names feeds
// it one row at a time, and evaluate reads it through its slot index.
struct Aggregate
{
    QString function;
    const ReportDataset *dataset = nullptr;
    int field = -1;
    double sum = 0;
    // min starts at +infinity and max at -infinity so that the first row's value replaces both.
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    int count = 0;

    // COUNT and SUM are returned as they stand, so they give 0 with no rows. AVG, MIN and MAX give
    // 0.0 when no row was counted, instead of dividing by zero or showing an infinity. Any other
    // function name falls through to max. Rows 4 and 6 give COUNT 2, SUM 10, AVG 5, MIN 4 and MAX
    // 6.
    QVariant value() const
    {
        if (function == QLatin1String("COUNT"))
            return count;
        if (function == QLatin1String("SUM"))
            return sum;
        if (count == 0)
            return 0.0;
        if (function == QLatin1String("AVG"))
            return sum / count;
        return function == QLatin1String("MIN") ? min : max;
    }
};

// An object with its style resolved and everything that does not depend on the row prepared once:
// the parsed expression, rendered images, cross-tab cells and font metrics.
struct CompiledObject
{
    const ReportObject *object = nullptr;
    ReportFont font;
    QColor fill;
    ReportFrame frame;
    MemoExpression expression;
    QImage picture;                       // pictures, gradients and charts
    QList<PreparedItem> cells;            // cross-tabs, relative to the object's corner
    // Set only for memos with grow or autoWidth; measure and printObject's autoWidth path
    // dereference it.
    std::optional<QFontMetricsF> metrics; // memos that grow or fit their width to their text
};

struct CompiledBand
{
    const ReportBand *band = nullptr;
    const ReportDataset *dataset = nullptr;
    QList<CompiledObject> objects;
    // Filled by compilePage from aggregatesByBand, matched on the band's name.
    QList<int> aggregates; // slots fed by each printed row
    bool grows = false;    // holds memos that grow with their text
};

// The prepared heights of a band whose memos grew: the band's and each object's.
struct BandSize
{
    double height = 0;
    // When filled, it has one height per band object in band order, because printBand indexes it
    // that way.
    QList<double> objectHeights; // empty: every object keeps its height
};

// One preparation run. It is also the resolver MemoExpression::compile calls back to look up
// datasets and variables and to register aggregate slots.
class Layout : public MemoExpression::Resolver
{
public:
    Layout(const ReportTemplate &t, const QHash<QString, const ReportDataset *> &datasets,
           const QHash<QString, QVariant> &variables, const QLocale &locale, const QDateTime &now)
        : tpl(t)
        , datasets(datasets)
        , variables(variables)
        , locale(locale)
        , now(now)
    {}

    bool run(PreparedReport &out, QString *error);

    const ReportDataset *dataset(const QString &name) const override
    {
        return datasets.value(name, nullptr);
    }
    bool hasVariable(const QString &name) const override { return variables.contains(name); }
    int aggregate(const QString &function, const ReportDataset *ds, int field, const QString &band,
                  QString *error) override;

private:
    bool compilePage(const ReportPage &page, QList<CompiledBand> &bands,
                     QList<CompiledObject> &pageObjects, QString *error);
    bool compileObject(const ReportObject &o, CompiledObject &c, QString *error);
    void newPage(const ReportPage &page, const QList<CompiledObject> &pageObjects,
                 const CompiledBand *header);
    BandSize measure(const CompiledBand &band, double maxHeight);
    void printBand(const CompiledBand &band, double y, const BandSize *size = nullptr);
    void printObject(const CompiledObject &c, double x, double y, double height);
    QString evaluate(const CompiledObject &c, bool &needsTotal) const;

    // The template and both hashes are held by reference, so they must outlive the Layout;
    // ReportEngine passes its own members to a local Layout.
    const ReportTemplate &tpl;
    const QHash<QString, const ReportDataset *> &datasets;
    const QHash<QString, QVariant> &variables;
    QLocale locale;
    QDateTime now;
    QString dateText;
    QString timeText;

    QList<Aggregate> aggregates;
    // Slot indices per master band name, gathered while memos compile and attached to the bands
    // afterwards.
    QHash<QString, QList<int>> aggregatesByBand;
    QHash<QString, const ReportBand *> masterBands;
    // The row being printed for each dataset; evaluate uses row 0 for a dataset no band is
    // iterating yet.
    QHash<const ReportDataset *, int> currentRow;
    // The 1-based row number within the master band being printed; it is reset for each band.
    int line = 0;

    PreparedReport *result = nullptr;
    QList<QPair<int, int>> totalPageItems; // page number from 0, item index
    // With a file cache, finished pages leave `result` for the cache as each new one starts.
    PageCache *cache = nullptr;
    int cachedPages = 0; // pages already in the cache
    QString cacheError;

public:
    void useCache(PageCache *c) { cache = c; }

private:
    // The 1-based number of the page appended last, counting pages already moved to the cache.
    // With 3 cached pages and 1 in result, this gives 4.
    int pageNumber() const { return cachedPages + int(result->pages.size()); }
    bool flushPages();
    double originX = 0;
    double cursorY = 0;
};

// Accepts only names of master data bands on printable pages, which run collects before compiling.
// Every aggregate expression gets its own slot, even when two name the same band and function.
int Layout::aggregate(const QString &function, const ReportDataset *ds, int field,
                      const QString &band, QString *error)
{
    if (!masterBands.contains(band)) {
        *error = QStringLiteral("Toplama ifadesinde bilinmeyen veri bandı \"%1\".").arg(band);
        return -1;
    }
    Aggregate a;
    a.function = function;
    a.dataset = ds;
    a.field = field;
    aggregates.append(a);
    const int slot = int(aggregates.size()) - 1;
    aggregatesByBand[band].append(slot);
    return slot;
}

// A named style replaces the object's font, fill and frame as a whole, and an unknown style name
// fails the compile. The rest depends on the kind.
bool Layout::compileObject(const ReportObject &o, CompiledObject &c, QString *error)
{
    c.object = &o;
    c.font = o.font;
    c.fill = o.fill;
    c.frame = o.frame;
    if (!o.style.isEmpty()) {
        const ReportStyle *style = tpl.findStyle(o.style);
        if (!style) {
            *error
                = QStringLiteral("\"%1\" nesnesinde bilinmeyen stil \"%2\".").arg(o.name, o.style);
            return false;
        }
        c.font = style->font;
        c.fill = style->fill;
        c.frame = style->frame;
    }
    // Pictures, gradients and charts are rendered once here, and every printed row reuses the same
    // image.
    if (o.kind == ReportObject::Picture) {
        c.picture = o.picture();
        return true;
    }
    if (o.kind == ReportObject::Gradient) {
        c.picture = AddOnObjects::gradientImage(c.fill, o.gradientEnd, o.gradientVertical);
        return true;
    }
    // Charts and cross-tabs are built from the whole dataset at compile time, not from the row
    // being printed.
    if (o.kind == ReportObject::Chart || o.kind == ReportObject::CrossTab) {
        const ReportDataset *ds = datasets.value(o.dataset, nullptr);
        if (!ds) {
            *error = QStringLiteral("\"%1\" nesnesinin veri kümesi \"%2\" tanımlı değil.")
                         .arg(o.name, o.dataset);
            return false;
        }
        QString why;
        if (o.kind == ReportObject::Chart)
            c.picture = AddOnObjects::chart(o, *ds, c.font, &why);
        else
            c.cells = AddOnObjects::crossTab(o, *ds, c.font, c.frame, locale, &why);
        // The add-on builders report failures through `why`; any non-empty text fails the compile.
        if (!why.isEmpty()) {
            *error = why;
            return false;
        }
        return true;
    }
    // Only memos, barcodes and check boxes carry expressions; the other kinds need nothing more
    // here.
    if (o.kind != ReportObject::Memo && o.kind != ReportObject::Barcode
        && o.kind != ReportObject::CheckBox)
        return true;
    QString why;
    // Parses the bracketed expressions. Aggregates call back into aggregate() during this call,
    // which is why masterBands must be filled first.
    auto compiled = MemoExpression::compile(o.text, *this, &why);
    if (!compiled) {
        *error = QStringLiteral("\"%1\" nesnesinde hata: %2")
                     .arg(o.name.isEmpty() ? QStringLiteral("?") : o.name, why);
        return false;
    }
    c.expression = *compiled;
    // Metrics come from the resolved font with hinting off, matching the unhinted metrics the
    // pages are drawn with.
    if (o.grow || o.autoWidth) {
        QFont f(c.font.family);
        f.setPixelSize(c.font.pixelSize);
        f.setBold(c.font.bold);
        f.setItalic(c.font.italic);
        f.setHintingPreference(QFont::PreferNoHinting);
        c.metrics.emplace(f);
    }
    return true;
}

// Page objects compile before the bands, and the first failure stops with its message. A master
// band with no dataset name keeps a null dataset and later prints no rows.
bool Layout::compilePage(const ReportPage &page, QList<CompiledBand> &bands,
                         QList<CompiledObject> &pageObjects, QString *error)
{
    for (const ReportObject &o : page.objects) {
        CompiledObject c;
        if (!compileObject(o, c, error))
            return false;
        pageObjects.append(c);
    }
    for (const ReportBand &b : page.bands) {
        CompiledBand cb;
        cb.band = &b;
        if (b.kind == ReportBand::MasterData && !b.dataset.isEmpty()) {
            cb.dataset = datasets.value(b.dataset, nullptr);
            if (!cb.dataset) {
                *error = QStringLiteral("\"%1\" bandının veri kümesi \"%2\" tanımlı değil.")
                             .arg(b.name, b.dataset);
                return false;
            }
        }
        for (const ReportObject &o : b.objects) {
            CompiledObject c;
            if (!compileObject(o, c, error))
                return false;
            // A band is measured for growth if any of its objects has grow set.
            cb.grows = cb.grows || o.grow;
            cb.objects.append(c);
        }
        bands.append(cb);
    }
    // Runs after every object of the page has compiled, so that a summary's aggregate over a
    // master band above it is also attached to that band.
    for (CompiledBand &cb : bands)
        cb.aggregates = aggregatesByBand.value(cb.band->name);
    return true;
}

// Builds the text by joining segments. Text with no expressions is returned exactly as written,
// with no display format applied. needsTotal is set when a page-count segment appears.
QString Layout::evaluate(const CompiledObject &c, bool &needsTotal) const
{
    const ReportObject &o = *c.object;
    if (!c.expression.hasExpressions())
        return o.text;
    QString out;
    for (const MemoExpression::Segment &s : c.expression.segments()) {
        switch (s.kind) {
        case MemoExpression::Segment::Literal:
            out += s.text;
            break;
        case MemoExpression::Segment::Field: {
            // A row past the dataset's end gives an empty value, which is then formatted.
            const int row = currentRow.value(s.dataset, 0);
            const QVariant v
                = row < s.dataset->rowCount() ? s.dataset->value(row, s.field) : QVariant();
            out += DisplayFormat::apply(v, o.displayFormat, locale);
            break;
        }
        case MemoExpression::Segment::Date:
            out += dateText;
            break;
        case MemoExpression::Segment::Time:
            out += timeText;
            break;
        case MemoExpression::Segment::Page:
            out += QString::number(pageNumber());
            break;
        case MemoExpression::Segment::TotalPages:
            out += TotalPagesMark;
            needsTotal = true;
            break;
        case MemoExpression::Segment::Line:
            out += QString::number(line);
            break;
        case MemoExpression::Segment::Aggregate:
            // Shows the total so far. In a master band row it includes the current row, because
            // run updates the totals before printing; in a summary it covers every row.
            out += DisplayFormat::apply(aggregates.at(s.slot).value(), o.displayFormat, locale);
            break;
        case MemoExpression::Segment::Variable:
            out += DisplayFormat::apply(variables.value(s.text), o.displayFormat, locale);
            break;
        }
    }
    return out;
}

// Places the object relative to the band's origin at x, y with the given height, which may be a
// grown height. Items go onto the last page of result, so a page must already exist.
void Layout::printObject(const CompiledObject &c, double x, double y, double height)
{
    const ReportObject &o = *c.object;
    PreparedItem item;
    item.rect = QRectF(x + o.left, y + o.top, o.width, height);
    item.objectName = o.name;
    item.font = c.font;
    item.fill = c.fill;
    item.frame = c.frame;
    bool needsTotal = false;
    switch (o.kind) {
    case ReportObject::Memo:
        item.kind = PreparedItem::Text;
        item.text = evaluate(c, needsTotal);
        item.hAlign = o.hAlign;
        item.vAlign = o.vAlign;
        item.wordWrap = o.wordWrap;
        // The width comes from the widest line in pixels, converted to millimetres, plus 1 mm. A
        // widest line of 200 pixels gives about 52.9 + 1 = 53.9 mm.
        if (o.autoWidth) {
            double widest = 0;
            for (const QString &l : item.text.split(QLatin1Char('\n')))
                widest = qMax(widest, c.metrics->horizontalAdvance(l));
            item.rect.setWidth(widest * MmPerPixel + 1.0);
        }
        break;
    case ReportObject::Picture:
        item.kind = PreparedItem::Picture;
        item.picture = c.picture;
        item.stretch = o.stretch;
        item.keepAspect = o.keepAspect;
        item.center = o.center;
        break;
    case ReportObject::Line:
        item.kind = PreparedItem::Line;
        break;
    case ReportObject::Rectangle:
        item.kind = PreparedItem::Box;
        break;
    // The barcode builder makes its own item, which is appended directly before returning.
    case ReportObject::Barcode: {
        PreparedPage &page = result->pages.last();
        page.items.append(AddOnObjects::barcode(o, evaluate(c, needsTotal), item.rect));
        return;
    }
    case ReportObject::CheckBox:
        item = AddOnObjects::checkBox(o, evaluate(c, needsTotal), item.rect, c.font, c.frame);
        break;
    case ReportObject::Gradient:
    case ReportObject::Chart:
        item.kind = PreparedItem::Picture;
        item.picture = c.picture;
        item.stretch = true;
        item.keepAspect = false;
        // The fill colour is already the gradient's start colour, so it is cleared to stop it
        // being painted again under the image.
        if (o.kind == ReportObject::Gradient)
            item.fill = QColor();
        break;
    case ReportObject::RichText:
        item.kind = PreparedItem::RichText;
        item.html = o.text;
        item.text = AddOnObjects::plainText(o.text);
        break;
    case ReportObject::CrossTab: {
        PreparedPage &page = result->pages.last();
        // The cells are copied on each print and moved from the object's corner to its place on
        // the page.
        for (PreparedItem cell : c.cells) {
            cell.rect.translate(item.rect.topLeft());
            page.items.append(std::move(cell));
        }
        return;
    }
    }
    PreparedPage &page = result->pages.last();
    page.items.append(std::move(item));
    // Records the page index (counted from 0) and the item index so that the mark can be replaced
    // once the count is known.
    if (needsTotal)
        totalPageItems.append({pageNumber() - 1, int(page.items.size()) - 1});
}

// A growing memo is as tall as its text wrapped at its width; the band grows to hold the
// lowest of them, and its growing memos all stretch down by the band's growth so that the
// cells of a row keep a common bottom edge. Texts are measured in pixels at 96 dpi, with the
// unhinted metrics the pages are drawn with. A band never grows past `maxHeight`, the room
// of an empty page: its text is cut there rather than the band running off the page.
BandSize Layout::measure(const CompiledBand &band, double maxHeight)
{
    BandSize size;
    size.height = band.band->height;
    if (!band.grows)
        return size;
    QList<double> needed(band.objects.size(), 0);
    bool anyGrows = false;
    for (int i = 0; i < band.objects.size(); ++i) {
        const CompiledObject &c = band.objects.at(i);
        const ReportObject &o = *c.object;
        if (!o.grow)
            continue;
        bool needsTotal = false;
        const QString text = evaluate(c, needsTotal);
        // An empty text never makes its memo grow.
        if (text.isEmpty())
            continue;
        const int flags = Qt::AlignLeft | Qt::AlignTop | (o.wordWrap ? Qt::TextWordWrap : 0);
        // A height of 1e7 pixels leaves the wrapped height unbounded; the width is the memo's
        // width in pixels.
        const QRectF box(0, 0, o.width / MmPerPixel, 1e7);
        // Half a pixel of slack: devices of other resolutions round glyph positions apart.
        const double h = (c.metrics->boundingRect(box, flags, text).height() + 0.5) * MmPerPixel;
        // The 1e-6 tolerance keeps a text that exactly fills its memo from counting as growth.
        if (h > o.height + 1e-6) {
            needed[i] = h;
            anyGrows = true;
            // The band must reach the memo's top plus its needed height. In a 10 mm band, a memo
            // at top 2 that needs 12 mm makes the band 14 mm.
            size.height = qMax(size.height, o.top + h);
        }
    }
    if (!anyGrows)
        return size;
    // The growth is capped at maxHeight, but the band is never made shorter than its designed
    // height.
    size.height = qMin(size.height, qMax(band.band->height, maxHeight));
    const double growth = size.height - band.band->height;
    size.objectHeights.reserve(band.objects.size());
    for (int i = 0; i < band.objects.size(); ++i) {
        const CompiledObject &c = band.objects.at(i);
        const ReportObject &o = *c.object;
        double h = o.height;
        if (o.grow)
            h = qMin(qMax(o.height + growth, needed.at(i)), size.height - o.top);
        // qMax keeps every object at least its designed height, even when the cap at the band's
        // bottom is smaller.
        size.objectHeights.append(qMax(o.height, h));
    }
    return size;
}

void Layout::printBand(const CompiledBand &band, double y, const BandSize *size)
{
    // Without a size, or when nothing grew, every object prints at its designed height.
    const bool grown = size && !size->objectHeights.isEmpty();
    for (int i = 0; i < band.objects.size(); ++i) {
        const CompiledObject &c = band.objects.at(i);
        printObject(c, originX, y, grown ? size->objectHeights.at(i) : c.object->height);
    }
}

// With no cache this returns true and leaves the pages in result. After the first cache error it
// only returns false. Otherwise it moves every finished page to the cache, together with the item
// indices that hold the page-count mark, empties result and drops the marks it passed on.
bool Layout::flushPages()
{
    if (!cache || !cacheError.isEmpty())
        return cacheError.isEmpty();
    for (qsizetype i = 0; i < result->pages.size(); ++i) {
        const int number = cachedPages + int(i);
        QList<int> totals;
        for (const auto &[pageIndex, itemIndex] : std::as_const(totalPageItems))
            if (pageIndex == number)
                totals.append(itemIndex);
        if (!cache->append(result->pages.at(i), totals)) {
            cacheError = cache->errorString();
            return false;
        }
    }
    cachedPages += int(result->pages.size());
    result->pages.clear();
    totalPageItems.erase(std::remove_if(totalPageItems.begin(), totalPageItems.end(),
                                        [&](const auto &t) { return t.first < cachedPages; }),
                         totalPageItems.end());
    return true;
}

void Layout::newPage(const ReportPage &page, const QList<CompiledObject> &pageObjects,
                     const CompiledBand *header)
{
    // The finished page goes to the cache before the new one is added, so the new page is the only
    // one left in result for printObject.
    flushPages();
    result->pages.append(PreparedPage{QSizeF(page.pageWidth(), page.pageHeight()), {}});
    // Bands start at the left margin; the first of several columns has the same origin.
    originX = page.marginLeft;
    cursorY = page.marginTop;
    for (const CompiledObject &c : pageObjects)
        printObject(c, page.marginLeft, page.marginTop, c.object->height);
    if (header) {
        printBand(*header, cursorY);
        cursorY += header->band->height;
    }
}

// All memos compile before any page is laid out. Then each printable page is laid out in turn: the
// title once, page headers, master rows in columns, the summary and page footers.
bool Layout::run(PreparedReport &out, QString *error)
{
    result = &out;
    dateText = locale.toString(now.date(), QLocale::ShortFormat);
    timeText = now.time().toString(QStringLiteral("HH:mm:ss"));
    QList<const ReportPage *> pages;
    // Data pages are never printed.
    for (const ReportPage &p : tpl.pages)
        if (!p.dataPage)
            pages.append(&p);
    if (pages.isEmpty()) {
        *error = QStringLiteral("Raporda yazdırılacak sayfa yok.");
        return false;
    }
    // Master band names are collected from all printable pages before compiling, so an aggregate
    // in a memo on any page can name a master band on any page.
    for (const ReportPage *p : pages)
        for (const ReportBand &b : p->bands)
            if (b.kind == ReportBand::MasterData && !b.name.isEmpty())
                masterBands.insert(b.name, &b);

    QList<QList<CompiledBand>> pageBands(pages.size());
    QList<QList<CompiledObject>> pageObjects(pages.size());
    for (int i = 0; i < pages.size(); ++i)
        if (!compilePage(*pages.at(i), pageBands[i], pageObjects[i], error))
            return false;

    bool titlePrinted = false;
    for (int pi = 0; pi < pages.size(); ++pi) {
        const ReportPage &page = *pages.at(pi);
        const QList<CompiledBand> &bands = pageBands.at(pi);
        const CompiledBand *header = nullptr;
        const CompiledBand *footer = nullptr;
        const CompiledBand *title = nullptr;
        const CompiledBand *summary = nullptr;
        QList<const CompiledBand *> masters;
        // Only the first header, footer, title and summary of each page are used; every master
        // band is kept, in order.
        for (const CompiledBand &b : bands) {
            switch (b.band->kind) {
            case ReportBand::PageHeader:
                header = header ? header : &b;
                break;
            case ReportBand::PageFooter:
                footer = footer ? footer : &b;
                break;
            case ReportBand::ReportTitle:
                title = title ? title : &b;
                break;
            case ReportBand::ReportSummary:
                summary = summary ? summary : &b;
                break;
            case ReportBand::MasterData:
                masters.append(&b);
                break;
            }
        }
        // On a 297 mm page with a 10 mm bottom margin and a 15 mm footer, footerTop is 272. With a
        // 10 mm top margin and a 20 mm header, firstY is 30.
        const double bottom = page.pageHeight() - page.marginBottom;
        const double footerTop = bottom - (footer ? footer->band->height : 0);
        const double firstY = page.marginTop + (header ? header->band->height : 0);
        // A band taller than the room between header and footer would never fit.
        for (const CompiledBand &b : bands) {
            if (b.band->kind == ReportBand::PageHeader || b.band->kind == ReportBand::PageFooter)
                continue;
            // This checks designed heights; grown bands are later capped by measure at footerTop -
            // firstY.
            if (firstY + b.band->height > footerTop + 1e-6) {
                *error = QStringLiteral("\"%1\" bandı sayfaya sığmıyor.").arg(b.band->name);
                return false;
            }
        }
        if (footerTop < firstY) {
            *error = QStringLiteral("Sayfa üst ve alt bilgisi sayfaya sığmıyor.");
            return false;
        }
        // Master data rows fill the page's columns one after the other; the other bands
        // span the page.
        const int columns = qMax(1, page.columns);
        // A 210 mm page with 10 mm side margins and 2 columns gives columns 95 mm wide.
        const double columnWidth
            = (page.pageWidth() - page.marginLeft - page.marginRight) / columns;
        int column = 0;
        double columnTop = 0;
        double lowest = 0;
        // The footer spans the page, so the origin returns to the left margin before it prints.
        auto finishPage = [&] {
            originX = page.marginLeft;
            if (footer)
                printBand(*footer, footerTop);
        };
        // Does nothing if h fits above the footer. Otherwise column flow moves to the next column
        // at columnTop, and lowest keeps the bottom of the tallest column. When no column is left,
        // the page is finished and a new one starts below its header.
        auto room = [&](double h, bool inColumns) {
            if (cursorY + h <= footerTop + 1e-6)
                return;
            if (inColumns && column + 1 < columns) {
                lowest = qMax(lowest, cursorY);
                ++column;
                originX = page.marginLeft + column * columnWidth;
                cursorY = columnTop;
                return;
            }
            finishPage();
            newPage(page, pageObjects.at(pi), header);
            column = 0;
            // On the new page, columns restart below its header.
            columnTop = lowest = cursorY;
        };
        if (title && !titlePrinted) {
            // The title comes first on the first page, above the page header.
            flushPages();
            result->pages.append(PreparedPage{QSizeF(page.pageWidth(), page.pageHeight()), {}});
            originX = page.marginLeft;
            cursorY = page.marginTop;
            for (const CompiledObject &c : pageObjects.at(pi))
                printObject(c, page.marginLeft, page.marginTop, c.object->height);
            const BandSize titleSize
                = measure(*title, footerTop - cursorY - (header ? header->band->height : 0));
            printBand(*title, cursorY, &titleSize);
            cursorY += titleSize.height;
            if (header) {
                if (cursorY + header->band->height > footerTop) {
                    *error = QStringLiteral("Başlık ve sayfa üst bilgisi sayfaya sığmıyor.");
                    return false;
                }
                printBand(*header, cursorY);
                cursorY += header->band->height;
            }
            titlePrinted = true;
        } else {
            // This also moves the previous printable page to the cache, if there is one.
            newPage(page, pageObjects.at(pi), header);
        }
        columnTop = lowest = cursorY;
        for (const CompiledBand *m : masters) {
            // A band without a dataset prints no rows.
            const int rows = m->dataset ? m->dataset->rowCount() : 0;
            line = 0;
            for (int r = 0; r < rows; ++r) {
                // The row and line are set before totals and measuring so that every expression
                // sees this row.
                currentRow[m->dataset] = r;
                line = r + 1;
                // Totals are updated before the row prints, so a running SUM in the row includes
                // it. COUNT rises even when the aggregate has no dataset.
                for (int slot : m->aggregates) {
                    Aggregate &a = aggregates[slot];
                    ++a.count;
                    if (a.dataset) {
                        const double v = a.dataset->value(r, a.field).toDouble();
                        a.sum += v;
                        a.min = qMin(a.min, v);
                        a.max = qMax(a.max, v);
                    }
                }
                // After a cache error no more rows print; the final flushPages reports the error.
                if (!cacheError.isEmpty())
                    break;
                // The limit is the room of an empty page between header and footer.
                const BandSize size = measure(*m, footerTop - firstY);
                room(size.height, true);
                printBand(*m, cursorY, &size);
                cursorY += size.height;
            }
        }
        // What follows the rows starts below the longest column, at the page's left margin.
        cursorY = qMax(cursorY, lowest);
        column = 0;
        originX = page.marginLeft;
        if (summary) {
            // The summary fills the full page width, not a column, so a lack of room starts a new
            // page.
            const BandSize size = measure(*summary, footerTop - firstY);
            room(size.height, false);
            printBand(*summary, cursorY, &size);
            cursorY += size.height;
        }
        finishPage();
    }
    // The last page still in result goes to the cache here; a failure anywhere in the run is
    // reported now.
    if (cache) {
        // The cache puts the page count in place of the marks when pages are read back.
        if (!flushPages()) {
            *error = cacheError;
            return false;
        }
        return true;
    }
    // Every recorded mark becomes the page count; with 5 pages, each mark becomes "5".
    const QString total = QString::number(result->pages.size());
    for (const auto &[pageIndex, itemIndex] : totalPageItems) {
        QString &text = result->pages[pageIndex].items[itemIndex].text;
        text.replace(TotalPagesMark, total);
    }
    return true;
}

} // namespace

// A new engine starts with the designer's default template.
ReportEngine::ReportEngine()
    : fTemplate(ReportTemplate::designerDefault())
{}

// Empties the template (to an empty one, not the designer's default), the datasets, the variables
// and the prepared report. The fixed time and the locale stay as they were.
void ReportEngine::clear()
{
    fTemplate = ReportTemplate();
    fDatasets.clear();
    fVariables.clear();
    fPrepared = PreparedReport();
}

// Passing a null dataset removes the name.
void ReportEngine::setDataset(const QString &name, const ReportDataset *dataset)
{
    if (dataset)
        fDatasets.insert(name, dataset);
    else
        fDatasets.remove(name);
}

void ReportEngine::setVariable(const QString &name, const QVariant &value)
{
    fVariables.insert(name, value);
}

// The old result is discarded first, so a failure leaves an empty prepared report. A valid fNow
// fixes the date and time the report prints.
bool ReportEngine::prepare(QString *error)
{
    fPrepared = PreparedReport();
    const QDateTime now = fNow.isValid() ? fNow : QDateTime::currentDateTime();
    Layout layout(fTemplate, fDatasets, fVariables, fLocale, now);
    PreparedReport out;
    QString why;
    if (!layout.run(out, &why)) {
        if (error)
            *error = QStringLiteral("Rapor hazırlanamadı: %1").arg(why);
        return false;
    }
    fPrepared = std::move(out);
    return true;
}

// Pages go to the cache, and fPrepared stays empty. The cache is cleared before the run and again
// on failure, so a failed run leaves no pages behind.
bool ReportEngine::prepareToCache(PageCache &cache, QString *error)
{
    fPrepared = PreparedReport();
    cache.clear();
    if (!cache.isOpen()) {
        if (error)
            *error = QStringLiteral("Rapor hazırlanamadı: %1").arg(cache.errorString());
        return false;
    }
    const QDateTime now = fNow.isValid() ? fNow : QDateTime::currentDateTime();
    Layout layout(fTemplate, fDatasets, fVariables, fLocale, now);
    layout.useCache(&cache);
    PreparedReport out;
    QString why;
    if (!layout.run(out, &why)) {
        cache.clear();
        if (error)
            *error = QStringLiteral("Rapor hazırlanamadı: %1").arg(why);
        return false;
    }
    return true;
}
