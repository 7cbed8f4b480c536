// One column of a Grid: the field it shows, how it shows it, and its place in the layout.
#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace Kolvetra::Ui {

class DataLink;

struct GridColumn
{
    enum class Kind {
        Text,   // the field's text
        Check,  // a check box; empty reads unchecked
        Image,  // the image of the first entry whose value equals the field's, or nothing
        Lookup, // the text that a key field stands for
    };
    // One entry of an image column.
    struct ImageValue
    {
        QVariant value;
        QIcon image;
        QString hint; // shown as the cell's tool tip
    };

    GridColumn() = default;
    GridColumn(const QString &field, const QString &caption, int width, Kind kind = Kind::Text)
        : field(field)
        , caption(caption)
        , width(width)
        , kind(kind)
    {}

    QString field;
    QString caption;
    int width = 64;
    Kind kind = Kind::Text;
    QIcon headerImage;
    bool verticalCentre = true;
    bool filterable = true; // check columns, and image columns without captions, never filter
    // Image columns: the entry's hint is also written beside its image, as an image combo
    // box shows it, and the column filters by that text.
    bool imageCaptions = false;
    bool readOnly = false;
    // Text columns of whole numbers: edited with a spin box instead of a text box.
    bool spinEditor = false;
    QList<ImageValue> images;
    // Lookup texts by key (the key's text form), or a dataset to read them from.
    QHash<QString, QString> lookup;
    QPointer<DataLink> lookupSource;
    QString lookupKeyField;
    QString lookupTextField;

    // The image entry a field value picks, or nullptr. A null value picks only an entry
    // whose value is null; numbers and booleans compare by value (true equals 1).
    const ImageValue *imageFor(const QVariant &value) const;
};

} // namespace Kolvetra::Ui
