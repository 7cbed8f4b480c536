// A labelled row of a record window's form: the label is its editor's buddy and gives the
// editor its accessible name, unless a fuller name is given (as for the second "Renk" of a
// window, under "Çizgi").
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

} // namespace Kolvetra
