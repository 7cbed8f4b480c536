// Picture handling of template objects.
#include "platform/report/ReportObject.h"

#include <QBuffer>

// Storing an empty array first means a null image leaves no picture at all, so picture() then
// returns a null image.
void ReportObject::setPicture(const QImage &image)
{
    pictureData.clear();
    if (image.isNull())
        return;
    QBuffer buffer(&pictureData);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
}

QImage ReportObject::picture() const
{
    QImage image;
    if (!pictureData.isEmpty())
        image.loadFromData(pictureData);
    return image;
}
