// The designer's editor of a frame's sides: for the left, top, right and bottom side its
// own width, line and colour, each of which may also follow the frame's own setting.
#pragma once

#include "platform/report/ReportObject.h"

#include <QWidget>
#include <array>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

class FrameSidesEditor : public QWidget
{
    Q_OBJECT
public:
    explicit FrameSidesEditor(QWidget *parent = nullptr);

    // Shows the side looks of `frame`.
    void setFrame(const ReportFrame &frame);
    // Writes the side looks shown into `frame` (its sides drawn and own looks stay); a colour
    // text that names no colour keeps the side's colour.
    void applyTo(ReportFrame &frame) const;

    // The editors of one side (0 left, 1 top, 2 right, 3 bottom), for tests and shortcuts.
    QDoubleSpinBox *widthEditor(int side) const { return fWidths[side]; }
    QComboBox *lineEditor(int side) const { return fLines[side]; }
    QLineEdit *colorEditor(int side) const { return fColors[side]; }

signals:
    // The user finished changing one of the editors.
    void edited();

private:
    std::array<QDoubleSpinBox *, 4> fWidths{};
    std::array<QComboBox *, 4> fLines{};
    std::array<QLineEdit *, 4> fColors{};
};
