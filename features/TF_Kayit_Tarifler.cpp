// The route plan record window. The stop grid posts each stop by itself; the data module
// then reads the stop list again and redraws the plan's route. "Tamam" closes the window;
// the caller posts the plan record however it was closed.
#include "features/TF_Kayit_Tarifler.h"

#include "features/TarifSimgeleri.h"
#include "platform/ui/DbCheckBox.h"
#include "platform/ui/DbColorEdit.h"
#include "platform/ui/DbImageComboBox.h"
#include "platform/ui/DbNumberEdit.h"
#include "platform/ui/DbTextEdit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/NavigatorBar.h"
#include "store/QueryDataLink.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Like the region window, no store key and no stored properties are set here.
Platform::ToolWindow::Options KayitTariflerSecenekleri()
{
    Platform::ToolWindow::Options o;
    o.name = QStringLiteral("F_Kayit_Tarifler");
    o.caption = QStringLiteral("Yol Tarifleri Kayıt");
    o.clientSize = QSize(542, 717);
    o.placement = Platform::ToolWindow::Placement::Centred;
    o.headerHeight = 130;
    return o;
}

} // namespace

using namespace Kolvetra::Ui;

// Unlike the other record windows, the editors are built here one by one, each parented to the
// body, and rows come from the local satir helper rather than FormSatiri.
TF_Kayit_Tarifler::TF_Kayit_Tarifler(QWidget *owner)
    : Platform::ToolWindow(KayitTariflerSecenekleri(), owner)
{
    setAccessibleName(QStringLiteral("Yol Tarifleri Kayıt"));
    auto *duzen = new QVBoxLayout(body());
    auto *form = new QFormLayout;
    duzen->addLayout(form);
    // satir gives the editor its object name and the label text as its accessible name, then adds
    // a label with a colon as its buddy; for example, satir("Renk", Renk, "Ed_Renk") gives the
    // label "Renk:" over the object Ed_Renk. Labels are UTF-8 literals, hence fromUtf8.
    auto satir = [&](const char *etiket, QWidget *editor, const char *ad) {
        const QString metin = QString::fromUtf8(etiket);
        editor->setObjectName(QString::fromLatin1(ad));
        editor->setAccessibleName(metin);
        auto *l = new QLabel(metin + QLatin1Char(':'), body());
        l->setBuddy(editor);
        form->addRow(l, editor);
    };
    Baslik = new DbTextEdit(body());
    satir("Başlık", Baslik, "Ed_Baslik");
    Renk = new DbColorEdit(body());
    satir("Renk", Renk, "Ed_Renk");
    Saydamlik = new DbNumberEdit(body());
    // The same opacity format and upper bound 1 as in the region window.
    Saydamlik->setDisplayFormat(QStringLiteral(",0.0000;-,0.0000"));
    Saydamlik->setMaximum(1);
    satir("Saydamlık", Saydamlik, "Ed_Saydamlik");
    // Stored 0 shows Yürüyerek and 1 shows Araçla; the box is disabled, so it only shows the
    // plan's tipi.
    Yurume = new DbImageComboBox(body());
    Yurume->addEntry(Kolvetra::TarifSimgeleri::Yuruyerek(), QStringLiteral("Yürüyerek"), 0);
    Yurume->addEntry(Kolvetra::TarifSimgeleri::Aracla(), QStringLiteral("Araçla"), 1);
    Yurume->setEnabled(false);
    satir("Yürüme", Yurume, "Ed_Yurume");
    // These check boxes have no text of their own; the form label names them.
    Gorunurluk = new DbCheckBox(QString(), body());
    satir("Görünürlük", Gorunurluk, "Ed_Gorunurluk");
    Isaretler = new DbCheckBox(QString(), body());
    satir("İşaretler", Isaretler, "Ed_Isaretler");

    Gr_Guzergah = new Grid(body());
    Gr_Guzergah->setObjectName(QStringLiteral("Gr_Guzergah"));
    Gr_Guzergah->setAccessibleName(QStringLiteral("Güzergah"));
    Gr_Guzergah->view()->setAccessibleName(QStringLiteral("Güzergah"));
    Gr_Guzergah->setRowHeight(32);
    Gr_Guzergah->setStretchColumns(true);
    Gr_Guzergah->setRowIndicatorVisible(true);
    // Insert, edit and delete are all allowed here, matching the navigator's buttons below, and
    // the empty text points to Insert.
    Gr_Guzergah->setAllowInsert(true);
    Gr_Guzergah->setAllowEdit(true);
    Gr_Guzergah->setAllowDelete(true);
    Gr_Guzergah->setEmptyText(QStringLiteral("Durak eklemek için (Insert) tuşuna basınız"));
    duzen->addWidget(Gr_Guzergah, 1);
    Gezgin = new NavigatorBar(body());
    Gezgin->setObjectName(QStringLiteral("Gezgin_Guzergah"));
    Gezgin->setAccessibleName(QStringLiteral("Duraklar"));
    Gezgin->setButtons(NavigatorBar::Insert | NavigatorBar::Delete | NavigatorBar::Edit
                       | NavigatorBar::Post | NavigatorBar::Cancel | NavigatorBar::Filter);
    // The navigator is tied to the grid here and to the stop link in VeriBagla.
    Gezgin->setGrid(Gr_Guzergah);
    duzen->addWidget(Gezgin);

    Tamam = new QPushButton(QStringLiteral("Tamam"), body());
    Tamam->setObjectName(QStringLiteral("Tamam"));
    Tamam->setAccessibleName(QStringLiteral("Tamam"));
    Tamam->setDefault(true);
    connect(Tamam, &QPushButton::clicked, this, &QDialog::accept);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    dugmeler->addWidget(Tamam);
    duzen->addLayout(dugmeler);
}

// Three links over the data module's queries: the plans for the editors, the plan stops for the
// grid, and the points only as the lookup list.
void TF_Kayit_Tarifler::VeriBagla(Kolvetra::TD_Kolvetra_Veri *veri)
{
    S_YolPlanlari = new Kolvetra::QueryDataLink(veri->Q_YolPlanlari, this);
    S_YolPlaniNokta = new Kolvetra::QueryDataLink(veri->Q_YolPlaniNokta, this);
    S_Noktalar = new Kolvetra::QueryDataLink(veri->Q_Noktalar, this);
    Baslik->bind(S_YolPlanlari, QStringLiteral("tanimi"));
    Renk->bind(S_YolPlanlari, QStringLiteral("cizgirengi"));
    Saydamlik->bind(S_YolPlanlari, QStringLiteral("cizgisaydamlik"));
    Yurume->bind(S_YolPlanlari, QStringLiteral("tipi"));
    Gorunurluk->bind(S_YolPlanlari, QStringLiteral("gorunurluk"));
    Isaretler->bind(S_YolPlanlari, QStringLiteral("isaretgoster"));

    // Two columns: sira, 48 wide with a spin editor, and noktaid, 498 wide, shown as the matching
    // point's caption; for example, a stop with noktaid 7 shows the caption of the point whose id
    // is 7.
    GridColumn sira(QStringLiteral("sira"), QStringLiteral("Sıra"), 48);
    sira.spinEditor = true;
    GridColumn nokta(QStringLiteral("noktaid"), QStringLiteral("Nokta Tanımı"), 498,
                     GridColumn::Kind::Lookup);
    nokta.lookupSource = S_Noktalar;
    nokta.lookupKeyField = QStringLiteral("id");
    nokta.lookupTextField = QStringLiteral("caption");
    Gr_Guzergah->setColumns({sira, nokta});
    // Grid and navigator share S_YolPlaniNokta, so the navigator's buttons act on the grid's
    // current stop.
    Gr_Guzergah->setDataLink(S_YolPlaniNokta);
    Gezgin->setDataLink(S_YolPlaniNokta);
}

#include "moc_TF_Kayit_Tarifler.cpp"
