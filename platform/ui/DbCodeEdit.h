// A multi-line code editor bound to a text field: monospace text, a line-number gutter of
// four digits, tab stops of four characters, no wrapping, a right-margin line and an undo
// history of at most 100 steps.
#pragma once

#include <QPlainTextEdit>

class QUndoStack;

namespace Kolvetra::Ui {

class DataLink;
class FieldBinding;

class DbCodeEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int UndoLimit = 100;
    static constexpr int GutterDigits = 4;

    explicit DbCodeEdit(QWidget *parent = nullptr);
    void bind(DataLink *link, const QString &field);

    int gutterWidth() const;
    // Column (in characters) of the right-margin line.
    void setRightMargin(int column);
    int rightMargin() const { return m_rightMargin; }
    QUndoStack *undoStack() const { return m_undo; }
    // Undo and redo through the editor's own limited history.
    void undoStep();
    void redoStep();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class CodeEditCommand;
    friend class CodeEditGutter;
    void paintGutter(QPaintEvent *event);
    void recordChange();
    void applyText(int position, int removeLength, const QString &insert);
    void updateMetrics();

    QWidget *m_gutter;
    QUndoStack *m_undo;
    FieldBinding *m_binding;
    QString m_snapshot;
    int m_rightMargin = 80;
    bool m_applying = false;
};

} // namespace Kolvetra::Ui
