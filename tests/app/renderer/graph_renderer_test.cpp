// The graph renderer checked on real images: the frame, a curve's colour at a
// computed point, colours that skip inactive curves, the last point left out
// in three panels, the soil-column pictures, the white window below one inch,
// the legend box in pictures only, the "Save Attributes" sizing of a bitmap,
// and SVG and PDF files that parse and hold the curves. Screenshots of every
// graph of a staged analysis and of a p-y example, drawn as the window draws
// them, are written for a person to look at.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <limits>

#include "graphs/graph_export.h"
#include "graphs/graph_renderer.h"
#include "kelda/data/program_data.h"
#include "kelda/results/plot_loading.h"
#include "screenshot.h"

using namespace kelda::graphs;
using kelda::results::LineList;
using kelda::results::TGraphPlot;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// Points (x, depth) of one curve.
void setCurve(TGraphPlot& g, LineList list, int index, const std::vector<std::pair<double, double>>& points) {
    auto& line = g.Line(list, index);
    line.Points.clear();
    for (const auto& [x, y] : points) line.Points.push_back({x, y});
}

// Three straight vertical curves at x = 10, 20, 30 over depths 0 ... 40; the
// x range is 0 ... 40 and the depth range 0 ... 40.
void threeVerticals(TGraphPlot& g) {
    g.SetLineCount(LineList::Lines, 3);
    for (int i = 0; i < 3; ++i) setCurve(g, LineList::Lines, i, {{10.0 * (i + 1), 0}, {10.0 * (i + 1), 40}});
    // Widens the x range to 0 ... 40, off the frame, along the bottom edge.
    g.Line(LineList::Lines, 0).Points.push_back({37, 40});
    g.Markers = 0;
}

struct Drawn {
    QImage image;
    GraphLayout layout;
    GraphView view;
};

Drawn draw(const TGraphPlot& g, QSize size, Surface surface = Surface::Screen) {
    Drawn d;
    d.image = QImage(size, QImage::Format_RGB32);
    d.image.fill(Qt::red); // anything not painted shows
    d.view = makeView(g, surface);
    d.view.ppiX = d.view.ppiY = 96;
    QPainter p(&d.image);
    d.layout = renderGraph(p, g, d.view, QRect(QPoint(0, 0), size));
    return d;
}

QRgb at(const Drawn& d, QPoint p) {
    return d.image.pixel(p) | 0xFF000000;
}

// A widget that paints a graph the way the graph window does, for screenshots.
class GraphCanvas : public QWidget {
public:
    explicit GraphCanvas(const TGraphPlot& graph) : m_graph(graph), m_view(makeView(graph)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        renderGraph(p, m_graph, m_view, rect());
    }

private:
    const TGraphPlot& m_graph;
    GraphView m_view;
};

QString golden(const QString& name) {
    return QStringLiteral(KELDA_TEST_DATA_DIR "/golden/") + name;
}
QString example(const QString& name) {
    return QStringLiteral(KELDA_SOURCE_DIR "/examples/") + name;
}

// The graphs of a real analysis loaded as the main window loads them.
bool loadAnalysis(kelda::results::GraphSet& set, const QString& example, const QString& plot) {
    kelda::data::TProgramData project;
    const auto read = project.ReadDataFile(example.toStdString(), kelda::data::DataFormat::Format2013);
    if (!read) return false;
    std::string error;
    return kelda::results::LoadPlotData(plot.toStdString(), set, kelda::results::ProjectForGraphsOf(project),
                                        &error);
}

} // namespace

class GraphRendererTest : public QObject {
    Q_OBJECT

private slots:
    void frameAroundThePlotRectangle();
    void curveColoursFollowTheActiveCurves_data();
    void curveColoursFollowTheActiveCurves();
    void threePanelsLeaveOutTheLastPoint();
    void pointsThatAreNotNumbersBreakTheCurve();
    void soilColumnPictures();
    void wallInTheSoilColumn();
    void narrowWindowIsWhite_data();
    void narrowWindowIsWhite();
    void legendBoxOnlyInPictures();
    void bitmapOfSixByFourInchesAt72Dpi();
    void savedPicturesParseAndHoldTheCurves();
    void unwritablePictureIsRefused();
    void pageMarginsAndPrintingToPdf();
    void screenshotsOfRealAnalyses_data();
    void screenshotsOfRealAnalyses();
};

void GraphRendererTest::frameAroundThePlotRectangle() {
    TGraphPlot g;
    threeVerticals(g);
    const Drawn d = draw(g, {800, 600});
    const QRect plot = d.layout.plot;
    QCOMPARE(plot.left(), 41);       // 2h + ppi/8 + h/8 at 14 pixels and 96 per inch
    const int midY = plot.top() + 7; // between tick marks and away from grid lines
    QCOMPARE(at(d, {plot.left(), midY}), kBlack);
    QCOMPARE(at(d, {plot.left() + plot.width(), midY}), kBlack);
    QCOMPARE(at(d, {plot.left() + 3 * plot.width() / 8 + 3, plot.top()}), kBlack);
    QCOMPARE(at(d, {plot.left() + 3 * plot.width() / 8 + 3, plot.top() + plot.height()}), kBlack);
    // Just outside the frame and at the window's corners: white, no red left.
    QCOMPARE(at(d, {plot.left() + plot.width() + 1, midY}), kWhite);
    QCOMPARE(at(d, {799, 599}), kWhite);
    QCOMPARE(at(d, {0, 599}), kWhite);
}

void GraphRendererTest::curveColoursFollowTheActiveCurves_data() {
    QTest::addColumn<bool>("firstActive");
    QTest::addColumn<bool>("secondShown");
    QTest::addColumn<QRgb>("first");
    QTest::addColumn<QRgb>("second");
    QTest::addColumn<QRgb>("third");
    // Palette: black, blue, red. A hidden curve keeps its colour slot; an
    // inactive one gives it up.
    QTest::newRow("all") << true << true << kBlack << QRgb(0xFF0000FF) << QRgb(0xFFFF0000);
    QTest::newRow("second hidden") << true << false << kBlack << kWhite << QRgb(0xFFFF0000);
    QTest::newRow("first inactive") << false << true << kWhite << kBlack << QRgb(0xFF0000FF);
}

void GraphRendererTest::curveColoursFollowTheActiveCurves() {
    QFETCH(bool, firstActive);
    QFETCH(bool, secondShown);
    TGraphPlot g;
    threeVerticals(g);
    g.Line(LineList::Lines, 0).Active = firstActive;
    g.Line(LineList::Lines, 1).Shown = secondShown;
    const Drawn d = draw(g, {800, 600});
    // Depth 17 lies between the labelled grid lines (every 5 m here).
    const QPoint p1 = toPixel(d.layout, d.view, g, 0, {10, 17});
    const QPoint p2 = toPixel(d.layout, d.view, g, 0, {20, 17});
    const QPoint p3 = toPixel(d.layout, d.view, g, 0, {30, 17});
    QTEST(at(d, p1), "first");
    QTEST(at(d, p2), "second");
    QTEST(at(d, p3), "third");
}

void GraphRendererTest::threePanelsLeaveOutTheLastPoint() {
    TGraphPlot g;
    g.ShowThree = true;
    g.Markers = 0;
    for (LineList list : {LineList::Lines, LineList::Lines2, LineList::Lines3}) {
        g.SetLineCount(list, 2);
        // A vertical run, then a last point far to the side (the station below
        // the tip): with two curves that last segment is not drawn.
        setCurve(g, list, 0, {{10, 0}, {10, 30}, {40, 40}});
        setCurve(g, list, 1, {{20, 0}, {20, 30}, {40, 40}});
    }
    const Drawn d = draw(g, {1200, 700});
    QCOMPARE(d.layout.panelCount, 3);
    for (int panel = 0; panel < 3; ++panel) {
        QCOMPARE(at(d, toPixel(d.layout, d.view, g, panel, {10, 13})), kBlack);
        QCOMPARE(at(d, toPixel(d.layout, d.view, g, panel, {20, 13})), QRgb(0xFF0000FF));
        QCOMPARE(at(d, toPixel(d.layout, d.view, g, panel, {25, 35})),
                 kWhite); // middle of the left-out segment
    }
    // A single curve is drawn through all its points.
    for (LineList list : {LineList::Lines, LineList::Lines2, LineList::Lines3}) g.SetLineCount(list, 1);
    const Drawn one = draw(g, {1200, 700});
    const QPoint mid = toPixel(one.layout, one.view, g, 0, {25, 35});
    bool coloured = false;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) coloured |= qGray(at(one, mid + QPoint(dx, dy))) < 128;
    QVERIFY(coloured);
}

void GraphRendererTest::pointsThatAreNotNumbersBreakTheCurve() {
    TGraphPlot g;
    threeVerticals(g);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    setCurve(g, LineList::Lines, 1, {{20, 0}, {20, 20}, {nan, nan}, {20, 30}, {20, 40}});
    g.Markers = 1;
    const Drawn d = draw(g, {800, 600});
    QCOMPARE(at(d, toPixel(d.layout, d.view, g, 0, {20, 13})), QRgb(0xFF0000FF));
    QCOMPARE(at(d, toPixel(d.layout, d.view, g, 0, {20, 37})), QRgb(0xFF0000FF));
    QCOMPARE(at(d, toPixel(d.layout, d.view, g, 0, {20, 23})), kWhite); // the gap
    // Nothing runs toward the frame's top-left corner, where a NaN would be
    // mapped: the way there from (20, 20) passes (7.5, 7.5).
    const QPoint onTheWay = toPixel(d.layout, d.view, g, 0, {7.5, 7.5});
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) QCOMPARE(at(d, onTheWay + QPoint(dx, dy)), kWhite);
}

void GraphRendererTest::soilColumnPictures() {
    TGraphPlot g;
    threeVerticals(g);
    g.ShowLayers = true;
    // Clay to 10, sand to 20, a band without a picture to 40, then the wall.
    g.SetLineCount(LineList::Layers, 5);
    g.SetPointCount(LineList::Layers, 1);
    const double bands[5][2] = {{1, 10}, {7, 20}, {0, 40}, {0, 38}, {0, 12}};
    for (int i = 0; i < 5; ++i) {
        g.Line(LineList::Layers, i).Points[0] = {bands[i][0], bands[i][1]};
        g.Line(LineList::Layers, i).Name = i == 0 ? " CLAY " : i == 1 ? " SAND " : "LAYER 3";
    }
    g.WallLineCount = 3;
    const Drawn d = draw(g, {800, 600});
    QVERIFY(d.layout.hasSoilColumn);
    const QRect col = d.layout.soilColumn;
    QCOMPARE(col.left(), d.layout.plot.left() + d.layout.plot.width() + 19); // ppi/5 right of the plot
    QCOMPARE(col.top(), d.layout.plot.top());
    const QPoint o = col.topLeft();
    QCOMPARE(at(d, {o.x() + 20, o.y() + 20}), kBlack); // on the clay diagonal x + y = 40
    QCOMPARE(at(d, {o.x() + 20, o.y() + 25}), kWhite); // between two diagonals
    QCOMPARE(at(d, {o.x() + 25, o.y() + 15}), kBlack); // the same diagonal, further right and up
    // Sand: dots on an 8-pixel grid, every other row shifted by 4.
    const int sandTop = toPixel(d.layout, d.view, g, 0, {0, 10}).y();
    int dotRow = sandTop + 4;
    while ((dotRow - o.y() - 4) % 8 != 0) ++dotRow;
    const int shift = ((dotRow - o.y() - 4) / 8 % 2) * 4;
    QCOMPARE(at(d, {o.x() + 4 + shift, dotRow}), kBlack);
    QCOMPARE(at(d, {o.x() + 8 + shift, dotRow}), kWhite);
    QCOMPARE(at(d, {o.x() + 4 + shift, dotRow + 3}), kWhite);
    // The band without a picture is white inside except for its name.
    const int plainTop = toPixel(d.layout, d.view, g, 0, {0, 20}).y();
    for (int x = col.left() + 1; x < col.left() + col.width(); ++x)
        QCOMPARE(at(d, {x, plainTop + 4}), kWhite);
    // Band outlines: the boundary between clay and sand is black right across.
    const int clayBottom = toPixel(d.layout, d.view, g, 0, {0, 10}).y();
    QCOMPARE(at(d, {col.left() + col.width() / 2 + 1, clayBottom}), kBlack);
}

void GraphRendererTest::wallInTheSoilColumn() {
    TGraphPlot g;
    threeVerticals(g);
    g.ShowLayers = true;
    g.ShowWall = true;
    // One sand band to 40; the wall tip at 30, the excavation at 10.
    g.SetLineCount(LineList::Layers, 3);
    g.SetPointCount(LineList::Layers, 1);
    g.Line(LineList::Layers, 0).Points[0] = {7, 40};
    g.Line(LineList::Layers, 1).Points[0] = {0, 30};
    g.Line(LineList::Layers, 2).Points[0] = {0, 10};
    g.WallLineCount = 1;
    const Drawn d = draw(g, {800, 600});
    const QRect col = d.layout.soilColumn;
    const int w = col.width();
    const int y5 = toPixel(d.layout, d.view, g, 0, {0, 5}).y();
    const int y35 = toPixel(d.layout, d.view, g, 0, {0, 35}).y();
    // The wall: gray between 2/5 and 3/5 down to the tip.
    QCOMPARE(at(d, {col.left() + w / 2, y5}), QRgb(0xFF808080));
    QCOMPARE(at(d, {col.left() + w / 2, y35}) == QRgb(0xFF808080), false);
    // Above the excavation the right-hand side is open: no band outline there.
    bool anyInk = false;
    for (int x = col.left() + 3 * w / 5 + 2; x < col.left() + w - 1; ++x) anyInk |= at(d, {x, y5}) != kWhite;
    QVERIFY(!anyInk);
}

void GraphRendererTest::narrowWindowIsWhite_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("white");
    QTest::newRow("95 wide") << QSize(95, 600) << true;
    QTest::newRow("95 high") << QSize(600, 95) << true;
    QTest::newRow("one inch") << QSize(96, 96) << false;
}

void GraphRendererTest::narrowWindowIsWhite() {
    QFETCH(QSize, size);
    QFETCH(bool, white);
    TGraphPlot g;
    threeVerticals(g);
    const Drawn d = draw(g, size);
    bool allWhite = true;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) allWhite &= at(d, {x, y}) == kWhite;
    QCOMPARE(allWhite, white);
    QCOMPARE(d.layout.tooSmall, white);
}

void GraphRendererTest::legendBoxOnlyInPictures() {
    TGraphPlot g;
    threeVerticals(g);
    // The legend box stands in the bottom-right corner of the plot rectangle;
    // the curves there are far to the left.
    for (int i = 0; i < 3; ++i) setCurve(g, LineList::Lines, i, {{1.0 * i, 0}, {1.0 * i, 40}, {30, 0}});
    auto inkNearCorner = [&](Surface surface) {
        const Drawn d = draw(g, {800, 600}, surface);
        const QPoint corner = d.layout.plot.bottomRight() + QPoint(1, 1);
        // Black ink: the box outline and the first row's text (the grid is gray).
        int ink = 0;
        for (int y = corner.y() - 60; y < corner.y() - 2; ++y)
            for (int x = corner.x() - 60; x < corner.x() - 2; ++x) ink += at(d, {x, y}) == kBlack ? 1 : 0;
        return ink;
    };
    QCOMPARE(inkNearCorner(Surface::Screen), 0);
    QVERIFY(inkNearCorner(Surface::Bitmap) > 50);
}

void GraphRendererTest::bitmapOfSixByFourInchesAt72Dpi() {
    TGraphPlot g;
    threeVerticals(g);
    const GraphView view = makeView(g);
    QTemporaryDir dir;
    const QString file = dir.filePath("wall.bmp");
    QString error;
    QVERIFY2(saveGraphPicture(g, view, file, 6, 4, 72, &error), qPrintable(error));
    QImageReader reader(file);
    QCOMPARE(reader.format(), QByteArray("bmp"));
    QCOMPARE(reader.size(), QSize(432, 288));
    QCOMPARE(renderImage(g, view, 6, 4, 72).size(), QSize(432, 288));
    // Sizes that make no picture are refused, with the memory message for a
    // picture too large to hold.
    QVERIFY(renderImage(g, view, 0, 4, 72).isNull());
    QVERIFY(renderImage(g, view, 6, 4, 0).isNull());
    QVERIFY(!saveGraphPicture(g, view, file, 1000, 1000, 600, &error));
    QVERIFY(error.contains("cannot be made"));
    QCOMPARE(QImageReader(file).size(), QSize(432, 288)); // the old file is untouched
}

void GraphRendererTest::savedPicturesParseAndHoldTheCurves() {
    TGraphPlot g;
    threeVerticals(g);
    g.Caption = "Deflection vs Depth";
    const GraphView view = makeView(g);
    QTemporaryDir dir;
    QString error;
    const QString svg = dir.filePath("wall.svg");
    QVERIFY2(saveGraphPicture(g, view, svg, 6, 4, 96, &error), qPrintable(error));
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox(), QRect(0, 0, 576, 384)); // 6 x 4 in at 96 per inch
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    for (const char* colour : {"stroke=\"#000000\"", "stroke=\"#0000ff\"", "stroke=\"#ff0000\""})
        QVERIFY2(text.contains(colour), colour);
    QVERIFY(text.contains("<polyline"));
    QVERIFY(text.contains("Curve #1")); // the legend box is in the picture

    const QString pdf = dir.filePath("wall.pdf");
    QVERIFY2(saveGraphPicture(g, view, pdf, 6, 4, 300, &error), qPrintable(error));
    QFile pdfFile(pdf);
    QVERIFY(pdfFile.open(QIODevice::ReadOnly));
    QVERIFY(pdfFile.read(5) == "%PDF-");
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty()) QSKIP("pdftoppm (poppler-utils) is not installed");
    QProcess convert;
    convert.start(pdftoppm, {"-png", "-r", "72", "-singlefile", pdf, dir.filePath("page")});
    QVERIFY(convert.waitForFinished(30000));
    QCOMPARE(convert.exitCode(), 0);
    QCOMPARE(QImageReader(dir.filePath("page.png")).size(), QSize(432, 288)); // 6 x 4 in
}

void GraphRendererTest::unwritablePictureIsRefused() {
    TGraphPlot g;
    threeVerticals(g);
    QString error;
    QVERIFY(!saveGraphPicture(g, makeView(g), "/nonexistent-folder/wall.png", 6, 4, 72, &error));
    QVERIFY2(error.startsWith("Cannot write"), qPrintable(error));
    QVERIFY(!saveGraphPicture(g, makeView(g), QDir::temp().filePath("wall.gif"), 6, 4, 72, &error));
    QVERIFY2(error.contains(".bmp, .png, .svg or .pdf"), qPrintable(error));
}

void GraphRendererTest::pageMarginsAndPrintingToPdf() {
    // Margins of one inch on a 600-per-inch printer whose printable area
    // starts 100 pixels in: the picture starts 500 pixels into that area.
    const QRect client = paperClientRect(QSize(4900, 6400), QPoint(100, 100), 600, 600, PageMargins{});
    QCOMPARE(client.topLeft(), QPoint(500, 500));
    QCOMPARE(client.width(), 4900 + 100 - 600 - 500);
    // Margins inside the unprintable offsets are kept at the offsets.
    QCOMPARE(
        paperClientRect(QSize(4900, 6400), QPoint(100, 100), 600, 600, PageMargins{50, 50, 50, 50}).topLeft(),
        QPoint(0, 0));

    TGraphPlot g;
    threeVerticals(g);
    g.Caption = "Moment Depth";
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("page.pdf"));
    QString error;
    QVERIFY2(printGraph(printer, g, makeView(g), PageMargins{}, &error), qPrintable(error));
    QFile pdf(dir.filePath("page.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
    QCOMPARE(printer.docName(), QString("Moment Depth"));
}

void GraphRendererTest::screenshotsOfRealAnalyses_data() {
    QTest::addColumn<QString>("example");
    QTest::addColumn<QString>("plot");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("three stages") << example("three-stages.kl4d") << golden("three-stages.kl4p")
                                  << "renderer-three-stages";
    QTest::newRow("p-y sand over rock") << example("py-sand-over-rock.kl4d")
                                        << golden("py-sand-over-rock.kl4p") << "renderer-py-sand-over-rock";
}

void GraphRendererTest::screenshotsOfRealAnalyses() {
    QFETCH(QString, example);
    QFETCH(QString, plot);
    QFETCH(QString, prefix);
    kelda::results::GraphSet set;
    QVERIFY(loadAnalysis(set, example, plot));
    const char* names[8] = {"py", "deflection", "moment", "shear", "reaction", "dms", "pressure", "combined"};
    const auto graphs = set.all();
    for (int i = 0; i < 8; ++i) {
        TGraphPlot& g = *graphs[i];
        activateCurves(g);
        if (i == 5 && hasSoilBands(g)) g.ShowLayers = true;
        GraphCanvas canvas(g);
        canvas.resize(1000, 700);
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        // The curves are there: hiding them all changes the picture.
        const QImage picture = canvas.grab().toImage();
        std::vector<bool> shown;
        for (auto& line : g.List(LineList::Lines)) {
            shown.push_back(line->Shown);
            line->Shown = false;
        }
        canvas.repaint();
        const QImage bare = canvas.grab().toImage();
        for (std::size_t k = 0; k < shown.size(); ++k) g.List(LineList::Lines)[k]->Shown = shown[k];
        canvas.repaint();
        QVERIFY2(picture != bare, names[i]);
        kelda::app::testing::saveScreenshot(&canvas, prefix + "-" + names[i]);
    }
}

QTEST_MAIN(GraphRendererTest)
#include "graph_renderer_test.moc"
