// The output reports as prepared from their templates, exported to PDF and read back by
// another program (poppler's pdftotext with word boxes): the title, the column titles, a row
// and the footer stand where the layout puts them; an empty region list keeps its title,
// column titles and footer; the route total is the sum of its rows; the map picture keeps
// its aspect ratio in its frame; texts with quotes, markup and brackets print as they are and
// long ones stay inside their boxes; a template file beside the program replaces the
// built-in one.
#include "features/BolgeIslemleri.h"
#include "features/CiktiIslemleri.h"
#include "features/NoktaIslemleri.h"
#include "features/TD_Kolvetra_Gorsel.h"
#include "platform/report/BuiltinTemplates.h"
#include "platform/report/MemoryTable.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportExport.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Kolvetra;

namespace {

// A word of the exported PDF with its box in millimetres from the page's top left corner.
struct Kelime
{
    int sayfa = 0;
    QString metin;
    QRectF mm;
};

// Exports to PDF and reads the words back; empty (and *atla set) without pdftotext.
QList<Kelime> pdfKelimeleri(const PreparedReport &rapor, bool *atla)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    *atla = pdftotext.isEmpty();
    if (*atla)
        return {};
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rapor.pdf"));
    QString hata;
    EXPECT_TRUE(ReportExport::write(rapor, ReportExport::Format::Pdf, pdf, &hata))
        << hata.toStdString();
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression sayfaRe(QStringLiteral("<page "));
    static const QRegularExpression kelimeRe(
        QStringLiteral("<word xMin=\"(?<x0>[\\d.]+)\" yMin=\"(?<y0>[\\d.]+)\" "
                       "xMax=\"(?<x1>[\\d.]+)\" yMax=\"(?<y1>[\\d.]+)\">(?<metin>[^<]*)</word>"));
    QList<Kelime> kelimeler;
    const QStringList sayfalar = html.split(sayfaRe);
    const double mm = 25.4 / 72;
    for (int s = 1; s < sayfalar.size(); ++s) {
        auto it = kelimeRe.globalMatch(sayfalar[s]);
        while (it.hasNext()) {
            const auto m = it.next();
            QString metin = m.captured(u"metin");
            metin.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
                .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            const QPointF a(m.captured(u"x0").toDouble() * mm, m.captured(u"y0").toDouble() * mm);
            const QPointF b(m.captured(u"x1").toDouble() * mm, m.captured(u"y1").toDouble() * mm);
            kelimeler.append({s - 1, metin, QRectF(a, b)});
        }
    }
    return kelimeler;
}

const Kelime *bul(const QList<Kelime> &kelimeler, const QString &metin, int kacinci = 0)
{
    for (const Kelime &k : kelimeler)
        if (k.metin == metin && kacinci-- == 0)
            return &k;
    return nullptr;
}

// The words whose middle lies between two heights (millimetres).
QStringList arasindakiler(const QList<Kelime> &kelimeler, double ust, double alt)
{
    QStringList s;
    for (const Kelime &k : kelimeler)
        if (k.mm.center().y() > ust && k.mm.center().y() < alt)
            s << k.metin;
    return s;
}

MemoryTable secimTablosu()
{
    return MemoryTable({{QStringLiteral("id"), QMetaType::Int},
                        {QStringLiteral("caption"), QMetaType::QString, 100},
                        {QStringLiteral("la"), QMetaType::Double},
                        {QStringLiteral("lo"), QMetaType::Double}});
}

MemoryTable guzergahTablosu()
{
    return MemoryTable({{QStringLiteral("Adres"), QMetaType::QString, 500},
                        {QStringLiteral("Mesafe"), QMetaType::Double},
                        {QStringLiteral("Index"), QMetaType::Int}});
}

class CiktiRaporlari : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        ASSERT_TRUE(klasor.isValid());
        // An empty folder: the built-in templates unless a test writes a file there.
        TD_Kolvetra_Gorsel::SablonKlasoruAyarla(klasor.path());
    }
    void TearDown() override
    {
        TD_Kolvetra_Gorsel::SablonKlasoruAyarla({});
        QLocale::setDefault(QLocale::c());
    }
    QTemporaryDir klasor;
};

// Expects the word between two heights (its middle) with its left (or right) edge within
// 1.5 mm of a place.
void yerinde(const QList<Kelime> &kelimeler, const QString &metin, double kenar, double ust,
             double alt, bool sagdan = false)
{
    for (const Kelime &k : kelimeler)
        if (k.metin == metin && k.mm.center().y() > ust && k.mm.center().y() < alt) {
            EXPECT_NEAR(sagdan ? k.mm.right() : k.mm.left(), kenar, 1.5) << metin.toStdString();
            return;
        }
    ADD_FAILURE() << metin.toStdString() << " is not between " << ust << " and " << alt << " mm";
}

} // namespace

TEST_F(CiktiRaporlari, RegionListStandsWhereTheLayoutPutsIt)
{
    MemoryTable secim = secimTablosu();
    secim.appendRow({1, QStringLiteral("Çarşı Camii"), 37.8712, 32.4931});
    secim.appendRow({2, QStringLiteral("Alaaddin Tepesi"), 37.8728, 32.4925});
    const QString baslik = BolgeBasligi(QStringLiteral("Meram çiğ"));
    ASSERT_EQ(baslik, QStringLiteral("MERAM çIğ BöLGESININ İçERDIğI NOKTALAR"));
    const PreparedReport rapor = CiktiIslemleri::BolgeRaporu(baslik, secim);
    ASSERT_EQ(rapor.pages.size(), 1);
    EXPECT_NEAR(rapor.pages[0].size.width(), 210, 0.01);
    EXPECT_NEAR(rapor.pages[0].size.height(), 297, 0.01);

    bool atla = false;
    const QList<Kelime> k = pdfKelimeleri(rapor, &atla);
    if (atla)
        GTEST_SKIP() << "poppler-utils is not installed (scripts/setup installs it)";
    // The title, centred in the 190 mm box below the 10 mm margin.
    const Kelime *ilk = bul(k, QStringLiteral("MERAM"));
    const Kelime *son = bul(k, QStringLiteral("NOKTALAR"));
    ASSERT_TRUE(ilk && son);
    EXPECT_NEAR((ilk->mm.left() + son->mm.right()) / 2, 105, 1.5);
    EXPECT_GT(ilk->mm.center().y(), 10);
    EXPECT_LT(ilk->mm.center().y(), 16);
    EXPECT_TRUE(bul(k, QStringLiteral("çIğ")));
    // Column titles in the page header (17 to 23 mm).
    yerinde(k, QStringLiteral("Nokta"), 10, 17, 23);
    yerinde(k, QStringLiteral("Latatide"), 133.1, 17, 23);
    yerinde(k, QStringLiteral("Longitude"), 165.5, 17, 23);
    // The rows, one per point, 5 mm each.
    yerinde(k, QStringLiteral("Çarşı"), 10, 23, 28);
    yerinde(k, QStringLiteral("37,8712"), 133.1, 23, 28);
    yerinde(k, QStringLiteral("32,4931"), 165.5, 23, 28);
    yerinde(k, QStringLiteral("Alaaddin"), 10, 28, 33);
    // The footer at the bottom of the printable area (280 to 287 mm), the page number
    // right-aligned at the right margin.
    EXPECT_TRUE(arasindakiler(k, 280, 287).contains(QStringLiteral("Sayfa")));
    yerinde(k, QStringLiteral("1"), 200, 280, 287, true);
    // "[Date] [Time]" at the left margin.
    const Kelime *tarih = nullptr;
    for (const Kelime &w : k)
        if (w.mm.center().y() > 280 && w.mm.center().y() < 287
            && (!tarih || w.mm.left() < tarih->mm.left()))
            tarih = &w;
    ASSERT_TRUE(tarih);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}$"))
                    .match(tarih->metin)
                    .hasMatch())
        << tarih->metin.toStdString();
    EXPECT_NEAR(tarih->mm.left(), 10, 1.5);
}

TEST_F(CiktiRaporlari, RegionWithoutPointsKeepsTitleColumnTitlesAndFooter)
{
    const MemoryTable bos = secimTablosu();
    const PreparedReport rapor
        = CiktiIslemleri::BolgeRaporu(BolgeBasligi(QStringLiteral("Boş")), bos);
    ASSERT_EQ(rapor.pages.size(), 1);
    bool atla = false;
    const QList<Kelime> k = pdfKelimeleri(rapor, &atla);
    if (atla)
        GTEST_SKIP() << "poppler-utils is not installed (scripts/setup installs it)";
    EXPECT_TRUE(bul(k, QStringLiteral("BOş")));
    for (const char *baslik : {"Nokta", "Latatide", "Longitude"})
        EXPECT_TRUE(bul(k, QString::fromUtf8(baslik))) << baslik;
    EXPECT_TRUE(bul(k, QStringLiteral("Sayfa")));
    // Nothing between the column titles and the footer.
    EXPECT_TRUE(arasindakiler(k, 23, 280).isEmpty())
        << arasindakiler(k, 23, 280).join(' ').toStdString();
}

TEST_F(CiktiRaporlari, RouteReportTotalIsTheSumOfItsRows)
{
    MemoryTable guzergah = guzergahTablosu();
    const double mesafeler[] = {0.35, 1.2, 1234.5, 0.005, 12.75};
    for (int i = 0; i < 5; ++i)
        guzergah.appendRow({QStringLiteral("Adım %1: Mevlana Caddesi'nden sağa dönün").arg(i + 1),
                            mesafeler[i], i + 1});
    const PreparedReport rapor = CiktiIslemleri::YolPlaniRaporu(
        QStringLiteral("Okul Servisi Yol Planı İçin Güzergah Bilgisi"), guzergah);
    bool atla = false;
    const QList<Kelime> k = pdfKelimeleri(rapor, &atla);
    if (atla)
        GTEST_SKIP() << "poppler-utils is not installed (scripts/setup installs it)";
    const Kelime *okul = bul(k, QStringLiteral("Okul"));
    const Kelime *bilgisi = bul(k, QStringLiteral("Bilgisi"));
    ASSERT_TRUE(okul && bilgisi);
    EXPECT_NEAR((okul->mm.left() + bilgisi->mm.right()) / 2, 105, 1.5);
    yerinde(k, QStringLiteral("Index"), 10, 17, 23);
    yerinde(k, QStringLiteral("Adres"), 22, 17, 23);
    yerinde(k, QStringLiteral("Mesafe"), 185.8, 17, 23);
    yerinde(k, QStringLiteral("1"), 10, 23, 28);
    yerinde(k, QStringLiteral("Adım"), 22, 23, 28);
    EXPECT_TRUE(arasindakiler(k, 280, 287).contains(QStringLiteral("Page")));
    yerinde(k, QStringLiteral("1"), 200, 280, 287, true);

    // The distances of the rows and the total, as printed ("1.234,50 Km"), read back.
    double toplamSatirlar = 0;
    double toplam = -1;
    int satir = 0;
    for (const Kelime &w : k) {
        if (w.metin != QLatin1String("Km"))
            continue;
        const Kelime *sayi = nullptr;
        for (const Kelime &v : k)
            if (qAbs(v.mm.center().y() - w.mm.center().y()) < 1 && v.mm.right() < w.mm.left()
                && (!sayi || v.mm.right() > sayi->mm.right()))
                sayi = &v;
        ASSERT_TRUE(sayi);
        bool ok = false;
        const double deger = QLocale(QLocale::Turkish).toDouble(sayi->metin, &ok);
        ASSERT_TRUE(ok) << sayi->metin.toStdString();
        if (bul(k, QStringLiteral("Toplam"))
            && qAbs(bul(k, QStringLiteral("Toplam"))->mm.center().y() - w.mm.center().y()) < 2) {
            toplam = deger;
            EXPECT_NEAR(w.mm.right(), 10 + 168 + 20.2, 1.5) << "the total is right-aligned";
        } else {
            toplamSatirlar += deger;
            ++satir;
        }
    }
    EXPECT_EQ(satir, 5);
    EXPECT_NEAR(toplam, 1248.81, 0.001);
    EXPECT_NEAR(toplam, toplamSatirlar, 0.011) << "rounded rows add up to the rounded total";
    EXPECT_TRUE(bul(k, QStringLiteral("1.234,50")));
}

TEST_F(CiktiRaporlari, PointCardPrintsOddTextsAsTextInsideTheirBoxes)
{
    const QString uzun = QStringLiteral("Çok uzun bir bilgi metni ").repeated(30);
    const PreparedReport rapor
        = NoktaIslemleri::KartHazirla(QStringLiteral("37,8746"), QStringLiteral("32,4932"),
                                      QStringLiteral("\"Kule\" <b>&amp;</b> [Date]"), uzun,
                                      QStringLiteral("Meram, Konya, Türkiye"));
    ASSERT_EQ(rapor.pages.size(), 1);
    EXPECT_NEAR(rapor.pages[0].size.width(), 120, 0.01);
    EXPECT_NEAR(rapor.pages[0].size.height(), 60, 0.01);
    bool atla = false;
    const QList<Kelime> k = pdfKelimeleri(rapor, &atla);
    if (!atla) {
        // Labels right-aligned to 5 + 1 + 14 mm, values from 5 + 17 mm, rows from 5 + 2 mm.
        yerinde(k, QStringLiteral("Enlem"), 20, 7, 12, true);
        yerinde(k, QStringLiteral("37,8746"), 22, 7, 12);
        yerinde(k, QStringLiteral("Boylam"), 20, 14, 19, true);
        yerinde(k, QStringLiteral("Tanım"), 20, 21, 26, true);
        yerinde(k, QStringLiteral("\"Kule\""), 22, 21, 26);
        EXPECT_TRUE(bul(k, QStringLiteral("<b>&amp;</b>")));
        EXPECT_TRUE(bul(k, QStringLiteral("[Date]"))) << "a bracket in a caption is no expression";
        yerinde(k, QStringLiteral("Adres"), 20, 34, 39, true);
        yerinde(k, QStringLiteral("Meram,"), 22, 34, 39);
    }
    // Drawn, the long hint stays in its box (22 to 112 mm across, 27 to 32 mm down): nothing
    // is drawn right of the value boxes, nor in the gap between the hint and the address.
    const double dpi = 200;
    const QImage sayfa = PageRenderer::toImage(rapor.pages[0], dpi, QImage::Format_RGB32);
    const auto px = [&](double mm) { return int(mm * dpi / 25.4); };
    auto murekkep = [&](double x0, double y0, double x1, double y1) {
        int n = 0;
        for (int y = px(y0); y < px(y1); ++y)
            for (int x = px(x0); x < px(x1); ++x)
                n += qGray(sayfa.pixel(x, y)) < 160;
        return n;
    };
    EXPECT_GT(murekkep(22, 27, 112, 32), 100) << "the hint is drawn";
    EXPECT_EQ(murekkep(112.5, 0, 120, 60), 0);
    EXPECT_EQ(murekkep(22, 32.3, 112, 33.7), 0);
}

TEST_F(CiktiRaporlari, MapPictureKeepsItsAspectRatioInTheFrame)
{
    // The frame: 2 mm right of and 3 mm below the 10 mm margins, 273 x 184 mm.
    const QRectF cerceve(12, 13, 273, 184);
    const struct
    {
        const char *ne;
        QSize boyut;
    } durumlar[] = {{"a wide window", QSize(1600, 500)},
                    {"a tall window", QSize(400, 1000)},
                    {"the frame's own shape", QSize(1365, 920)}};
    for (const auto &d : durumlar) {
        QImage harita(d.boyut, QImage::Format_RGB32);
        harita.fill(QColor(200, 30, 30));
        const PreparedReport rapor = CiktiIslemleri::EkranHazirla(harita);
        ASSERT_EQ(rapor.pages.size(), 1);
        EXPECT_NEAR(rapor.pages[0].size.width(), 297, 0.01) << "A4 landscape";
        EXPECT_NEAR(rapor.pages[0].size.height(), 210, 0.01);
        const double dpi = 100;
        const QImage sayfa = PageRenderer::toImage(rapor.pages[0], dpi, QImage::Format_RGB32);
        QRect kirmizi;
        for (int y = 0; y < sayfa.height(); ++y)
            for (int x = 0; x < sayfa.width(); ++x)
                if (QColor(sayfa.pixel(x, y)).red() > 150 && QColor(sayfa.pixel(x, y)).green() < 90)
                    kirmizi |= QRect(x, y, 1, 1);
        ASSERT_FALSE(kirmizi.isEmpty()) << d.ne;
        const double mm = 25.4 / dpi;
        const QRectF resim(kirmizi.x() * mm, kirmizi.y() * mm, kirmizi.width() * mm,
                           kirmizi.height() * mm);
        EXPECT_NEAR(resim.width() / resim.height(), double(d.boyut.width()) / d.boyut.height(),
                    0.03)
            << d.ne;
        // It fills the frame in one direction and stays inside it in both.
        EXPECT_TRUE(qAbs(resim.width() - cerceve.width()) < 1
                    || qAbs(resim.height() - cerceve.height()) < 1)
            << d.ne;
        EXPECT_TRUE(cerceve.adjusted(-0.5, -0.5, 0.5, 0.5).contains(resim)) << d.ne;
        // The grey frame (205, 205, 205) on the right side of the frame box.
        // Drawn at four device pixels to the frame's pixel, its middle is unblended.
        const double ince = 384;
        const QImage buyuk = PageRenderer::toImage(rapor.pages[0], ince, QImage::Format_RGB32);
        bool gri = false;
        const int sag = int(cerceve.right() * ince / 25.4);
        for (int x = sag - 4; x <= sag + 4; ++x)
            gri = gri
                  || QColor(buyuk.pixel(x, int(cerceve.center().y() * ince / 25.4)))
                         == QColor(205, 205, 205);
        EXPECT_TRUE(gri) << d.ne;
    }
}

TEST_F(CiktiRaporlari, TemplateFileBesideTheProgramReplacesTheBuiltInOne)
{
    QByteArray sablon = BuiltinTemplates::bytes(QStringLiteral("Bolge"));
    ASSERT_TRUE(sablon.contains("Latatide"));
    sablon.replace("Latatide", "Enlem (°)");
    {
        QFile f(TD_Kolvetra_Gorsel::SablonDosyasi(QStringLiteral("Bolge")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sablon);
    }
    EXPECT_TRUE(TD_Kolvetra_Gorsel::SablonDosyasi(QStringLiteral("Bolge")).endsWith("/Bolge.fr3"));
    auto metinler = [](const PreparedReport &r) {
        QStringList s;
        for (const PreparedItem &i : r.pages.value(0).items)
            s << i.text;
        return s;
    };
    const MemoryTable bos = secimTablosu();
    EXPECT_TRUE(metinler(CiktiIslemleri::BolgeRaporu(QStringLiteral("X"), bos))
                    .contains(QStringLiteral("Enlem (°)")));
    // Another template without a file of its own stays the built-in one.
    EXPECT_TRUE(metinler(CiktiIslemleri::YolPlaniRaporu(QStringLiteral("X"), guzergahTablosu()))
                    .contains(QStringLiteral("Mesafe")));

    // A damaged file is not silently replaced: the error names it.
    {
        QFile f(TD_Kolvetra_Gorsel::SablonDosyasi(QStringLiteral("Bolge")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<KolvetraReport version=\"1\"><Page");
    }
    try {
        CiktiIslemleri::BolgeRaporu(QStringLiteral("X"), bos);
        ADD_FAILURE() << "a damaged template file was used";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Bolge.fr3"))) << e.what();
    }
}

// The build lays the four templates out beside the program, where the program reads them,
// and never overwrites one that is there already (a user may have changed it).
TEST_F(CiktiRaporlari, BuildLaysOutTheTemplatesWithoutOverwritingAChangedOne)
{
    const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
    if (cmake.isEmpty())
        GTEST_SKIP() << "cmake is not on the PATH";
    const QString kaynak = QStringLiteral(KOLVETRA_SOURCE_DIR);
    auto yerlestir = [&] {
        QProcess p;
        p.start(cmake,
                {QStringLiteral("-DFROM=") + kaynak + QStringLiteral("/platform/report/templates"),
                 QStringLiteral("-DTO=") + klasor.path(), QStringLiteral("-P"),
                 kaynak + QStringLiteral("/cmake/InstallTemplates.cmake")});
        p.waitForFinished(60000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    };
    yerlestir();
    for (const QString &ad : BuiltinTemplates::names()) {
        ASSERT_TRUE(QFile::exists(TD_Kolvetra_Gorsel::SablonDosyasi(ad))) << ad.toStdString();
        EXPECT_EQ(TD_Kolvetra_Gorsel::Sablon(ad), *BuiltinTemplates::load(ad)) << ad.toStdString();
    }
    QFile degisen(TD_Kolvetra_Gorsel::SablonDosyasi(QStringLiteral("YolPlani")));
    QByteArray bayt = BuiltinTemplates::bytes(QStringLiteral("YolPlani"));
    bayt.replace("Toplam Mesafe", "Toplam Yol");
    ASSERT_TRUE(degisen.open(QIODevice::WriteOnly));
    degisen.write(bayt);
    degisen.close();
    yerlestir();
    ASSERT_TRUE(degisen.open(QIODevice::ReadOnly));
    EXPECT_EQ(degisen.readAll(), bayt);
}
