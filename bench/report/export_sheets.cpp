// Spreadsheet export timings: the prepared 10,000-row region list written to XLSX and to an
// OpenDocument spreadsheet, beside the CSV export of the same report (the plainest filter
// reading the same rows) as the floor on the same machine and load. Preparation is not
// counted: it is the same for every filter (bench_report prints it). The same exports run
// from the file cache of pages, and the memory that preparing into the cache and into
// memory each takes (resident size grown) shows what the cache keeps out of memory.
#include "bench/support/Figures.h"
#include "platform/report/BuiltinTemplates.h"
#include "platform/report/MemoryTable.h"
#include "platform/report/PageCache.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportExport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The resident size of this process in megabytes.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

template <typename Pages>
double exportSeconds(const Pages &report, ReportExport::Format format, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!ReportExport::write(report, format, path, &error))
        qFatal("%s", qPrintable(error));
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const auto tpl = BuiltinTemplates::load(QStringLiteral("Bolge"));
    if (!tpl)
        qFatal("Bolge template missing");
    MemoryTable table({{QStringLiteral("id"), QMetaType::Int, 0},
                       {QStringLiteral("caption"), QMetaType::QString, 100},
                       {QStringLiteral("la"), QMetaType::Double, 0},
                       {QStringLiteral("lo"), QMetaType::Double, 0}});
    for (int i = 0; i < 10000; ++i)
        table.appendRow(
            {i, QStringLiteral("Nokta %1 Çankaya").arg(i), 39.9 + i * 1e-5, 32.85 + i * 1e-5});
    ReportEngine engine;
    engine.setTemplate(*tpl);
    engine.setDataset(QStringLiteral("İçeren Bölgeler"), &table);
    QString error;
    // Into the cache first, so that the memory figure of the in-memory pages comes after.
    PageCache cache(dir.path());
    const double rssStart = residentMb();
    if (!engine.prepareToCache(cache, &error))
        qFatal("%s", qPrintable(error));
    const double rssCached = residentMb();
    if (!engine.prepare(&error))
        qFatal("%s", qPrintable(error));
    const double rssMemory = residentMb();
    const PreparedReport &report = engine.prepared();

    // The three filters alternate so that each sees the same load.
    std::vector<double> xlsx, ods, csv;
    for (int i = 0; i < 7; ++i) {
        xlsx.push_back(exportSeconds(report, ReportExport::Format::Xlsx,
                                     dir.filePath(QStringLiteral("bolge.xlsx"))));
        ods.push_back(exportSeconds(report, ReportExport::Format::Ods,
                                    dir.filePath(QStringLiteral("bolge.ods"))));
        csv.push_back(exportSeconds(report, ReportExport::Format::Csv,
                                    dir.filePath(QStringLiteral("bolge.csv"))));
    }
    std::vector<double> xlsxCached, odsCached;
    for (int i = 0; i < 7; ++i) {
        xlsxCached.push_back(exportSeconds(cache, ReportExport::Format::Xlsx,
                                           dir.filePath(QStringLiteral("onbellek.xlsx"))));
        odsCached.push_back(exportSeconds(cache, ReportExport::Format::Ods,
                                          dir.filePath(QStringLiteral("onbellek.ods"))));
    }
    const double x = Figures::median(xlsx);
    const double o = Figures::median(ods);
    const double c = Figures::median(csv);
    const double xc = Figures::median(xlsxCached);
    const double oc = Figures::median(odsCached);
    Figures::print("export_pages", report.pages.size(), "pages");
    Figures::print("export_xlsx_10k_rows_s", x, "s");
    Figures::print("export_ods_10k_rows_s", o, "s");
    Figures::print("export_csv_10k_rows_s", c, "s");
    Figures::print("export_xlsx_to_csv_ratio", x / c, "x");
    Figures::print("export_ods_to_csv_ratio", o / c, "x");
    Figures::print("export_xlsx_10k_rows_cached_s", xc, "s");
    Figures::print("export_ods_10k_rows_cached_s", oc, "s");
    Figures::print("export_cache_file_mb", cache.fileSize() / 1048576.0, "MB");
    Figures::print("prepare_10k_rows_cached_rss_mb", rssCached - rssStart, "MB");
    Figures::print("prepare_10k_rows_memory_rss_mb", rssMemory - rssCached, "MB");
    return 0;
}
