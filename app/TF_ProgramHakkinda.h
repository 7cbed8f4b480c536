// The About window: a picture and two links, to the maker's web site and the author's page.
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
};
