// The design step of a report definition, from the "Rapor Tasarımı" button until the
// designer's design surface is drawn: the post, the connection to the definition's SQLite
// database, the query opened with "0", the template written to the work file and loaded,
// and the designer shown. A definition with a 20-page template (each page a title, header,
// data band and footer with 40 objects in all) is timed beside one with a one-page template
// as the floor, and beside the designer alone on the same 20 pages.
#include "bench/support/Figures.h"
#include "bench/support/InstalledDatabase.h"
#include "bench/support/ManyPages.h"
#include "platform/db/Query.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/TemplateXml.h"
#include "reports/TF_Raporlar_Kayit.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

namespace {

ReportTemplate pages(int count)
{
    return manyPageTemplate(count, [](int) { return QStringLiteral("ad"); });
}

// Until the design surface is drawn: one synchronous paint of it once the designer is up.
double drawn(ReportDesigner &d, const QElapsedTimer &timer)
{
    d.findChild<QGraphicsView *>()->viewport()->repaint();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Kolvetra/Temp"));
    const QString external = dir.filePath(QStringLiteral("dis.db"));
    {
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dis"));
        db.setDatabaseName(external);
        db.open();
        QSqlQuery q(db);
        q.exec(
            QStringLiteral("create table musteri (id integer primary key, ad text, sehir text)"));
        for (int i = 0; i < 1000; ++i)
            q.exec(QStringLiteral("insert into musteri (ad, sehir) values ('Ad %1', '%2')")
                       .arg(i)
                       .arg(i % 81));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("dis"));

    const ReportTemplate twenty = pages(20);
    InstalledDatabase::install(
        dir.filePath(QStringLiteral("Kolvetra/kolvetra.db3")), [&](QSqlDatabase &db) {
            for (const ReportTemplate &t : {twenty, pages(1)}) {
                QSqlQuery q(db);
                q.prepare(QStringLiteral("insert into baglanti (tanimi, prg_servertipi, "
                                         "srv_database, srg_sql, rapor) values (?, 5, ?, ?, ?)"));
                q.addBindValue(QStringLiteral("Rapor %1").arg(t.pages.size() - 1));
                q.addBindValue(external);
                q.addBindValue(QStringLiteral("select * from musteri where sehir = :sehir"));
                q.addBindValue(TemplateXml::write(t));
                q.exec();
            }
        });

    Kolvetra::TD_Kolvetra_Veri veri(dir.path());
    veri.DataModuleCreate();
    TF_Raporlar_Kayit window(nullptr, dir.path());
    window.VeriBagla(&veri);
    window.show();
    QElapsedTimer timer;
    double last = -1;
    QObject::connect(&window, &TF_Raporlar_Kayit::TasarimciGosterildi, &window,
                     [&](ReportDesigner *d) {
                         last = drawn(*d, timer);
                         d->close();
                     });
    // The design step on the definition in row `row` (1: 20 pages, 2: one page).
    auto step = [&](int row) {
        veri.Q_Baglanti->SetRecNo(row);
        veri.Q_Baglanti->Edit();
        last = -1;
        timer.start();
        window.E_RaporTasarimiPropertiesButtonClick();
        if (last < 0)
            qFatal("bench: the design step did not show the designer");
        return last;
    };
    // The designer alone, shown and drawn the same way.
    auto designerOnly = [&] {
        timer.start();
        ReportDesigner d(twenty);
        double ms = -1;
        QTimer::singleShot(0, &d, [&] {
            ms = drawn(d, timer);
            d.close();
        });
        d.execModal();
        return ms;
    };
    step(2); // fonts, styles and the driver loaded once, outside the figures
    std::vector<double> big, small, alone;
    for (int i = 0; i < 7; ++i) {
        big.push_back(step(1));
        small.push_back(step(2));
        alone.push_back(designerOnly());
    }
    const double b = Figures::median(big);
    const double s = Figures::median(small);
    const double a = Figures::median(alone);
    Figures::print("report_design_open_ms", b, "ms");
    Figures::print("report_design_open_1_page_ms", s, "ms");
    Figures::print("report_design_open_designer_only_ms", a, "ms");
    Figures::print("report_design_open_20_to_1_ratio", b / s, "x");
    Figures::print("report_design_open_to_designer_only_ratio", b / a, "x");
    return 0;
}
