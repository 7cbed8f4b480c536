// The point record window "Nokta Kayıt Kontrol": editors bound to the current point
// record, a menu of the preset pictures, and the point's report links. Its caller puts
// the record in edit state, shows the window modally and posts the record however it was
// closed.
#pragma once

#include "features/PencereBildirimleri.h"
#include "platform/ui/shell/ToolWindow.h"

class TF_Kayit_Noktalar : public Platform::ToolWindow
{
    Q_OBJECT
public:
    explicit TF_Kayit_Noktalar(QWidget *owner);

    // Binds the editors to S_Noktalar and the report links to S_NoktaRapor, with the
    // report definitions of S_Baglanti as the list of "Rapor Adı".
    void VeriBagla(Kolvetra::TD_Kolvetra_Veri *veri);

    // Opens the preset picture menu at the mouse (below the button when the mouse is not
    // over it, as after a key press).
    void cxButton1Click();
    // Preset picture n for the current point: iconcustomimage, iconwidth 22 and
    // iconheight 35, in edit state, not posted.
    void ResimDegistir(int n);

    Kolvetra::Ui::DbTextEdit *Baslik;
    Kolvetra::Ui::DbTextEdit *YardimTanimi;
    Kolvetra::Ui::DbSpinEdit *Genislik;
    Kolvetra::Ui::DbSpinEdit *Yukseklik;
    Kolvetra::Ui::DbTextEdit *IconUrl;
    QToolButton *cxButton1;
    Kolvetra::Ui::DbCheckBox *Gorunurluk;
    Kolvetra::Ui::DbCheckBox *Kaydirilabilirlik;
    Kolvetra::RaporBaglantiGrubu *RaporBaglantilari;
    Kolvetra::Ui::Grid *Db_NoktaRapor;
    Kolvetra::Ui::NavigatorBar *Gezgin;
    Kolvetra::Ui::DbLookupComboBox *RaporAdi;
    Kolvetra::Ui::DbTextEdit *ParametreDegeri;
    QPushButton *Tamam;
    QMenu *ResimMenusu;

protected:
    // Every opening starts in "Başlık".
    void showEvent(QShowEvent *event) override;

private:
    Kolvetra::QueryDataLink *fNoktalar = nullptr;
};
