// The About window: a picture and two links, to the maker's web site and the author's page,
// and the credit that the place-name data's licence asks for.
#pragma once

#include <QDialog>

class QLabel;

class TF_ProgramHakkinda : public QDialog
{
    Q_OBJECT
public:
    explicit TF_ProgramHakkinda(QWidget *parent = nullptr);

    QLabel *Resim;
    QLabel *SiteBaglantisi;
    QLabel *YazarBaglantisi;
    // The address search's place names come from GeoNames, under CC BY.
    QLabel *VeriKaynagi;
};
