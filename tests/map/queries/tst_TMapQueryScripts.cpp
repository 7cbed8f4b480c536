// Query statements of the map component run against a scripted page: the geocoder's
// callbacks, the zoom rule of GoToAddress, reverse geocoding with and without a country,
// awkward addresses, clamping, the aerial heading rule and the elevation answer.
#include "map/directions/TMapQueryScripts.h"

#include <QJSEngine>
#include <QLocale>
#include <gtest/gtest.h>

using namespace TMapQueryScripts;

namespace {

// Writes the text between double quotes, converted with toStdString, so a QString value shows as
// readable quoted text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// A page with a geocoder that answers at once and a map that logs its moves; the calls to
// external.DecodeJScript and the map are collected in `log`.
class Page
{
public:
    // Each test builds its own Page, so the known and locations tables and the map log never carry
    // over from one test to the next.
    QJSEngine js;
    // The fakes answer at once. getLatLng calls back with known[address] or null, and getLocations
    // hands over the global locations, so the whole exchange is over when evaluate returns.
    // DecodeJScript logs its first five arguments joined by '|' and drops the sixth, so
    // DecodeJScript('map', 'returnstatus', '0', '', '', '') logs "map|returnstatus|0||".
    Page()
    {
        js.evaluate(QStringLiteral(R"(
            var log = [], known = {};
            var external = {DecodeJScript: function(i, a, p1, p2, p3, p4) {
                log.push([i, a, String(p1), String(p2), String(p3)].join('|')); }};
            function GLatLng(a, b) { this.a = a; this.b = b; }
            GLatLng.prototype.lat = function() { return this.a; };
            GLatLng.prototype.lng = function() { return this.b; };
            function GClientGeocoder() { this.country = ''; }
            GClientGeocoder.prototype.setBaseCountryCode = function(c) { this.country = c; log.push('country|' + c); };
            GClientGeocoder.prototype.getLatLng = function(address, cb) {
                log.push('asked|' + address);
                cb(known[address] || null);
            };
            GClientGeocoder.prototype.getLocations = function(p, cb) { cb(locations); };
            var locations = null;
            var map = {panTo: function(p) { log.push('pan|' + p.lat() + ',' + p.lng()); },
                       setCenter: function(p, z) { log.push('centre|' + p.lat() + ',' + p.lng() + '|' + z); }};
        )"));
    }
    // Runs a script and returns the fake page's log for that script alone.
    QStringList Run(const QString &script)
    {
        // The log is cleared before each script, but known and locations are not, so they must be
        // set before Run is called.
        js.evaluate(QStringLiteral("log = [];"));
        const QJSValue r = js.evaluate(script);
        // A script that throws fails the test with the error and the full script. The log
        // collected up to the throw is still returned.
        EXPECT_FALSE(r.isError()) << r.toString().toStdString() << "\n" << script.toStdString();
        // The log array goes through QVariant into a QStringList, so every entry must be a string.
        // Each push above builds a string for this reason.
        return js.globalObject().property(QStringLiteral("log")).toVariant().toStringList();
    }
};

// With an empty country, no setBaseCountryCode call appears in the exact text. With "TR", the
// country is set before the geocoder is asked, and a miss reports status 0.
TEST(MapQueryScripts, GetCoordinatesReportsThePointOrFailure)
{
    EXPECT_EQ(GetCoordinatesScript(QStringLiteral("Konya"), QString()),
              QStringLiteral("var geocoder = new GClientGeocoder();  geocoder.getLatLng(\"Konya\", "
                             "function(point) {if (!point) {external.DecodeJScript('map', "
                             "'returnstatus', '0', '', '', '');} else "
                             "{external.DecodeJScript('map', 'getpoint', point.lat(), point.lng(), "
                             "'', '');}});"));
    Page page;
    page.js.evaluate(QStringLiteral("known['Konya'] = new GLatLng(37.87, 32.48);"));
    EXPECT_EQ(page.Run(GetCoordinatesScript(QStringLiteral("Konya"), QStringLiteral("TR"))),
              (QStringList{"country|TR", "asked|Konya", "map|getpoint|37.87|32.48|"}));
    EXPECT_EQ(page.Run(GetCoordinatesScript(QStringLiteral("Yok"), QString())),
              (QStringList{"asked|Yok", "map|returnstatus|0||"}));
}

// Taken from the table below: zooms 0, 10 and 18 centre the map at that zoom. Zooms 25 and -1, and
// a zoom equal to the current 13, only pan to the point.
TEST(MapQueryScripts, GoToAddressPansOrCentresByTheZoomRule)
{
    Page page;
    page.js.evaluate(QStringLiteral("known['Ereğli Konya Türkiye'] = new GLatLng(37.5, 34.05);"));
    const struct
    {
        int Zoom;
        int Current;
        QString Move;
    } cases[] = {
        {10, 13, "centre|37.5,34.05|10"}, {0, 13, "centre|37.5,34.05|0"},
        {18, 13, "centre|37.5,34.05|18"}, {25, 13, "pan|37.5,34.05"},
        {-1, 13, "pan|37.5,34.05"},       {13, 13, "pan|37.5,34.05"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Zoom);
        // The move is logged before getpoint, so the statement moves the map before it reports the
        // point. With an empty country, no country line is logged.
        EXPECT_EQ(page.Run(GoToAddressScript(QStringLiteral("Ereğli Konya Türkiye"), QString(),
                                             c.Zoom, c.Current)),
                  (QStringList{"asked|Ereğli Konya Türkiye", c.Move, "map|getpoint|37.5|34.05|"}));
    }
    // Not found: no move.
    EXPECT_EQ(page.Run(GoToAddressScript(QStringLiteral("Yok"), QString(), 10, 13)),
              (QStringList{"asked|Yok", "map|returnstatus|0||"}));
}

// Apostrophes reach the geocoder as spaces, and CR and LF each become a space, so "\r\n" turns
// into two spaces. Double quotes, backslashes and the ");alert(1);// text arrive unchanged as one
// literal address. Nothing runs outside the getLatLng call, so the log holds exactly three
// entries.
TEST(MapQueryScripts, AwkwardAddressesGiveValidStatements)
{
    Page page;
    const struct
    {
        QString Address;
        QString Asked; // what the page's geocoder receives
    } cases[] = {
        {"Ali'nin Hanı", "Ali nin Hanı"},
        {"Satır\r\nsonu", "Satır  sonu"},
        {"\"Tırnak\" \\ yol", "\"Tırnak\" \\ yol"},
        {"x\");alert(1);//", "x\");alert(1);//"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Address.toStdString());
        // The country "T\"R" holds a double quote. It arrives intact, so the country string is
        // quoted as well.
        EXPECT_EQ(page.Run(GoToAddressScript(c.Address, QStringLiteral("T\"R"), 5, 13)),
                  (QStringList{"country|T\"R", "asked|" + c.Asked, "map|returnstatus|0||"}));
    }
}

// Only a response with Status.code 200 is read, and only Placemark[0] of it. The log shows
// address, Accuracy and CountryNameCode. In the Accuracy 0 case there is no Country entry and the
// last field is empty.
TEST(MapQueryScripts, GetAddressTakesTheFirstPlacemarkAndItsCountryWhenAccurate)
{
    Page page;
    const QString script = GetAddressScript(37.87, 32.48);
    EXPECT_TRUE(script.startsWith(QStringLiteral(
        "var geocoder = new GClientGeocoder(); geocoder.getLocations(new GLatLng(37.87, 32.48), "
        "getAddressInfo); function getAddressInfo(response) {if (!response || "
        "response.Status.code != 200) {external.DecodeJScript('map', 'returnstatus', '0', '', '', "
        "'');}  else {place = response.Placemark[0];")));
    const struct
    {
        const char *Answer;
        QString Report;
    } cases[] = {
        {"{Status: {code: 200}, Placemark: [{address: 'Konya, Türkiye', AddressDetails: "
         "{Accuracy: 4, Country: {CountryNameCode: 'TR'}}}, {address: 'x'}]}",
         "map|getaddress|Konya, Türkiye|4|TR"},
        {"{Status: {code: 200}, Placemark: [{address: 'Deniz', AddressDetails: {Accuracy: 0}}]}",
         "map|getaddress|Deniz|0|"},
        {"{Status: {code: 602}, Placemark: []}", "map|returnstatus|0||"},
        {"null", "map|returnstatus|0||"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Answer);
        // The answer is installed as the page's global locations before each run. The same script
        // text is reused for every case.
        page.js.evaluate(QStringLiteral("locations = %1;").arg(QString::fromUtf8(c.Answer)));
        EXPECT_EQ(page.Run(script), QStringList{c.Report});
    }
}

// From the cases: latitude 100 with longitude 200 gives 0,0, and latitude -91 alone resets only
// the latitude. The edges -90 and 180 are kept. Zoom 19 is kept, while 20 and -1 become 13. The
// output has a space before each comma.
TEST(MapQueryScripts, MovingClampsPositionAndZoom)
{
    EXPECT_EQ(PanAndZoomToScript(100, 200, 20),
              QStringLiteral("map.setCenter(new GLatLng(0 ,0), 13);"));
    EXPECT_EQ(PanAndZoomToScript(37.5, -33.25, 19),
              QStringLiteral("map.setCenter(new GLatLng(37.5 ,-33.25), 19);"));
    EXPECT_EQ(PanAndZoomToScript(-90, 180, -1),
              QStringLiteral("map.setCenter(new GLatLng(-90 ,180), 13);"));
    EXPECT_EQ(PanToScript(-91, 32.5), QStringLiteral("map.panTo(new GLatLng(0 ,32.5));"));
    // Numbers keep "." whatever the host's number format.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_EQ(PanToScript(37.125, 32.5), QStringLiteral("map.panTo(new GLatLng(37.125 ,32.5));"));
    // EXPECT rather than ASSERT keeps this reset reachable, so later tests run in the C locale.
    QLocale::setDefault(QLocale::c());
}

// Each street-view statement reads the current POV and replaces one of yaw, pitch or zoom, keeping
// the other two. The marker statement places the marker and adds it as an overlay.
TEST(MapQueryScripts, StreetViewStatements)
{
    EXPECT_EQ(ShowStreetViewManScript(37.5, 32.25),
              QStringLiteral("lastMarkerLocation = new GLatLng(37.5 ,32.25); "
                             "svmarker.setLatLng(lastMarkerLocation); map.addOverlay(svmarker);"));
    EXPECT_EQ(StreetViewYawScript(90.5),
              QStringLiteral("var oldPOV = panorama.getPOV(); var myPOV = {yaw:90.5, "
                             "pitch:oldPOV.pitch, zoom:oldPOV.zoom}; "
                             "panorama.setLocationAndPOV(svmarker.getLatLng(), myPOV);"));
    EXPECT_TRUE(StreetViewPitchScript(-10).contains(
        QStringLiteral("{yaw:oldPOV.yaw, pitch:-10, zoom:oldPOV.zoom}")));
    EXPECT_TRUE(StreetViewZoomScript(2).contains(
        QStringLiteral("{yaw:oldPOV.yaw, pitch:oldPOV.pitch, zoom:2}")));
}

// The table is the whole rule checked here. 46 gives 0 but 47 gives 90, while 136, 226 and 316
// give 0. Both 350 and 360 give 360, and values outside 0..360 give -1.
TEST(MapQueryScripts, AerialHeadingSnapsToQuarters)
{
    const std::pair<int, int> cases[]
        = {{30, 0},  {100, 90}, {200, 180}, {300, 270}, {350, 360}, {0, 0},   {45, 0},  {46, 0},
           {47, 90}, {136, 0},  {226, 0},   {316, 0},   {360, 360}, {-5, -1}, {400, -1}};
    for (const auto &[degree, heading] : cases)
        EXPECT_EQ(AerialHeading(degree), heading) << degree;
}

TEST(MapQueryScripts, ElevationRequestAndAnswer)
{
    // Longitude goes in X_Value and latitude in Y_Value.
    EXPECT_EQ(
        ElevationQuery(37.87, 32.48),
        QStringLiteral("/xmlwebservices2/elevation_service.asmx/getElevation?X_Value=32.48"
                       "&Y_Value=37.87&Elevation_Units=METER&Source_Layer=-1&Elevation_Only=TRUE"));
    // Every answer is parsed under both the C and the Turkish locale, so a decimal point must
    // parse the same in each.
    for (const char *locale : {"C", "tr_TR"}) {
        SCOPED_TRACE(locale);
        QLocale::setDefault(QLocale(QLatin1String(locale)));
        // Only the first complete <double> element counts: with two elements, -28 wins over 5. An
        // unclosed element, a non-number, an empty body or any other text gives -1.
        const std::pair<QString, double> cases[] = {
            {"<?xml version=\"1.0\"?><double>1016.5</double>", 1016.5},
            {"<double>-28</double><double>5</double>", -28},
            {"nodata", -1},
            {"", -1},
            {"<html>500 Internal Server Error</html>", -1},
            {"<double>12.5", -1},
            {"<double>yok</double>", -1},
        };
        for (const auto &[answer, height] : cases)
            EXPECT_DOUBLE_EQ(ParseElevation(answer), height) << answer.toStdString();
    }
    QLocale::setDefault(QLocale::c());
}

} // namespace
