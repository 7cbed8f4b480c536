// The region record window: a form of labelled editors over the current region, the report
// link group, and "İptal" and "Tamam" at the bottom. On a close that keeps the edits the
// editor with the focus gives up its value first, and a link row still being edited is
// posted (a refused post keeps the window open with the message shown); "İptal" drops that
// link row.
#include "features/TF_Kayit_Bolgeler.h"

#include "features/FormSatiri.h"
#include "features/RaporBaglantiGrubu.h"
#include "platform/ui/DbCheckBox.h"
#include "platform/ui/DbColorEdit.h"
#include "platform/ui/DbNumberEdit.h"
#include "platform/ui/DbSpinEdit.h"
#include "platform/ui/DbTextEdit.h"
#include "platform/ui/shell/ErrorHandler.h"
#include "store/QueryDataLink.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One display format shared by both opacity boxes, the fill's and the line's, so they read alike.
const QString SaydamlikBicimi = QStringLiteral(",0.0000;-,0.0000");

// No store key and no stored properties are set here, unlike the point record window, which names
// its geometry for storing.
Platform::ToolWindow::Options KayitBolgelerSecenekleri()
{
    Platform::ToolWindow::Options o;
    o.name = QStringLiteral("F_Kayit_Bolgeler");
    o.caption = QStringLiteral("Bölge Düzenleme");
    o.clientSize = QSize(548, 770);
    o.placement = Platform::ToolWindow::Placement::Centred;
    o.headerHeight = 130;
    return o;
}

// An opacity box: the display format, and nothing above 1.
void SaydamlikKutusu(Kolvetra::Ui::DbNumberEdit *kutu)
{
    kutu->setDisplayFormat(SaydamlikBicimi);
    // Only the upper bound is set; the lower bound is whatever the box already has.
    kutu->setMaximum(1);
}

} // namespace

// Every editor and button is created in the initializer list, so all fields exist before the
// layout code below uses them; the layouts then place them in the body.
TF_Kayit_Bolgeler::TF_Kayit_Bolgeler(QWidget *owner)
    : Platform::ToolWindow(KayitBolgelerSecenekleri(), owner)
    , Baslik(new Kolvetra::Ui::DbTextEdit)
    , Renk(new Kolvetra::Ui::DbColorEdit)
    , Saydamlik(new Kolvetra::Ui::DbNumberEdit)
    , Gorunurluk(new Kolvetra::Ui::DbCheckBox(QStringLiteral("Görünürlük")))
    , RaporBaglantilari(new Kolvetra::RaporBaglantiGrubu(QStringLiteral("Db_BolgeRapor")))
    , Cizgi(new QGroupBox(QStringLiteral("Çizgi")))
    , CizgiRengi(new Kolvetra::Ui::DbColorEdit)
    , CizgiSaydamlik(new Kolvetra::Ui::DbNumberEdit)
    , CizgiKalinligi(new Kolvetra::Ui::DbSpinEdit)
    , Iptal(new QPushButton(QStringLiteral("İptal")))
    , Tamam(new QPushButton(QStringLiteral("Tamam")))
{
    // The body is one column: the form, the report link group, the Çizgi group, then the button
    // row.
    auto *govde = new QVBoxLayout(body());

    auto *form = new QFormLayout;
    Kolvetra::FormSatiri(form, QStringLiteral("Başlık"), Baslik);
    Kolvetra::FormSatiri(form, QStringLiteral("Renk"), Renk);
    Kolvetra::FormSatiri(form, QStringLiteral("Saydamlık"), Saydamlik);
    SaydamlikKutusu(Saydamlik);
    // A checkbox carries its own text, so it gets an empty label cell and takes that text as its
    // accessible name.
    Gorunurluk->setAccessibleName(Gorunurluk->text());
    form->addRow(QString(), Gorunurluk);
    govde->addLayout(form);

    // Stretch 1 makes the link group the only part that takes the window's spare height.
    govde->addWidget(RaporBaglantilari, 1);

    // The line's editors carry the group's name in theirs, as their labels repeat the
    // ones above.
    Cizgi->setAccessibleName(Cizgi->title());
    auto *cizgi = new QFormLayout(Cizgi);
    // The nullptr keeps the editor itself in the row, as in the rows above, and the last string is
    // the name that tells these editors apart from the fill's.
    Kolvetra::FormSatiri(cizgi, QStringLiteral("Renk"), CizgiRengi, nullptr,
                         QStringLiteral("Çizgi Rengi"));
    Kolvetra::FormSatiri(cizgi, QStringLiteral("Saydamlık"), CizgiSaydamlik, nullptr,
                         QStringLiteral("Çizgi Saydamlığı"));
    Kolvetra::FormSatiri(cizgi, QStringLiteral("Kalınlık"), CizgiKalinligi, nullptr,
                         QStringLiteral("Çizgi Kalınlığı"));
    SaydamlikKutusu(CizgiSaydamlik);
    govde->addWidget(Cizgi);

    auto *dugmeler = new QHBoxLayout;
    Iptal->setAccessibleName(Iptal->text());
    Tamam->setAccessibleName(Tamam->text());
    // As the default button, Tamam is pressed by Enter in an editor that does not use the key
    // itself.
    Tamam->setDefault(true);
    dugmeler->addWidget(Iptal);
    dugmeler->addStretch(1);
    dugmeler->addWidget(Tamam);
    govde->addLayout(dugmeler);
    // fIptal is set before reject() because done() reads it to choose between dropping and posting
    // the link row.
    connect(Iptal, &QPushButton::clicked, this, [this] {
        fIptal = true;
        reject();
    });
    // Tamam leaves fIptal false, so done() takes the focus away and posts the link row.
    connect(Tamam, &QPushButton::clicked, this, &QDialog::accept);

    // The tab order follows the screen: the upper editors, the link group's widgets in its own
    // order, the line editors, then İptal before Tamam as they sit left to right.
    const QList<QWidget *> sira
        = QList<QWidget *>{Baslik, Renk, Saydamlik, Gorunurluk} + RaporBaglantilari->TabSirasi()
          + QList<QWidget *>{CizgiRengi, CizgiSaydamlik, CizgiKalinligi, Iptal, Tamam};
    Kolvetra::SekmeSirasi(sira);
}

void TF_Kayit_Bolgeler::VeriBagla(Kolvetra::TD_Kolvetra_Veri *veri)
{
    // A rebind replaces the one link, and every editor is bound to the new one below.
    delete fBolgeler;
    fBolgeler = new Kolvetra::QueryDataLink(veri->S_Bolge->DataSet(), this);

    Baslik->bind(fBolgeler, QStringLiteral("tanimi"));
    Renk->bind(fBolgeler, QStringLiteral("renk"));
    Saydamlik->bind(fBolgeler, QStringLiteral("saydamlik"));
    Gorunurluk->bind(fBolgeler, QStringLiteral("gorunurluk"));
    CizgiRengi->bind(fBolgeler, QStringLiteral("cizgirengi"));
    CizgiSaydamlik->bind(fBolgeler, QStringLiteral("cizgisaydamlik"));
    CizgiKalinligi->bind(fBolgeler, QStringLiteral("cizgikalinligi"));
    // The link group gets its rows, the report definitions for its name list, and the name of its
    // parameter field, which is parametre here and parametredegeri in the point window.
    RaporBaglantilari->VeriBagla(veri->S_BolgeRapor->DataSet(), veri->S_Baglanti->DataSet(),
                                 QStringLiteral("parametre"));
}

void TF_Kayit_Bolgeler::showEvent(QShowEvent *event)
{
    fIptal = false;
    Platform::ToolWindow::showEvent(event);
    Baslik->setFocus(Qt::OtherFocusReason);
}

void TF_Kayit_Bolgeler::keyPressEvent(QKeyEvent *event)
{
    // Without this, QDialog's own Escape handling would reject with fIptal still false, and done()
    // would post the link row instead of dropping it.
    if (event->matches(QKeySequence::Cancel)) {
        fIptal = true;
        reject();
        return;
    }
    Platform::ToolWindow::keyPressEvent(event);
}

// Accept, reject and the close box all end here, so this is where a pending link row is committed
// or dropped.
void TF_Kayit_Bolgeler::done(int result)
{
    // A number box writes its value when it loses the focus.
    if (!fIptal) {
        // Skipped on cancel, where a value still in the editor is not wanted.
        if (QWidget *odak = focusWidget())
            odak->clearFocus();
    }
    // The group may have no link yet, as before VeriBagla, hence the null check.
    Kolvetra::QueryDataLink *baglantilar = RaporBaglantilari->Baglantilar();
    // Only a row in Edit or Insert has anything to post or cancel; a browsing row is left as it
    // is.
    if (baglantilar
        && (baglantilar->state() == Kolvetra::Ui::DataState::Edit
            || baglantilar->state() == Kolvetra::Ui::DataState::Insert)) {
        if (fIptal) {
            baglantilar->cancel();
        } else if (!baglantilar->post()) {
            Platform::ErrorHandler::show(baglantilar->lastError());
            return;
        }
    }
    // Reached on cancel, after a successful post, or when no link row was being edited.
    Platform::ToolWindow::done(result);
}

#include "moc_TF_Kayit_Bolgeler.cpp"
