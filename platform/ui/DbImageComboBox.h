// A drop-down of images with texts bound to a field: each entry stores its value.
#pragma once

#include <QComboBox>

namespace Kolvetra::Ui {

class DataLink;
class FieldBinding;

class DbImageComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DbImageComboBox(QWidget *parent = nullptr);
    void bind(DataLink *link, const QString &field);
    void addEntry(const QIcon &image, const QString &text, const QVariant &value);

private:
    FieldBinding *m_binding;
};

} // namespace Kolvetra::Ui
