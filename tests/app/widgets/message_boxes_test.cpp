// The information boxes of the analysis run and of the text editor as the
// program shows them.
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <memory>

#include "run/analysis_run.h"
#include "screenshot.h"
#include "widgets/prompter.h"
#include "widgets/text_editor.h"

class MessageBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void messages_data();
    void messages();
};

// Each row pairs a message constant with the exact text the box must show. The row name also
// becomes part of the screenshot's file name.
void MessageBoxesTest::messages_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("run_reinitialize") << kelda::run::kMsgReinitialize << "Attempt to reinitialize DLL";
    QTest::newRow("run_initialize_failed")
        << kelda::run::kMsgInitializeFailed << "Attempt to initialize DLL failed";
    QTest::newRow("run_not_consistent")
        << kelda::run::kMsgNotConsistent
        << "Computations can not be performed. Executable files are not consistent.\nYou may need to reinstall the "
           "program.";
    QTest::newRow("run_completed")
        << kelda::run::kMsgCompleted
        << "Computations are completed. Please, check output file for results or error messages.";
    QTest::newRow("word_processor_error")
        << kelda::app::kMsgWordProcessorError << "An error occurred in running the Word Processor";
}

void MessageBoxesTest::messages() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // The box has no parent here, so the unique_ptr deletes it at the end of each row.
    std::unique_ptr<QMessageBox> box(kelda::app::MakeInformationBox(nullptr, text));
    QCOMPARE(box->text(), shown);
    QCOMPARE(box->windowTitle(), QStringLiteral("KELDA 2013"));
    // The box must offer the OK button alone.
    QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    kelda::app::testing::saveScreenshot(box.get(), QStringLiteral("message_") +
                                                       QString::fromLatin1(QTest::currentDataTag()));
}

// Entry point called by the shared widget test executable; it returns QTest's result for this
// object.
int runMessageBoxesTest(int argc, char** argv) {
    MessageBoxesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "message_boxes_test.moc"
