/*
 * Tests the functions that start an external text editor or open a document. StartTextEditor is
 * run with a real shell script as the editor and must fail for a missing or empty program name.
 * TextEditorCommand splits an editor setting into a program and its arguments. OpenDocument must
 * refuse a file that does not exist.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "widgets/text_editor.h"

using namespace kelda::app;

class TextEditorTest : public QObject {
    Q_OBJECT

private slots:
    void editorReceivesTheFileAsOneArgument();
    void missingEditorFails();
    void command_data();
    void command();
    void missingDocumentIsNotOpened();
};

// A real program as the editor: a script in a folder with a blank in its
// name, writing each argument it receives on a line of its own.
void TextEditorTest::editorReceivesTheFileAsOneArgument() {
    // QTemporaryDir replaces XXXXXX with a unique tag, and it removes the folder and its files
    // when dir goes out of scope.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kelda editor XXXXXX"));
    QVERIFY(dir.isValid());
    const QString script = dir.filePath(QStringLiteral("record args.sh"));
    const QString record = dir.filePath(QStringLiteral("arguments.txt"));
    {
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The script writes to a .part file and renames it when finished. The record therefore
        // appears only once complete, and the wait below never reads half a file.
        file.write(
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.part\"\nmv \"$0.part\" \"" +
            QFile::encodeName(record) + "\"\n");
        // Only the owner needs execute permission to start the script.
        QVERIFY(
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    const QString report = dir.filePath(QStringLiteral("my wall report.kl4o"));
    QVERIFY(StartTextEditor(script, report));
    // The editor runs as its own process, so the test polls for the record for up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
    QFile file(record);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Expects one line holding the whole report path; a path split at its blanks would give
    // several lines.
    QCOMPARE(QString::fromLocal8Bit(file.readAll()), report + QLatin1Char('\n'));
}

void TextEditorTest::missingEditorFails() {
    QVERIFY(!StartTextEditor(QStringLiteral("/nonexistent/editor"), QStringLiteral("/tmp/wall.kl4o")));
    // A setting made only of an empty quoted name leaves no program to start.
    QVERIFY(!StartTextEditor(QStringLiteral("\"\""), QStringLiteral("/tmp/wall.kl4o")));
}

// Quotes keep a program path with blanks together, and options follow the program. In each
// non-blank row the document path comes last as a single argument. A setting of only blanks gives
// neither a program nor arguments.
void TextEditorTest::command_data() {
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    const QString file = QStringLiteral("/home/eng/my wall.kl4o");
    QTest::newRow("program alone") << "gedit"
                                   << "gedit" << QStringList{file};
    QTest::newRow("with an option") << "kate -n"
                                    << "kate" << QStringList{QStringLiteral("-n"), file};
    QTest::newRow("quoted program") << "\"/opt/my editor/ed\" -x"
                                    << "/opt/my editor/ed" << QStringList{QStringLiteral("-x"), file};
    QTest::newRow("existing program file") << "/bin/sh"
                                           << "/bin/sh" << QStringList{file};
    QTest::newRow("blank setting") << "   "
                                   << "" << QStringList{};
}

void TextEditorTest::command() {
    QFETCH(QString, editor);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    const EditorCommand command = TextEditorCommand(editor, QStringLiteral("/home/eng/my wall.kl4o"));
    QCOMPARE(command.program, program);
    QCOMPARE(command.arguments, arguments);
}

void TextEditorTest::missingDocumentIsNotOpened() {
    QVERIFY(!OpenDocument(QStringLiteral("/nonexistent/KELDA_2013.chm")));
}

// Entry point called by the shared widget test executable; it returns QTest's result for this
// object.
int runTextEditorTest(int argc, char** argv) {
    TextEditorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "text_editor_test.moc"
