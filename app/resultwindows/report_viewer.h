// TReportViewer: a text file, usually the output report, read inside the
// program: read-only, monospace, with line numbers, find (Ctrl+F, F3 and
// Shift+F3) and a jump to the next or previous warning or error of the report
// (F8 and Shift+F8). The run's outcome opens it at the line of the message it
// tells; "Edit Output Text" falls back to it when no text editor starts.
#pragma once

#include <QPlainTextEdit>
#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QToolButton;

namespace kelda::resultwindows {

// The text with its line numbers in a margin on the left.
class TReportText : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TReportText(QWidget* parent = nullptr);
    int lineNumberWidth() const;
    void paintLineNumbers(QPaintEvent* event);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_numbers;
};

class TReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit TReportViewer(QWidget* parent = nullptr);

    // Shows `text` (line breaks of any kind) under `title`; `messageLines`
    // are the report lines of its warnings and errors, in order, numbered
    // from 1. The view starts at the first line.
    void setText(const QString& title, const QString& text, std::vector<int> messageLines = {});
    const QString& text() const { return m_text; }
    // Puts the cursor at the start of `line` (from 1), marks the line and
    // scrolls it into the middle of the view.
    void showLine(int line);
    int currentLine() const;
    int lineCount() const;

    // Finds `needle`, ignoring case, after (or before) the cursor, going
    // round at the end; selects it and returns true when it is there.
    bool find(const QString& needle, bool backward = false);
    bool findNext();
    bool findPrevious();
    // Moves to the next (previous) warning or error after (before) the
    // cursor's line, going round at the end; false when there is none.
    bool nextMessage();
    bool previousMessage();
    const std::vector<int>& messageLines() const { return m_messageLines; }

    TReportText* textView() const { return m_view; }
    QLineEdit* findField() const { return m_findField; }
    QLabel* statusLabel() const { return m_status; }

    QSize sizeHint() const override;

private:
    void markLines();
    void updateStatus();
    bool moveToMessage(bool backward);

    TReportText* m_view;
    QLineEdit* m_findField;
    QToolButton* m_previous;
    QToolButton* m_next;
    QToolButton* m_previousMessage;
    QToolButton* m_nextMessage;
    QLabel* m_status;
    QString m_text;
    std::vector<int> m_messageLines;
    QString m_notFound;
};

} // namespace kelda::resultwindows
