// A grid of four rows, one per side. A width at its lowest value, the line "Çerçevenin" and
// an empty colour follow the frame's own width, line and colour.
#include "platform/report/FrameSidesEditor.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// The order left, top, right, bottom is the side index shared by the three editor arrays and by
// the frame's sideWidths, sideStyles and sideColors.
const char *const SideNames[] = {"Sol", "Üst", "Sağ", "Alt"};

} // namespace

FrameSidesEditor::FrameSidesEditor(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Kenar çizgileri"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    const QStringList headers
        = {QString(), QStringLiteral("Kalınlık"), QStringLiteral("Çizgi"), QStringLiteral("Renk")};
    // Starts at column 1 because column 0 holds each row's side label, so the empty first header
    // gets no widget.
    for (int c = 1; c < headers.size(); ++c)
        grid->addWidget(new QLabel(headers.at(c), this), 0, c);
    for (int side = 0; side < 4; ++side) {
        const QString name = QString::fromUtf8(SideNames[side]);
        auto *label = new QLabel(name + QLatin1Char(':'), this);
        auto *width = new QDoubleSpinBox(this);
        // -1 is the minimum, so it shows the special text instead of a number; setFrame maps every
        // negative width to -1 and applyTo maps it back, so "follow the frame" is stored as -1.
        width->setRange(-1, 100);
        width->setDecimals(1);
        width->setSingleStep(0.5);
        width->setSuffix(QStringLiteral(" px"));
        // The lowest value reads as the frame's own width.
        width->setSpecialValueText(QStringLiteral("Çerçevenin"));
        width->setAccessibleName(QStringLiteral("%1 kenar kalınlığı").arg(name));
        auto *line = new QComboBox(this);
        // The item index is the side style plus one, so item 0 ("Çerçevenin") stands for style -1;
        // setFrame and applyTo both rely on this offset.
        line->addItems({QStringLiteral("Çerçevenin"), QStringLiteral("Düz"),
                        QStringLiteral("Kesik"), QStringLiteral("Noktalı"),
                        QStringLiteral("Kesik noktalı")});
        line->setAccessibleName(QStringLiteral("%1 kenar çizgisi").arg(name));
        auto *colour = new QLineEdit(this);
        colour->setPlaceholderText(QStringLiteral("Çerçevenin"));
        colour->setAccessibleName(QStringLiteral("%1 kenar rengi").arg(name));
        // The object names kenarRengi0 to kenarRengi3 let each side's colour edit be found by its
        // index.
        colour->setObjectName(QStringLiteral("kenarRengi%1").arg(side));
        auto *pick = new QToolButton(this);
        pick->setText(QStringLiteral("…"));
        pick->setToolTip(QStringLiteral("Renk seç"));
        pick->setAccessibleName(QStringLiteral("%1 kenar rengi seç").arg(name));
        label->setBuddy(width);
        grid->addWidget(label, side + 1, 0);
        grid->addWidget(width, side + 1, 1);
        grid->addWidget(line, side + 1, 2);
        grid->addWidget(colour, side + 1, 3);
        grid->addWidget(pick, side + 1, 4);
        fWidths[side] = width;
        fLines[side] = line;
        fColors[side] = colour;
        connect(width, &QDoubleSpinBox::editingFinished, this, &FrameSidesEditor::edited);
        connect(line, &QComboBox::activated, this, &FrameSidesEditor::edited);
        connect(colour, &QLineEdit::editingFinished, this, &FrameSidesEditor::edited);
        // Choosing in the dialog writes the colour's #rrggbb name and reports an edit; a cancelled
        // dialog gives an invalid colour, so the text stays and edited is not emitted.
        connect(pick, &QToolButton::clicked, this, [this, colour] {
            const QColor chosen
                = QColorDialog::getColor(QColor(colour->text()), this, QStringLiteral("Renk"));
            if (chosen.isValid()) {
                colour->setText(chosen.name());
                emit edited();
            }
        });
    }
}

void FrameSidesEditor::setFrame(const ReportFrame &frame)
{
    for (int side = 0; side < 4; ++side) {
        // The blockers silence every signal of the three editors while the frame's values are
        // loaded.
        const QSignalBlocker b1(fWidths[side]), b2(fLines[side]), b3(fColors[side]);
        fWidths[side]->setValue(frame.sideWidths[side] >= 0 ? frame.sideWidths[side] : -1);
        const int line = frame.sideStyles[side];
        // A style outside 0..DashDot, such as -1 or an unknown value, shows item 0 (follow the
        // frame); style 0 shows item 1.
        fLines[side]->setCurrentIndex(line >= 0 && line <= ReportFrame::DashDot ? line + 1 : 0);
        fColors[side]->setText(frame.sideColors[side].isValid() ? frame.sideColors[side].name()
                                                                : QString());
    }
}

void FrameSidesEditor::applyTo(ReportFrame &frame) const
{
    for (int side = 0; side < 4; ++side) {
        const double width = fWidths[side]->value();
        // Only the special lowest value is negative, and it is stored as -1; any other width is
        // stored as shown, for example 1.5.
        frame.sideWidths[side] = width < 0 ? -1 : width;
        // Item 0 gives -1 (follow the frame); item k gives style k-1.
        frame.sideStyles[side] = fLines[side]->currentIndex() - 1;
        const QString text = fColors[side]->text().trimmed();
        // An empty text makes the colour invalid, meaning the side follows the frame; a text
        // naming no colour falls through both branches and leaves the side's colour as it was.
        if (text.isEmpty())
            frame.sideColors[side] = QColor();
        else if (const QColor c(text); c.isValid())
            frame.sideColors[side] = QColor(c.rgb());
    }
}

#include "moc_FrameSidesEditor.cpp"
