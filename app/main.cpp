// Kelda2013: the desktop program. Starts the main window on the data file
// named on the command line, if any (and, for timing the start, quits after
// its first paint: see mainwindow/first_paint.h).
#include <QApplication>
#include <iostream>

#include "mainwindow/first_paint.h"
#include "mainwindow/main_form.h"
#include "mainwindow/program_options.h"
#include "widgets/prompter.h"

namespace {
std::vector<std::string> programArguments(const QStringList& arguments) {
    std::vector<std::string> result;
    for (qsizetype i = 1; i < arguments.size(); ++i) result.push_back(arguments.at(i).toStdString());
    return result;
}
} // namespace

int main(int argc, char* argv[]) {
    if (const auto answered =
            kelda::app::AnswerProgramOptions({argv + 1, argv + argc}, std::cout, std::cerr, false))
        return *answered;
    const bool timedStart = kelda::app::QuitAfterFirstPaintRequested();
    if (timedStart) kelda::app::SilenceDiagnostics();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kelda::app::kApplicationTitle));
    QApplication::setApplicationVersion(QStringLiteral("2013.4.8"));
    QApplication::setOrganizationName(QStringLiteral("Varnik"));
    // The desktop entry (kelda.desktop) names the program's icon and type.
    QGuiApplication::setDesktopFileName(QStringLiteral("kelda"));

    const QStringList qtArguments = QApplication::arguments();
    const std::vector<std::string> arguments = programArguments(qtArguments);
    if (const auto answered = kelda::app::AnswerProgramOptions(arguments, std::cout, std::cerr))
        return *answered;
    kelda::app::TMainForm window;
    const auto dataFile = kelda::app::ProgramDataFileIndex(arguments);
    window.startUp(dataFile ? qtArguments.at(static_cast<qsizetype>(*dataFile) + 1) : QString());
    if (timedStart) kelda::app::QuitAfterFirstPaint(window);
    window.show();
    return QApplication::exec();
}
