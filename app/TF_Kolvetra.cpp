// The main window and its state rules. Ribbon callbacks run through the general error
// handler, so that an error in one of them is shown and the window goes on.
#include "app/TF_Kolvetra.h"

#include "app/Resimler.h"
#include "app/SeritKurulum.h"
#include "app/Yardimcilar.h"
#include "features/BolgeIslemleri.h"
#include "features/NoktaIslemleri.h"
#include "platform/ui/Localiser.h"
#include "platform/ui/ribbon/Ribbon.h"
#include "platform/ui/shell/ErrorHandler.h"
#include "platform/ui/shell/ToolWindow.h"
#include "store/KolvetraDurum.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

namespace {

// The nineteen items that follow the map's readiness.
const char *const HazirlikOgeleri[]
    = {"A_Cariler",  "A_Bolgeler",  "A_YolTarifleri", "A_Raporlar",         "A_YakinlikMenu",
       "A_AdresAra", "A_Katmanlar", "A_Resimler",     "A_Videolar",         "A_Bilgilendirmeler",
       "A_Yollar",   "A_Alanlar",   "A_Binalar",      "A_Izgara",           "A_Gunes",
       "A_Cizgiler", "A_Yazdir",    "A_MailGonder",   "A_ResimOlarakKaydet"};

// The point and region items that act on the selected record.
const char *const SecimOgeleri[]
    = {"A_Kaydirma",       "A_NoktaBicimleri",  "A_NoktaGenislik", "A_NoktaYukseklik",
       "A_NoktaBilgileri", "A_MailGonderNokta", "A_RaporuAc",      "A_NoktaDuzenle",
       "A_NoktaSil",       "A_BolgeBicim",      "A_BolgeMail",     "A_YazdirBolge",
       "A_BolgeDuzenle",   "A_BolgeSil",        "A_BolgeRaporlar"};

// The route-plan items that follow the route-plan table.
const char *const TarifOgeleri[] = {"A_TarifBicimlendirme", "A_TarifDuzenle",   "A_TarifSil",
                                    "A_RootYazdir",         "A_RootMailGonder", "A_TarifIyilestir"};

// The start picture, drawn to the size it is shown at.
class ResimAlani : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        if (!size().isEmpty())
            setPixmap(Kolvetra::Resimler::AnaResim(size()));
    }
};

} // namespace

TF_Kolvetra::TF_Kolvetra(const QString &programKlasoru, QWidget *parent,
                         TGoMaps::TCreateMode haritaKipi, TScriptHost *host)
    : QMainWindow(parent)
    , fProgramKlasoru(programKlasoru)
{
    Q_INIT_RESOURCE(kolvetra);
    setObjectName(QStringLiteral("F_Kolvetra"));
    setWindowTitle(QStringLiteral("Kolvetra Harita Bazlı Rapor Sistemi"));
    // Tahoma where it is installed, else a font of the same width.
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    setFont(font);
    setWindowIcon(Kolvetra::Resimler::Logo());

    cxdil = new Kolvetra::Ui::Localiser(this);
    Serit = new Platform::Ribbon(this);
    Serit->setObjectName(QStringLiteral("Serit"));
    // 158 pixels high with its pages; minimised, only its tab row (the map takes the rest).
    Serit->setExpandedHeight(158);
    Kolvetra::SeritKur(Serit);
    Serit->applicationButton()->setIcon(Kolvetra::Resimler::Logo());
    Serit->applicationButton()->setText(QStringLiteral("Kolvetra"));
    setMenuWidget(Serit);

    auto *merkez = new QWidget(this);
    auto *dikey = new QVBoxLayout(merkez);
    dikey->setContentsMargins(0, 0, 0, 0);
    dikey->setSpacing(0);
    Panel = new QWidget(merkez);
    Panel->setObjectName(QStringLiteral("Panel"));
    auto *panelDuzeni = new QGridLayout(Panel);
    panelDuzeni->setContentsMargins(4, 4, 4, 4);
    Im_Main = new ResimAlani(Panel);
    Im_Main->setObjectName(QStringLiteral("Im_Main"));
    Im_Main->setAlignment(Qt::AlignCenter);
    Im_Main->setMinimumSize(1, 1);
    panelDuzeni->addWidget(Im_Main, 0, 0);
    HaritaTipi = new QTabBar(merkez);
    HaritaTipi->setObjectName(QStringLiteral("HaritaTipi"));
    HaritaTipi->setShape(QTabBar::RoundedSouth);
    HaritaTipi->setDrawBase(false);
    for (const char *t : {"Çizgisel", "Uydu", "Karma", "Arsa"})
        HaritaTipi->addTab(QString::fromUtf8(t));
    // The hint (also the tab's accessible description) says when "Arsa" has no elevation
    // data and shows the "Çizgisel" picture.
    for (const TMapType t : {mtNormal, mtSatellite, mtHybrid, mtPhysical})
        HaritaTipi->setTabToolTip(int(t), THarita::MapTypeHint(t));
    dikey->addWidget(Panel, 1);
    dikey->addWidget(HaritaTipi);
    setCentralWidget(merkez);

    // The map control: size 0 x 0 until the map reports that it is ready.
    Harita = new THarita(Panel, host, haritaKipi);
    Harita->setObjectName(QStringLiteral("Harita"));
    Harita->setGeometry(0, 0, 0, 0);
    HaritaAyarla();
    Noktalar = new Kolvetra::NoktaIslemleri(Serit, Harita, this);
    Bolgeler = new Kolvetra::BolgeIslemleri(Serit, Harita, this);
    TarifleriBagla();

    connect(Serit, &Platform::Ribbon::activeTabChanged, this,
            [this] { Platform::ErrorHandler::run([this] { SeritTabChanged(); }); });
    Bagla(A(QStringLiteral("A_Cariler")), &TF_Kolvetra::NoktalariAcKapat);
    Bagla(A(QStringLiteral("A_Bolgeler")), &TF_Kolvetra::BolgeleriAcKapat);
    Bagla(A(QStringLiteral("A_YolTarifleri")), &TF_Kolvetra::TarifleriAcKapat);
    Bagla(A(QStringLiteral("A_Raporlar")), &TF_Kolvetra::RaporlariAcKapat);
    Bagla(A(QStringLiteral("A_ProgramHakkinda")), &TF_Kolvetra::A_ProgramHakkindaClick);
    GorunumBagla();
    NoktalariBagla();
    BolgeleriBagla();
    CiktilariBagla();

    Kolvetra::TarifKomutlariniAyarla = [this](bool enabled) { TarifKomutlari(enabled); };

    // Client size 884 x 612, centred on the screen.
    resize(884, 612);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(), size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    FormYarat();
}

TF_Kolvetra::~TF_Kolvetra()
{
    Kolvetra::TarifKomutlariniAyarla = nullptr;
}

Platform::RibbonItem *TF_Kolvetra::A(const QString &name) const
{
    Platform::RibbonItem *item = Serit->item(name);
    if (!item)
        throw std::logic_error("The ribbon has no item " + name.toStdString());
    return item;
}

Platform::RibbonTab *TF_Kolvetra::Sekme(const QString &name) const
{
    Platform::RibbonTab *tab = Serit->tab(name);
    if (!tab)
        throw std::logic_error("The ribbon has no tab " + name.toStdString());
    return tab;
}

void TF_Kolvetra::Bagla(Platform::RibbonItem *item, void (TF_Kolvetra::*callback)())
{
    connect(item, &Platform::RibbonItem::clicked, this,
            [this, callback] { Platform::ErrorHandler::run([&] { (this->*callback)(); }); });
}

void TF_Kolvetra::FormYarat()
{
    // Localisation of the platform's own texts, when the file is there.
    const QString dosya = fProgramKlasoru + QStringLiteral("/Ortak/Turkce.ini");
    if (QFile::exists(dosya)) {
        cxdil->deactivate();
        cxdil->activate(dosya);
        cxdil->setLocale(Kolvetra::Ui::Localiser::TurkishLanguageId);
    }
    Serit->setActiveTab(Sekme(QStringLiteral("rt_kolvetra")));
    for (const char *n : {"rt_noktalar", "rt_bolgeler", "rt_yoltarifleri"})
        Serit->setTabVisible(Sekme(QString::fromUtf8(n)), false);
    if (IsGoogleEarthPluginInstalled())
        HaritaTipi->addTab(QStringLiteral("3 Boyut"));
}

void TF_Kolvetra::FormAktif()
{
    // Only once, and not again from the events that run while the page loads.
    if (Kolvetra::KayitlarYuklendi || fYukleniyor)
        return;
    fYukleniyor = true;
    const std::unique_ptr<bool, void (*)(bool *)> bitince(&fYukleniyor,
                                                          [](bool *b) { *b = false; });
    // Points, regions and route plans fill the map's collections in this order; the page
    // built next draws them all.
    std::exception_ptr hata;
    try {
        Noktalar->NoktalariOlustur();
        if (BolgeleriOlustur)
            BolgeleriOlustur();
        if (YolPlanlariniOlustur)
            YolPlanlariniOlustur();
    } catch (...) {
        hata = std::current_exception();
    }
    // A map that cannot be loaded (its browser library missing, say) does not make the next
    // activation add the records to the map again: the records count as loaded either way.
    std::exception_ptr haritaHatasi;
    try {
        Harita->UpdateMap(Kolvetra::KonumYazisi(Harita->MapSettings()->Latitude,
                                                Harita->MapSettings()->Longitude));
    } catch (...) {
        haritaHatasi = std::current_exception();
    }
    Kolvetra::KayitlarYuklendi = true;
    if (hata && haritaHatasi)
        throw std::runtime_error((Platform::ErrorHandler::message(hata) + QLatin1Char('\n')
                                  + Platform::ErrorHandler::message(haritaHatasi))
                                     .toStdString());
    if (hata)
        std::rethrow_exception(hata);
    if (haritaHatasi)
        std::rethrow_exception(haritaHatasi);
}

void TF_Kolvetra::HaritaAyarla()
{
    TMapSettings *ayarlar = Harita->MapSettings();
    ayarlar->SetLatitude(BaslangicEnlem);
    ayarlar->SetLongitude(BaslangicBoylam);
    ayarlar->SetZoom(BaslangicYakinlik);
    ayarlar->DragMapCursor = mcHand;
    ayarlar->ContinuousZoom = true;
    Harita->HandleJavascriptError = true;
    Harita->MapControls()->SetShowMapType(false);
    Harita->MapControls()->SetShowSmallZoom3D(true);
    Harita->MapControls()->SetShowLargeMap3D(false);
    Harita->MapStreetView()->SetBigWindowTitle(QStringLiteral("Sokak Görünümü"));
    // As stored with the window: the setter would strip the line break's markup.
    Harita->MapStreetView()->BigWindowText = QStringLiteral("<br/>");
    Harita->GELayers()->SetShowTerrain(false);

    // Events of the map handled here; the record handlers connect their own.
    auto hatasiz = [](auto islem) { Platform::ErrorHandler::run(islem); };
    connect(Harita, &TGoMaps::OnMapInizializeStatus, this,
            [this, hatasiz](QObject *Sender, int Attempt, int Status) {
                hatasiz([&] { DurumDegisiklik(Sender, Attempt, Status); });
            });
    connect(Harita, &TGoMaps::OnMapClick, this,
            [this, hatasiz](QObject *Sender, double Latitude, double Longitude) {
                hatasiz([&] { HaritaSec(Sender, Latitude, Longitude); });
            });
    connect(Harita, &TGoMaps::OnMapMoveStart, this,
            [this, hatasiz](QObject *Sender, double CenterLatitude, double CenterLongitude,
                            double North, double East, double South, double West) {
                hatasiz([&] {
                    KaydirmayaBaslarken(Sender, CenterLatitude, CenterLongitude, North, East, South,
                                        West);
                });
            });
}

void TF_Kolvetra::FormClose()
{
    TamEkranCik();
}

void TF_Kolvetra::DurumDegisiklik(QObject *, int, int Status)
{
    const bool hazir = Status == 4;
    for (const char *n : {"rt_noktalar", "rt_bolgeler", "rt_yoltarifleri"})
        Serit->setTabVisible(Sekme(QString::fromUtf8(n)), hazir);
    for (const char *n : HazirlikOgeleri)
        A(QString::fromUtf8(n))->setEnabled(hazir);
    if (hazir && !fHaritaHazir) {
        // The map covers the picture from now on; it is never shrunk again.
        fHaritaHazir = true;
        static_cast<QGridLayout *>(Panel->layout())->addWidget(Harita, 0, 0);
        Harita->raise();
        Harita->show();
    }
}

void TF_Kolvetra::HaritaSec(QObject *, double Latitude, double Longitude)
{
    for (const char *n : SecimOgeleri)
        A(QString::fromUtf8(n))->setEnabled(false);
    Kolvetra::SonEnlem = Latitude;
    Kolvetra::SonBoylam = Longitude;
    Noktalar->HalkaGizle();
    if (BolgeYokEt)
        BolgeYokEt();
}

void TF_Kolvetra::KaydirmayaBaslarken(QObject *Sender, double CenterLatitude,
                                      double CenterLongitude, double, double, double, double)
{
    HaritaSec(Sender, CenterLatitude, CenterLongitude);
}

void TF_Kolvetra::SeritTabChanged()
{
    if (Serit->activeTab() == Sekme(QStringLiteral("rt_yoltarifleri"))) {
        if (Platform::ToolWindow *w = fListeler.value(QStringLiteral("A_YolTarifleri")))
            w->show();
    }
}

void TF_Kolvetra::ListePenceresiBagla(const QString &toggle, Platform::ToolWindow *window)
{
    Platform::RibbonItem *item = A(toggle);
    fListeler.insert(toggle, window);
    item->setDown(window->isVisible());
    connect(window, &Platform::ToolWindow::activated, this, [item] { item->setDown(true); });
    connect(window, &Platform::ToolWindow::hidden, this, [this, item, toggle] {
        item->setDown(false);
        if (toggle == QLatin1String("A_YolTarifleri"))
            Serit->setActiveTab(Sekme(QStringLiteral("rt_kolvetra")));
    });
}

void TF_Kolvetra::AcKapat(const QString &toggle)
{
    Platform::ToolWindow *w = fListeler.value(toggle);
    if (!w)
        return;
    w->setVisible(A(toggle)->isDown());
}

void TF_Kolvetra::NoktalariAcKapat()
{
    AcKapat(QStringLiteral("A_Cariler"));
}

void TF_Kolvetra::BolgeleriAcKapat()
{
    AcKapat(QStringLiteral("A_Bolgeler"));
}

void TF_Kolvetra::TarifleriAcKapat()
{
    AcKapat(QStringLiteral("A_YolTarifleri"));
}

void TF_Kolvetra::RaporlariAcKapat()
{
    AcKapat(QStringLiteral("A_Raporlar"));
}

void TF_Kolvetra::A_ProgramHakkindaClick()
{
    if (F_ProgramHakkinda)
        F_ProgramHakkinda->exec();
}

void TF_Kolvetra::TarifKomutlari(bool enabled)
{
    for (const char *n : TarifOgeleri)
        A(QString::fromUtf8(n))->setEnabled(enabled);
}

void TF_Kolvetra::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The first activation's work loads the map, and with it the browser engine: it runs
    // from the event loop once the window has been drawn.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()
        && !Kolvetra::KayitlarYuklendi) {
        if (fCizildi)
            ilkEtkinlik();
        else
            fAktifBekliyor = true;
    }
}

void TF_Kolvetra::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (fCizildi)
        return;
    fCizildi = true;
    emit Cizildi();
    if (fAktifBekliyor)
        ilkEtkinlik();
}

void TF_Kolvetra::ilkEtkinlik()
{
    fAktifBekliyor = false;
    QMetaObject::invokeMethod(
        this, [this] { Platform::ErrorHandler::run([this] { FormAktif(); }); },
        Qt::QueuedConnection);
}

void TF_Kolvetra::closeEvent(QCloseEvent *event)
{
    Platform::ErrorHandler::run([this] { FormClose(); });
    event->accept();
    emit Kapandi();
}

#include "moc_TF_Kolvetra.cpp"
