// One of two programs running analyses at the same time, as two users' (or
// one user's two) windows do: it runs the engine on its own data file again
// and again, and checks after each run that the run completed and that the
// report is its own project's, not the other program's.
//
//   kelda_run_repeatedly DATAFILE TITLE RUNS
//
// Prints one line per run that went wrong; the exit status is the number of
// such runs (0 when every run was its own and completed).
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "run/analysis_run.h"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    // The program's names: the same per-user working folder as Kelda2013.
    QCoreApplication::setApplicationName(QStringLiteral("KELDA 2013"));
    QCoreApplication::setOrganizationName(QStringLiteral("Varnik"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) return 100;
    const QString dataFile = arguments.at(1);
    const QByteArray title = arguments.at(2).toUtf8();
    const int runs = arguments.at(3).toInt();
    const QString report = kelda::run::RunFilesFor(dataFile).report;
    int wrong = 0;
    for (int i = 0; i < runs; ++i) {
        const kelda::run::RunOutcome outcome = kelda::run::RunEngine(dataFile);
        QFile file(report);
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (outcome.status != kelda::run::RunStatus::Completed) {
            std::printf("run %d: %s\n", i + 1, qPrintable(outcome.message));
            ++wrong;
        } else if (!text.contains(title) || !text.contains("END OF ANALYSIS")) {
            std::printf("run %d: the report is not this project's\n", i + 1);
            ++wrong;
        }
    }
    return wrong;
}
