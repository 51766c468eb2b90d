// One executable for the widget tests: each file's test object runs in turn.
#include <QApplication>

int runDataEditTest(int argc, char** argv);
int runAboutBoxTest(int argc, char** argv);
int runTextEditorTest(int argc, char** argv);
int runMessageBoxesTest(int argc, char** argv);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failures = 0;
    for (auto run : {runDataEditTest, runAboutBoxTest, runTextEditorTest, runMessageBoxesTest})
        failures += run(argc, argv);
    return failures == 0 ? 0 : 1;
}
