// kelda-plot WALL.kl4p --graph NAME --out FILE.png|.svg|.pdf [...]
// Draws without a display: the offscreen platform unless QT_QPA_PLATFORM asks
// for another.
#include "plot_command.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <cstdlib>
#include <iostream>

namespace {
// The platform's notes (a missing runtime folder, font substitutions) are not
// the user's business; errors still reach the terminal.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << "kelda-plot: " << message.toStdString() << "\n";
}
} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(quietMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Drawing does not depend on a screen's scale.
    qunsetenv("QT_SCALE_FACTOR");
    QGuiApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    return kelda::plot::runPlot(args, std::cout, std::cerr);
}
