// The local data module at scale: opening the masters over 100,000 points, 10,000 regions
// and 1,000 plans; posting one edited record (as installed: write-ahead log, each post on
// disk when it returns; beside it the rollback journal and "Synchronous=NORMAL" for
// comparison, and the disk's own time for one synced page as the floor); locating a point by
// indexm among 100,000.
#include "bench/support/Figures.h"
#include "bench/support/InstalledDatabase.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <fcntl.h>
#include <unistd.h>

using namespace Kolvetra;

namespace {

void fill(const QString &path)
{
    InstalledDatabase::install(path, [](QSqlDatabase &db) {
        QSqlQuery q(db);
        q.prepare(
            QStringLiteral("insert into noktalar (iconheight, iconwidth, latitude, longitude, "
                           "show, drag, hint, iconcustomimage, caption, indexm) values "
                           "(37, 32, ?, ?, 1, 0, ?, 'http://127.0.0.1:8000/icon?i=3', ?, ?)"));
        for (int i = 0; i < 100000; ++i) {
            q.addBindValue(36 + (i % 1000) / 100.0);
            q.addBindValue(26 + (i / 1000) / 10.0);
            q.addBindValue(QStringLiteral("Nokta ipucu %1").arg(i));
            q.addBindValue(QStringLiteral("Nokta %1").arg(i));
            q.addBindValue(i);
            q.exec();
        }
        q.prepare(QStringLiteral("insert into bolgeler (tanimi, renk, saydamlik, cizgirengi, "
                                 "cizgisaydamlik, cizgikalinligi, gorunurluk, indexm) values "
                                 "(?, 255, 0.5, 0, 1, 2, 1, ?)"));
        for (int i = 0; i < 10000; ++i) {
            q.addBindValue(QStringLiteral("Bölge %1").arg(i));
            q.addBindValue(i);
            q.exec();
        }
        q.prepare(QStringLiteral("insert into yolplanlari (tanimi, cizgirengi, cizgikalinligi, "
                                 "isaretgoster, gorunurluk, tipi, indexm, cizgisaydamlik) values "
                                 "(?, 255, 3, 1, 1, 1, ?, 0.8)"));
        for (int i = 0; i < 1000; ++i) {
            q.addBindValue(QStringLiteral("Plan %1").arg(i));
            q.addBindValue(i);
            q.exec();
        }
    });
}

// Median time of posting one edited point, on the data module's connection as it is
// (journalMode empty) or after moving the file to another journal mode for comparison.
double postOne(TD_Kolvetra_Veri &veri, const QString &journalMode)
{
    if (!journalMode.isEmpty()) {
        QSqlQuery pragma(veri.LocalVeri->handle());
        if (!pragma.exec(QStringLiteral("PRAGMA journal_mode = ") + journalMode) || !pragma.next()
            || pragma.value(0).toString().compare(journalMode, Qt::CaseInsensitive) != 0)
            qFatal("bench store: journal mode %s not set", qPrintable(journalMode));
    }
    Db::Query &n = *veri.Q_Noktalar;
    std::vector<double> samples;
    for (int i = 0; i < 100; ++i) {
        n.SetRecNo(1 + int(QRandomGenerator::global()->bounded(n.RecordCount())));
        QElapsedTimer t;
        t.start();
        n.Edit();
        n.FieldByName(QStringLiteral("caption")).SetValue(QStringLiteral("Düzenlendi %1").arg(i));
        n.Post();
        samples.push_back(t.nsecsElapsed() / 1e6);
    }
    return Figures::median(samples);
}

// The floor under any durable post: appending one 4 KiB page to a file in the same folder
// and waiting for the disk (what one synced commit of the log costs at the least).
double syncFloor(const QString &folder)
{
    const QByteArray path = QDir(folder).filePath(QStringLiteral("taban.bin")).toLocal8Bit();
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        qFatal("bench store: %s cannot be written", path.constData());
    const QByteArray page(4096, 'k');
    std::vector<double> samples;
    for (int i = 0; i < 100; ++i) {
        QElapsedTimer t;
        t.start();
        if (::write(fd, page.constData(), size_t(page.size())) != page.size() || ::fdatasync(fd))
            qFatal("bench store: writing %s failed", path.constData());
        samples.push_back(t.nsecsElapsed() / 1e6);
    }
    ::close(fd);
    ::unlink(path.constData());
    return Figures::median(samples);
}

double postOneSyncNormal(TD_Kolvetra_Veri &veri)
{
    veri.LocalVeri->Close();
    veri.LocalVeri->SetSpecificOptions(QStringLiteral("Synchronous=NORMAL"));
    veri.LocalVeri->Open();
    return postOne(veri, QString());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    fill(dir.filePath(QStringLiteral("Kolvetra/kolvetra.db3")));

    std::vector<double> open;
    for (int run = 0; run < 6; ++run) {
        QElapsedTimer t;
        t.start();
        TD_Kolvetra_Veri veri(dir.path());
        veri.DataModuleCreate();
        if (run > 0) // the first run warms the file cache
            open.push_back(t.nsecsElapsed() / 1e9);
        if (veri.Q_Noktalar->RecordCount() != 100000)
            qFatal("bench store: expected 100000 points");
    }
    Figures::print("open_masters_100k_s", Figures::median(open), "s");

    TD_Kolvetra_Veri veri(dir.path());
    veri.DataModuleCreate();
    Db::Query &n = *veri.Q_Noktalar;
    const int calls = 1000;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < calls; ++i)
        if (!n.Locate(QStringLiteral("indexm"), int(QRandomGenerator::global()->bounded(100000))))
            qFatal("bench store: locate missed");
    Figures::print("locate_indexm_100k_ms", t.nsecsElapsed() / 1e6 / calls, "ms");

    // As installed (write-ahead log, each commit synced), then side by side the rollback
    // journal it used before (also synced), then the log with unsynced commits.
    if (veri.LocalVeri->JournalMode() != u"wal")
        qFatal("bench store: the data module did not switch the file to its log");
    Figures::print("post_one_record_ms", postOne(veri, QString()), "ms");
    Figures::print("post_one_record_sync_floor_ms", syncFloor(dir.path()), "ms");
    Figures::print("post_one_record_rollback_journal_ms", postOne(veri, QStringLiteral("delete")),
                   "ms");
    Figures::print("post_one_record_sync_normal_ms", postOneSyncNormal(veri), "ms");
    return 0;
}
