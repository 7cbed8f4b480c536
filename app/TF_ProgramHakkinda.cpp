// The About window. The links are blue and underlined, red under the mouse, with a hand
// cursor, and open in the user's browser.
#include "app/TF_ProgramHakkinda.h"

#include "app/Resimler.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QUrl>

namespace {

// A QLabel that acts as a link. Hover and keyboard focus both turn it to the highlight colour, and
// leaving either turns it back. A mouse release, Enter, Return or Space opens fUrl with
// QDesktopServices.
class Baglanti : public QLabel
{
public:
    Baglanti(const QString &text, const QString &url, QWidget *parent)
        : QLabel(text, parent)
        , fUrl(url)
    {
        setCursor(Qt::PointingHandCursor);
        setToolTip(url);
        // Reachable with Tab and opened with Enter or Space, as a link.
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(text);
        setAccessibleDescription(url);
        // The label starts in the resting colour; renk is the only place the colour is set.
        renk(QStringLiteral("#0645ad"));
    }

protected:
    void enterEvent(QEnterEvent *event) override
    {
        QLabel::enterEvent(event);
        renk(QStringLiteral("#d00000"));
    }
    void leaveEvent(QEvent *event) override
    {
        QLabel::leaveEvent(event);
        renk(QStringLiteral("#0645ad"));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLabel::mouseReleaseEvent(event);
        QDesktopServices::openUrl(QUrl(fUrl));
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Other keys go on to QLabel, so Tab still moves focus away.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
            || event->key() == Qt::Key_Space) {
            QDesktopServices::openUrl(QUrl(fUrl));
            return;
        }
        QLabel::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QLabel::focusInEvent(event);
        renk(QStringLiteral("#d00000"));
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QLabel::focusOutEvent(event);
        renk(QStringLiteral("#0645ad"));
    }

private:
    void renk(const QString &c)
    {
        // Each call replaces the whole style sheet, so the underline, the half-transparent
        // background and the padding are written again with every colour change.
        setStyleSheet(QStringLiteral("color: %1; text-decoration: underline; background: "
                                     "rgba(255,255,255,200); padding: 1px 4px;")
                          .arg(c));
    }
    QString fUrl;
};

} // namespace

TF_ProgramHakkinda::TF_ProgramHakkinda(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_ProgramHakkinda"));
    setWindowTitle(QStringLiteral("Progrma Hakkında"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    // The fixed size matches the picture, and the labels below are placed in its coordinates.
    setFixedSize(387, 242);
    Resim = new QLabel(this);
    Resim->setObjectName(QStringLiteral("Resim"));
    Resim->setGeometry(0, 0, 387, 241);
    Resim->setPixmap(Kolvetra::Resimler::Hakkinda());
    SiteBaglantisi = new Baglanti(QStringLiteral("www.dunelsoftware.com"),
                                  QStringLiteral("https://www.dunelsoftware.com/"), this);
    YazarBaglantisi = new Baglanti(QStringLiteral("Yazar"),
                                   QStringLiteral("https://www.dunelsoftware.com/yazar"), this);
    // adjustSize fixes each label's size from its text before the moves below use width() and
    // height().
    for (QLabel *l : {SiteBaglantisi, YazarBaglantisi})
        l->adjustSize();
    // The author link sits 8 pixels in from the bottom-right corner, and the site link sits 8
    // pixels to its left on the same line. For example, a 40 x 20 author label lands at 339, 214.
    YazarBaglantisi->move(387 - YazarBaglantisi->width() - 8, 242 - YazarBaglantisi->height() - 8);
    SiteBaglantisi->move(YazarBaglantisi->x() - SiteBaglantisi->width() - 8, YazarBaglantisi->y());
    // The credit the place names' licence (CC BY 3.0) asks for, above the links.
    VeriKaynagi = new QLabel(QStringLiteral("Yer adları: © GeoNames (www.geonames.org), "
                                            "CC BY 3.0 lisansıyla"),
                             this);
    VeriKaynagi->setObjectName(QStringLiteral("VeriKaynagi"));
    QFont kucuk = VeriKaynagi->font();
    kucuk.setPixelSize(10);
    VeriKaynagi->setFont(kucuk);
    VeriKaynagi->setStyleSheet(
        QStringLiteral("color: #303030; background: rgba(255,255,255,200); padding: 1px 4px;"));
    VeriKaynagi->adjustSize();
    // The credit is right-aligned like the links and sits 4 pixels above them.
    VeriKaynagi->move(387 - VeriKaynagi->width() - 8,
                      YazarBaglantisi->y() - VeriKaynagi->height() - 4);
    // Centres the dialog on the primary screen's available area; with no screen it keeps its
    // default place.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(), size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

#include "moc_TF_ProgramHakkinda.cpp"
