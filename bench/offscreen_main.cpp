// main() of the benchmarks that build the desktop program's windows in their
// own process: a QApplication on the offscreen platform with the screen the
// program's tests use (1600 x 1000 at 96 dpi), and empty temporary settings
// and per-user data folders, so that the developer's recent files and an
// engine working folder left by another run play no part.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>

#include "widgets/prompter.h"

int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" KELDA_SOURCE_DIR "/tests/app/offscreen.json");
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());

    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kelda::app::kApplicationTitle));
    QApplication::setOrganizationName(QStringLiteral("Varnik"));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
