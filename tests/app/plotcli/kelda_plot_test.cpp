// The real kelda-plot executable on the golden plot file of a staged analysis:
// every graph in every picture format, the picture sizes, and the exit
// statuses and messages of wrong arguments and bad files. The PDF page is
// turned into a PNG with pdftoppm and kept, with the PNGs, as screenshots.
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kPlot = QStringLiteral(KELDA_TEST_DATA_DIR "/golden/three-stages.kl4p");
const QString kData = QStringLiteral(KELDA_SOURCE_DIR "/examples/three-stages.kl4d");

// Outcome of one run of the program; status stays -1 when the run timed out or did not end
// normally, so a test comparing it with 0, 1 or 2 fails rather than reading a meaningless code.
struct Run {
    int status = -1;
    QString out, err;
};

// Starts the executable with the given arguments, waits up to 60 seconds and returns the exit code
// with both output streams decoded as UTF-8; a run that does not finish gives the default Run with
// empty texts.
Run runPlot(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM"); // the program chooses the offscreen platform itself
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KELDA_PLOT_EXE), args);
    // On timeout the QProcess is destroyed at the end of the scope, which kills the still running
    // program.
    if (!p.waitForFinished(60000)) return {};
    // After a crash the exit code is not meaningful, so only a normal exit reports it; anything
    // else gives -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Keeps a copy of a picture as a screenshot artefact.
void keep(const QString& file, const QString& name) {
    // Pictures are kept only when KELDA_SCREENSHOT_DIR is set; otherwise keep does nothing.
    const QString dir = qEnvironmentVariable("KELDA_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    const QString target = dir + "/" + name;
    // QFile::copy does not overwrite an existing file, so the earlier copy is removed first;
    // without this a rerun would keep the old picture.
    QFile::remove(target);
    QFile::copy(file, target);
}

} // namespace

// QtTest runs the private slots in order; each slot ending in _data fills a table, and the slot of
// the same name runs once per row.
class KeldaPlotTest : public QObject {
    Q_OBJECT

private slots:
    void everyGraphInEveryFormat_data();
    void everyGraphInEveryFormat();
    void pictureSizeInInchesAndDpi();
    void printedPageAsPng();
    void everyGraphAtOnce();
    void setNamesFromTheDataFileBesideThePlotFile();
    void blackAndWhite();
    void wrongArgumentsAndBadFiles_data();
    void wrongArgumentsAndBadFiles();
    void help();

private:
    // One temporary folder serves every slot, so each slot writes under its own names; x.png is
    // used only by the bad-argument rows.
    QTemporaryDir m_dir;
};

// Eight graphs times three formats give 24 rows, tagged for example "moment svg".
void KeldaPlotTest::everyGraphInEveryFormat_data() {
    QTest::addColumn<QString>("graph");
    QTest::addColumn<QString>("format");
    for (const char* graph :
         {"py", "deflection", "moment", "shear", "reaction", "dms", "pressure", "combined"})
        for (const char* format : {"png", "svg", "pdf"})
            QTest::newRow(qPrintable(QString("%1 %2").arg(graph, format))) << graph << format;
}

void KeldaPlotTest::everyGraphInEveryFormat() {
    QFETCH(QString, graph);
    QFETCH(QString, format);
    // The output is named after the row, for example moment.svg, so rows do not overwrite one
    // another.
    const QString out = m_dir.filePath(graph + "." + format);
    const Run r = runPlot({kPlot, "--graph", graph, "--out", out, "--data", kData});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // Exit status 0 is not enough: any text on standard error also fails the row.
    QCOMPARE(r.err, QString());
    if (format == "png") {
        QImageReader reader(out);
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(reader.size(), QSize(1950, 1350)); // 6.5 x 4.5 in at 300 per inch, as Save Picture
        // Only PNGs are kept as screenshots; SVG and PDF are checked by their contents.
        keep(out, "kelda-plot-three-stages-" + graph + ".png");
    } else if (format == "svg") {
        QSvgRenderer svg(out);
        QVERIFY(svg.isValid());
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // The renderer check alone would pass a picture with nothing drawn, so the text must hold
        // at least one polyline and a black stroke.
        QVERIFY(text.contains("<polyline"));
        QVERIFY(text.contains("stroke=\"#000000\"")); // the first curve
    } else {
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The PDF is checked only by its first five bytes, the file header.
        QCOMPARE(file.read(5), QByteArray("%PDF-"));
    }
}

void KeldaPlotTest::pictureSizeInInchesAndDpi() {
    const QString out = m_dir.filePath("small.png");
    const Run r =
        runPlot({kPlot, "--graph", "moment", "--out", out, "--width", "6", "--height", "4", "--dpi", "72"});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // Pixel size is inches times dots per inch: 6 x 72 = 432 wide and 4 x 72 = 288 high.
    QCOMPARE(QImageReader(out).size(), QSize(432, 288));
}

void KeldaPlotTest::printedPageAsPng() {
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    // findExecutable searches PATH and gives an empty string when the tool is absent, so the slot
    // is skipped rather than failed.
    if (pdftoppm.isEmpty()) QSKIP("pdftoppm (poppler-utils) is not installed");
    const QString pdf = m_dir.filePath("dms-page.pdf");
    // A landscape letter page of 11 by 8.5 inches; --wall needs the data file, as the "wall
    // without data" row shows.
    const Run r = runPlot({kPlot, "--graph", "dms", "--out", pdf, "--data", kData, "--width", "11",
                           "--height", "8.5", "--dpi", "300", "--wall"});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QProcess convert;
    // -r 100 renders at 100 pixels per inch, and -singlefile writes dms-page.png with no page
    // number added, so the page must come out at 11 x 100 by 8.5 x 100 = 1100 x 850.
    convert.start(pdftoppm, {"-png", "-r", "100", "-singlefile", pdf, m_dir.filePath("dms-page")});
    QVERIFY(convert.waitForFinished(60000));
    QCOMPARE(convert.exitCode(), 0);
    const QString png = m_dir.filePath("dms-page.png");
    QCOMPARE(QImageReader(png).size(), QSize(1100, 850)); // one landscape letter page
    keep(png, "kelda-plot-three-stages-dms-pdf-page.png");
}

void KeldaPlotTest::everyGraphAtOnce() {
    // Every graph the file holds, named after the plot file and the graph,
    // as the program's Save Picture names them.
    const QString dir = m_dir.filePath("all");
    // The trailing slash gives a folder; it is not created here, so the run itself must create it.
    const Run r = runPlot({kPlot, "--graph", "all", "--out", dir + "/", "--data", kData});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QStringList expected;
    for (const char* graph :
         {"combined", "deflection", "dms", "moment", "pressure", "py", "reaction", "shear"})
        expected << QStringLiteral("three-stages-%1.png").arg(graph);
    // entryList sorts by name, so the expected list is alphabetical, not in the order of the data
    // table.
    QCOMPARE(QDir(dir).entryList(QDir::Files, QDir::Name), expected);
    for (const QString& file : expected) QCOMPARE(QImageReader(dir + "/" + file).size(), QSize(1950, 1350));
    // SVG on request.
    const Run svg = runPlot({kPlot, "--graph", "all", "--out", m_dir.filePath("all-svg"), "--format", "svg"});
    QVERIFY2(svg.status == 0, qPrintable(svg.err));
    // Only the count is checked here: one SVG for each of the eight graphs.
    QCOMPARE(QDir(m_dir.filePath("all-svg")).entryList(QDir::Files).size(), 8);
}

void KeldaPlotTest::setNamesFromTheDataFileBesideThePlotFile() {
    // A short- and long-term run's two sets are named so without --data when
    // the data file lies beside the plot file, as a run leaves them.
    const QString dir = m_dir.filePath("beside");
    QDir().mkpath(dir);
    QFile::copy(QStringLiteral(KELDA_TEST_DATA_DIR "/golden/short-long-term.kl4p"), dir + "/wall.kl4p");
    const QString out = dir + "/deflection.svg";
    // Rereads the SVG after each run and reports, in order, whether each set's name appears as the
    // text of an element, with an empty string where it does not.
    const auto names = [&out] {
        QFile file(out);
        file.open(QIODevice::ReadOnly);
        const QByteArray svg = file.readAll();
        return QStringList{svg.contains(">Short-Term<") ? "Short-Term" : "",
                           svg.contains(">Long-Term<") ? "Long-Term" : ""};
    };
    Run r = runPlot({dir + "/wall.kl4p", "--graph", "deflection", "--out", out});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(names(), (QStringList{"", ""}));
    // The data file is given the plot file's base name, wall, so the second run finds it beside
    // wall.kl4p.
    QFile::copy(QStringLiteral(KELDA_SOURCE_DIR "/examples/short-long-term.kl4d"), dir + "/wall.kl4d");
    r = runPlot({dir + "/wall.kl4p", "--graph", "deflection", "--out", out});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(names(), (QStringList{"Short-Term", "Long-Term"}));
}

void KeldaPlotTest::blackAndWhite() {
    const QString out = m_dir.filePath("bw.svg");
    // Run without --data, so only the plot file decides the drawing.
    const Run r = runPlot({kPlot, "--graph", "dms", "--out", out, "--black-and-white"});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    // The curves in black only: none of the palette's colours.
    for (const char* colour : {"#0072b2", "#d55e00", "#009e73"}) QVERIFY2(!svg.contains(colour), colour);
    // With every curve black, the curves must be told apart by dash patterns.
    QVERIFY(svg.contains("stroke-dasharray"));
}

void KeldaPlotTest::wrongArgumentsAndBadFiles_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    // The data slot runs before any row; the files the rows need are written here, once.
    QDir().mkpath(m_dir.path());
    // The golden file cut in the middle of its first result set.
    QFile whole(kPlot);
    whole.open(QIODevice::ReadOnly);
    const QByteArray text = whole.readAll();
    const QString truncated = m_dir.filePath("truncated.kl4p");
    QFile cut(truncated);
    cut.open(QIODevice::WriteOnly);
    // Only the first third of the golden file is kept; its row compares only the prefix up to the
    // path, not the reason the program gives after it.
    cut.write(text.left(text.size() / 3));
    cut.close();
    const QString out = m_dir.filePath("x.png");

    // Each row gives the arguments, the exit status and text that standard error must contain: 2
    // for a wrong argument or an unreadable input, 1 only when the picture cannot be written.
    QTest::newRow("missing plot file")
        << QStringList{m_dir.filePath("none.kl4p"), "--graph", "moment", "--out", out} << 2
        << "kelda-plot: cannot open the plot data file";
    QTest::newRow("truncated plot file") << QStringList{truncated, "--graph", "moment", "--out", out} << 2
                                         << "kelda-plot: " + truncated + ": ";
    QTest::newRow("unknown graph")
        << QStringList{kPlot, "--graph", "torsion", "--out", out} << 2
        << "kelda-plot: unknown graph 'torsion'; one of all, py, deflection, moment, shear, "
           "reaction, dms, pressure, combined";
    QTest::newRow("wall without data")
        << QStringList{kPlot, "--graph", "dms", "--out", out, "--wall"} << 2
        << "kelda-plot: --wall draws the wall of the data file's soil column: give the wall data file with --data";
    // The output is the golden plot file itself, an existing file, which --graph all must refuse.
    QTest::newRow("all into a file") << QStringList{kPlot, "--graph", "all", "--out", kPlot} << 2
                                     << "--graph all writes into a folder, and this is a file";
    QTest::newRow("format") << QStringList{kPlot, "--graph", "all", "--out", m_dir.path(), "--format", "gif"}
                            << 2 << "kelda-plot: --format takes png, svg or pdf, not 'gif'";
    QTest::newRow("no graph") << QStringList{kPlot, "--out", out} << 2 << "kelda-plot: --graph is required";
    QTest::newRow("no file") << QStringList{} << 2 << "kelda-plot: no plot data file given";
    QTest::newRow("picture kind") << QStringList{kPlot, "--graph", "moment", "--out", m_dir.filePath("x.gif")}
                                  << 2 << "the picture's name must end in .png, .svg or .pdf";
    // The accepted ranges are 24 to 1200 dots per inch and 1 to 100 inches; "nan" is refused like
    // any other value out of range.
    QTest::newRow("dpi") << QStringList{kPlot, "--graph", "moment", "--out", out, "--dpi", "0"} << 2
                         << "kelda-plot: --dpi takes a whole number from 24 to 1200, not '0'";
    QTest::newRow("width") << QStringList{kPlot, "--graph", "moment", "--out", out, "--width", "nan"} << 2
                           << "kelda-plot: --width takes inches from 1 to 100, not 'nan'";
    QTest::newRow("missing data file")
        << QStringList{kPlot, "--graph", "moment", "--out", out, "--data", m_dir.filePath("none.kl4d")} << 2
        << "kelda-plot: cannot open the wall data file";
    QTest::newRow("unknown option") << QStringList{kPlot, "--colour"} << 2
                                    << "kelda-plot: unknown option --colour";
    QTest::newRow("unwritable picture")
        << QStringList{kPlot, "--graph", "moment", "--out", "/nonexistent-folder/x.png"} << 1
        << "kelda-plot: Cannot write /nonexistent-folder/x.png";
}

void KeldaPlotTest::wrongArgumentsAndBadFiles() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Run r = runPlot(args);
    QCOMPARE(r.status, status);
    // Containment rather than equality, so the program may add text around each message; messages
    // without the "kelda-plot: " prefix may match anywhere in the output.
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // No row may leave a picture behind at x.png; rows with other output paths are not covered by
    // this check.
    QVERIFY(!QFile::exists(m_dir.filePath("x.png")));
}

void KeldaPlotTest::help() {
    // --help needs no plot file; it exits 0 and writes the usage to standard output only.
    const Run r = runPlot({"--help"});
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.startsWith("Usage: kelda-plot WALL.kl4p --graph NAME --out FILE.png|.svg|.pdf"));
    QCOMPARE(r.err, QString());
}

// The test process itself opens no windows; only the program it starts draws.
QTEST_GUILESS_MAIN(KeldaPlotTest)
#include "kelda_plot_test.moc"
