// The region record window "Bölge Düzenleme": editors bound to the current region record
// (name, fill and line colours, opacities, visibility, line width) and the region's report
// links. Its caller puts the record in edit state and shows the window modally; "İptal" (or
// Escape) tells it to cancel the edit, "Tamam" and the close box to post it.
#pragma once

#include "features/PencereBildirimleri.h"
#include "platform/ui/shell/ToolWindow.h"

class TF_Kayit_Bolgeler : public Platform::ToolWindow
{
    Q_OBJECT
public:
    explicit TF_Kayit_Bolgeler(QWidget *owner);

    // Binds the editors to S_Bolge and the report links to S_BolgeRapor, with the report
    // definitions of S_Baglanti as the list of "Rapor Adı".
    void VeriBagla(Kolvetra::TD_Kolvetra_Veri *veri);

    // Whether the last opening ended with "İptal" or Escape (the close box is no cancel).
    bool IptalSecildi() const { return fIptal; }

    // The region's name, fill and visibility.
    Kolvetra::Ui::DbTextEdit *Baslik;
    Kolvetra::Ui::DbColorEdit *Renk;
    Kolvetra::Ui::DbNumberEdit *Saydamlik;
    Kolvetra::Ui::DbCheckBox *Gorunurluk;
    // Its report links.
    Kolvetra::RaporBaglantiGrubu *RaporBaglantilari;
    // Its outline, in the group "Çizgi".
    QGroupBox *Cizgi;
    Kolvetra::Ui::DbColorEdit *CizgiRengi;
    Kolvetra::Ui::DbNumberEdit *CizgiSaydamlik;
    Kolvetra::Ui::DbSpinEdit *CizgiKalinligi;
    QPushButton *Iptal;
    QPushButton *Tamam;

    void done(int result) override;

protected:
    // Every opening starts in "Başlık" and forgets the last one's "İptal".
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Kolvetra::QueryDataLink *fBolgeler = nullptr;
    bool fIptal = false;
};
