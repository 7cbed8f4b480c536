// The list windows' grid set-up and the toggle of a Boolean field through the dataset
// itself, so that its post callbacks update the overlay on the map.
#include "features/ListeIzgarasi.h"

#include "platform/db/Query.h"
#include "platform/ui/Grid.h"
#include "platform/ui/shell/ErrorHandler.h"

#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace Kolvetra::ListeIzgarasi {

namespace {

// Filters the grid's table so that a plain space bar press calls the toggle given to it. It is
// parented to the grid, so it is destroyed together with the grid.
class BoslukTusu final : public QObject
{
public:
    BoslukTusu(QObject *parent, std::function<void()> degistir)
        : QObject(parent)
        , fDegistir(std::move(degistir))
    {}

protected:
    // Only Space with no modifier is consumed: returning true keeps the key from the table.
    // Shift+Space and every other key or event go on to the base filter and reach the table as
    // usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
                fDegistir();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> fDegistir;
};

} // namespace

// The layout has zero margins, so the grid fills the whole body. The accessible name goes on both
// the grid and its table view, because the view is the widget that takes the keyboard focus.
void Hazirla(QWidget *govde, Ui::Grid *grid, const QString &nesneAdi, const QString &ad)
{
    auto *layout = new QVBoxLayout(govde);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    grid->setObjectName(nesneAdi);
    grid->setAccessibleName(ad);
    grid->view()->setAccessibleName(ad);
    grid->view()->setFrameShape(QFrame::NoFrame);
    grid->setRowHeight(32);
    grid->setStretchColumns(true);
    grid->setRowIndicatorVisible(false);
    grid->setFilterRowVisible(true);
    grid->setFilterPrompt(QStringLiteral("Filitre yapmak için buraya tıklayınız"));
}

Ui::GridColumn IsaretSutunu(const QString &alan, int genislik, const QIcon &isaret,
                            const QString &dogruIpucu, const QString &yanlisIpucu)
{
    Ui::GridColumn c(alan, QString(), genislik, Ui::GridColumn::Kind::Image);
    // A mark column gets no box in the filter row.
    c.filterable = false;
    // The third entry catches a field with no value (an invalid QVariant), so a null shows no icon
    // and gets its own hint instead of reading as false.
    c.images = {{true, isaret, dogruIpucu},
                {false, QIcon(), yanlisIpucu},
                {QVariant(), QIcon(), QStringLiteral("Değer Girilmemiş")}};
    return c;
}

void IsaretDegistir(Db::Query *veri, const QString &alan)
{
    Platform::ErrorHandler::run([veri, alan] {
        veri->Edit();
        Db::Field &f = veri->FieldByName(alan);
        const QVariant v = f.Value();
        // An invalid or null value counts as false, so it becomes true. For example, null gives
        // true and true gives false.
        f.SetValue(!(v.isValid() && !v.isNull() && v.toBool()));
        veri->Post();
    });
}

void BoslukTusunaBagla(Ui::Grid *grid, std::function<void()> degistir)
{
    // The filter goes on the view, not on the grid, because key presses are delivered to the
    // focused table view.
    grid->view()->installEventFilter(new BoslukTusu(grid, std::move(degistir)));
}

} // namespace Kolvetra::ListeIzgarasi
