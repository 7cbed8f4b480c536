// The main window's region routines: putting the stored regions on the map at the first
// activation, new regions of the five shapes, selecting a region by its polygon with its
// corner handles, moving a corner by dragging its handle, restyling, editing, deleting,
// and the points that lie inside the current region.
#pragma once

#include <QObject>
#include <QString>
#include <QVector>
#include <functional>

class MemoryTable;
class QWidget;
class THarita;

namespace Platform {
class Ribbon;
class RibbonItem;
} // namespace Platform

namespace Kolvetra {

class TD_Kolvetra_Veri;
class HaritaKoprusuOverlays;

// A polygon's position in the map's polygons and one of its vertex numbers.
struct TBolge
{
    int BolgeId = -1;
    int VertexId = -1;
    bool operator==(const TBolge &) const = default;
};
// One polygon vertex: X the latitude, Y the longitude.
struct TTarif
{
    double X = 0;
    double Y = 0;
};
using TNoktalar = QVector<TTarif>;

// "BolgeId-VertexId".
QString BolgetoStr(const TBolge &Bolge);
// The text back; (-1, -1) when it holds no "-". A part that is no integer reads as -1.
TBolge StrtoBolge(const QString &Str);
// The even-odd rule: whether (X, Y) lies inside the polygon of Points.
bool PtInPoly(const TNoktalar &Points, double X, double Y);
// The title of a region's point list: the name and " Bölgesinin İçerdiği Noktalar" with only
// the letters a to z turned into capitals.
QString BolgeBasligi(const QString &tanimi);

class BolgeIslemleri : public QObject
{
    Q_OBJECT
public:
    BolgeIslemleri(Platform::Ribbon *serit, THarita *harita, QWidget *pencere);
    ~BolgeIslemleri() override;

    // The data module and its map bridge (which styles a polygon from its record).
    void VeriBagla(TD_Kolvetra_Veri *veri, HaritaKoprusuOverlays *kopru);

    // Shows the region record window modally; true when it was closed with "Tamam".
    std::function<bool()> KayitPenceresi;
    // Clears the selection as a click on the map at (SonEnlem, SonBoylam) does.
    std::function<void()> SecimiTemizle;
    // The memory table the region point list is prepared into.
    MemoryTable *Q_Secim = nullptr;

    void BolgeleriOlustur();
    void YeniBolge(int Tag);
    void VertexEkle(double La, double Lo);
    void KayittanBolgeGuncelle();
    void BolgeKayittanGuncelle(int Ids);
    void BolgeSec(int Index);
    void BolgeMarker(int Ids);
    bool NoktadaVarmi(double La, double Lo);
    void BolgeYokEt();
    // The drop of a corner handle (the marker at MarkerIndex) at (Latitude, Longitude).
    void KoseTasi(int MarkerIndex, double Latitude, double Longitude);
    void BolgeBicimDegistir(int Tag);
    void A_BolgeDuzenleClick();
    void A_BolgeSilClick();
    // Fills Q_Secim with the points inside the current region; returns the list's title.
    QString BolgeHazirla();

    // The corner offsets (latitude, longitude) of the shape of a button's tag.
    static QVector<TTarif> SekilKoseleri(int Tag);

private:
    Platform::RibbonItem *A(const char *name) const;
    bool BolgeBul(int Ids);

    Platform::Ribbon *fSerit;
    THarita *fHarita;
    QWidget *fPencere;
    TD_Kolvetra_Veri *fVeri = nullptr;
    HaritaKoprusuOverlays *fKopru = nullptr;
};

} // namespace Kolvetra
