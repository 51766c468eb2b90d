/*
 * Builds the program's message boxes, always titled with the application name and with their
 * texts' CR line breaks turned into newlines. QtPrompter runs those boxes and the file dialogs
 * modally and turns the button or file chosen into an Answer or an optional result. The file
 * dialogs convert between the 1-based filter indexes the callers use and the filter strings Qt
 * selects. prompter() hands out the installed prompter or a shared QtPrompter; setPrompter() swaps
 * the pointer and returns the old one, so a test can put it back.
 */
#include "widgets/prompter.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace kelda::app {

QStringList DataFileFilters() {
    return {QStringLiteral("Kelda 2013 (*.kl4d)"), QStringLiteral("Kelda 3.0 (*.kld)"),
            QStringLiteral("Kelda 2.0 (*.kld)"), QStringLiteral("All Files (*)")};
}

QString DisplayText(const QString& text) {
    QString shown = text;
    // CRLF pairs must go first: replacing lone CRs first would turn "a\r\nb" into "a\n\nb", two
    // breaks where the text has one.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QMessageBox* MakeInformationBox(QWidget* parent, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Information, QString::fromLatin1(kApplicationTitle),
                                DisplayText(text), QMessageBox::Ok, parent);
    // The box outlives its closing, so the caller decides when to delete it; QtPrompter's
    // unique_ptr deletes it after exec() returns.
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    return box;
}

QMessageBox* MakeConfirmBox(QWidget* parent, const QString& text) {
    auto* box =
        new QMessageBox(QMessageBox::Question, QString::fromLatin1(kApplicationTitle), DisplayText(text),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box->setDefaultButton(QMessageBox::Yes);
    // Escape or the window's close button gives Cancel, which confirm() reports as Answer::Cancel.
    box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

QMessageBox* MakeQuestionBox(QWidget* parent, const QString& text, const QString& details) {
    auto* box = new QMessageBox(QMessageBox::Question, QString::fromLatin1(kApplicationTitle),
                                DisplayText(text), QMessageBox::Yes | QMessageBox::No, parent);
    box->setDefaultButton(QMessageBox::Yes);
    box->setEscapeButton(QMessageBox::No);
    if (!details.isEmpty()) box->setDetailedText(details);
    return box;
}

Prompter::Answer QtPrompter::question(QWidget* parent, const QString& text, const QString& details) {
    std::unique_ptr<QMessageBox> box(MakeQuestionBox(parent, text, details));
    return box->exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void QtPrompter::information(QWidget* parent, const QString& text) {
    std::unique_ptr<QMessageBox> box(MakeInformationBox(parent, text));
    box->exec();
}

Prompter::Answer QtPrompter::confirm(QWidget* parent, const QString& text) {
    std::unique_ptr<QMessageBox> box(MakeConfirmBox(parent, text));
    switch (box->exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Cancel, and any other result, is treated as Cancel.
    default:
        return Answer::Cancel;
    }
}

std::optional<Prompter::OpenChoice> QtPrompter::openFile(QWidget* parent, const QString& title,
                                                         const QStringList& filters, int filterIndex) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // An index of 0 or past the list leaves Qt's own choice; with DataFileFilters(), 2 selects
    // "Kelda 3.0 (*.kld)".
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(filterIndex - 1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // indexOf gives 0-based positions, so +1 restores the caller's numbering; a filter not in the
    // list gives -1 + 1 = 0.
    return OpenChoice{dialog.selectedFiles().constFirst(),
                      static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

std::optional<QString> QtPrompter::saveFile(QWidget* parent, const QString& title, const QString& proposed,
                                            const QStringList& filters, const QString& defaultExtension) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    // A typed name without an extension gets this one appended.
    dialog.setDefaultSuffix(defaultExtension);
    const QFileInfo info(proposed);
    // A relative proposal sets no folder; only its file name is preselected.
    if (info.isAbsolute()) dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

namespace {
QtPrompter& defaultPrompter() {
    // Created on first use and kept until the program ends.
    static QtPrompter instance;
    return instance;
}
Prompter* installed = nullptr;
} // namespace

Prompter& prompter() {
    return installed ? *installed : defaultPrompter();
}

Prompter* setPrompter(Prompter* p) {
    Prompter* before = installed;
    installed = p;
    return before;
}

} // namespace kelda::app
