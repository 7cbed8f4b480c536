// The file cache of prepared pages: pages written to a temporary file as soon as they are
// laid out and read back one at a time, so that a long report is prepared, previewed and
// exported without holding all of its pages in memory. Pictures of the template (shared by
// every page) stay in memory once; every other part of a page lives on disk.
#pragma once

#include "platform/report/PreparedReport.h"

#include <QHash>
#include <QTemporaryFile>

class PageCache
{
public:
    // The character that stands for the page count in a page's texts until the last page is
    // laid out; items listed on append() show the count in its place when read back.
    static constexpr char16_t TotalPagesMark = 0xE000;

    // A cache file in `folder` (the system's temporary folder when empty); it is removed
    // with the cache.
    explicit PageCache(const QString &folder = QString());
    PageCache(const PageCache &) = delete;
    PageCache &operator=(const PageCache &) = delete;

    // False when the cache file could not be created (errorString() says why).
    bool isOpen() const { return fOpen; }
    QString errorString() const { return fError; }
    QString fileName() const { return fFile.fileName(); }
    qint64 fileSize() const { return fFile.size(); }

    // Appends a finished page; `totalPageItems` are indices of its items whose text holds
    // TotalPagesMark. False (errorString() says why) when the file cannot take it.
    bool append(const PreparedPage &page, const QList<int> &totalPageItems = {});
    // Every page of a report prepared in memory.
    bool append(const PreparedReport &report);
    // Forgets every page and empties the file.
    void clear();

    int count() const { return int(fEntries.size()); }
    bool isEmpty() const { return fEntries.isEmpty(); }
    QSizeF pageSize(int index) const { return fEntries.value(index).size; }
    // The page read back from the file, with the page count in place of the marks; an empty
    // page of no size when the index is outside the cache or the file cannot be read.
    PreparedPage page(int index) const;
    // Every page in memory (for callers that want a PreparedReport; small reports only).
    PreparedReport toReport() const;

private:
    struct Entry
    {
        qint64 offset = 0;
        qint64 bytes = 0;
        QSizeF size;
        QList<int> totalPageItems;
    };

    mutable QTemporaryFile fFile;
    bool fOpen = false;
    QString fError;
    QList<Entry> fEntries;
    QList<QImage> fPictures;          // each distinct picture once
    QHash<qint64, int> fPictureByKey; // QImage::cacheKey() -> index in fPictures
};
