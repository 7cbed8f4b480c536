// The report definition record window "Raporlar Kayıt": editors bound to the current
// definition, the "Sql" code editor and the "Rapor Tasarımı" box whose button designs the
// template. It also owns the report objects that the design step and the report runs
// share. Its caller puts the record in edit or insert state, shows the window modally and
// posts the record however it was closed.
#pragma once

#include "platform/ui/shell/ToolWindow.h"

#include <QCoreApplication>

class QPushButton;
class ReportDesigner;

namespace Kolvetra {
class QueryDataLink;
class RaporNesneleri;
class SifreKutusu;
class TD_Kolvetra_Veri;
namespace Ui {
class DbBlobEdit;
class DbCodeEdit;
class DbImageComboBox;
class DbMemoEdit;
class DbSpinEdit;
class DbTextEdit;
} // namespace Ui
} // namespace Kolvetra

class TF_Raporlar_Kayit : public Platform::ToolWindow
{
    Q_OBJECT
public:
    // exeDir holds the report work folder (see RaporNesneleri).
    explicit TF_Raporlar_Kayit(QWidget *owner,
                               const QString &exeDir = QCoreApplication::applicationDirPath());

    // Binds the editors to S_Baglanti. From then on a password in clear (from an older
    // file) is protected whenever the definition is posted.
    void VeriBagla(Kolvetra::TD_Kolvetra_Veri *veri);

    // The design step of the "Rapor Tasarımı" button: posts the definition and edits it
    // again, connects to its database, checks that the query declares exactly one
    // parameter, opens the query with "0", loads the template through the work file, runs
    // the designer modally, and stores the design into rapor and posts. Failures are shown
    // with HataGoster; none closes the window or loses what was typed.
    void E_RaporTasarimiPropertiesButtonClick();

    // The report objects shared by the design step and the report runs.
    Kolvetra::RaporNesneleri *const Nesneler;

    Kolvetra::Ui::DbTextEdit *ProgramAdi;
    Kolvetra::Ui::DbTextEdit *Tanimi;
    Kolvetra::Ui::DbImageComboBox *ServerTipi;
    Kolvetra::Ui::DbTextEdit *YapimciFirma;
    Kolvetra::Ui::DbTextEdit *Server;
    Kolvetra::Ui::DbTextEdit *Database;
    Kolvetra::Ui::DbTextEdit *KullaniciAdi;
    Kolvetra::SifreKutusu *Sifre;
    Kolvetra::Ui::DbSpinEdit *Port;
    Kolvetra::Ui::DbMemoEdit *SpesifikOzellikler;
    Kolvetra::Ui::DbCodeEdit *Sql;
    Kolvetra::Ui::DbBlobEdit *E_RaporTasarimi;
    QPushButton *Tamam;

signals:
    // The designer of the design step is on the screen (it is closed to go on).
    void TasarimciGosterildi(ReportDesigner *designer);

protected:
    // Every opening starts in "Tanımı".
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void TasarimYap();

    Kolvetra::TD_Kolvetra_Veri *fVeri = nullptr;
    Kolvetra::QueryDataLink *fBaglanti = nullptr;
};
