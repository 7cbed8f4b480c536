// The report definition record window: a form of labelled editors over the current
// definition in the tab order of the form, and the design step behind "Rapor Tasarımı".
// The step posts the typed values before it connects, so a new definition has its key and
// nothing typed is lost whatever fails later.
#include "reports/TF_Raporlar_Kayit.h"

#include "features/FormSatiri.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportEngine.h"
#include "platform/secret/SecretError.h"
#include "platform/secret/SecretStore.h"
#include "platform/ui/DbBlobEdit.h"
#include "platform/ui/DbCodeEdit.h"
#include "platform/ui/DbImageComboBox.h"
#include "platform/ui/DbMemoEdit.h"
#include "platform/ui/DbSpinEdit.h"
#include "platform/ui/DbTextEdit.h"
#include "platform/ui/shell/ErrorHandler.h"
#include "reports/RaporNesneleri.h"
#include "reports/ServerTipleri.h"
#include "reports/SifreKutusu.h"
#include "store/QueryDataLink.h"
#include "store/QueryReportDataset.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Kolvetra::Db::DatasetState;

// Options for the record window: centred on the screen, with the same stored size and position
// properties as the list window, under the same storeKey.
Platform::ToolWindow::Options RaporlarKayitSecenekleri()
{
    Platform::ToolWindow::Options o;
    o.name = QStringLiteral("F_Raporlar_Kayit");
    o.caption = QStringLiteral("Raporlar Kayıt");
    o.clientSize = QSize(548, 738);
    o.placement = Platform::ToolWindow::Placement::Centred;
    o.storeKey = QStringLiteral("Dış Bağlantılar");
    o.stored = {Platform::PropertyStore::Height, Platform::PropertyStore::Left,
                Platform::PropertyStore::Top, Platform::PropertyStore::Visible,
                Platform::PropertyStore::Width};
    return o;
}

const QString HataBasligi = QStringLiteral("Bir hatayla karşılaşıldı ");

// Reads the current record's value of a field whose name is given in Latin-1.
QVariant Deger(Kolvetra::Db::Query &q, const char *alan)
{
    return q.FieldByName(QString::fromLatin1(alan)).Value();
}

// A password still in clear (read from an older file) goes to the database protected.
void SifreyiKoru(Kolvetra::Db::Query &q)
{
    Kolvetra::Db::Field &f = q.FieldByName(QStringLiteral("srv_password"));
    const QString kayitli = f.Value().toString();
    // An empty password stays empty, and a value that isProtected already recognises is left
    // alone, so posting twice never wraps a password twice.
    if (!kayitli.isEmpty() && !Kolvetra::Secret::SecretStore::isProtected(kayitli))
        f.SetValue(Kolvetra::SifreKoru(kayitli));
}

} // namespace

TF_Raporlar_Kayit::TF_Raporlar_Kayit(QWidget *owner, const QString &exeDir)
    : Platform::ToolWindow(RaporlarKayitSecenekleri(), owner)
    , Nesneler(new Kolvetra::RaporNesneleri(exeDir, this))
    , ProgramAdi(new Kolvetra::Ui::DbTextEdit)
    , Tanimi(new Kolvetra::Ui::DbTextEdit)
    , ServerTipi(new Kolvetra::Ui::DbImageComboBox)
    , YapimciFirma(new Kolvetra::Ui::DbTextEdit)
    , Server(new Kolvetra::Ui::DbTextEdit)
    , Database(new Kolvetra::Ui::DbTextEdit)
    , KullaniciAdi(new Kolvetra::Ui::DbTextEdit)
    , Sifre(new Kolvetra::SifreKutusu)
    , Port(new Kolvetra::Ui::DbSpinEdit)
    , SpesifikOzellikler(new Kolvetra::Ui::DbMemoEdit)
    , Sql(new Kolvetra::Ui::DbCodeEdit)
    , E_RaporTasarimi(new Kolvetra::Ui::DbBlobEdit)
    , Tamam(new QPushButton(QStringLiteral("Tamam")))
{
    // The body holds the form, which takes all spare height (stretch 1), and the button row under
    // it.
    auto *govde = new QVBoxLayout(body());
    auto *form = new QFormLayout;
    // Rows appear in the order they are added, and every editor widens with the window.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    Kolvetra::FormSatiri(form, QStringLiteral("Program Adı"), ProgramAdi);
    Kolvetra::FormSatiri(form, QStringLiteral("Tanımı"), Tanimi);
    Kolvetra::FormSatiri(form, QStringLiteral("Server Tipi"), ServerTipi);
    Kolvetra::FormSatiri(form, QStringLiteral("Yapımcı Firma"), YapimciFirma);
    Kolvetra::FormSatiri(form, QStringLiteral("Server"), Server);
    Kolvetra::FormSatiri(form, QStringLiteral("Database"), Database);
    Kolvetra::FormSatiri(form, QStringLiteral("Kullanıcı Adı"), KullaniciAdi);
    Kolvetra::FormSatiri(form, QStringLiteral("Şifre"), Sifre);
    Kolvetra::FormSatiri(form, QStringLiteral("Port"), Port);
    Kolvetra::FormSatiri(form, QStringLiteral("Spesifik Özellikler"), SpesifikOzellikler);
    Kolvetra::FormSatiri(form, QStringLiteral("Sql"), Sql);
    Kolvetra::FormSatiri(form, QStringLiteral("Rapor Tasarımı"), E_RaporTasarimi);
    govde->addLayout(form, 1);

    // Entries hold codes 0 to 10 with the 32×32 pictures Resim draws, so the stored prg_servertipi
    // selects the entry with the same code.
    ServerTipi->setIconSize(QSize(32, 32));
    for (int kod = 0; kod < Kolvetra::ServerTipleri::Sayi; ++kod)
        ServerTipi->addEntry(Kolvetra::ServerTipleri::Resim(kod), Kolvetra::ServerTipleri::Ad(kod),
                             kod);
    Port->setRange(0, 65535);
    // Four text lines plus 12 pixels: with a line spacing of 16 this gives 76 pixels.
    SpesifikOzellikler->setFixedHeight(SpesifikOzellikler->fontMetrics().lineSpacing() * 4 + 12);
    SpesifikOzellikler->setToolTip(QStringLiteral("Her satıra bir özellik: ad=değer"));
    Sql->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The code editor keeps Tab for indenting; Ctrl+Tab leaves it.
    Sql->setToolTip(QStringLiteral("Sorgu tek bir parametre almalıdır (örneğin :deger). "
                                   "Ctrl+Tab ile sonraki alana geçilir."));
    E_RaporTasarimi->button()->setAccessibleName(QStringLiteral("Rapor Tasarımını Aç"));
    E_RaporTasarimi->button()->setToolTip(QStringLiteral("Rapor Tasarımını Aç"));
    connect(E_RaporTasarimi, &Kolvetra::Ui::DbBlobEdit::buttonClicked, this,
            [this] { E_RaporTasarimiPropertiesButtonClick(); });
    Sql->installEventFilter(this);

    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    Tamam->setAccessibleName(Tamam->text());
    // Tamam is the default button, so Enter in a single-line editor accepts; accept only closes
    // the window.
    Tamam->setDefault(true);
    dugmeler->addWidget(Tamam);
    govde->addLayout(dugmeler);
    connect(Tamam, &QPushButton::clicked, this, &QDialog::accept);

    // Tab order follows the form's rows; the design box is reached through its button, and Tamam
    // comes last.
    Kolvetra::SekmeSirasi({ProgramAdi, Tanimi, ServerTipi, YapimciFirma, Server, Database,
                           KullaniciAdi, Sifre, Port, SpesifikOzellikler, Sql,
                           E_RaporTasarimi->button(), Tamam});
}

void TF_Raporlar_Kayit::VeriBagla(Kolvetra::TD_Kolvetra_Veri *veri)
{
    fVeri = veri;
    delete fBaglanti;
    Kolvetra::Db::Query *q = veri->S_Baglanti->DataSet();
    fBaglanti = new Kolvetra::QueryDataLink(q, this);
    // Each editor is bound to its column by field name, so the names must match the columns of
    // S_Baglanti's dataset.
    ProgramAdi->bind(fBaglanti, QStringLiteral("prg_tanimi"));
    Tanimi->bind(fBaglanti, QStringLiteral("tanimi"));
    ServerTipi->bind(fBaglanti, QStringLiteral("prg_servertipi"));
    YapimciFirma->bind(fBaglanti, QStringLiteral("prg_firmaadi"));
    Server->bind(fBaglanti, QStringLiteral("srv_server"));
    Database->bind(fBaglanti, QStringLiteral("srv_database"));
    KullaniciAdi->bind(fBaglanti, QStringLiteral("srv_username"));
    Sifre->bind(fBaglanti, QStringLiteral("srv_password"));
    Port->bind(fBaglanti, QStringLiteral("srv_port"));
    SpesifikOzellikler->bind(fBaglanti, QStringLiteral("srv_ozelayar"));
    Sql->bind(fBaglanti, QStringLiteral("srg_sql"));
    E_RaporTasarimi->bind(fBaglanti, QStringLiteral("rapor"));

    // Whoever posts the definition, its password reaches the file protected.
    q->BeforePost = [onceki = q->BeforePost](Kolvetra::Db::Query &d) {
        if (onceki)
            onceki(d);
        SifreyiKoru(d);
    };
}

void TF_Raporlar_Kayit::showEvent(QShowEvent *event)
{
    Platform::ToolWindow::showEvent(event);
    Tanimi->setFocus(Qt::OtherFocusReason);
}

bool TF_Raporlar_Kayit::eventFilter(QObject *watched, QEvent *event)
{
    // Tab indents in the code editor; Ctrl+Tab and Ctrl+Shift+Tab move on, as in other
    // editors that keep Tab.
    if (watched == Sql && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl with or without Shift counts; Ctrl+Shift+Tab may arrive as Key_Backtab or as
        // Key_Tab with Shift, and both give a backward move.
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        if (ctrl && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            const bool geri
                = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            // focusNextPrevChild(true) moves forward in the tab order and false moves backward;
            // returning true keeps the editor from inserting the tab.
            focusNextPrevChild(!geri);
            return true;
        }
    }
    return Platform::ToolWindow::eventFilter(watched, event);
}

void TF_Raporlar_Kayit::E_RaporTasarimiPropertiesButtonClick()
{
    // Without bound data or with the query closed the button does nothing.
    if (!fVeri || !fVeri->Q_Baglanti->Active())
        return;
    // Errors that TasarimYap does not catch itself, such as a failed Post or Edit or one raised by
    // Baglantikontrol, reach the general error handler.
    Platform::ErrorHandler::run([this] { TasarimYap(); });
}

void TF_Raporlar_Kayit::TasarimYap()
{
    Kolvetra::Db::Query &q = *fVeri->Q_Baglanti;
    Kolvetra::RaporNesneleri &n = *Nesneler;

    // 1. What was typed is stored (a new definition gets its key), and editing goes on.
    if (q.State() == DatasetState::Edit || q.State() == DatasetState::Insert)
        q.Post();
    // On an empty dataset there is no record to design, so the step ends after the post.
    if (q.IsEmpty())
        return;
    // Edit puts the record back in edit state, so the caller's post after the window closes still
    // finds Edit and stores later changes.
    q.Edit();

    // 2. The definition's connection.
    QString sifre;
    try {
        // A password that no key of this user opens ends the step with a message; the record stays
        // in edit and nothing else is touched.
        sifre = Kolvetra::SifreCoz(Deger(q, "srv_password"));
    } catch (const Kolvetra::Secret::SecretError &e) {
        fVeri->HataGoster(HataBasligi, e.message());
        return;
    }
    // Connects n.Veri with the definition's values in this order; a null number reads as 0, so an
    // empty server type means type 0 and an empty port means 0. A false result ends the step.
    if (!fVeri->Baglantikontrol(
            *n.Veri, Deger(q, "srv_server").toString(), Deger(q, "srv_database").toString(),
            Deger(q, "srv_username").toString(), sifre, Deger(q, "srv_ozelayar").toString(),
            Deger(q, "prg_servertipi").toInt(), Deger(q, "srv_port").toInt()))
        return;

    // 3 to 5. The query, with exactly one parameter, bound to "0" for the design.
    if (n.SorguyuHazirla(Deger(q, "srg_sql").toString()) != 1) {
        // SorguyuHazirla gives the number of parameters the query declares; a query with one, such
        // as … where kod = :deger, passes, while none or two show this message and stop.
        fVeri->HataGoster(QStringLiteral("Parametre Hatası"),
                          QStringLiteral("Bu sorgu tanımı için 1 adet parametre olması gerekli."));
        return;
    }
    // The only parameter gets the string 0 so that the query can open for the design.
    n.Sanal->Params(0).SetValue(QStringLiteral("0"));

    // 6. The design itself; whatever fails leaves the stored template as it was.
    try {
        n.Sanal->Open();
        n.SablonuYukle(Deger(q, "rapor").toByteArray());
        // The designer is built over the engine's current template, which SablonuYukle has just
        // filled from rapor, and it sees the opened query under DatasetAdi.
        ReportDesigner tasarimci(n.Rapor->reportTemplate(), this);
        tasarimci.setDataset(Kolvetra::RaporNesneleri::DatasetAdi(), n.Dataset);
        tasarimci.setFileName(n.RaporDosyaAdi);
        // The zero-delay timer fires once execModal's event loop runs, that is, with the designer
        // on the screen; tasarimci as context drops the call if the designer is gone first, and a
        // receiver must not keep the pointer, since the designer is a local of this step.
        QTimer::singleShot(0, &tasarimci,
                           [this, &tasarimci] { emit TasarimciGosterildi(&tasarimci); });
        tasarimci.execModal();
        // The state of the design at closing is what is kept.
        n.Rapor->setTemplate(tasarimci.reportTemplate());
        // RaporuKaydet turns the engine's template into the bytes stored in rapor.
        const QByteArray sablon = n.RaporuKaydet();
        q.FieldByName(QStringLiteral("rapor")).SetValue(sablon);
        // After this post the record is no longer in edit state, so the caller's post after the
        // window closes is skipped.
        q.Post();
    } catch (const Kolvetra::Db::DbError &e) {
        fVeri->HataGoster(HataBasligi, e.message());
    } catch (const Kolvetra::RaporHatasi &e) {
        fVeri->HataGoster(HataBasligi, e.message());
    } catch (const Kolvetra::Secret::SecretError &e) {
        fVeri->HataGoster(HataBasligi, e.message());
    }
}

#include "moc_TF_Raporlar_Kayit.cpp"
