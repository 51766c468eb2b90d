/*
 * Turns the lines of data::CheckModel into one yes/no question before a run. A model without
 * problems passes at once; otherwise the first lines go in the text and, when the list is longer,
 * the full list goes in the details.
 */
#include "mainwindow/model_check_prompt.h"

#include <QString>
#include <QStringList>

#include "kelda/data/model_check.h"
#include "widgets/prompter.h"

namespace kelda::app {

namespace {

// Lines shown in the box itself; the rest are in its details.
constexpr int kLinesShown = 8;

} // namespace

bool ConfirmModelBeforeRun(QWidget* parent, const data::TProgramData& project) {
    const std::vector<data::ModelProblem> problems = data::CheckModel(project);
    if (problems.empty()) return true;
    QStringList shown;
    QStringList all;
    for (const data::ModelProblem& problem : problems) {
        const QString line = QString::fromStdString(problem.line());
        all << line;
        // Every line goes to all, but only the first kLinesShown go to shown: with 11 problems, 8
        // are listed, the text adds "and 3 more" and the details hold all 11.
        if (shown.size() < kLinesShown) shown << line;
    }
    QString text = problems.size() == 1
                       ? QStringLiteral("The model has a problem that the analysis may stop on or misread:")
                       : QStringLiteral("The model has %1 problems that the analysis may stop on or misread:")
                             .arg(problems.size());
    text += QStringLiteral("\n\n") + shown.join(QLatin1Char('\n'));
    if (all.size() > shown.size())
        text += QStringLiteral("\n(and %1 more, in the details)").arg(all.size() - shown.size());
    text += QStringLiteral("\n\nRun the analysis anyway?");
    // Details are passed only when something was left out, so a short list is not shown twice.
    return prompter().question(parent, text,
                               all.size() > shown.size() ? all.join(QLatin1Char('\n')) : QString()) ==
           Prompter::Answer::Yes;
}

} // namespace kelda::app
