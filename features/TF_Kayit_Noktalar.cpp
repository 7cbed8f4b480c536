// The point record window: a form of labelled editors over the current point, the preset
// picture menu, and the report link grid with its navigator and editors. Labels are their
// editors' buddies and names, and the tab order follows the form from "Başlık" down.
#include "features/TF_Kayit_Noktalar.h"

#include "features/NoktaAdresleri.h"
#include "features/NoktaResimleri.h"
#include "platform/ui/DbCheckBox.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbSpinEdit.h"
#include "platform/ui/DbTextEdit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/NavigatorBar.h"
#include "store/QueryDataLink.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QAction>
#include <QCursor>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Kolvetra::Ui::GridColumn;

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

// A labelled row of a form: the label is the editor's buddy and gives it its name.
void Satir(QFormLayout *form, const QString &label, QWidget *editor, QWidget *field = nullptr)
{
    auto *l = new QLabel(label);
    l->setBuddy(editor);
    editor->setAccessibleName(label);
    form->addRow(l, field ? field : editor);
}

} // namespace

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
    , RaporBaglantilari(new QGroupBox(QStringLiteral("Rapor Bağlantıları")))
    , Db_NoktaRapor(new Kolvetra::Ui::Grid)
    , Gezgin(new Kolvetra::Ui::NavigatorBar)
    , RaporAdi(new Kolvetra::Ui::DbLookupComboBox)
    , ParametreDegeri(new Kolvetra::Ui::DbTextEdit)
    , Tamam(new QPushButton(QStringLiteral("Tamam")))
    , ResimMenusu(new QMenu(this))
{
    setAccessibleName(windowTitle());
    if (header())
        header()->setAccessibleName(windowTitle());
    auto *govde = new QVBoxLayout(body());

    auto *form = new QFormLayout;
    Satir(form, QStringLiteral("Başlık"), Baslik);
    Satir(form, QStringLiteral("Yardım Tanımı"), YardimTanimi);
    Satir(form, QStringLiteral("Genişlik"), Genislik);
    Satir(form, QStringLiteral("Yükseklik"), Yukseklik);
    auto *url = new QWidget;
    auto *urlSatiri = new QHBoxLayout(url);
    urlSatiri->setContentsMargins(0, 0, 0, 0);
    urlSatiri->addWidget(IconUrl, 1);
    urlSatiri->addWidget(cxButton1);
    Satir(form, QStringLiteral("Icon Url"), IconUrl, url);
    cxButton1->setText(QStringLiteral("…"));
    cxButton1->setToolTip(QStringLiteral("Hazır Resim Seç"));
    cxButton1->setAccessibleName(QStringLiteral("Hazır Resim Seç"));
    cxButton1->setFocusPolicy(Qt::StrongFocus);
    Gorunurluk->setAccessibleName(Gorunurluk->text());
    Kaydirilabilirlik->setAccessibleName(Kaydirilabilirlik->text());
    form->addRow(QString(), Gorunurluk);
    form->addRow(QString(), Kaydirilabilirlik);
    govde->addLayout(form);

    auto *rapor = new QVBoxLayout(RaporBaglantilari);
    RaporBaglantilari->setAccessibleName(RaporBaglantilari->title());
    Db_NoktaRapor->setObjectName(QStringLiteral("Db_NoktaRapor"));
    Db_NoktaRapor->setAccessibleName(QStringLiteral("Rapor Bağlantıları"));
    Db_NoktaRapor->view()->setAccessibleName(QStringLiteral("Rapor Bağlantıları"));
    Db_NoktaRapor->setRowHeight(32);
    Db_NoktaRapor->setStretchColumns(true);
    Db_NoktaRapor->setRowIndicatorVisible(true);
    Db_NoktaRapor->setEmptyText(
        QStringLiteral("Gösterilecek Data Yok Eklemek İçin (CTRL + F1) 'e basınız"));
    rapor->addWidget(Db_NoktaRapor, 1);
    // The empty grid's text promises Ctrl+F1 for a new link.
    auto *yeniBaglanti = new QAction(QStringLiteral("Yeni Rapor Bağlantısı"), Db_NoktaRapor);
    yeniBaglanti->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    yeniBaglanti->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Db_NoktaRapor->addAction(yeniBaglanti);
    connect(yeniBaglanti, &QAction::triggered, this, [this] {
        if (fNoktaRapor)
            fNoktaRapor->insert();
    });
    Gezgin->setAccessibleName(QStringLiteral("Rapor Bağlantısı Gezgini"));
    Gezgin->setButtons(Kolvetra::Ui::NavigatorBar::Insert | Kolvetra::Ui::NavigatorBar::Delete
                       | Kolvetra::Ui::NavigatorBar::Edit | Kolvetra::Ui::NavigatorBar::Post
                       | Kolvetra::Ui::NavigatorBar::Cancel);
    Gezgin->setGrid(Db_NoktaRapor);
    rapor->addWidget(Gezgin);
    auto *raporForm = new QFormLayout;
    Satir(raporForm, QStringLiteral("Rapor Adı"), RaporAdi);
    Satir(raporForm, QStringLiteral("Rapor Parametre Değeri"), ParametreDegeri);
    rapor->addLayout(raporForm);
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
    for (int n = 0; n < Kolvetra::NoktaResimleri::HazirResimSayisi; ++n) {
        QAction *a = ResimMenusu->addAction(Kolvetra::NoktaResimleri::Nokta(n),
                                            Kolvetra::NoktaResimleri::Ad(n));
        a->setData(n);
        connect(a, &QAction::triggered, this, [this, n] { ResimDegistir(n); });
    }
    connect(cxButton1, &QToolButton::clicked, this, [this] { cxButton1Click(); });

    QWidget *sira[]
        = {Baslik,     YardimTanimi,      Genislik,      Yukseklik, IconUrl,  cxButton1,
           Gorunurluk, Kaydirilabilirlik, Db_NoktaRapor, Gezgin,    RaporAdi, ParametreDegeri,
           Tamam};
    for (size_t i = 1; i < std::size(sira); ++i)
        setTabOrder(sira[i - 1], sira[i]);
}

void TF_Kayit_Noktalar::VeriBagla(Kolvetra::TD_Kolvetra_Veri *veri)
{
    delete fNoktalar;
    delete fNoktaRapor;
    delete fBaglanti;
    fNoktalar = new Kolvetra::QueryDataLink(veri->S_Noktalar->DataSet(), this);
    fNoktaRapor = new Kolvetra::QueryDataLink(veri->S_NoktaRapor->DataSet(), this);
    fBaglanti = new Kolvetra::QueryDataLink(veri->S_Baglanti->DataSet(), this);

    Baslik->bind(fNoktalar, QStringLiteral("caption"));
    YardimTanimi->bind(fNoktalar, QStringLiteral("hint"));
    Genislik->bind(fNoktalar, QStringLiteral("iconwidth"));
    Yukseklik->bind(fNoktalar, QStringLiteral("iconheight"));
    IconUrl->bind(fNoktalar, QStringLiteral("iconcustomimage"));
    Gorunurluk->bind(fNoktalar, QStringLiteral("show"));
    Kaydirilabilirlik->bind(fNoktalar, QStringLiteral("drag"));

    GridColumn ad(QStringLiteral("raporid"), QStringLiteral("Rapor Adı"), 200,
                  GridColumn::Kind::Lookup);
    ad.lookupSource = fBaglanti;
    ad.lookupKeyField = QStringLiteral("id");
    ad.lookupTextField = QStringLiteral("tanimi");
    ad.readOnly = true;
    GridColumn deger(QStringLiteral("parametredegeri"), QStringLiteral("Parametre Değeri"), 200);
    deger.readOnly = true;
    Db_NoktaRapor->setColumns({ad, deger});
    Db_NoktaRapor->setDataLink(fNoktaRapor);
    Gezgin->setDataLink(fNoktaRapor);
    RaporAdi->setListSource(fBaglanti, QStringLiteral("id"), QStringLiteral("tanimi"));
    RaporAdi->bind(fNoktaRapor, QStringLiteral("raporid"));
    ParametreDegeri->bind(fNoktaRapor, QStringLiteral("parametredegeri"));
}

void TF_Kayit_Noktalar::showEvent(QShowEvent *event)
{
    Platform::ToolWindow::showEvent(event);
    Baslik->setFocus(Qt::OtherFocusReason);
}

void TF_Kayit_Noktalar::cxButton1Click()
{
    const QPoint fare = QCursor::pos();
    const bool uzerinde = cxButton1->rect().contains(cxButton1->mapFromGlobal(fare));
    ResimMenusu->popup(uzerinde ? fare : cxButton1->mapToGlobal(cxButton1->rect().bottomLeft()));
}

void TF_Kayit_Noktalar::ResimDegistir(int n)
{
    if (!fNoktalar || n < 0 || n >= Kolvetra::NoktaResimleri::HazirResimSayisi)
        return;
    // Each write puts the record in edit state when it browses; nothing is posted here.
    fNoktalar->setFieldValue(QStringLiteral("iconcustomimage"), Kolvetra::HazirIkonAdresi(n));
    fNoktalar->setFieldValue(QStringLiteral("iconwidth"), 22);
    fNoktalar->setFieldValue(QStringLiteral("iconheight"), 35);
}

#include "moc_TF_Kayit_Noktalar.cpp"
