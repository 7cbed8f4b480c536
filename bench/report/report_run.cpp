// Report run time: from choosing a point's report until the preview has painted its first
// page, for a query that returns 10,000 rows from a private PostgreSQL server on loopback,
// beside the same run over one row as the floor (connection, template, preview window).
#include "bench/support/Figures.h"
#include "platform/report/ReportPreview.h"
#include "reports/RaporCalistir.h"
#include "reports/RaporNesneleri.h"
#include "store/TD_Kolvetra_Veri.h"
#include "tests/store/Sunucular.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// One-page template shared by both definitions: a header band, a master data band bound to dataset
// "Kolvetra" with the query's columns no, ad and tutar, and a footer with the page number over the
// page count. It is stored as the report column of each definition.
const char *const Sablon = R"(<?xml version="1.0" encoding="UTF-8"?>
<KolvetraReport version="1" name="Satirlar">
 <Dataset name="Kolvetra"/>
 <Page name="Page1" paper="9" width="210" height="297" orientation="portrait" marginLeft="10" marginTop="10" marginRight="10" marginBottom="10">
  <Band kind="pageHeader" name="Ust" height="8">
   <Memo name="baslik" left="0" top="0" width="190" height="8">Satırlar</Memo>
  </Band>
  <Band kind="masterData" name="Satir" height="5" dataset="Kolvetra">
   <Memo name="no" left="0" top="0" width="30" height="5">[Kolvetra."no"]</Memo>
   <Memo name="ad" left="30" top="0" width="100" height="5">[Kolvetra."ad"]</Memo>
   <Memo name="tutar" left="130" top="0" width="60" height="5" format="%2.2n">[Kolvetra."tutar"]</Memo>
  </Band>
  <Band kind="pageFooter" name="Alt" height="6">
   <Memo name="sayfa" left="0" top="0" width="190" height="6">[Page#] / [TotalPages#]</Memo>
  </Band>
 </Page>
</KolvetraReport>
)";

// Prints the message on stderr and returns false, so a caller can report and give its result in
// one return statement.
bool fail(const QString &what)
{
    std::fprintf(stderr, "bench_report_run: %s\n", qPrintable(what));
    return false;
}

// The installed layout with two definitions on the server (10,000 rows and one row) and a
// point linked to each.
bool layout(const QString &folder, const SunucuBilgisi &b)
{
    // The data module is opened on folder, so the database and its Temp folder go under Kolvetra
    // there. sqlite3 -bail stops at the first failing statement of the schema, and the run gives
    // up after 20 seconds or on a nonzero exit.
    QDir(folder).mkpath(QStringLiteral("Kolvetra/Temp"));
    const QString db = folder + QStringLiteral("/Kolvetra/kolvetra.db3");
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {QStringLiteral("-bail"), db,
             QStringLiteral(".read " KOLVETRA_SOURCE_DIR "/store/schema.sql")});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return fail(QStringLiteral("the local database could not be made"));
    bool ok = true;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("l"));
        c.setDatabaseName(db);
        c.open();
        QSqlQuery q(c);
        // Point id 1 is the point that both definitions are linked to below.
        ok = q.exec(
            QStringLiteral("insert into noktalar (id, caption, indexm) values (1, 'Depo', 0)"));
        // The definitions are inserted in this order, and the link rows below name them as raporid
        // 1 and 2, so "On bin" must come first.
        for (const char *tanimi : {"On bin", "Bir"}) {
            q.prepare(QStringLiteral(
                "insert into baglanti (tanimi, prg_servertipi, srv_server, srv_database, "
                "srv_username, srv_password, srv_port, srg_sql, rapor) values (?, 4, "
                "'127.0.0.1', ?, ?, ?, ?, ?, ?)"));
            q.addBindValue(QString::fromUtf8(tanimi));
            q.addBindValue(b.veritabani);
            q.addBindValue(b.kullanici);
            q.addBindValue(b.sifre);
            q.addBindValue(b.port);
            // The point's parameter value fills :ust. For the first definition the cap is 10000
            // and every server row comes back; for the second it is 1 and only row 1 comes back.
            q.addBindValue(QStringLiteral("select no, ad, tutar from satirlar where no <= "
                                          "cast(:ust as integer) order by no"));
            q.addBindValue(QByteArray(Sablon));
            // Once a step fails, ok stays false and the short circuit skips the later statements,
            // so the error shown is the first failure's.
            ok = ok && q.exec();
        }
        ok = ok
             && q.exec(QStringLiteral("insert into noktarapor (raporid, parametredegeri, noktaid) "
                                      "values (1, '10000', 1), (2, '1', 1)"));
        if (!ok)
            fail(q.lastError().text());
    }
    // Removed only after the block has destroyed the connection and query objects that use this
    // name.
    QSqlDatabase::removeDatabase(QStringLiteral("l"));
    return ok;
}

bool serverRows(const SunucuBilgisi &b)
{
    bool ok;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("s"));
        c.setHostName(QStringLiteral("127.0.0.1"));
        c.setPort(b.port);
        c.setDatabaseName(b.veritabani);
        c.setUserName(b.kullanici);
        c.setPassword(b.sifre);
        ok = c.open();
        QSqlQuery q(c);
        // generate_series fills 10,000 rows numbered 1 to 10000, with tutar as no times 1.25; for
        // example, row 4 has 5.00.
        ok = ok
             && q.exec(QStringLiteral("create table satirlar (no integer, ad varchar(60), "
                                      "tutar numeric(12,2))"))
             && q.exec(QStringLiteral("insert into satirlar select i, 'Satır ' || i, i * 1.25 "
                                      "from generate_series(1, 10000) i"));
        if (!ok)
            fail(c.lastError().text() + q.lastError().text());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("s"));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    // The secret store's key of this run, never the user's.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");

    PostgresSunucusu server;
    if (!server.baslat())
        return fail(server.atlamaNedeni.isEmpty() ? server.hata : server.atlamaNedeni) ? 0 : 1;
    QTemporaryDir folder;
    // The server table is made before the local layout that points at it; if either fails, the run
    // ends with status 1.
    if (!serverRows(server.bilgi) || !layout(folder.path(), server.bilgi))
        return 1;

    Kolvetra::TD_Kolvetra_Veri veri(folder.path());
    veri.DataModuleCreate();
    Kolvetra::RaporNesneleri nesneler(folder.path());
    QWidget window;
    Kolvetra::RaporCalistir runner(veri, nesneler, &window);
    ReportPreview *preview = nullptr;
    // The runner hands its prepared report to this hook rather than showing a preview itself. The
    // hook keeps the window in preview, so that once can wait for its first paint and then delete
    // it.
    runner.OnizlemeGoster = [&](const PreparedReport &r, const ReportPreviewOptions &o) {
        preview = new ReportPreview(r, &window);
        preview->setOptions(o);
        preview->show();
    };
    auto once = [&](const QString &name) {
        QElapsedTimer timer;
        timer.start();
        // Timing starts before the run, so it covers the connection, the query, preparation and
        // the window. A failed run, or one that never reached the hook, gives -1.
        if (!runner.Calistir(name, runner.NoktaBaglantilari()) || !preview)
            return -1.0;
        // Events are processed in slices of at most 5 ms until the preview has painted once.
        while (preview->paintCount() == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double ms = timer.nsecsElapsed() / 1e6;
        // Deleting the window before the next run keeps only one preview alive, and lets the null
        // check above catch a run that shows none.
        delete preview;
        preview = nullptr;
        return ms;
    };
    std::vector<double> tenThousand, one;
    // The two definitions alternate, so both see the same load, as the floor must.
    for (int i = 0; i < 7; ++i) {
        tenThousand.push_back(once(QStringLiteral("On bin")));
        one.push_back(once(QStringLiteral("Bir")));
        if (tenThousand.back() < 0 || one.back() < 0)
            return fail(QStringLiteral("a run failed")) ? 0 : 1;
    }
    const double big = Figures::median(tenThousand);
    const double floor = Figures::median(one);
    Figures::print("report_run_10k_rows_first_page_ms", big, "ms");
    Figures::print("report_run_1_row_first_page_ms", floor, "ms");
    // The ratio divides the 10,000-row median by the one-row median; for example, 300 ms over 60
    // ms gives 5x.
    Figures::print("report_run_10k_over_1_row_ratio", big / floor, "x");
    server.durdur();
    return 0;
}
