// Each page is one record of the file: its items written with QDataStream, pictures by
// their index in the cache's own list. Records are appended at the end and read back at
// their offset; the index of records (offset, length, page size) is all the cache keeps
// in memory besides the pictures.
#include "platform/report/PageCache.h"

#include <QDataStream>
#include <QDir>

namespace {

// Writing and reading use this one version, so the encoding of each value stays the same on both
// sides.
constexpr int StreamVersion = QDataStream::Qt_6_0;

// The order and widths written here must match readItem exactly; a field added here must be read
// at the same position there. Enums are stored as qint8.
void writeItem(QDataStream &s, const PreparedItem &item, int picture)
{
    const ReportFont &f = item.font;
    const ReportFrame &fr = item.frame;
    s << qint8(item.kind) << item.rect << item.text << item.html << item.objectName << f.family
      << qint32(f.pixelSize) << f.bold << f.italic << f.underline << f.color << item.fill
      << qint8(fr.sides) << fr.width << fr.color << qint8(fr.style);
    for (int side = 0; side < 4; ++side)
        s << fr.sideWidths[side] << fr.sideColors[side] << qint8(fr.sideStyles[side]);
    s << qint8(item.hAlign) << qint8(item.vAlign) << item.wordWrap << qint32(picture)
      << item.stretch << item.keepAspect << item.center;
}

// Enum values are read as raw integers and clamped into their ranges, and the sides are masked
// with All, so a damaged record cannot produce out-of-range values; a picture index outside the
// list gives a null image.
void readItem(QDataStream &s, PreparedItem &item, const QList<QImage> &pictures)
{
    qint8 kind = 0, sides = 0, style = 0, hAlign = 0, vAlign = 0;
    qint32 pixelSize = 0, picture = -1;
    ReportFont &f = item.font;
    ReportFrame &fr = item.frame;
    s >> kind >> item.rect >> item.text >> item.html >> item.objectName >> f.family >> pixelSize
        >> f.bold >> f.italic >> f.underline >> f.color >> item.fill >> sides >> fr.width
        >> fr.color >> style;
    for (int side = 0; side < 4; ++side) {
        qint8 sideStyle = -1;
        s >> fr.sideWidths[side] >> fr.sideColors[side] >> sideStyle;
        fr.sideStyles[side] = sideStyle;
    }
    s >> hAlign >> vAlign >> item.wordWrap >> picture >> item.stretch >> item.keepAspect
        >> item.center;
    item.kind = PreparedItem::Kind(qBound<int>(PreparedItem::Text, kind, PreparedItem::RichText));
    f.pixelSize = pixelSize;
    fr.sides = sides & ReportFrame::All;
    fr.style = ReportFrame::LineStyle(qBound<int>(ReportFrame::Solid, style, ReportFrame::DashDot));
    item.hAlign = ReportObject::HAlign(
        qBound<int>(ReportObject::AlignLeft, hAlign, ReportObject::AlignJustify));
    item.vAlign = ReportObject::VAlign(
        qBound<int>(ReportObject::AlignTop, vAlign, ReportObject::AlignBottom));
    item.picture = picture >= 0 && picture < pictures.size() ? pictures.at(picture) : QImage();
}

} // namespace

// QTemporaryFile replaces the XXXXXX with a unique name; if opening fails, fError is set and every
// later append returns false.
PageCache::PageCache(const QString &folder)
    : fFile(QDir(folder.isEmpty() ? QDir::tempPath() : folder)
                .filePath(QStringLiteral("kolvetra-sayfalar-XXXXXX")))
{
    fOpen = fFile.open();
    if (!fOpen)
        fError = QStringLiteral("Sayfa önbelleği dosyası açılamadı: %1").arg(fFile.errorString());
}

bool PageCache::append(const PreparedPage &page, const QList<int> &totalPageItems)
{
    if (!fOpen)
        return false;
    QByteArray record;
    {
        // The stream lives in this block so that the record is complete before it is written.
        QDataStream s(&record, QIODevice::WriteOnly);
        s.setVersion(StreamVersion);
        s << quint32(page.items.size());
        for (const PreparedItem &item : page.items) {
            int picture = -1;
            // Pictures are told apart by cacheKey: the first time one appears it is added to
            // fPictures, and later items store only its index. A logo on 100 pages is kept once,
            // as index 0.
            if (!item.picture.isNull()) {
                const qint64 key = item.picture.cacheKey();
                auto it = fPictureByKey.constFind(key);
                if (it == fPictureByKey.constEnd()) {
                    it = fPictureByKey.insert(key, int(fPictures.size()));
                    fPictures.append(item.picture);
                }
                picture = it.value();
            }
            writeItem(s, item, picture);
        }
    }
    // Seeking to the end is needed because page() moves the file position when it reads.
    const qint64 offset = fFile.size();
    if (!fFile.seek(offset) || fFile.write(record) != record.size()) {
        fError = QStringLiteral("Sayfa önbelleğine yazılamadı: %1").arg(fFile.errorString());
        return false;
    }
    // The entry is added only after the whole record is written, so a failed write leaves count()
    // unchanged.
    fEntries.append({offset, record.size(), page.size, totalPageItems});
    return true;
}

bool PageCache::append(const PreparedReport &report)
{
    // Stops at the first page that cannot be written; the pages before it stay in the cache.
    for (const PreparedPage &page : report.pages)
        if (!append(page))
            return false;
    return true;
}

void PageCache::clear()
{
    fEntries.clear();
    fPictures.clear();
    fPictureByKey.clear();
    // resize(0) empties the file but keeps it open for new pages.
    if (fOpen)
        fFile.resize(0);
}

PreparedPage PageCache::page(int index) const
{
    if (index < 0 || index >= fEntries.size())
        return {};
    const Entry &e = fEntries.at(index);
    if (!fFile.seek(e.offset))
        return {};
    const QByteArray record = fFile.read(e.bytes);
    if (record.size() != e.bytes)
        return {};
    PreparedPage page;
    page.size = e.size;
    QDataStream s(record);
    s.setVersion(StreamVersion);
    quint32 items = 0;
    s >> items;
    // The item count is capped at the record's byte size, so a damaged count cannot make a huge
    // list; any short read then shows in the stream status and yields an empty page.
    page.items.resize(qsizetype(qMin<quint32>(items, quint32(record.size()))));
    for (PreparedItem &item : page.items)
        readItem(s, item, fPictures);
    if (s.status() != QDataStream::Ok)
        return {};
    // The count is the number of cached pages at the time of reading; with 12 pages cached, "12"
    // replaces the mark in each listed item.
    const QString total = QString::number(fEntries.size());
    for (int i : e.totalPageItems)
        if (i >= 0 && i < page.items.size())
            page.items[i].text.replace(QChar(TotalPagesMark), total);
    return page;
}

PreparedReport PageCache::toReport() const
{
    PreparedReport report;
    report.pages.reserve(fEntries.size());
    // Each page is read through page(), so a page that cannot be read appears as an empty page of
    // no size.
    for (int i = 0; i < fEntries.size(); ++i)
        report.pages.append(page(i));
    return report;
}
