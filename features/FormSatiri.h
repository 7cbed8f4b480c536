// The record windows' forms: a labelled row, whose label is its editor's buddy and gives the
// editor its accessible name unless a fuller name is given (as for the second "Renk" of a
// window, under "Çizgi"), and the order in which the keyboard walks the form.
#pragma once

#include <QFormLayout>
#include <QLabel>

namespace Kolvetra {

inline QLabel *FormSatiri(QFormLayout *form, const QString &etiket, QWidget *editor,
                          QWidget *alan = nullptr, const QString &ad = QString())
{
    auto *l = new QLabel(etiket);
    l->setBuddy(editor);
    editor->setAccessibleName(ad.isEmpty() ? etiket : ad);
    form->addRow(l, alan ? alan : editor);
    return l;
}

// The keyboard reaches the widgets in this order.
inline void SekmeSirasi(const QList<QWidget *> &sira)
{
    for (qsizetype i = 1; i < sira.size(); ++i)
        QWidget::setTabOrder(sira[i - 1], sira[i]);
}

} // namespace Kolvetra
