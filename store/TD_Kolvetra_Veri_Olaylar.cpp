// The dataset callbacks of the data module: detail binding, the reference columns written
// before a detail row is posted, and the overlay bookkeeping that keeps markers, polygons
// and directions in step with their records. Map work happens only once the records are on
// the map (KayitlarYuklendi), except hiding a deleted record's overlay and rebuilding a
// plan's route, which always run. An overlay position outside its collection (an indexm
// left from an earlier run) is skipped rather than allowed to stop the write.
#include "store/HaritaKoprusu.h"
#include "store/KolvetraDurum.h"
#include "store/TD_Kolvetra_Veri.h"

#include <cmath>

namespace Kolvetra {

using Db::Query;

namespace {

// The master's current id as an int, or 0 when the master is closed or its record has no id yet,
// as with a new record before its first post.
QVariant anahtar(Query &master)
{
    const QVariant id
        = master.Active() ? master.FieldByName(QStringLiteral("id")).Value() : QVariant();
    return id.isNull() ? QVariant(0) : QVariant(id.toInt());
}

// AsInteger of the indexm column: the record's position in its map collection, checked with icinde
// before any map call.
int indexm(Query &q)
{
    return q.FieldByName(QStringLiteral("indexm")).AsInteger();
}

bool icinde(int index, int count)
{
    return index >= 0 && index < count;
}

} // namespace

// Close, set, open in this order: the parameter is changed while the detail is closed, and
// reopening reads the rows for the new key.
void TD_Kolvetra_Veri::DetayBagla(Query &detail, const QString &param, Query &master)
{
    detail.Close();
    detail.ParamByName(param).SetValue(anahtar(master));
    detail.Open();
}

bool TD_Kolvetra_Veri::DetayBagli(Query &detail, const QString &param, Query &master)
{
    // True when the detail is open and already filtered by the master's current key; a new point
    // whose key went from none (0) to 12 gives false, so AfterPost rebinds it.
    return detail.Active() && detail.ParamByName(param).Value() == anahtar(master);
}

// --- points ------------------------------------------------------------------------------

void TD_Kolvetra_Veri::Q_NoktalarAfterInsert(Query &DataSet)
{
    if (!KayitlarYuklendi || !m_harita)
        return;
    m_harita->MarkerEkle();
    // The new marker is the last in the collection: with 5 markers before, MarkerEkle makes 6 and
    // indexm is set to 5.
    DataSet.FieldByName(QStringLiteral("indexm")).SetValue(m_harita->MarkerSayisi() - 1);
}

void TD_Kolvetra_Veri::Q_NoktalarAfterPost(Query &DataSet)
{
    // A first post gives the record its key: its detail list follows it from now on.
    if (!DetayBagli(*Q_NoktaRapor, QStringLiteral("rapor"), DataSet))
        Q_NoktalarAfterScroll(DataSet);
    if (!KayitlarYuklendi || !m_harita)
        return;
    const int index = indexm(DataSet);
    if (!icinde(index, m_harita->MarkerSayisi()))
        return;
    // All nine columns go over in one MarkerKaydi, then the icon is redrawn at the same position.
    MarkerKaydi k;
    k.caption = DataSet.FieldByName(QStringLiteral("caption")).AsString();
    k.hint = DataSet.FieldByName(QStringLiteral("hint")).AsString();
    k.drag = DataSet.FieldByName(QStringLiteral("drag")).AsBoolean();
    k.show = DataSet.FieldByName(QStringLiteral("show")).AsBoolean();
    k.iconWidth = DataSet.FieldByName(QStringLiteral("iconwidth")).AsInteger();
    k.iconHeight = DataSet.FieldByName(QStringLiteral("iconheight")).AsInteger();
    k.iconCustomImage = DataSet.FieldByName(QStringLiteral("iconcustomimage")).AsString();
    k.latitude = DataSet.FieldByName(QStringLiteral("latitude")).AsFloat();
    k.longitude = DataSet.FieldByName(QStringLiteral("longitude")).AsFloat();
    m_harita->MarkerKayittanYaz(index, k);
    m_harita->MarkerUpdateIcon(index);
}

void TD_Kolvetra_Veri::Q_NoktalarBeforeDelete(Query &DataSet)
{
    if (!m_harita)
        return;
    const int index = indexm(DataSet);
    if (!icinde(index, m_harita->MarkerSayisi()))
        return;
    // Runs even before the records are on the map; the marker is hidden and redrawn, not taken
    // out, so the count that other indexm values are checked against stays the same.
    m_harita->MarkerGoster(index, false);
    m_harita->MarkerUpdateIcon(index);
}

void TD_Kolvetra_Veri::Q_NoktalarAfterScroll(Query &DataSet)
{
    DetayBagla(*Q_NoktaRapor, QStringLiteral("rapor"), DataSet);
    // The selection follows the scrolled record only once the records are on the map; before that
    // SeciliNokta keeps its value.
    if (KayitlarYuklendi)
        SeciliNokta = indexm(DataSet);
}

// --- regions -----------------------------------------------------------------------------

void TD_Kolvetra_Veri::Q_BolgeAfterInsert(Query &DataSet)
{
    if (!KayitlarYuklendi || !m_harita)
        return;
    m_harita->PolygonEkle();
    DataSet.FieldByName(QStringLiteral("indexm")).SetValue(m_harita->PolygonSayisi() - 1);
}

void TD_Kolvetra_Veri::Q_BolgeAfterPost(Query &DataSet)
{
    // Both region details are rebound when either is still filtered by an old or missing key.
    if (!DetayBagli(*Q_BolgelerNoktalar, QStringLiteral("bolgeid"), DataSet)
        || !DetayBagli(*Q_BolgeRapor, QStringLiteral("bolges"), DataSet))
        Q_BolgeAfterScroll(DataSet);
    if (!KayitlarYuklendi || !m_harita)
        return;
    const int index = indexm(DataSet);
    // BolgeKayittanGuncelle finds the region by indexm itself and copies its style and visibility
    // onto the polygon.
    if (icinde(index, m_harita->PolygonSayisi()))
        m_harita->BolgeKayittanGuncelle(index);
}

void TD_Kolvetra_Veri::Q_BolgeBeforeDelete(Query &DataSet)
{
    if (!m_harita)
        return;
    const int index = indexm(DataSet);
    if (!icinde(index, m_harita->PolygonSayisi()))
        return;
    // As with markers, the polygon is hidden and redrawn rather than taken out of the collection.
    m_harita->PolygonGoster(index, false);
    m_harita->PolygonUpdatePoly(index);
}

void TD_Kolvetra_Veri::Q_BolgeAfterScroll(Query &DataSet)
{
    DetayBagla(*Q_BolgelerNoktalar, QStringLiteral("bolgeid"), DataSet);
    DetayBagla(*Q_BolgeRapor, QStringLiteral("bolges"), DataSet);
    if (KayitlarYuklendi)
        SeciliBolge = indexm(DataSet);
}

// --- route plans -------------------------------------------------------------------------

void TD_Kolvetra_Veri::Q_YolPlanlariAfterInsert(Query &DataSet)
{
    if (!KayitlarYuklendi || !m_harita)
        return;
    m_harita->DirectionEkle();
    DataSet.FieldByName(QStringLiteral("indexm")).SetValue(m_harita->DirectionSayisi() - 1);
}

void TD_Kolvetra_Veri::Q_YolPlanlariAfterPost(Query &DataSet)
{
    // The first plan of an empty table also enables the route-plan items here, and becomes
    // the selected plan that its stops are drawn on.
    if (!DetayBagli(*Q_YolPlaniNokta, QStringLiteral("plans"), DataSet))
        Q_YolPlanlariAfterScroll(DataSet);
    if (!KayitlarYuklendi || !m_harita)
        return;
    const int index = indexm(DataSet);
    if (!icinde(index, m_harita->DirectionSayisi()))
        return;
    TarifKaydi k;
    k.tipi = DataSet.FieldByName(QStringLiteral("tipi")).AsInteger();
    k.isaretGoster = DataSet.FieldByName(QStringLiteral("isaretgoster")).AsBoolean();
    k.cizgiRengi = DataSet.FieldByName(QStringLiteral("cizgirengi")).AsInteger();
    k.cizgiSaydamlik = DataSet.FieldByName(QStringLiteral("cizgisaydamlik")).AsFloat();
    // The line weight is stored as a real but the direction takes an int, truncated toward zero:
    // 2.9 gives 2, -1.5 gives -1.
    k.cizgiKalinligi
        = int(std::trunc(DataSet.FieldByName(QStringLiteral("cizgikalinligi")).AsFloat()));
    k.gorunurluk = DataSet.FieldByName(QStringLiteral("gorunurluk")).AsBoolean();
    m_harita->DirectionKayittanYaz(index, k);
}

void TD_Kolvetra_Veri::Q_YolPlanlariBeforeDelete(Query &DataSet)
{
    if (!m_harita)
        return;
    const int index = indexm(DataSet);
    // Only hidden; the direction keeps its place in the collection.
    if (icinde(index, m_harita->DirectionSayisi()))
        m_harita->DirectionGoster(index, false);
}

void TD_Kolvetra_Veri::Q_YolPlanlariAfterScroll(Query &DataSet)
{
    DetayBagla(*Q_YolPlaniNokta, QStringLiteral("plans"), DataSet);
    // The route-plan ribbon items are enabled only while at least one plan exists, and only then
    // does SeciliTarif change.
    const bool dolu = DataSet.RecordCount() > 0;
    if (TarifKomutlariniAyarla)
        TarifKomutlariniAyarla(dolu);
    if (KayitlarYuklendi && dolu)
        SeciliTarif = indexm(DataSet);
}

void TD_Kolvetra_Veri::Q_YolPlaniNoktaAfterPost(Query &DataSet)
{
    // Reopened so the rows come back in sira order with their lookup coordinates read afresh.
    DataSet.Close();
    DataSet.Open();
    QStringList routes;
    // Each stop becomes one "latitude,longitude" text: two stops give "41.1,29" and "41.2,29.1"; a
    // stop whose point has no coordinates gives "0,0".
    for (DataSet.First(); !DataSet.Eof(); DataSet.Next())
        routes << KonumYazisi(DataSet.FieldByName(QStringLiteral("latitude")).Value(),
                              DataSet.FieldByName(QStringLiteral("longitude")).Value());
    // The route goes to the selected plan's direction, not to a position read from the posted row,
    // and is sent even before the records are on the map.
    if (!m_harita || !icinde(SeciliTarif, m_harita->DirectionSayisi()))
        return;
    m_harita->DirectionRoutesAyarla(SeciliTarif, routes);
    m_harita->DirectionUpdateRoutes(SeciliTarif);
}

// --- reference columns of detail rows -----------------------------------------------------

void TD_Kolvetra_Veri::Q_BolgelerNoktalarBeforePost(Query &DataSet)
{
    // The reference column is taken from the parameter the detail is bound with, so a corner
    // posted while bound to region 7 gets bolgeid 7; a detail bound to no record gets 0.
    DataSet.FieldByName(QStringLiteral("bolgeid"))
        .SetValue(DataSet.ParamByName(QStringLiteral("bolgeid")).Value());
}

void TD_Kolvetra_Veri::Q_YolPlaniNoktaBeforePost(Query &DataSet)
{
    // A plan's stops take planid from the plans parameter in the same way.
    DataSet.FieldByName(QStringLiteral("planid"))
        .SetValue(DataSet.ParamByName(QStringLiteral("plans")).Value());
}

void TD_Kolvetra_Veri::Q_NoktaRaporBeforePost(Query &DataSet)
{
    // A point's report rows take noktaid from the rapor parameter.
    DataSet.FieldByName(QStringLiteral("noktaid"))
        .SetValue(DataSet.ParamByName(QStringLiteral("rapor")).Value());
}

void TD_Kolvetra_Veri::Q_BolgeRaporBeforePost(Query &DataSet)
{
    // Region report rows take bolgeid from bolges, not from the bolgeid parameter of the corner
    // rows.
    DataSet.FieldByName(QStringLiteral("bolgeid"))
        .SetValue(DataSet.ParamByName(QStringLiteral("bolges")).Value());
}

} // namespace Kolvetra
