// The decoder's drag-zoom, street view and route-optimiser rows: which event each page
// message raises with which values, and the answer slots it fills, under "." and ","
// host locales; bad numbers fail the call and leave the slots alone.
#include "map/TGoMaps.h"
#include "tests/support/FakeScriptHost.h"
#include "tests/support/QtPrinters.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Every test runs twice, once under "C" (decimal point) and once under tr_TR (decimal comma), so
// the decoder's number parsing is exercised in both host formats.
class DecoderRows : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        // The default locale is set before anything else, so both num and the decoder read numbers
        // in this run's format.
        QLocale::setDefault(QLocale(QLatin1String(GetParam())));
        // The fake script host stands in for a browser; tests feed page messages straight into
        // DecodeJScript.
        maps = std::make_unique<TGoMaps>(nullptr, new FakeScriptHost);
        TGoMaps *m = maps.get();
        // Every connected signal appends one text line to events, so a test can compare the exact
        // sequence of events raised.
        auto log = [this](const QString &line) { events << line; };
        // QString::number ignores the locale and uses 10 significant digits, so the expected texts
        // always use "." whatever locale the input was written in. For example, 220.25 prints as
        // "220.25".
        auto n = [](double v) { return QString::number(v, 'g', 10); };
        QObject::connect(m, &TGoMaps::OnDragZoomButtonClick, m, [=](QObject *) { log("zoom"); });
        QObject::connect(m, &TGoMaps::OnDragZoomBackButtonClick, m,
                         [=](QObject *) { log("zoomback"); });
        QObject::connect(m, &TGoMaps::OnDragZoomStart, m, [=](QObject *) { log("dragstart"); });
        QObject::connect(m, &TGoMaps::OnDragZoomEnd, m, [=](QObject *) { log("dragend"); });
        QObject::connect(m, &TGoMaps::OnDragZoomDragging, m,
                         [=](QObject *, double a, double b, double c, double d) {
                             log("dragging " + n(a) + " " + n(b) + " " + n(c) + " " + n(d));
                         });
        QObject::connect(
            m, &TGoMaps::OnStreetViewManDragEnd, m,
            [=](QObject *, double a, double b) { log("mandragend " + n(a) + " " + n(b)); });
        QObject::connect(m, &TGoMaps::OnStreetViewError, m,
                         [=](QObject *, int c) { log("sverror " + QString::number(c)); });
        QObject::connect(m, &TGoMaps::OnStreetViewNewYaw, m,
                         [=](QObject *, double v) { log("yaw " + n(v)); });
        QObject::connect(m, &TGoMaps::OnStreetViewNewPitch, m,
                         [=](QObject *, double v) { log("pitch " + n(v)); });
        QObject::connect(m, &TGoMaps::OnStreetViewNewZoom, m,
                         [=](QObject *, int v) { log("svzoom " + QString::number(v)); });
        QObject::connect(m, &TGoMaps::OnTSPError, m,
                         [=](QObject *, int c) { log("tsperror " + QString::number(c)); });
    }
    // The default locale goes back to C so later suites are not affected.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // A number as the page's numbers reach the host: in the host's format.
    static QString num(const char *text)
    {
        // Turns a "."-written number into the host format. Under tr_TR, "10.5" becomes "10,5".
        return QString::fromLatin1(text).replace(QLatin1Char('.'), QLocale().decimalPoint());
    }

    std::unique_ptr<TGoMaps> maps;
    QStringList events;
};

// An empty expected list means the message raised nothing at all: an unknown drag-zoom button, an
// unknown action, or an unknown tsp action.
TEST_P(DecoderRows, MessagesRaiseTheirEvents)
{
    const struct
    {
        const char *item, *action;
        QString p1, p2, p3, p4;
        QStringList expected;
    } rows[] = {
        {"dragzoom", "click", "zoom", "", "", "", {"zoom"}},
        {"dragzoom", "click", "zoomback", "", "", "", {"zoomback"}},
        {"dragzoom", "click", "other", "", "", "", {}},
        {"dragzoom", "dragstart", "", "", "", "", {"dragstart"}},
        {"dragzoom", "dragend", "", "", "", "", {"dragend"}},
        {"dragzoom",
         "dragging",
         num("10.5"),
         "20",
         "110",
         num("220.25"),
         {"dragging 10.5 20 110 220.25"}},
        {"dragzoom", "unknown", "", "", "", "", {}},
        {"streetview", "dragend", num("39.92"), num("32.85"), "", "", {"mandragend 39.92 32.85"}},
        {"streetview", "error", "600", "", "", "", {"sverror 600"}},
        {"streetview", "yawchanged", num("123.5"), "", "", "", {"yaw 123.5"}},
        {"streetview", "pitchchanged", num("-12.25"), "", "", "", {"pitch -12.25"}},
        {"streetview", "zoomchanged", "2", "", "", "", {"svzoom 2"}},
        {"tsp", "error", "1000", "", "", "", {"tsperror 1000"}},
        {"tsp", "whatever", "1", "", "", "", {}},
    };
    for (const auto &r : rows) {
        // Events are cleared for every row, so each row is checked on its own.
        events.clear();
        maps->DecodeJScript(r.item, r.action, r.p1, r.p2, r.p3, r.p4);
        EXPECT_EQ(events, r.expected) << r.item << " " << r.action << " " << r.p1.toStdString();
    }
}

TEST_P(DecoderRows, AnswerSlots)
{
    // Each slot is set to -1 first, so any other value proves that the decoder wrote it.
    maps->ReturnStatus = -1;
    maps->DecodeJScript("streetview", "manposition", num("41.01"), num("28.97"), "", "");
    EXPECT_EQ(maps->ReturnStatus, 1);
    EXPECT_DOUBLE_EQ(maps->ReturnPoint.Latitude, 41.01);
    EXPECT_DOUBLE_EQ(maps->ReturnPoint.Longitude, 28.97);
    EXPECT_FALSE(maps->ReturnPoint.Error);

    maps->ReturnTSPStatus = -1;
    // For a tsp latlng message, p1 "1" gives status 1 and stores the parsed point. p1 "0" gives
    // status 0, and its empty coordinate strings do not fail the call.
    maps->DecodeJScript("tsp", "latlng", "1", "Ankara", num("39.93"), num("32.86"));
    EXPECT_EQ(maps->ReturnTSPStatus, 1);
    EXPECT_DOUBLE_EQ(maps->ReturnTSPLatLon.Latitude, 39.93);
    EXPECT_DOUBLE_EQ(maps->ReturnTSPLatLon.Longitude, 32.86);
    maps->DecodeJScript("tsp", "latlng", "0", "Yok", "", "");
    EXPECT_EQ(maps->ReturnTSPStatus, 0);

    for (const char *finish : {"finishgoogle", "finishwb"}) {
        maps->ReturnTSPStatus = -1;
        maps->DecodeJScript("tsp", "load", finish, "", "", "");
        EXPECT_EQ(maps->ReturnTSPStatus, 1) << finish;
    }
    maps->ReturnTSPStatus = -1;
    // A tsp error message also sets ReturnTSPStatus to 0, on top of raising OnTSPError.
    maps->DecodeJScript("tsp", "error", "1000", "", "", "");
    EXPECT_EQ(maps->ReturnTSPStatus, 0);
}

TEST_P(DecoderRows, MatrixEntriesLandOnlyInsideTheOptimisersMatrix)
{
    // The optimiser sizes both matrices for its three stops before the page reports.
    const QVector<QVector<int>> empty(3, QVector<int>(3, 0));
    const struct
    {
        const char *kind, *value, *row, *column;
        // An entry is written only when its row and column both lie in 0..2. The rows try -1, -3,
        // 3 (equal to the size) and INT_MAX, and none of these may throw or change either matrix.
        int expectedRow, expectedColumn; // -1: nothing may change
    } rows[] = {
        {"distance", "12500", "1", "2", 1, 2},
        {"duration", "900", "2", "0", 2, 0},
        {"distance", "7", "-1", "0", -1, -1},
        {"distance", "7", "0", "-3", -1, -1},
        {"distance", "7", "3", "0", -1, -1},
        {"duration", "7", "0", "3", -1, -1},
        {"distance", "7", "2147483647", "2147483647", -1, -1},
    };
    // Each row starts from zeroed 3×3 matrices. For example, distance 12500 at row 1, column 2
    // must set only TSPDistances[1][2] and leave TSPDurations all zero.
    for (const auto &r : rows) {
        maps->TSPDistances = empty;
        maps->TSPDurations = empty;
        maps->DecodeJScript("tsp", "load", r.kind, r.value, r.row, r.column);
        QVector<QVector<int>> expected = empty;
        if (r.expectedRow >= 0)
            expected[r.expectedRow][r.expectedColumn] = QByteArray(r.value).toInt();
        const bool distance = QByteArray(r.kind) == "distance";
        EXPECT_EQ(distance ? maps->TSPDistances : maps->TSPDurations, expected)
            << r.kind << " " << r.row << "," << r.column;
        EXPECT_EQ(distance ? maps->TSPDurations : maps->TSPDistances, empty) << r.kind;
    }
    // Outside an optimiser run there is no matrix, and nothing grows one.
    maps->TSPDistances.clear();
    // An empty matrix stays empty: an in-range index for a 3×3 matrix still writes nothing when no
    // matrix exists.
    maps->DecodeJScript("tsp", "load", "distance", "5", "0", "0");
    EXPECT_TRUE(maps->TSPDistances.isEmpty());
}

TEST_P(DecoderRows, BadNumbersFailTheCallAndLeaveTheSlots)
{
    maps->ReturnStatus = -1;
    // A non-numeric value throws std::invalid_argument before any slot is touched, so each slot
    // keeps its -1.
    EXPECT_THROW(maps->DecodeJScript("streetview", "manposition", "kuzey", "1", "", ""),
                 std::invalid_argument);
    EXPECT_EQ(maps->ReturnStatus, -1);
    maps->ReturnTSPStatus = -1;
    EXPECT_THROW(maps->DecodeJScript("tsp", "error", "x", "", "", ""), std::invalid_argument);
    EXPECT_EQ(maps->ReturnTSPStatus, -1);
    EXPECT_THROW(maps->DecodeJScript("tsp", "load", "distance", "12", "a", "0"),
                 std::invalid_argument);
    EXPECT_TRUE(maps->TSPDistances.isEmpty());
    // The "?" fails parsing before the dragging event is raised, so no event appears in the log.
    EXPECT_THROW(maps->DecodeJScript("dragzoom", "dragging", "1", "2", "?", "4"),
                 std::invalid_argument);
    EXPECT_TRUE(events.isEmpty());
}

// Pixel coordinates must fit in int: p3 and p4 for mouse moves, p1 and p2 for right clicks. NaN,
// the infinities, and values beyond the int range all throw.
TEST_P(DecoderRows, PixelPositionsOutsideIntFailTheCall)
{
    TGoMaps *m = maps.get();
    auto log = [this](const QString &line) { events << line; };
    auto xy = [=](const char *name) {
        return [=](QObject *, double, double, int x, int y) {
            log(QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(x).arg(y));
        };
    };
    QObject::connect(m, &TGoMaps::OnMapMouseMove, m, xy("move"));
    QObject::connect(m, &TGoMaps::OnMapMouseOver, m, xy("over"));
    QObject::connect(m, &TGoMaps::OnMapMouseOut, m, xy("out"));
    QObject::connect(m, &TGoMaps::OnMapRightClick, m, [=](QObject *, int x, int y) {
        log(QStringLiteral("right %1 %2").arg(x).arg(y));
    });
    // 2147483648 is one past INT_MAX. The three exponent forms are each outside the int range.
    const char *bad[] = {"nan", "NaN", "inf", "-inf", "1e300", "-1e300", "3e10", "2147483648"};
    for (const char *value : bad) {
        const QString v = num(value);
        for (const char *action : {"mousemove", "mouseover", "mouseout"}) {
            EXPECT_THROW(m->DecodeJScript("map", action, num("37.5"), num("32.5"), v, "4"),
                         std::invalid_argument)
                << action << " x=" << value;
            EXPECT_THROW(m->DecodeJScript("map", action, num("37.5"), num("32.5"), "3", v),
                         std::invalid_argument)
                << action << " y=" << value;
        }
        m->DecodeJScript("map", "mouseover", "1", "2", "3", "4");
        // The log is cleared after the valid mouseover, so the check below sees only what the
        // failing right clicks raised.
        events.clear();
        EXPECT_THROW(m->DecodeJScript("map", "singlerightclick", v, "2", "", ""),
                     std::invalid_argument)
            << value;
        EXPECT_THROW(m->DecodeJScript("map", "singlerightclick", "1", v, "", ""),
                     std::invalid_argument)
            << value;
        EXPECT_TRUE(events.isEmpty()) << value;
    }
    // Fractions and the ends of the range still arrive.
    events.clear();
    // In-range fractions are truncated toward zero: 10.7 becomes 10 and -0.5 becomes 0. Both ends
    // of the int range, -2147483648 and 2147483647, pass unchanged.
    m->DecodeJScript("map", "mousemove", "1", "2", num("10.7"), num("-2147483648"));
    m->DecodeJScript("map", "singlerightclick", num("2147483647"), num("-0.5"), "", "");
    EXPECT_EQ(events, (QStringList{"move 10 -2147483648", "right 2147483647 0"}));
}

INSTANTIATE_TEST_SUITE_P(Locales, DecoderRows, ::testing::Values("C", "tr_TR"));

} // namespace
