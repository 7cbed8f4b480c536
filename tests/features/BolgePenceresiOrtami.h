// Test helper for the region windows: an installed database with regions and report
// definitions, opened by the data module (PencereOrtami).
#pragma once

#include "PencereOrtami.h"

class BolgePenceresiOrtami : public PencereOrtami
{
protected:
    // One region row: its name and visibility (a null QVariant is stored as NULL), in the
    // first style of the style gallery.
    struct Bolge
    {
        QString tanimi;
        QVariant gorunurluk;
    };

    // Writes the regions (indexm = their order) and opens the data module.
    void ac(const QList<Bolge> &bolgeler, const QStringList &raporlar = {})
    {
        QStringList komutlar;
        for (int i = 0; i < bolgeler.size(); ++i) {
            komutlar << QStringLiteral("insert into bolgeler (tanimi, renk, saydamlik, "
                                       "cizgirengi, cizgisaydamlik, cizgikalinligi, "
                                       "gorunurluk, indexm) values (%1, 238557, 0.5, 238557, "
                                       "0.8, 3, %2, %3)")
                            .arg(sql(bolgeler.at(i).tanimi), sql(bolgeler.at(i).gorunurluk))
                            .arg(i);
            harita.polygonSayisi = i + 1;
        }
        veriAc(komutlar, raporlar);
    }

    // A column of the current region as the file holds it.
    QVariant dosyada(const QString &alan)
    {
        return kurulum.deger(
            QStringLiteral("select %1 from bolgeler where id = %2")
                .arg(alan)
                .arg(veri->Q_Bolge->FieldByName(QStringLiteral("id")).AsInteger()));
    }
};
