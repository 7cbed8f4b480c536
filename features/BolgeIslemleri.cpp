// The region routines of the main window. A region record meets its polygon through
// indexm; its corner rows are the polygon's vertices in the order the database returns
// them. Corner handles are markers with the handle picture whose caption names the polygon
// and vertex they belong to; they are created once and then only shown and hidden.
#include "features/BolgeIslemleri.h"
#include "features/KayitDongusu.h"
#include "features/VeriAlani.h"

#include "features/NoktaAdresleri.h"
#include "features/NoktaIslemleri.h"
#include "map/THarita.h"
#include "map/overlays/TMarker.h"
#include "map/overlays/TMarkers.h"
#include "map/overlays/TPoly.h"
#include "map/overlays/TVertexs.h"
#include "platform/db/Transaction.h"
#include "platform/report/MemoryTable.h"
#include "platform/ui/ribbon/Ribbon.h"
#include "platform/ui/ribbon/RibbonItem.h"
#include "store/HaritaKoprusuOverlays.h"
#include "store/KolvetraDurum.h"
#include "store/TD_Kolvetra_Veri.h"

#include <optional>
#include <stdexcept>

namespace Kolvetra {

namespace {

// The six region items that a selection enables.
const char *const BolgeOgeleri[] = {"A_BolgeBicim",   "A_BolgeMail", "A_YazdirBolge",
                                    "A_BolgeDuzenle", "A_BolgeSil",  "A_BolgeRaporlar"};

// Returns the position of the named field in the query's field list. It throws logic_error when
// the name is absent, so a schema mismatch stops with a message instead of reading another column.
int alanNo(const Db::Query &q, const char *name)
{
    for (int i = 0; i < q.FieldCount(); ++i)
        if (q.Fields(i).FieldName() == QLatin1String(name))
            return i;
    throw std::logic_error(std::string("The dataset has no field ") + name);
}

// Packs a colour with red in the low byte. renk(255, 255, 255) is 16777215, the white fill that
// YeniBolge stores. renk(128, 128, 128) is 8421504, its grey line colour.
int renk(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}

// A corner row's coordinate, or nothing when it is empty or no number.
std::optional<double> koordinat(const Db::Field &f)
{
    // A null field or a value that does not convert to double yields no coordinate.
    // KayittanBolgeGuncelle then skips that corner.
    if (f.IsNull())
        return std::nullopt;
    bool ok = false;
    const double v = f.Value().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace

// Builds a handle's caption as "polygon-vertex", for example {2, 5} gives "2-5". StrtoBolge reads
// it back.
QString BolgetoStr(const TBolge &Bolge)
{
    return QString::number(Bolge.BolgeId) + QLatin1Char('-') + QString::number(Bolge.VertexId);
}

// Splits at the first '-'. "2-5" gives {2, 5}. A part that does not convert, as in "x-5", becomes
// -1, which the range checks in KoseTasi reject. A string without '-' returns a value-initialized
// TBolge.
TBolge StrtoBolge(const QString &Str)
{
    const int tire = Str.indexOf(QLatin1Char('-'));
    if (tire < 0)
        return {};
    // A part that is no integer names no polygon or vertex.
    auto sayi = [](const QString &t) {
        bool ok = false;
        const int v = t.toInt(&ok);
        return ok ? v : -1;
    };
    return {sayi(Str.left(tire)), sayi(Str.mid(tire + 1))};
}

// Even-odd ray test. Each edge from b to a that straddles the line at Y counts when its crossing
// lies to the right of X. The half-open test counts a vertex on the line only once and never
// divides by a zero height. Square (0,0), (0,1), (1,1), (1,0) with point (0.5, 0.5): only the edge
// at X = 1 counts, so the point is inside. An empty list is never inside.
bool PtInPoly(const TNoktalar &Points, double X, double Y)
{
    const int n = int(Points.size());
    if (n == 0)
        return false;
    bool inside = false;
    int j = n - 1;
    for (int i = 0; i < n; ++i) {
        const TTarif &a = Points[i], &b = Points[j];
        if (((a.Y <= Y && Y < b.Y) || (b.Y <= Y && Y < a.Y))
            && X < a.X + (b.X - a.X) * (Y - a.Y) / (b.Y - a.Y))
            inside = !inside;
        j = i;
    }
    return inside;
}

// Only ASCII a to z are raised, so letters such as ö, ç, ğ and İ stay as they are. "Konya" becomes
// "KONYA BöLGESININ İçERDIğI NOKTALAR".
QString BolgeBasligi(const QString &tanimi)
{
    QString t = tanimi + QStringLiteral(" Bölgesinin İçerdiği Noktalar");
    for (QChar &c : t)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return t;
}

// Returns corner offsets that YeniBolge adds to the last position, and the first offset puts a
// corner on that position itself. Tags 3, 4 and 5 give that many corners, tags 6 and 8 each give
// the eight listed, and any other tag gives none.
QVector<TTarif> BolgeIslemleri::SekilKoseleri(int Tag)
{
    switch (Tag) {
    case 3:
        return {{0, 0}, {-0.01, -0.01}, {-0.01, 0.01}};
    case 4:
        return {{0, 0}, {0, -0.01}, {-0.01, -0.01}, {-0.01, 0}};
    case 5:
        return {{0, 0}, {-0.005, -0.01}, {-0.01, -0.005}, {-0.01, 0.005}, {-0.005, 0.01}};
    case 6:
        return {{0, 0},        {-0.01, -0.01}, {-0.02, -0.01}, {-0.03, 0},
                {-0.03, 0.01}, {-0.02, 0.02},  {-0.01, 0.02},  {0, 0.01}};
    case 8:
        return {{0, 0},     {-0.01, -0.01}, {-0.02, -0.02}, {-0.03, -0.01},
                {-0.04, 0}, {-0.03, 0.01},  {-0.02, 0.02},  {-0.01, 0.01}};
    default:
        return {};
    }
}

// The window becomes the QObject parent, so this object is deleted with it. The ribbon and the map
// are only referenced.
BolgeIslemleri::BolgeIslemleri(Platform::Ribbon *serit, THarita *harita, QWidget *pencere)
    : QObject(pencere)
    , fSerit(serit)
    , fHarita(harita)
    , fPencere(pencere)
{}

BolgeIslemleri::~BolgeIslemleri() = default;

// Must run before the routines that read fVeri unchecked, such as KayittanBolgeGuncelle,
// VertexEkle, YeniBolge, BolgeBicimDegistir and the click handlers. BolgeBul, BolgeleriOlustur and
// KoseTasi test fVeri for null.
void BolgeIslemleri::VeriBagla(TD_Kolvetra_Veri *veri, HaritaKoprusuOverlays *kopru)
{
    fVeri = veri;
    fKopru = kopru;
}

// Looks a ribbon item up by name. It throws logic_error when the name is missing, so a mistyped
// name in BolgeOgeleri fails loudly.
Platform::RibbonItem *BolgeIslemleri::A(const char *name) const
{
    Platform::RibbonItem *item = fSerit->item(QString::fromLatin1(name));
    if (!item)
        throw std::logic_error(std::string("The ribbon has no item ") + name);
    return item;
}

// Moves Q_Bolge's current row to the region whose indexm equals Ids. BolgeBicimDegistir and
// KoseTasi rely on this: after a true result they work on that row. The result is false when no
// data is bound, the query is closed or no row matches.
bool BolgeIslemleri::BolgeBul(int Ids)
{
    return fVeri && fVeri->Q_Bolge->Active()
           && fVeri->Q_Bolge->Locate(QStringLiteral("indexm"), Ids);
}

// For each region record, the lambda adds a polygon and stores the polygon's index in indexm,
// which ties the record to it. It then pushes the record's look and its corners to that polygon.
// On an empty map the third record gets indexm 2.
void BolgeIslemleri::BolgeleriOlustur()
{
    if (!fVeri || !fVeri->Q_Bolge->Active())
        return;
    Db::Query &q = *fVeri->Q_Bolge;
    TPolygons &polygons = *fHarita->Polygons();
    const std::exception_ptr ilkHata = HerKayitta(*fVeri->LocalVeri, q, [&] {
        polygons.Add();
        q.Edit();
        alan(q, "indexm").SetValue(polygons.Count() - 1);
        q.Post();
        BolgeKayittanGuncelle(polygons.Count() - 1);
        KayittanBolgeGuncelle();
    });
    // HerKayitta hands back an exception pointer. When that pointer is set, it is rethrown here,
    // after the walk.
    if (ilkHata)
        std::rethrow_exception(ilkHata);
}

// Does nothing when there is no bridge or Ids lies outside the polygon list.
void BolgeIslemleri::BolgeKayittanGuncelle(int Ids)
{
    if (fKopru && Ids >= 0 && Ids < fHarita->Polygons()->Count())
        fKopru->BolgeKayittanGuncelle(Ids);
}

// Rebuilds the current region's polygon from every row of Q_BolgelerNoktalar, keeping the rows'
// order. The walk leaves that query positioned at its end.
void BolgeIslemleri::KayittanBolgeGuncelle()
{
    Db::Query &b = *fVeri->Q_Bolge;
    Db::Query &koseler = *fVeri->Q_BolgelerNoktalar;
    TPolygons &polygons = *fHarita->Polygons();
    if (!b.Active() || b.IsEmpty())
        return;
    const int index = alan(b, "indexm").AsInteger();
    if (index < 0 || index >= polygons.Count())
        return;
    TPolygon *p = polygons.Items(index);
    // The catch block closes the update bracket before rethrowing, so a failure inside the walk
    // still ends the update.
    polygons.BeginUpdate();
    try {
        p->Vertexs().Clear();
        if (koseler.Active())
            for (koseler.First(); !koseler.Eof(); koseler.Next()) {
                // A corner without a readable place is left out; the rest are drawn.
                const auto enlem = koordinat(alan(koseler, "enlem"));
                const auto boylam = koordinat(alan(koseler, "boylam"));
                if (enlem && boylam)
                    p->Vertexs().Add(*enlem, *boylam, -1);
            }
        p->UpdatePoly();
    } catch (...) {
        polygons.EndUpdate();
        throw;
    }
    polygons.EndUpdate();
}

// Appends one corner row at La, Lo to Q_BolgelerNoktalar and posts it at once.
void BolgeIslemleri::VertexEkle(double La, double Lo)
{
    Db::Query &k = *fVeri->Q_BolgelerNoktalar;
    k.Append();
    alan(k, "enlem").SetValue(La);
    alan(k, "boylam").SetValue(Lo);
    k.Post();
}

void BolgeIslemleri::YeniBolge(int Tag)
{
    Db::Query &b = *fVeri->Q_Bolge;
    Db::Query &k = *fVeri->Q_BolgelerNoktalar;
    {
        // The region and its corners reach the file together or not at all.
        std::optional<Db::Transaction> islem(std::in_place, *fVeri->LocalVeri);
        try {
            b.Append();
            alan(b, "tanimi").SetValue(QStringLiteral("Yeni Bölge"));
            alan(b, "renk").SetValue(16777215);
            alan(b, "saydamlik").SetValue(0.5);
            alan(b, "cizgirengi").SetValue(8421504);
            alan(b, "cizgikalinligi").SetValue(3);
            alan(b, "cizgisaydamlik").SetValue(1);
            alan(b, "gorunurluk").SetValue(true);
            b.Post();
            for (const TTarif &kose : SekilKoseleri(Tag))
                VertexEkle(SonEnlem + kose.X, SonBoylam + kose.Y);
            islem->Commit();
        } catch (...) {
            // Nothing of the region was kept: the lists read the file again and its
            // polygon stays hidden.
            const int index = b.State() == Db::DatasetState::Browse && !b.IsEmpty()
                                  ? alan(b, "indexm").AsInteger()
                                  : -1;
            if (k.State() != Db::DatasetState::Browse)
                k.Cancel();
            if (b.State() != Db::DatasetState::Browse)
                b.Cancel();
            islem.reset();
            b.Refresh();
            if (index >= 0 && index < fHarita->Polygons()->Count())
                fHarita->Polygons()->Items(index)->SetShow(false);
            throw;
        }
    }
    // The map object is created only after the commit. It stays alive until the function returns,
    // so it spans the drawing of the new polygon.
    HaritaGonderimi gonderim(fHarita);
    KayittanBolgeGuncelle();
}

// The selection is recorded even before the records are loaded. After that, the routine hides
// every handle, enables the six region items, switches to the regions tab and shows this region's
// handles.
void BolgeIslemleri::BolgeSec(int Index)
{
    SeciliBolge = Index;
    if (!KayitlarYuklendi)
        return;
    if (!BolgeBul(Index))
        return;
    HaritaGonderimi gonderim(fHarita);
    BolgeYokEt();
    for (const char *n : BolgeOgeleri)
        A(n)->setEnabled(true);
    fSerit->setActiveTab(fSerit->tab(QStringLiteral("rt_bolgeler")));
    BolgeMarker(Index);
}

// Shows every marker at exactly this position, compared with ==, and reports whether there was
// any. This includes markers that are not handles.
bool BolgeIslemleri::NoktadaVarmi(double La, double Lo)
{
    TMarkers &markers = *fHarita->Markers();
    bool var = false;
    for (int i = 0; i < markers.Count(); ++i) {
        TMarker *m = markers.Items(i);
        if (m->Latitude() == La && m->Longitude() == Lo) {
            m->SetShow(true);
            m->UpdateIcon();
            var = true;
        }
    }
    return var;
}

// Adds one draggable handle per vertex that has no marker yet. The caption "Ids-i" lets KoseTasi
// find the polygon and vertex again. The anchor (10, 40) of the 20 by 40 icon is its bottom
// centre.
void BolgeIslemleri::BolgeMarker(int Ids)
{
    TPolygons &polygons = *fHarita->Polygons();
    if (Ids < 0 || Ids >= polygons.Count())
        return;
    TPolygon *p = polygons.Items(Ids);
    TMarkers &markers = *fHarita->Markers();
    for (int i = 0; i < p->Vertexs().Count(); ++i) {
        const TVertex *v = p->Vertexs().Items(i);
        if (NoktadaVarmi(v->Latitude(), v->Longitude()))
            continue;
        TMarker *m = markers.Add();
        m->SetLatitude(v->Latitude());
        m->SetLongitude(v->Longitude());
        m->SetShow(true);
        m->SetDraggable(true);
        m->Icon().SetIconType(itCustom);
        m->Icon().SetWidth(20);
        m->Icon().SetHeight(40);
        m->Icon().SetImageURL(CubukAdresi());
        // The foot of the handle's post stands on the corner.
        m->Icon().SetCustomAnchorX(10);
        m->Icon().SetCustomAnchorY(40);
        m->Icon().SetCaption(BolgetoStr({Ids, i}));
        m->UpdateIcon();
    }
}

// Handles are recognised by their image URL. They are hidden but stay in the marker list, so
// BolgeMarker can show them again through NoktadaVarmi.
void BolgeIslemleri::BolgeYokEt()
{
    TMarkers &markers = *fHarita->Markers();
    HaritaGonderimi gonderim(fHarita);
    const QString cubuk = CubukAdresi();
    for (int i = 0; i < markers.Count(); ++i) {
        TMarker *m = markers.Items(i);
        if (m->Icon().ImageURL() == cubuk) {
            m->SetShow(false);
            m->UpdateIcon();
        }
    }
}

// Moves a corner after its handle has been dragged. The old vertex position serves as the key for
// finding the corner row, so it is read before anything changes. Any mismatch, such as a bad
// caption, an index out of range or no row at the old position, returns without changes.
void BolgeIslemleri::KoseTasi(int MarkerIndex, double Latitude, double Longitude)
{
    TMarkers &markers = *fHarita->Markers();
    TPolygons &polygons = *fHarita->Polygons();
    if (!fVeri || MarkerIndex < 0 || MarkerIndex >= markers.Count())
        return;
    const TBolge b = StrtoBolge(markers.Items(MarkerIndex)->Icon().Caption());
    if (b.BolgeId < 0 || b.BolgeId >= polygons.Count())
        return;
    TPolygon *p = polygons.Items(b.BolgeId);
    if (b.VertexId < 0 || b.VertexId >= p->Vertexs().Count())
        return;
    TVertex *v = p->Vertexs().Items(b.VertexId);
    const double eskiEnlem = v->Latitude(), eskiBoylam = v->Longitude();
    if (!BolgeBul(b.BolgeId))
        return;
    Db::Query &k = *fVeri->Q_BolgelerNoktalar;
    // The corner row is found by exact equality of both coordinates. When two corners share a
    // place, the row Locate finds first is the one moved.
    if (!k.Active()
        || !k.Locate(QStringLiteral("enlem;boylam"), QVariantList{eskiEnlem, eskiBoylam}))
        return;
    k.Edit();
    alan(k, "enlem").SetValue(Latitude);
    alan(k, "boylam").SetValue(Longitude);
    k.Post();
    // Only this polygon is drawn again, through its own corner list's batch: a batch of the
    // polygons would re-create every region of the map for one moved corner. The statements
    // go to the page without a wait, as nothing here needs their answer.
    HaritaGonderimi gonderim(fHarita);
    p->Vertexs().BeginUpdate();
    v->SetLatitude(Latitude);
    v->SetLongitude(Longitude);
    p->Vertexs().EndUpdate();
}

// Tag 0 to 9 picks a look. The first five use one colour for the fill and the line; the last five
// use a white fill at 0.3 with a coloured line. The look is written to the selected region.
void BolgeIslemleri::BolgeBicimDegistir(int Tag)
{
    struct Bicim
    {
        int renk;
        double saydamlik;
        int cizgirengi;
        double cizgisaydamlik;
        int cizgikalinligi;
    };
    const int beyaz = renk(255, 255, 255);
    const Bicim bicimler[10] = {
        {renk(221, 163, 3), 0.5, renk(221, 163, 3), 0.8, 3},
        {renk(206, 70, 0), 0.5, renk(206, 70, 0), 0.8, 3},
        {renk(134, 178, 208), 0.5, renk(134, 178, 208), 0.8, 3},
        {renk(180, 200, 26), 0.5, renk(180, 200, 26), 0.8, 3},
        {renk(131, 54, 146), 0.5, renk(131, 54, 146), 0.8, 3},
        {beyaz, 0.3, renk(142, 7, 7), 1, 3},
        {beyaz, 0.3, renk(7, 58, 142), 1, 3},
        {beyaz, 0.3, renk(114, 7, 142), 1, 3},
        {beyaz, 0.3, renk(31, 154, 54), 1, 3},
        {beyaz, 0.3, renk(31, 154, 132), 1, 3},
    };
    if (Tag < 0 || Tag > 9 || !BolgeBul(SeciliBolge))
        return;
    const Bicim &s = bicimler[Tag];
    Db::Query &b = *fVeri->Q_Bolge;
    b.Edit();
    alan(b, "renk").SetValue(s.renk);
    alan(b, "saydamlik").SetValue(s.saydamlik);
    alan(b, "cizgirengi").SetValue(s.cizgirengi);
    alan(b, "cizgisaydamlik").SetValue(s.cizgisaydamlik);
    alan(b, "cizgikalinligi").SetValue(s.cizgikalinligi);
    // The map object is created before Post, so Post runs within its scope.
    HaritaGonderimi gonderim(fHarita);
    b.Post();
}

// Puts the region into edit and asks KayitPenceresi for the user's answer; without that callback,
// the edits are kept. Q_BolgeRapor's open row is then finished the same way. If the region already
// left edit mode in the meantime, nothing else is done.
void BolgeIslemleri::A_BolgeDuzenleClick()
{
    Db::Query &b = *fVeri->Q_Bolge;
    if (!b.Active() || b.IsEmpty())
        return;
    b.Edit();
    const bool sakla = KayitPenceresi ? KayitPenceresi() : true;
    AcikSatiriBitir(fVeri->Q_BolgeRapor, sakla);
    if (b.State() == Db::DatasetState::Browse)
        return;
    // "İptal" gives the edits up; "Tamam" and the close box keep them.
    if (sakla)
        b.Post();
    else
        b.Cancel();
}

// Deletes the current region row, then clears the selection through the callback when one is set.
void BolgeIslemleri::A_BolgeSilClick()
{
    Db::Query &b = *fVeri->Q_Bolge;
    if (!b.Active() || b.IsEmpty())
        return;
    b.Delete();
    if (SecimiTemizle)
        SecimiTemizle();
}

// Builds the polygon from the corner rows, using enlem as X and boylam as Y. Every point whose
// latitude and longitude fall inside it goes into Q_Secim as id, caption, latitude and longitude.
// With no corner rows the polygon is empty, so no point is added.
QString BolgeIslemleri::BolgeHazirla()
{
    Db::Query &b = *fVeri->Q_Bolge;
    Db::Query &koseler = *fVeri->Q_BolgelerNoktalar;
    Db::Query &n = *fVeri->Q_Noktalar;
    const QString baslik
        = BolgeBasligi(b.Active() && !b.IsEmpty() ? alan(b, "tanimi").AsString() : QString());
    if (Q_Secim)
        Q_Secim->clear();
    TNoktalar cokgen;
    if (koseler.Active())
        for (koseler.First(); !koseler.Eof(); koseler.Next())
            cokgen.append({alan(koseler, "enlem").AsFloat(), alan(koseler, "boylam").AsFloat()});
    // When the points query is closed, the title returns with Q_Secim already cleared and left
    // empty.
    if (!n.Active())
        return baslik;
    // The rows are read where they are, without making each one current in turn; the table
    // then ends on its last point, as after a walk from the first to the last.
    const int id = alanNo(n, "id"), caption = alanNo(n, "caption");
    const int la = alanNo(n, "latitude"), lo = alanNo(n, "longitude");
    const int satirlar = n.displayCount();
    for (int r = 0; r < satirlar; ++r) {
        const double x = n.displayValue(r, la).toDouble();
        const double y = n.displayValue(r, lo).toDouble();
        if (PtInPoly(cokgen, x, y) && Q_Secim)
            Q_Secim->appendRow(
                {n.displayValue(r, id).toInt(), n.displayValue(r, caption).toString(), x, y});
    }
    n.Last();
    return baslik;
}

} // namespace Kolvetra

#include "moc_BolgeIslemleri.cpp"
