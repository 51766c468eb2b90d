// Kelda2013: the desktop program. Starts the main window on the data file
// named on the command line, if any (and, for timing the start, quits after
// its first paint: see mainwindow/first_paint.h).
#include <QApplication>

#include "mainwindow/first_paint.h"
#include "mainwindow/main_form.h"
#include "widgets/prompter.h"

int main(int argc, char* argv[]) {
    const bool timedStart = kelda::app::QuitAfterFirstPaintRequested();
    if (timedStart) kelda::app::SilenceDiagnostics();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kelda::app::kApplicationTitle));
    QApplication::setApplicationVersion(QStringLiteral("2013.4.8"));
    QApplication::setOrganizationName(QStringLiteral("Varnik"));

    kelda::app::TMainForm window;
    const QStringList arguments = QApplication::arguments();
    window.startUp(arguments.size() > 1 ? arguments.at(1) : QString());
    if (timedStart) kelda::app::QuitAfterFirstPaint(window);
    window.show();
    return QApplication::exec();
}
