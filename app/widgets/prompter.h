// Every message box and file dialog of the program goes through one Prompter,
// so that a window never blocks a test: the program uses QtPrompter (real
// modal boxes and dialogs), a test installs a scripted one that records what
// was shown and answers from a list.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;
class QMessageBox;

namespace kelda::app {

// The application name: message box titles, QApplication's name.
inline const char* const kApplicationTitle = "KELDA 2013";

// The Open and Save dialogs' filters, in the order of their filter indexes 1 to 4.
QStringList DataFileFilters();
inline const char* const kDefaultExtension = "kld";

// Turns the CR line breaks that the program's texts carry into the line
// breaks a Qt label shows.
QString DisplayText(const QString& text);

class Prompter {
public:
    enum class Answer { Yes, No, Cancel };

    struct OpenChoice {
        QString path;
        int filterIndex = 1; // 1-based, as the filters are listed
    };

    virtual ~Prompter() = default;

    // An information box with an OK button.
    virtual void information(QWidget* parent, const QString& text) = 0;
    // A confirmation box with Yes, No and Cancel.
    virtual Answer confirm(QWidget* parent, const QString& text) = 0;
    // A question with Yes (the default) and No, and details the user can
    // show (empty: none). A test's prompter answers it like confirm().
    virtual Answer question(QWidget* parent, const QString& text, const QString& details) {
        (void)details;
        const Answer answer = confirm(parent, text);
        return answer == Answer::Yes ? Answer::Yes : Answer::No;
    }
    // The Open dialog: an existing file, or nothing when cancelled.
    virtual std::optional<OpenChoice> openFile(QWidget* parent, const QString& title,
                                               const QStringList& filters, int filterIndex) = 0;
    // The Save dialog (overwrite prompt, folder must exist), proposing
    // `proposed`; the chosen name or nothing when cancelled.
    virtual std::optional<QString> saveFile(QWidget* parent, const QString& title, const QString& proposed,
                                            const QStringList& filters, const QString& defaultExtension) = 0;
};

// The boxes as the program shows them (also used by the screenshot tests).
QMessageBox* MakeInformationBox(QWidget* parent, const QString& text);
QMessageBox* MakeConfirmBox(QWidget* parent, const QString& text);
QMessageBox* MakeQuestionBox(QWidget* parent, const QString& text, const QString& details);

class QtPrompter : public Prompter {
public:
    void information(QWidget* parent, const QString& text) override;
    Answer confirm(QWidget* parent, const QString& text) override;
    Answer question(QWidget* parent, const QString& text, const QString& details) override;
    std::optional<OpenChoice> openFile(QWidget* parent, const QString& title, const QStringList& filters,
                                       int filterIndex) override;
    std::optional<QString> saveFile(QWidget* parent, const QString& title, const QString& proposed,
                                    const QStringList& filters, const QString& defaultExtension) override;
};

// The prompter in use: a QtPrompter unless a test installed another.
Prompter& prompter();
// Installs `p` (not owned; nullptr restores the QtPrompter). Returns the one
// that was installed before.
Prompter* setPrompter(Prompter* p);

} // namespace kelda::app
