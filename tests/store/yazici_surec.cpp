// Helper of the crash test: posts points through the data module's datasets in a loop and
// prints each sequence number once its post has returned, until it is killed.
//   yazici_surec <executable folder>
#include "platform/db/DbError.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    try {
        Kolvetra::TD_Kolvetra_Veri veri(QString::fromLocal8Bit(argv[1]));
        veri.DataModuleCreate();
        Kolvetra::Db::Query &n = *veri.Q_Noktalar;
        for (int k = 1;; ++k) {
            n.Append();
            const QString metin = QStringLiteral("kayit-%1").arg(k);
            n.FieldByName(QStringLiteral("caption")).SetValue(metin);
            n.FieldByName(QStringLiteral("hint")).SetValue(metin);
            n.FieldByName(QStringLiteral("iconwidth")).SetValue(k);
            n.FieldByName(QStringLiteral("latitude")).SetValue(k / 1000.0);
            n.Post();
            std::printf("%d\n", k);
            std::fflush(stdout);
        }
    } catch (const Kolvetra::Db::DbError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
