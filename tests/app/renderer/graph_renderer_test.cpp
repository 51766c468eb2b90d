// The graph renderer checked on real images and files: the frame, curves in
// their palette colours at computed points, a set hidden in every panel of
// the three-panel graph, the soil-column pictures, the white window below one
// inch, the legend in a free corner or beside the plot, the saved pictures
// (PNG, SVG that carries its labels, PDF), the axes of a real graph at figure
// size, and black and white. Pictures of every graph of three analyses — a
// staged wall, a short- and long-term wall and p-y curves of many depths — at
// 6.5 x 4.5 in, on a printed page and in black and white are written for a
// person to look at.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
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
constexpr QRgb kBlue = 0xFF0072B2;       // the second curve
constexpr QRgb kVermillion = 0xFFD55E00; // the third

// Points (x, depth) of one curve.
void setCurve(TGraphPlot& g, LineList list, int index, const std::vector<std::pair<double, double>>& points) {
    auto& line = g.Line(list, index);
    line.Points.clear();
    for (const auto& [x, y] : points) line.Points.push_back({x, y});
}

// Three straight vertical curves at x = 10, 20, 30 over depths 0 ... 40;
// the first ends at x = 37, which widens the x axis to 0 ... 40.
void threeVerticals(TGraphPlot& g) {
    g.SetLineCount(LineList::Lines, 3);
    for (int i = 0; i < 3; ++i) setCurve(g, LineList::Lines, i, {{10.0 * (i + 1), 0}, {10.0 * (i + 1), 40}});
    g.Line(LineList::Lines, 0).Points.push_back({37, 40});
    g.Markers = 0;
}

struct Drawn {
    QImage image;
    GraphLayout layout;
};

Drawn draw(const TGraphPlot& g, QSize size, Surface surface = Surface::Screen, bool bw = false) {
    Drawn d;
    d.image = QImage(size, QImage::Format_RGB32);
    d.image.fill(Qt::red); // anything not painted shows
    GraphView view = makeView(g, surface);
    view.ppiX = view.ppiY = 96;
    view.pointSize = 9;
    view.blackAndWhite = bw;
    QPainter p(&d.image);
    d.layout = renderGraph(p, g, view, QRect(QPoint(0, 0), size));
    return d;
}

QRgb at(const Drawn& d, QPoint p) {
    return d.image.pixel(p) | 0xFF000000;
}

// The colour drawn within a pixel of `p` that is nearest to `wanted`.
bool near(const Drawn& d, QPoint p, QRgb wanted) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const QColor c = QColor::fromRgb(at(d, p + QPoint(dx, dy)));
            const QColor w = QColor::fromRgb(wanted);
            if (qAbs(c.red() - w.red()) < 40 && qAbs(c.green() - w.green()) < 40 &&
                qAbs(c.blue() - w.blue()) < 40)
                return true;
        }
    return false;
}

QString golden(const QString& name) {
    return QStringLiteral(KELDA_TEST_DATA_DIR "/golden/") + name;
}
QString example(const QString& name) {
    return QStringLiteral(KELDA_SOURCE_DIR "/examples/") + name;
}

// The graphs of a real analysis loaded as the main window loads them.
bool loadAnalysis(kelda::results::GraphSet& set, const QString& name) {
    kelda::data::TProgramData project;
    const auto read =
        project.ReadDataFile(example(name + ".kl4d").toStdString(), kelda::data::DataFormat::Format2013);
    if (!read) return false;
    std::string error;
    return kelda::results::LoadPlotData(golden(name + ".kl4p").toStdString(), set,
                                        kelda::results::ProjectForGraphsOf(project), &error);
}

// The numeric texts of an SVG with their positions.
struct SvgText {
    double x, y;
    QString text;
};
std::vector<SvgText> svgTexts(const QString& file) {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    const QString svg = QString::fromUtf8(f.readAll());
    static const QRegularExpression text(
        QStringLiteral("<text[^>]*\\sx=\"([-\\d.]+)\"\\s+y=\"([-\\d.]+)\"[^>]*>([^<]*)</text>"));
    std::vector<SvgText> out;
    for (auto it = text.globalMatch(svg); it.hasNext();) {
        const auto m = it.next();
        out.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).trimmed()});
    }
    return out;
}
bool numeric(QString t, double* value = nullptr) {
    t.replace(QChar(0x2212), QLatin1Char('-')).remove(QChar(0x2009));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (value) *value = v;
    return ok;
}

// Keeps a picture file as a screenshot artefact.
void keep(const QString& file, const QString& name) {
    const QString dir = qEnvironmentVariable("KELDA_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    const QString target =
        dir + "/" + name + qEnvironmentVariable("KELDA_SCREENSHOT_SUFFIX") + "." + QFileInfo(file).suffix();
    QFile::remove(target);
    QFile::copy(file, target);
}

} // namespace

class GraphRendererTest : public QObject {
    Q_OBJECT

private slots:
    void frameAroundThePlotRectangle();
    void curveColoursFollowTheActiveCurves_data();
    void curveColoursFollowTheActiveCurves();
    void aSetHiddenIsHiddenInEveryPanel();
    void pointsThatAreNotNumbersBreakTheCurve();
    void soilColumnPictures();
    void wallInTheSoilColumn();
    void narrowWindowIsWhite_data();
    void narrowWindowIsWhite();
    void legendInAFreeCornerOrBesideThePlot();
    void blackAndWhiteKeepsALightGridAndDashes();
    void depthAxisEndsAtTheFirstLabelBelowTheTip();
    void savedPicturesParseAndHoldTheCurves();
    void threePanelFigureLabelsEveryValueAxis();
    void pyLegendNamesDepthsInTheAxisUnit();
    void unwritablePictureIsRefused();
    void pageMarginsAndPrintingToPdf();
    void picturesOfThreeAnalyses_data();
    void picturesOfThreeAnalyses();
};

void GraphRendererTest::frameAroundThePlotRectangle() {
    TGraphPlot g;
    threeVerticals(g);
    const Drawn d = draw(g, {800, 600});
    const QRect plot = d.layout.plot;
    QVERIFY(plot.width() > 600 && plot.height() > 450);
    const int midY = plot.top() + plot.height() / 3 + 7;
    QCOMPARE(at(d, {plot.left(), midY}), kBlack);
    QCOMPARE(at(d, {plot.left() + plot.width(), midY}), kBlack);
    // Just outside the frame and at the window's corners: white, no red left.
    QCOMPARE(at(d, {plot.left() + plot.width() + 2, midY}), kWhite);
    QCOMPARE(at(d, {799, 599}), kWhite);
    QCOMPARE(at(d, {0, 599}), kWhite);
}

void GraphRendererTest::curveColoursFollowTheActiveCurves_data() {
    QTest::addColumn<bool>("firstActive");
    QTest::addColumn<bool>("secondShown");
    QTest::addColumn<QRgb>("first");
    QTest::addColumn<QRgb>("second");
    QTest::addColumn<QRgb>("third");
    // Palette: black, blue, vermillion. A hidden curve keeps its colour slot;
    // an inactive one gives it up.
    QTest::newRow("all") << true << true << kBlack << kBlue << kVermillion;
    QTest::newRow("second hidden") << true << false << kBlack << kWhite << kVermillion;
    QTest::newRow("first inactive") << false << true << kWhite << kBlack << kBlue;
}

void GraphRendererTest::curveColoursFollowTheActiveCurves() {
    QFETCH(bool, firstActive);
    QFETCH(bool, secondShown);
    QFETCH(QRgb, first);
    QFETCH(QRgb, second);
    QFETCH(QRgb, third);
    TGraphPlot g;
    threeVerticals(g);
    g.Line(LineList::Lines, 0).Active = firstActive;
    g.Line(LineList::Lines, 1).Shown = secondShown;
    g.ShowLegend = false;
    const Drawn d = draw(g, {800, 600});
    // A depth where the dashes of the second and third curves are drawn.
    for (int k = 0; k < 3; ++k) {
        const QRgb wanted = k == 0 ? first : k == 1 ? second : third;
        bool found = false;
        for (int depth = 11; depth < 29 && !found; ++depth)
            found = near(d, toPixel(d.layout, g, 0, {10.0 * (k + 1), double(depth)}), wanted);
        QVERIFY2(found, qPrintable(QString("curve %1").arg(k + 1)));
        if (wanted == kWhite) {
            // Nothing of any curve colour there.
            for (int depth = 11; depth < 29; ++depth)
                QVERIFY(!near(d, toPixel(d.layout, g, 0, {10.0 * (k + 1), double(depth)}), kBlue));
        }
    }
}

void GraphRendererTest::aSetHiddenIsHiddenInEveryPanel() {
    TGraphPlot g;
    g.ShowThree = true;
    g.Markers = 0;
    g.ShowLegend = false;
    for (LineList list : {LineList::Lines, LineList::Lines2, LineList::Lines3}) {
        g.SetLineCount(list, 2);
        setCurve(g, list, 0, {{10, 0}, {10, 40}});
        setCurve(g, list, 1, {{20, 0}, {20, 40}});
    }
    // Stage 2 hidden by its curve in Lines: gone from all three panels.
    g.Line(LineList::Lines, 1).Shown = false;
    const Drawn d = draw(g, {1200, 700});
    QCOMPARE(d.layout.panelCount, 3);
    for (int panel = 0; panel < 3; ++panel) {
        bool black = false, blue = false;
        for (int depth = 5; depth < 35; ++depth) {
            black |= near(d, toPixel(d.layout, g, panel, {10, double(depth)}), kBlack);
            blue |= near(d, toPixel(d.layout, g, panel, {20, double(depth)}), kBlue);
        }
        QVERIFY2(black, qPrintable(QString("panel %1 lost its shown set").arg(panel + 1)));
        QVERIFY2(!blue, qPrintable(QString("panel %1 still draws the hidden set").arg(panel + 1)));
    }
}

void GraphRendererTest::pointsThatAreNotNumbersBreakTheCurve() {
    TGraphPlot g;
    threeVerticals(g);
    g.ShowLegend = false;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    setCurve(g, LineList::Lines, 0, {{25, 0}, {25, 20}, {nan, nan}, {25, 30}, {25, 40}, {37, 40}});
    const Drawn d = draw(g, {800, 600});
    QVERIFY(near(d, toPixel(d.layout, g, 0, {25, 13}), kBlack));
    QVERIFY(near(d, toPixel(d.layout, g, 0, {25, 37}), kBlack));
    QVERIFY(!near(d, toPixel(d.layout, g, 0, {25, 24}), kBlack)); // the gap
    // Nothing runs toward the frame's top-left corner, where a NaN would be
    // mapped: the way there from (25, 20) passes (5, 4).
    QVERIFY(!near(d, toPixel(d.layout, g, 0, {5, 4}), kBlack));
}

void GraphRendererTest::soilColumnPictures() {
    TGraphPlot g;
    threeVerticals(g);
    g.ShowLayers = true;
    g.ShowLegend = false;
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
    QVERIFY(col.left() > d.layout.plot.right());
    QCOMPARE(col.top(), d.layout.plot.top());
    QCOMPARE(col.width(), 96); // an inch at most
    const QPoint o = col.topLeft();
    QCOMPARE(at(d, {o.x() + 20, o.y() + 20}), kBlack); // on the clay diagonal x + y = 40
    QCOMPARE(at(d, {o.x() + 20, o.y() + 25}), kWhite); // between two diagonals
    // Sand: dots on an 8-pixel grid, every other row shifted by 4.
    const int sandTop = toPixel(d.layout, g, 0, {0, 10}).y();
    int dotRow = sandTop + 4;
    while ((dotRow - o.y() - 4) % 8 != 0) ++dotRow;
    const int shift = ((dotRow - o.y() - 4) / 8 % 2) * 4;
    QCOMPARE(at(d, {o.x() + 4 + shift, dotRow}), kBlack);
    QCOMPARE(at(d, {o.x() + 8 + shift, dotRow}), kWhite);
    // The band without a picture is white inside except for its name.
    const int plainTop = toPixel(d.layout, g, 0, {0, 20}).y();
    for (int x = col.left() + 1; x < col.left() + col.width(); ++x)
        QCOMPARE(at(d, {x, plainTop + 4}), kWhite);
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
    const int y5 = toPixel(d.layout, g, 0, {0, 5}).y();
    const int y35 = toPixel(d.layout, g, 0, {0, 35}).y();
    QCOMPARE(at(d, {col.left() + w / 2, y5}), QRgb(0xFF808080));
    QVERIFY(at(d, {col.left() + w / 2, y35}) != QRgb(0xFF808080));
    // Above the excavation the right-hand side is open.
    bool anyInk = false;
    for (int x = col.left() + 3 * w / 5 + 2; x < col.left() + w - 1; ++x) anyInk |= at(d, {x, y5}) != kWhite;
    QVERIFY(!anyInk);
}

void GraphRendererTest::narrowWindowIsWhite_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("white");
    QTest::newRow("95 wide") << QSize(95, 600) << true;
    QTest::newRow("95 high") << QSize(600, 95) << true;
    QTest::newRow("two inches") << QSize(192, 192) << false;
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

void GraphRendererTest::legendInAFreeCornerOrBesideThePlot() {
    TGraphPlot g;
    threeVerticals(g);
    // A corner is free: the legend stands inside the plot, and only in a
    // picture (the window has its own list).
    QVERIFY(!draw(g, {800, 600}, Surface::Screen).layout.hasLegend);
    const Drawn inside = draw(g, {800, 600}, Surface::Bitmap);
    QVERIFY(inside.layout.hasLegend);
    QVERIFY(inside.layout.plot.contains(inside.layout.legend));
    // Curves through every corner: the legend moves beside the plot, the
    // plot makes room, and no curve is hidden.
    for (int i = 0; i < 3; ++i)
        setCurve(g, LineList::Lines, i, {{0, 0}, {40.0 + i, 40}, {0, 40}, {40.0 + i, 0}});
    const Drawn beside = draw(g, {800, 600}, Surface::Bitmap);
    QVERIFY(beside.layout.hasLegend);
    QVERIFY(beside.layout.legend.left() > beside.layout.plot.right());
    QVERIFY(beside.layout.plot.width() < inside.layout.plot.width());
    // The legend's text is there.
    QVERIFY(at(beside, beside.layout.legend.topLeft() + QPoint(beside.layout.legend.width() / 2, 1)) !=
            QRgb(0xFFFF0000));
    // A single curve needs no legend.
    g.SetLineCount(LineList::Lines, 1);
    QVERIFY(!draw(g, {800, 600}, Surface::Bitmap).layout.hasLegend);
}

void GraphRendererTest::blackAndWhiteKeepsALightGridAndDashes() {
    TGraphPlot g;
    threeVerticals(g);
    g.ShowLegend = false;
    const Drawn d = draw(g, {800, 600}, Surface::Bitmap, true);
    // Every curve black; the second dashed: along it both ink and gaps.
    int ink = 0, gaps = 0;
    for (int depth = 2; depth < 38; ++depth) {
        const QPoint p = toPixel(d.layout, g, 0, {20, double(depth) + 0.3});
        near(d, p, kBlack) ? ++ink : ++gaps;
        QVERIFY(!near(d, toPixel(d.layout, g, 0, {30, double(depth)}), kVermillion));
    }
    QVERIFY(ink > 5);
    QVERIFY(gaps > 2);
    // The grid: sparse black dots on a line between the curves, so that a
    // one-bit picture keeps it light.
    const QRect plot = d.layout.plot;
    const int gridY = toPixel(d.layout, g, 0, {0, 20}).y();
    int dots = 0;
    const int from = toPixel(d.layout, g, 0, {11, 0}).x(), to = toPixel(d.layout, g, 0, {19, 0}).x();
    for (int x = from; x < to; ++x) dots += at(d, {x, gridY}) != kWhite ? 1 : 0;
    QVERIFY2(dots > 0 && dots < (to - from) / 2, qPrintable(QString::number(dots)));
    QVERIFY(plot.contains(QPoint(from, gridY)));
}

void GraphRendererTest::depthAxisEndsAtTheFirstLabelBelowTheTip() {
    // The 30 ft wall of cantilever-sand-over-clay: depth from 0 to 30, not
    // to a station below the tip or a round number far past it.
    kelda::results::GraphSet set;
    QVERIFY(loadAnalysis(set, "cantilever-sand-over-clay"));
    for (TGraphPlot* g : {&set.pltDef, &set.pltDMS, &set.pltLD}) {
        activateCurves(*g);
        QImage image(1950, 1350, QImage::Format_RGB32);
        QPainter p(&image);
        GraphView view = makeView(*g, Surface::Bitmap);
        view.ppiX = view.ppiY = 300;
        const GraphLayout l = renderGraph(p, *g, view, image.rect());
        QCOMPARE(l.picture.shown[0].y.min, 0.0);
        QCOMPARE(l.picture.shown[0].y.max, 30.0);
    }
}

void GraphRendererTest::savedPicturesParseAndHoldTheCurves() {
    TGraphPlot g;
    threeVerticals(g);
    g.Caption = "Deflection vs Depth";
    const GraphView view = makeView(g);
    QTemporaryDir dir;
    QString error;
    const QString png = dir.filePath("wall.png");
    QVERIFY2(saveGraphPicture(g, view, png, 6.5, 4.5, 300, &error), qPrintable(error));
    QCOMPARE(QImageReader(png).size(), QSize(1950, 1350));
    const QString svg = dir.filePath("wall.svg");
    QVERIFY2(saveGraphPicture(g, view, svg, 6, 4, 96, &error), qPrintable(error));
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox(), QRect(0, 0, 576, 384));
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    for (const char* colour : {"stroke=\"#000000\"", "stroke=\"#0072b2\"", "stroke=\"#d55e00\""})
        QVERIFY2(text.contains(colour), colour);
    QVERIFY(text.contains("Curve #1")); // the legend box is in the picture
    QVERIFY(!text.contains("e+"));      // no label in exponent form

    const QString pdf = dir.filePath("wall.pdf");
    QVERIFY2(saveGraphPicture(g, view, pdf, 6, 4, 300, &error), qPrintable(error));
    QFile pdfFile(pdf);
    QVERIFY(pdfFile.open(QIODevice::ReadOnly));
    QVERIFY(pdfFile.read(5) == "%PDF-");
    // Sizes that make no picture are refused; an old file stays.
    QVERIFY(renderImage(g, view, 0, 4, 72).isNull());
    QVERIFY(!saveGraphPicture(g, view, png, 1000, 1000, 600, &error));
    QVERIFY(error.contains("cannot be made"));
    QCOMPARE(QImageReader(png).size(), QSize(1950, 1350));
}

void GraphRendererTest::threePanelFigureLabelsEveryValueAxis() {
    // The deflection, moment and shear of cantilever-sand-over-clay as a 6 x
    // 4 in figure: each panel's value axis carries at least three numbers,
    // so the 397 in-kip peak can be read.
    kelda::results::GraphSet set;
    QVERIFY(loadAnalysis(set, "cantilever-sand-over-clay"));
    TGraphPlot& g = set.pltDMS;
    activateCurves(g);
    g.ShowLayers = hasSoilBands(g);
    GraphView view = makeView(g, Surface::Bitmap);
    QTemporaryDir dir;
    const QString svg = dir.filePath("dms.svg");
    QString error;
    QVERIFY2(saveGraphPicture(g, view, svg, 6, 4, 96, &error), qPrintable(error));
    keep(svg, "renderer-cantilever-sand-over-clay-dms-6x4");
    QImage image(576, 384, QImage::Format_RGB32);
    QPainter painter(&image);
    view.ppiX = view.ppiY = 96;
    const GraphLayout layout = renderGraph(painter, g, view, image.rect());
    QCOMPARE(layout.panelCount, 3);
    const std::vector<SvgText> texts = svgTexts(svg);
    for (int panel = 0; panel < 3; ++panel) {
        const QRect r = layout.panels[std::size_t(panel)];
        int labels = 0;
        double largest = 0;
        for (const SvgText& t : texts) {
            double v = 0;
            // The x labels stand above the panel (depth graphs), over its span.
            if (t.y < r.top() && t.x > r.left() - 40 && t.x < r.right() + 10 && numeric(t.text, &v)) {
                ++labels;
                largest = std::max(largest, v);
            }
        }
        QVERIFY2(labels >= 3, qPrintable(QString("panel %1: %2 labels").arg(panel + 1).arg(labels)));
        if (panel == 1) QVERIFY(largest >= 397); // the moment axis reaches past the peak
    }
}

void GraphRendererTest::pyLegendNamesDepthsInTheAxisUnit() {
    // English units: p-y curves named by their depth in feet, as the depth
    // axes show it, not "Depth440.9375" in inches.
    kelda::results::GraphSet set;
    QVERIFY(loadAnalysis(set, "cantilever-sand-over-clay"));
    TGraphPlot& g = set.pltPY;
    QVERIFY(g.LineCount(LineList::Lines) > 1);
    activateCurves(g);
    QTemporaryDir dir;
    const QString svg = dir.filePath("py.svg");
    QString error;
    QVERIFY2(saveGraphPicture(g, makeView(g, Surface::Bitmap), svg, 6.5, 4.5, 96, &error), qPrintable(error));
    int named = 0;
    static const QRegularExpression depthName(QStringLiteral("^z = \\d+\\.\\d\\d ft$"));
    for (const SvgText& t : svgTexts(svg)) named += depthName.match(t.text).hasMatch() ? 1 : 0;
    QVERIFY2(named >= 2, qPrintable(QString::number(named)));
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
    QCOMPARE(
        paperClientRect(QSize(4900, 6400), QPoint(100, 100), 600, 600, PageMargins{50, 50, 50, 50}).topLeft(),
        QPoint(0, 0));

    TGraphPlot g;
    threeVerticals(g);
    g.Caption = "Moment vs Depth";
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("page.pdf"));
    QString error;
    QVERIFY2(printGraph(printer, g, makeView(g), PageMargins{}, &error), qPrintable(error));
    QFile pdf(dir.filePath("page.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
    QCOMPARE(printer.docName(), QString("Moment vs Depth"));
}

void GraphRendererTest::picturesOfThreeAnalyses_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("staged") << "three-stages";
    QTest::newRow("short and long term") << "short-long-term";
    QTest::newRow("p-y curves of many depths") << "py-sand-over-rock";
}

void GraphRendererTest::picturesOfThreeAnalyses() {
    // Every graph as Save Picture writes it (6.5 x 4.5 in at 300 dpi), in
    // black and white, and printed on a page (turned into PNG by pdftoppm).
    QFETCH(QString, name);
    kelda::results::GraphSet set;
    QVERIFY(loadAnalysis(set, name));
    QTemporaryDir dir;
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    const bool scaled = !qEnvironmentVariable("KELDA_SCREENSHOT_SUFFIX").isEmpty();
    int drawn = 0;
    const auto graphs = set.all();
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        TGraphPlot& g = *graphs[i];
        bool drawable = false;
        for (const auto& line : g.List(LineList::Lines)) drawable |= line->Points.size() > 1;
        if (!drawable) continue;
        activateCurves(g);
        g.ShowLayers = hasSoilBands(g);
        const QString graphName = QString::fromLatin1(kelda::results::GraphNames()[i]);
        const QString stem = "picture-" + name + "-" + graphName;
        GraphView view = makeView(g, Surface::Bitmap);
        QString error;
        const QString png = dir.filePath(stem + ".png");
        QVERIFY2(
            saveGraphPicture(g, view, png, kPictureWidthInches, kPictureHeightInches, kPictureDpi, &error),
            qPrintable(error));
        QCOMPARE(QImageReader(png).size(), QSize(1950, 1350));
        keep(png, stem);
        ++drawn;
        if (scaled) continue; // the files do not depend on the screen's scale
        view.blackAndWhite = true;
        const QString bw = dir.filePath(stem + "-bw.png");
        QVERIFY(saveGraphPicture(g, view, bw, kPictureWidthInches, kPictureHeightInches, 150, &error));
        keep(bw, stem + "-bw");
        view.blackAndWhite = false;
        if (pdftoppm.isEmpty()) continue;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(stem + ".pdf"));
        QVERIFY2(printGraph(printer, g, view, PageMargins{}, &error), qPrintable(error));
        QCOMPARE(QProcess::execute(pdftoppm, {"-png", "-r", "60", "-singlefile", dir.filePath(stem + ".pdf"),
                                              dir.filePath(stem + "-page")}),
                 0);
        keep(dir.filePath(stem + "-page.png"), stem + "-page");
    }
    QVERIFY(drawn >= 5);
}

QTEST_MAIN(GraphRendererTest)
#include "graph_renderer_test.moc"
