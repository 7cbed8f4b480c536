// The point record window: a form of labelled editors over the current point, the preset
// picture menu, and the report link grid with its navigator and editors. Labels are their
// editors' buddies and names, and the tab order follows the form from "Başlık" down.
#include "features/TF_Kayit_Noktalar.h"

#include "features/FormSatiri.h"
#include "features/NoktaAdresleri.h"
#include "features/NoktaResimleri.h"
#include "features/RaporBaglantiGrubu.h"
#include "platform/ui/DbCheckBox.h"
#include "platform/ui/DbSpinEdit.h"
#include "platform/ui/DbTextEdit.h"
#include "store/QueryDataLink.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Unlike the region window, this one lists its height, left, top and width to be stored under the
// key Noktalar/Kayıt.
Platform::ToolWindow::Options KayitNoktalarSecenekleri()
{
    Platform::ToolWindow::Options o;
    o.name = QStringLiteral("F_Kayit_Noktalar");
    o.caption = QStringLiteral("Nokta Kayıt Kontrol");
    o.clientSize = QSize(548, 744);
    o.placement = Platform::ToolWindow::Placement::Centred;
    o.storeKey = QStringLiteral("Noktalar/Kayıt");
    o.stored = {Platform::PropertyStore::Height, Platform::PropertyStore::Left,
                Platform::PropertyStore::Top, Platform::PropertyStore::Width};
    o.headerHeight = 130;
    return o;
}

} // namespace

// The grid, navigator, name list and parameter editor are not created here but read from the link
// group right after it is built, which works only because RaporBaglantilari is declared before
// them in the header.
TF_Kayit_Noktalar::TF_Kayit_Noktalar(QWidget *owner)
    : Platform::ToolWindow(KayitNoktalarSecenekleri(), owner)
    , Baslik(new Kolvetra::Ui::DbTextEdit)
    , YardimTanimi(new Kolvetra::Ui::DbTextEdit)
    , Genislik(new Kolvetra::Ui::DbSpinEdit)
    , Yukseklik(new Kolvetra::Ui::DbSpinEdit)
    , IconUrl(new Kolvetra::Ui::DbTextEdit)
    , cxButton1(new QToolButton)
    , Gorunurluk(new Kolvetra::Ui::DbCheckBox(QStringLiteral("Nokta Görünürlüğü")))
    , Kaydirilabilirlik(new Kolvetra::Ui::DbCheckBox(QStringLiteral("Nokta Kaydırılabilirliği")))
    , RaporBaglantilari(new Kolvetra::RaporBaglantiGrubu(QStringLiteral("Db_NoktaRapor")))
    , Db_NoktaRapor(RaporBaglantilari->Izgara)
    , Gezgin(RaporBaglantilari->Gezgin)
    , RaporAdi(RaporBaglantilari->RaporAdi)
    , ParametreDegeri(RaporBaglantilari->ParametreDegeri)
    , Tamam(new QPushButton(QStringLiteral("Tamam")))
    , ResimMenusu(new QMenu(this))
{
    // The body is one column: the form, the link group taking the spare height, then Tamam at the
    // right.
    auto *govde = new QVBoxLayout(body());

    auto *form = new QFormLayout;
    Kolvetra::FormSatiri(form, QStringLiteral("Başlık"), Baslik);
    Kolvetra::FormSatiri(form, QStringLiteral("Yardım Tanımı"), YardimTanimi);
    Kolvetra::FormSatiri(form, QStringLiteral("Genişlik"), Genislik);
    Kolvetra::FormSatiri(form, QStringLiteral("Yükseklik"), Yukseklik);
    // IconUrl and the picture button share one row: FormSatiri gets IconUrl as the editor and this
    // container as what goes into the row.
    auto *url = new QWidget;
    auto *urlSatiri = new QHBoxLayout(url);
    // No margins, so the row lines up with the plain editors above it.
    urlSatiri->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the address box the width while the button keeps its size.
    urlSatiri->addWidget(IconUrl, 1);
    urlSatiri->addWidget(cxButton1);
    Kolvetra::FormSatiri(form, QStringLiteral("Icon Url"), IconUrl, url);
    cxButton1->setText(QStringLiteral("…"));
    cxButton1->setToolTip(QStringLiteral("Hazır Resim Seç"));
    cxButton1->setAccessibleName(QStringLiteral("Hazır Resim Seç"));
    // StrongFocus puts the button in the tab chain, so the menu can be opened from the keyboard.
    cxButton1->setFocusPolicy(Qt::StrongFocus);
    Gorunurluk->setAccessibleName(Gorunurluk->text());
    Kaydirilabilirlik->setAccessibleName(Kaydirilabilirlik->text());
    form->addRow(QString(), Gorunurluk);
    form->addRow(QString(), Kaydirilabilirlik);
    govde->addLayout(form);

    govde->addWidget(RaporBaglantilari, 1);

    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    Tamam->setAccessibleName(Tamam->text());
    Tamam->setDefault(true);
    dugmeler->addWidget(Tamam);
    govde->addLayout(dugmeler);
    connect(Tamam, &QPushButton::clicked, this, &QDialog::accept);

    ResimMenusu->setObjectName(QStringLiteral("ResimMenusu"));
    ResimMenusu->setAccessibleName(QStringLiteral("Hazır Resimler"));
    // One action per preset picture; the index goes into the action's data and into the lambda,
    // and ResimDegistir checks it again against the count.
    for (int n = 0; n < Kolvetra::NoktaResimleri::HazirResimSayisi; ++n) {
        QAction *a = ResimMenusu->addAction(Kolvetra::NoktaResimleri::Nokta(n),
                                            Kolvetra::NoktaResimleri::Ad(n));
        a->setData(n);
        connect(a, &QAction::triggered, this, [this, n] { ResimDegistir(n); });
    }
    // clicked also fires on Space, when the mouse may be anywhere; cxButton1Click tells the two
    // apart.
    connect(cxButton1, &QToolButton::clicked, this, [this] { cxButton1Click(); });

    // The picture button follows its address box, then come the check boxes, the link group's
    // widgets and Tamam last.
    const QList<QWidget *> sira
        = QList<QWidget *>{Baslik,  YardimTanimi, Genislik,   Yukseklik,
                           IconUrl, cxButton1,    Gorunurluk, Kaydirilabilirlik}
          + RaporBaglantilari->TabSirasi() + QList<QWidget *>{Tamam};
    Kolvetra::SekmeSirasi(sira);
}

void TF_Kayit_Noktalar::VeriBagla(Kolvetra::TD_Kolvetra_Veri *veri)
{
    // As in the region window, a rebind replaces the one link and binds every editor afresh.
    delete fNoktalar;
    fNoktalar = new Kolvetra::QueryDataLink(veri->S_Noktalar->DataSet(), this);

    Baslik->bind(fNoktalar, QStringLiteral("caption"));
    YardimTanimi->bind(fNoktalar, QStringLiteral("hint"));
    Genislik->bind(fNoktalar, QStringLiteral("iconwidth"));
    Yukseklik->bind(fNoktalar, QStringLiteral("iconheight"));
    IconUrl->bind(fNoktalar, QStringLiteral("iconcustomimage"));
    Gorunurluk->bind(fNoktalar, QStringLiteral("show"));
    Kaydirilabilirlik->bind(fNoktalar, QStringLiteral("drag"));

    // This table's parameter field is parametredegeri.
    RaporBaglantilari->VeriBagla(veri->S_NoktaRapor->DataSet(), veri->S_Baglanti->DataSet(),
                                 QStringLiteral("parametredegeri"));
}

void TF_Kayit_Noktalar::showEvent(QShowEvent *event)
{
    Platform::ToolWindow::showEvent(event);
    Baslik->setFocus(Qt::OtherFocusReason);
}

void TF_Kayit_Noktalar::cxButton1Click()
{
    const QPoint fare = QCursor::pos();
    // The cursor is mapped into the button's own coordinates; for example, a Space press with the
    // mouse across the window fails this test, so the menu opens at the button's lower left corner
    // instead of at the mouse.
    const bool uzerinde = cxButton1->rect().contains(cxButton1->mapFromGlobal(fare));
    ResimMenusu->popup(uzerinde ? fare : cxButton1->mapToGlobal(cxButton1->rect().bottomLeft()));
}

void TF_Kayit_Noktalar::ResimDegistir(int n)
{
    // Guards a call before VeriBagla and an index outside the preset list, such as n equal to
    // HazirResimSayisi.
    if (!fNoktalar || n < 0 || n >= Kolvetra::NoktaResimleri::HazirResimSayisi)
        return;
    // Each write puts the record in edit state when it browses; nothing is posted here.
    fNoktalar->setFieldValue(QStringLiteral("iconcustomimage"), Kolvetra::HazirIkonAdresi(n));
    // The same size for every preset, overwriting any size typed into Genişlik and Yükseklik.
    fNoktalar->setFieldValue(QStringLiteral("iconwidth"), 22);
    fNoktalar->setFieldValue(QStringLiteral("iconheight"), 35);
}

#include "moc_TF_Kayit_Noktalar.cpp"
