// The server-type pictures are drawn once per run: a drum (the usual sign of a database)
// in a colour of its own with a short name, readable at 32×32 and on any skin.
#include "reports/ServerTipleri.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cstring>

namespace Kolvetra::ServerTipleri {

namespace {

struct Tip
{
    const char *ad;
    const char *kisa;
    QRgb renk;
};

constexpr Tip Tipler[Sayi] = {
    {"ORACLE", "ORA", 0xC74634},    {"MICROSOFT SQL SERVER", "MS", 0xA91D22},
    {"MYSQL", "MY", 0x00758F},      {"INTERBASE (FIREBIRD)", "FB", 0xE36B0F},
    {"POSTGRESQL", "PG", 0x336791}, {"SQLITE", "SL", 0x0F80CC},
    {"DB2", "DB2", 0x1F70C1},       {"MICROSOFT ACCESS", "ACC", 0xA4373A},
    {"ASE", "ASE", 0x5A6B7B},       {"ADS", "ADS", 0x4C8C2B},
    {"ODBC", "OD", 0x6B4FA0},
};

QPixmap Ciz(const Tip &t)
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor renk = QColor::fromRgb(t.renk);
    // The drum: a body between two ellipses, the top one lighter.
    QPainterPath govde;
    govde.moveTo(3, 7);
    govde.lineTo(3, 25);
    govde.arcTo(QRectF(3, 21, 26, 8), 180, 180);
    govde.lineTo(29, 7);
    govde.closeSubpath();
    g.setPen(QPen(renk.darker(140), 1));
    g.setBrush(renk);
    g.drawPath(govde);
    g.setBrush(renk.lighter(150));
    g.drawEllipse(QRectF(3, 3, 26, 8));
    QFont f;
    f.setPixelSize(std::strlen(t.kisa) > 2 ? 9 : 11);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRectF(3, 12, 26, 14), Qt::AlignCenter, QString::fromLatin1(t.kisa));
    return p;
}

} // namespace

QString Ad(int kod)
{
    return kod >= 0 && kod < Sayi ? QString::fromLatin1(Tipler[kod].ad) : QString();
}

QIcon Resim(int kod)
{
    if (kod < 0 || kod >= Sayi)
        return {};
    static QList<QIcon> resimler = [] {
        QList<QIcon> l;
        for (const Tip &t : Tipler)
            l << QIcon(Ciz(t));
        return l;
    }();
    return resimler.at(kod);
}

} // namespace Kolvetra::ServerTipleri
