/*
 * Shows a report as read-only monospace text with a painted line-number margin, a case-insensitive
 * find that goes round at the end, and stepping between the given warning and error lines.
 * TReportText reserves the margin as a viewport margin and scrolls or repaints its LineNumbers
 * child whenever the view asks. TReportViewer keeps its own copy of the text with every line break
 * made '\n' and searches that copy, so indices into it must stay equal to cursor positions in the
 * document. Every cursor move marks the message lines and the current line again and refreshes the
 * status line.
 */
#include "resultwindows/report_viewer.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kelda::resultwindows {

namespace {

// The margin that paints the line numbers of TReportText.
class LineNumbers : public QWidget {
public:
    // A child of the text widget, so it sits over the left viewport margin; all its painting is
    // passed back to TReportText.
    explicit LineNumbers(TReportText* text) : QWidget(text), m_text(text) {}
    QSize sizeHint() const override { return {m_text->lineNumberWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { m_text->paintLineNumbers(event); }

private:
    TReportText* m_text;
};

// The tint of each line in the message list; kCurrentLine tints the cursor's line.
const QColor kMessageLine(0xfd, 0xe2, 0xe1); // a warning or an error
const QColor kCurrentLine(0xff, 0xf3, 0xc4);

} // namespace

// ---------------------------------------------------------------- the text

TReportText::TReportText(QWidget* parent) : QPlainTextEdit(parent), m_numbers(new LineNumbers(this)) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The cursor stays visible in a read-only text, so that find and the
    // arrow keys show where they are.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // More lines can need one more digit, so the margin is resized whenever the block count
    // changes.
    connect(this, &QPlainTextEdit::blockCountChanged, this,
            [this] { setViewportMargins(lineNumberWidth(), 0, 0, 0); });
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        // On a scroll the numbers move by the same dy; otherwise only the band of the viewport
        // that changed is repainted.
        if (dy != 0)
            m_numbers->scroll(0, dy);
        else
            m_numbers->update(0, rect.y(), m_numbers->width(), rect.height());
    });
    // Sets the margin once for the starting document, which has a single block.
    setViewportMargins(lineNumberWidth(), 0, 0, 0);
}

int TReportText::lineNumberWidth() const {
    int digits = 1;
    // Example: 1234 lines give 4 digits, so the width is 5 digit widths plus 6 pixels, which
    // leaves one digit width spare.
    for (int n = std::max(1, blockCount()); n >= 10; n /= 10) ++digits;
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('9'));
    return digit * (digits + 1) + 6;
}

void TReportText::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect r = contentsRect();
    // The margin covers the strip on the left of the contents rectangle that the viewport margin
    // leaves free.
    m_numbers->setGeometry(QRect(r.left(), r.top(), lineNumberWidth(), r.height()));
}

void TReportText::paintLineNumbers(QPaintEvent* event) {
    QPainter painter(m_numbers);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.setFont(font());
    QTextBlock block = firstVisibleBlock();
    // Block geometry is in document coordinates; adding contentOffset gives the y in the viewport,
    // where the margin paints.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    // Leaves 4 pixels between the numbers and the text.
    const int right = m_numbers->width() - 4;
    // Stops at the first block below the area being repainted, and draws only blocks that reach
    // into that area.
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible() && top + height >= event->rect().top())
            painter.drawText(0, top, right, height, Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(block.blockNumber() + 1));
        top += height;
        block = block.next();
    }
}

// ---------------------------------------------------------------- the viewer

TReportViewer::TReportViewer(QWidget* parent)
    : QWidget(parent), m_view(new TReportText(this)), m_findField(new QLineEdit(this)),
      m_previous(new QToolButton(this)), m_next(new QToolButton(this)),
      m_previousMessage(new QToolButton(this)), m_nextMessage(new QToolButton(this)),
      m_status(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Report"));
    m_findField->setPlaceholderText(QStringLiteral("Find (Ctrl+F)"));
    m_findField->setClearButtonEnabled(true);
    m_previous->setText(QStringLiteral("Previous"));
    m_previous->setToolTip(QStringLiteral("Find the text before the cursor (Shift+F3)"));
    m_next->setText(QStringLiteral("Next"));
    m_next->setToolTip(QStringLiteral("Find the text after the cursor (F3)"));
    m_previousMessage->setText(QStringLiteral("Previous Message"));
    m_previousMessage->setToolTip(QStringLiteral("The warning or error before the cursor (Shift+F8)"));
    m_nextMessage->setText(QStringLiteral("Next Message"));
    m_nextMessage->setToolTip(QStringLiteral("The next warning or error of the report (F8)"));

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 6, 6, 0);
    bar->addWidget(m_findField, 1);
    bar->addWidget(m_previous);
    bar->addWidget(m_next);
    bar->addSpacing(12);
    bar->addWidget(m_previousMessage);
    bar->addWidget(m_nextMessage);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
    m_status->setContentsMargins(6, 0, 6, 4);
    layout->addWidget(m_status);

    connect(m_next, &QToolButton::clicked, this, &TReportViewer::findNext);
    connect(m_previous, &QToolButton::clicked, this, &TReportViewer::findPrevious);
    connect(m_nextMessage, &QToolButton::clicked, this, &TReportViewer::nextMessage);
    connect(m_previousMessage, &QToolButton::clicked, this, &TReportViewer::previousMessage);
    connect(m_findField, &QLineEdit::returnPressed, this, [this] {
        // Shift+Return searches backward, the same as Shift+F3.
        if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
            findPrevious();
        else
            findNext();
    });
    connect(m_view, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        markLines();
        updateStatus();
    });
    const auto shortcut = [this](const QKeySequence& keys, auto slot) {
        // The keys act only while focus is inside this viewer or one of its children.
        auto* s = new QShortcut(keys, this, this, slot);
        s->setContext(Qt::WidgetWithChildrenShortcut);
    };
    shortcut(QKeySequence::Find, [this] {
        m_findField->setFocus();
        m_findField->selectAll();
    });
    shortcut(QKeySequence(Qt::Key_F3), [this] { findNext(); });
    shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { findPrevious(); });
    shortcut(QKeySequence(Qt::Key_F8), [this] { nextMessage(); });
    shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8), [this] { previousMessage(); });
    auto* back =
        new QShortcut(QKeySequence(Qt::Key_Escape), m_findField, nullptr, nullptr, Qt::WidgetShortcut);
    connect(back, &QShortcut::activated, m_view, [this] { m_view->setFocus(); });
    // Giving the viewer focus puts it in the text.
    setFocusProxy(m_view);
    updateStatus();
}

void TReportViewer::setText(const QString& title, const QString& text, std::vector<int> messageLines) {
    setWindowTitle(title);
    m_text = text;
    // "\r\n" is replaced first so it turns into one '\n', not two. After both steps every break is
    // one character, as each block break is one position in the document, so indices in m_text
    // serve as cursor positions.
    m_text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The lines must be ascending, because moveToMessage binary-searches them.
    m_messageLines = std::move(messageLines);
    // A not-found note about the old text would not hold for the new one.
    m_notFound.clear();
    m_view->setPlainText(m_text);
    m_previousMessage->setEnabled(!m_messageLines.empty());
    m_nextMessage->setEnabled(!m_messageLines.empty());
    markLines();
    updateStatus();
}

int TReportViewer::lineCount() const {
    return m_view->document()->blockCount();
}

int TReportViewer::currentLine() const {
    return m_view->textCursor().blockNumber() + 1;
}

void TReportViewer::showLine(int line) {
    const QTextBlock block = m_view->document()->findBlockByNumber(std::clamp(line, 1, lineCount()) - 1);
    QTextCursor cursor(block);
    m_view->setTextCursor(cursor);
    m_view->centerCursor();
}

bool TReportViewer::find(const QString& needle, bool backward) {
    m_notFound.clear();
    if (needle.isEmpty()) return false;
    const QTextCursor cursor = m_view->textCursor();
    qsizetype at = -1;
    if (backward) {
        // Starting one before the selection skips the match already selected; e.g. in "abcabc"
        // with 3..6 selected, "abc" is found at 0.
        const qsizetype from = cursor.selectionStart() - 1;
        if (from >= 0) at = m_text.lastIndexOf(needle, from, Qt::CaseInsensitive);
        // Nothing before the cursor, so the search starts again from the end of the text.
        if (at < 0) at = m_text.lastIndexOf(needle, -1, Qt::CaseInsensitive);
    } else {
        // Searching from the end of the selection lets a repeated F3 move past the current match;
        // at the end it goes round to the start.
        at = m_text.indexOf(needle, cursor.selectionEnd(), Qt::CaseInsensitive);
        if (at < 0) at = m_text.indexOf(needle, 0, Qt::CaseInsensitive);
    }
    if (at < 0) {
        // The cursor stays where it was, and the status line names the missing text until the next
        // search.
        m_notFound = needle;
        updateStatus();
        return false;
    }
    QTextCursor found(m_view->document());
    // An index into m_text is used as a document position, which holds because setText made every
    // line break one character.
    found.setPosition(static_cast<int>(at));
    found.setPosition(static_cast<int>(at + needle.size()), QTextCursor::KeepAnchor);
    m_view->setTextCursor(found);
    m_view->centerCursor();
    updateStatus();
    return true;
}

bool TReportViewer::findNext() {
    return find(m_findField->text(), false);
}

bool TReportViewer::findPrevious() {
    return find(m_findField->text(), true);
}

bool TReportViewer::moveToMessage(bool backward) {
    if (m_messageLines.empty()) return false;
    const int here = currentLine();
    int target = 0;
    if (backward) {
        const auto it = std::lower_bound(m_messageLines.begin(), m_messageLines.end(), here);
        target = it == m_messageLines.begin() ? m_messageLines.back() : *(it - 1);
    } else {
        const auto it = std::upper_bound(m_messageLines.begin(), m_messageLines.end(), here);
        target = it == m_messageLines.end() ? m_messageLines.front() : *it;
    }
    showLine(target);
    return true;
}

bool TReportViewer::nextMessage() {
    return moveToMessage(false);
}

bool TReportViewer::previousMessage() {
    return moveToMessage(true);
}

void TReportViewer::markLines() {
    QList<QTextEdit::ExtraSelection> marks;
    QTextDocument* document = m_view->document();
    for (int line : m_messageLines) {
        QTextEdit::ExtraSelection mark;
        // Report lines count from 1 and blocks from 0.
        mark.cursor = QTextCursor(document->findBlockByNumber(line - 1));
        mark.format.setBackground(kMessageLine);
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks << mark;
    }
    QTextEdit::ExtraSelection current;
    current.cursor = m_view->textCursor();
    // With no selection the mark covers just the cursor's line, even while a find match is
    // selected.
    current.cursor.clearSelection();
    current.format.setBackground(kCurrentLine);
    current.format.setProperty(QTextFormat::FullWidthSelection, true);
    marks << current;
    m_view->setExtraSelections(marks);
}

void TReportViewer::updateStatus() {
    QString text = QStringLiteral("Line %1 of %2").arg(currentLine()).arg(lineCount());
    if (!m_messageLines.empty())
        text += QStringLiteral("   ·   %1 %2")
                    .arg(m_messageLines.size())
                    .arg(m_messageLines.size() == 1 ? QStringLiteral("message") : QStringLiteral("messages"));
    if (!m_notFound.isEmpty()) text += QStringLiteral("   ·   \"%1\" was not found").arg(m_notFound);
    m_status->setText(text);
}

QSize TReportViewer::sizeHint() const {
    // A report line is at most about a hundred characters wide; forty lines
    // show a section of it.
    const QFontMetrics metrics(m_view->font());
    // 102 digit widths cover about a hundred report characters with some slack, plus the margin,
    // the scroll bar and both sides of the frame.
    const int width = metrics.horizontalAdvance(QLatin1Char('0')) * 102 + m_view->lineNumberWidth() +
                      m_view->verticalScrollBar()->sizeHint().width() + 2 * m_view->frameWidth() + 4;
    const int height = metrics.lineSpacing() * 40 + m_findField->sizeHint().height() +
                       m_status->sizeHint().height() + m_view->horizontalScrollBar()->sizeHint().height() +
                       24;
    // It is never narrower than the widget's own layout hint, so the find bar fits.
    return {std::max(width, QWidget::sizeHint().width()), height};
}

} // namespace kelda::resultwindows
