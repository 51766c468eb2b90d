// The timed start: with KELDA_QUIT_AFTER_FIRST_PAINT the program quits right
// after its main window's first paint, exits 0 and prints nothing, whatever
// it was started on (a message box at start-up must not hold it); without the
// variable it stays open.
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "mainwindow/first_paint.h"

namespace {

const QString kProgram = QStringLiteral(KELDA_APP_EXECUTABLE);

class PaintedWidget : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::white);
    }
};

QProcessEnvironment environmentWithTimedStart(bool timed) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (timed)
        environment.insert(QString::fromLatin1(kelda::app::kQuitAfterFirstPaintVariable),
                           QStringLiteral("1"));
    else
        environment.remove(QString::fromLatin1(kelda::app::kQuitAfterFirstPaintVariable));
    return environment;
}

} // namespace

class FirstPaintTest : public QObject {
    Q_OBJECT

private slots:
    void quitsOnlyAfterTheWindowHasPainted() {
        PaintedWidget window;
        window.resize(200, 100);
        kelda::app::QuitAfterFirstPaint(window);
        // A window that never paints would leave the loop to this guard,
        // which ends it with another code.
        QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(3); });
        window.show();
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(window.paints, 1);
    }

    void programExitsQuietlyAfterItsFirstPaint_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("an example") << QStringList{
            QStringLiteral(KELDA_SOURCE_DIR "/examples/cantilever.kl4d")};
        QTest::newRow("no data file") << QStringList{};
        // Both show an information box over the main window at start-up.
        QTest::newRow("a missing data file") << QStringList{QStringLiteral("no-such-wall.kl4d")};
        QTest::newRow("a data file that cannot be read") << QStringList{QStringLiteral("broken.kl4d")};
    }
    void programExitsQuietlyAfterItsFirstPaint() {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        QFile broken(dir.filePath(QStringLiteral("broken.kl4d")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a wall data file\r\n");
        broken.close();

        QProcess program;
        program.setWorkingDirectory(dir.path());
        program.setProcessEnvironment(environmentWithTimedStart(true));
        program.start(kProgram, arguments);
        QVERIFY2(program.waitForFinished(30000), "the program did not quit after its first paint");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
        QCOMPARE(program.readAllStandardError(), QByteArray());
    }

    void programStaysOpenWithoutTheVariable() {
        QProcess program;
        program.setProcessEnvironment(environmentWithTimedStart(false));
        program.start(kProgram, {QStringLiteral(KELDA_SOURCE_DIR "/examples/cantilever.kl4d")});
        QVERIFY(program.waitForStarted());
        QVERIFY(!program.waitForFinished(1500));
        program.kill();
        QVERIFY(program.waitForFinished());
    }
};

QTEST_MAIN(FirstPaintTest)
#include "first_paint_test.moc"
