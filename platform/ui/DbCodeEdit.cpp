// The document's own undo is off: every change is found by comparing the text with the
// text before it and kept as one command of a QUndoStack limited to 100 steps; runs of
// typed characters merge into one step, as editors usually do.
#include "platform/ui/DbCodeEdit.h"

#include "platform/ui/FieldBinding.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QUndoStack>

namespace Kolvetra::Ui {

// One undo step: at m_position, m_removed was replaced by m_added. Undo puts m_removed back over
// the span of m_added, and redo does the reverse.
class CodeEditCommand final : public QUndoCommand
{
public:
    CodeEditCommand(DbCodeEdit *edit, int position, QString removed, QString added)
        : m_edit(edit)
        , m_position(position)
        , m_removed(std::move(removed))
        , m_added(std::move(added))
    {}
    void undo() override { m_edit->applyText(m_position, int(m_added.size()), m_removed); }
    void redo() override
    {
        if (m_done) // the first redo is the edit itself, already in the text
            m_edit->applyText(m_position, int(m_removed.size()), m_added);
        m_done = true;
    }
    // Every command here shares this id, so QUndoStack offers each new one to the command on top
    // for merging.
    int id() const override { return 1; }
    // Merges pure insertions of one non-space character at the end of this step: "a" at 5 then "b"
    // at 6 become one step adding "ab" at 5. A space, a deletion or a jump starts a new step.
    // QUndoStack calls redo on a pushed command before merging it, and m_done makes that call a
    // no-op.
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const CodeEditCommand *>(other);
        const bool typing = m_removed.isEmpty() && next->m_removed.isEmpty()
                            && next->m_added.size() == 1 && !next->m_added.at(0).isSpace();
        if (!typing || next->m_position != m_position + m_added.size())
            return false;
        m_added += next->m_added;
        return true;
    }

private:
    DbCodeEdit *m_edit;
    int m_position;
    QString m_removed;
    QString m_added;
    bool m_done = false;
};

// The line-number strip left of the text; the editor draws it, knowing its blocks.
class CodeEditGutter final : public QWidget
{
public:
    explicit CodeEditGutter(DbCodeEdit *edit)
        : QWidget(edit)
        , m_edit(edit)
    {}
    QSize sizeHint() const override { return {m_edit->gutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent *event) override { m_edit->paintGutter(event); }

private:
    DbCodeEdit *m_edit;
};

DbCodeEdit::DbCodeEdit(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_gutter(new CodeEditGutter(this))
    , m_undo(new QUndoStack(this))
    , m_binding(new FieldBinding(this, [this](const QVariant &v) {
        const QString text = v.toString();
        if (text == toPlainText())
            return;
        m_applying = true;
        setPlainText(text);
        m_applying = false;
        m_snapshot = text;
        m_undo->clear(); // another record: its history starts afresh
    }))
{
    m_gutter->setObjectName(QStringLiteral("CodeGutter"));
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    // Qt's own undo is off so that only m_undo holds history; keyPressEvent routes the undo and
    // redo keys to it.
    document()->setUndoRedoEnabled(false);
    m_undo->setUndoLimit(UndoLimit);
    updateMetrics();
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { updateMetrics(); });
    // The gutter follows the text: a scroll moves it by the same dy, and any other update repaints
    // the matching strip.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        if (dy)
            m_gutter->scroll(0, dy);
        else
            m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
    });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // Changes made by applyText, or by the binding showing a value, are not user edits. Every
        // other change is diffed into the stack and written to the field.
        if (m_applying || m_binding->showing())
            return;
        recordChange();
        m_binding->write(toPlainText());
    });
}

void DbCodeEdit::bind(DataLink *link, const QString &field)
{
    m_binding->bind(link, field);
}

int DbCodeEdit::gutterWidth() const
{
    // Room for GutterDigits digits plus 10 pixels: with 8-pixel digits and 4 digits that is 42
    // pixels.
    return fontMetrics().horizontalAdvance(QLatin1Char('9')) * GutterDigits + 10;
}

void DbCodeEdit::setRightMargin(int column)
{
    m_rightMargin = column;
    viewport()->update();
}

void DbCodeEdit::undoStep()
{
    m_undo->undo();
}

void DbCodeEdit::redoStep()
{
    m_undo->redo();
}

void DbCodeEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect cr = contentsRect();
    m_gutter->setGeometry(QRect(cr.left(), cr.top(), gutterWidth(), cr.height()));
}

void DbCodeEdit::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    QPainter p(viewport());
    // The margin line sits m_rightMargin widths of 'M' past the text origin. With a 4-pixel
    // document margin, an 8-pixel 'M', column 80 and no horizontal scroll, x = 644.
    const qreal x = contentOffset().x() + document()->documentMargin()
                    + fontMetrics().horizontalAdvance(QLatin1Char('M')) * m_rightMargin;
    p.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DotLine));
    p.drawLine(QPointF(x, 0), QPointF(x, viewport()->height()));
}

void DbCodeEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo)) {
        undoStep();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        redoStep();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DbCodeEdit::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateMetrics();
}

void DbCodeEdit::recordChange()
{
    const QString now = toPlainText();
    const QString &before = m_snapshot;
    // Trims the common prefix, then the common suffix, capped at shorter - prefix so the two never
    // overlap. Before "abcd" and now "abXcd" give prefix 2, suffix 2, removed "" and added "X" at
    // 2.
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(now.size(), before.size());
    while (prefix < shorter && now.at(prefix) == before.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix
           && now.at(now.size() - 1 - suffix) == before.at(before.size() - 1 - suffix))
        ++suffix;
    const QString removed = before.mid(prefix, before.size() - prefix - suffix);
    const QString added = now.mid(prefix, now.size() - prefix - suffix);
    m_snapshot = now;
    // A textChanged with no net change in the text pushes nothing.
    if (removed.isEmpty() && added.isEmpty())
        return;
    m_undo->push(new CodeEditCommand(this, int(prefix), removed, added));
}

void DbCodeEdit::applyText(int position, int removeLength, const QString &insert)
{
    QTextCursor cursor(document());
    cursor.setPosition(position);
    // Selects the span to replace; insertText then swaps it for insert in one operation.
    cursor.setPosition(position + removeLength, QTextCursor::KeepAnchor);
    m_applying = true;
    cursor.insertText(insert);
    m_applying = false;
    // The snapshot is resynced so the next recordChange diffs against this text. The field is
    // written here because textChanged was suppressed while the text changed.
    m_snapshot = toPlainText();
    setTextCursor(cursor);
    m_binding->write(m_snapshot);
}

void DbCodeEdit::updateMetrics()
{
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);
    // The viewport starts to the right of the gutter, and the gutter's geometry then covers that
    // margin.
    setViewportMargins(gutterWidth(), 0, 0, 0);
    const QRect cr = contentsRect();
    m_gutter->setGeometry(QRect(cr.left(), cr.top(), gutterWidth(), cr.height()));
}

void DbCodeEdit::paintGutter(QPaintEvent *event)
{
    QPainter p(m_gutter);
    p.fillRect(event->rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.setFont(font());
    QTextBlock block = firstVisibleBlock();
    // Walks the blocks from the first visible one in viewport coordinates, numbering from 1, and
    // stops below the paint rect. Hidden blocks and blocks above the rect are skipped.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    const int right = m_gutter->width() - 5;
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top())
            p.drawText(0, top, right, fontMetrics().height(), Qt::AlignRight,
                       QString::number(block.blockNumber() + 1));
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
    }
}

} // namespace Kolvetra::Ui

#include "moc_DbCodeEdit.cpp"
