// GeoXML layer settings, its page statements for the 2-D map and the Earth view, and the
// load report. The address goes into a double-quoted literal escaped, so a quote in it
// cannot end the literal; local file lines are escaped for single-quoted literals.
#include "map/geoxml/TGeoXML.h"

#include "map/TGMFunctions.h"
#include "map/geoxml/TGeoXMLs.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// An empty path counts as missing. Otherwise the path must name a regular file, so a directory or
// a missing file keeps a local layer out of the Earth view.
bool LocalFileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

// With declare set, the statement starts with "var " and creates the page variable. For a remote
// layer, add mode 1 always adds the overlay, mode 2 adds it only while the layer is shown, and any
// other mode only creates it. A local layer ignores the add mode, and its file is read again on
// each call.
QString GeoXMLScript(const TGeoXML &layer, bool declare, int addMode)
{
    const QString n = layer.Name();
    const QString var = declare ? QStringLiteral("var ") : QString();
    if (layer.XMLType() == xtRemote) {
        QString s = var + n + QStringLiteral(" = new GGeoXml(\"") + QuotedTextToJS(layer.URL())
                    + QStringLiteral("\");\r\n");
        // The listener reports status '1' under the layer's name only when loadedCorrectly holds,
        // and PageLoaded then sets Loaded. A failed load sends nothing, so Loaded stays false.
        s += QStringLiteral("GEvent.addListener(") + n
             + QStringLiteral(", \"load\", function() {if (") + n
             + QStringLiteral(".loadedCorrectly()) {external.DecodeJScript('") + n
             + QStringLiteral("', 'returngeoxmlstatus', '1', '', '', '');}});\r\n");
        if (addMode == 1 || (addMode == 2 && layer.Show()))
            s += QStringLiteral("map.addOverlay(") + n + QStringLiteral(");\r\n");
        return s;
    }
    QFile file(layer.URL());
    // An empty URL or a file that cannot be opened gives the empty text, and AddToMap and
    // AddToPage run nothing for it.
    if (layer.URL().isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    QStringList lines;
    // Each line becomes a single-quoted literal with its quotes escaped. For example, lines a and
    // b give 'a' +\r\n'b', so the parsed text holds no line breaks.
    while (!in.atEnd())
        lines << QStringLiteral("'") + QuotedTextToJS(in.readLine(), QLatin1Char('\''))
                     + QStringLiteral("'");
    // A file without lines has nothing to parse: nothing is sent.
    if (lines.isEmpty())
        return {};
    return var + n + QStringLiteral(" = ge.parseKml(") + lines.join(QStringLiteral(" +\r\n"))
           + QStringLiteral(");");
}

TGeoXMLsHost *TGeoXML::Host() const
{
    // The collection is reached through a static cast to TGeoXMLs. Without a collection there is
    // no host, and local layers are then left alone.
    return fCollection ? static_cast<TGeoXMLs *>(fCollection)->Host() : nullptr;
}

void TGeoXML::AddToMap()
{
    // A remote layer uses add mode 2, so it is added only while Show is true.
    if (fXMLType == xtRemote) {
        Exec(GeoXMLScript(*this, false, 2));
        return;
    }
    TOverlayOwner *owner = Owner();
    TGeoXMLsHost *host = Host();
    // A local layer is handed over only while the host exists, the owner reports the Earth view
    // and the file is a regular file. Otherwise nothing runs and no error is reported.
    if (!owner || !host || !owner->EarthView() || !LocalFileExists(fURL))
        return;
    const QString parse = GeoXMLScript(*this, false, 2);
    if (parse.isEmpty())
        return;
    // The parse and the append go in one Earth statement, so the variable the parse assigns is the
    // one appended.
    host->ExecEarthScript(parse + QStringLiteral("ge.getFeatures().appendChild(") + fName
                          + QStringLiteral(");"));
}

void TGeoXML::RemoveFromMap()
{
    if (fXMLType == xtRemote) {
        Exec(QStringLiteral("map.removeOverlay(%1);").arg(fName));
        return;
    }
    TOverlayOwner *owner = Owner();
    // A local layer is removed only while the owner is in the Earth view. Outside it, nothing
    // runs.
    if (TGeoXMLsHost *host = Host(); host && owner && owner->EarthView())
        host->ExecEarthScript(QStringLiteral("ge.getFeatures().removeChild(%1);").arg(fName));
}

void TGeoXML::SetShow(bool value)
{
    if (value == fShow)
        return;
    fShow = value;
    // Hiding clears Loaded even before the map is ready, so ZoomGeoXML waits for a new load report
    // after the layer is shown again.
    if (!value)
        fLoaded = false;
    if (!MapReady())
        return;
    if (value)
        AddToMap();
    else
        RemoveFromMap();
}

void TGeoXML::SetURL(const QString &value)
{
    if (value == fURL)
        return;
    fURL = value;
    fLoaded = false;
    // While the layer is hidden or the map is not ready, only the URL is stored. Otherwise the old
    // object is removed before the new one is created under the same name.
    if (!fShow || !MapReady())
        return;
    RemoveFromMap();
    AddToMap();
}

void TGeoXML::SetXMLType(TXMLType value)
{
    if (value == fXMLType)
        return;
    // With nothing on the page, only the type changes and Loaded is kept.
    if (!MapReady() || !fShow) {
        fXMLType = value;
        return;
    }
    // RemoveFromMap chooses the remote or the Earth statement by the current type, so removal must
    // come before the type changes.
    RemoveFromMap();
    fXMLType = value;
    fLoaded = false;
    AddToMap();
}

void TGeoXML::ZoomGeoXML()
{
    // getDefaultBounds is asked for only after the page has reported a correct load.
    if (!fShow || fXMLType != xtRemote || !fLoaded || !MapReady())
        return;
    Exec(
        QStringLiteral("var %1bounds = %1.getDefaultBounds(); map.setCenter(%1bounds.getCenter()); "
                       "map.setZoom(map.getBoundsZoomLevel(%1bounds));")
            .arg(fName));
}

void TGeoXML::Assign(const TGeoXML &source)
{
    // The type is not copied, so the target keeps its own.
    fShow = source.fShow;
    fURL = source.fURL;
}

void TGeoXML::PageLoaded(const QString &status)
{
    // Any status other than "1", or a report that arrives while the layer is hidden, is ignored.
    // The load event goes out only when there is a host.
    if (status != QLatin1String("1") || !fShow)
        return;
    fLoaded = true;
    if (TGeoXMLsHost *host = Host())
        host->RaiseGeoXMLLoad(this, Index());
}
