// Test helper for the point windows: an installed database with points and report
// definitions, opened by the data module (PencereOrtami).
#pragma once

#include "PencereOrtami.h"
#include "features/NoktaAdresleri.h"

class NoktaPenceresiOrtami : public PencereOrtami
{
protected:
    // One point row: caption, hint, picture address, show and drag (a null QVariant is
    // stored as NULL).
    struct Nokta
    {
        QString caption, hint, resim;
        QVariant show, drag;
    };

    // Writes the points (indexm = their order) and opens the data module.
    void ac(const QList<Nokta> &noktalar, const QStringList &raporlar = {})
    {
        QStringList komutlar;
        for (int i = 0; i < noktalar.size(); ++i) {
            const Nokta &n = noktalar.at(i);
            komutlar << QStringLiteral(
                            "insert into noktalar (caption, hint, iconcustomimage, "
                            "show, drag, iconwidth, iconheight, latitude, longitude, "
                            "indexm) values (%1, %2, %3, %4, %5, 22, 35, 41.0, 29.0, %6)")
                            .arg(sql(n.caption), sql(n.hint), sql(n.resim), sql(n.show),
                                 sql(n.drag))
                            .arg(i);
            harita.markerSayisi = i + 1;
        }
        veriAc(komutlar, raporlar);
    }
};
