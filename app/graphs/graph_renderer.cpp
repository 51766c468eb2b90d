/*
 * Draws a graph with QPainter on any surface and answers the window's questions about where its
 * parts are. Each call first runs prepare, which picks the resolution (the view's, else the
 * device's), sizes the fonts in points, collects the drawn curves and, off screen, the legend box,
 * and asks results::layoutPicture for every rectangle and axis scale. renderGraph then paints over
 * white in a fixed order, while layoutGraph returns the same layout without painting. The pointer
 * and zoom functions read that layout's panels and shown ranges and change only the GraphView's
 * current ranges, which resetRanges and resetZoom set back to the full data extents.
 */
#include "graphs/graph_renderer.h"

#include "graphs/soil_patterns.h"
#include "kelda/results/curve_style.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace kelda::graphs {

namespace {

using results::AxisScale;
using results::DrawnCurve;
using results::GraphPicture;
using results::LineList;
using results::PixelRect;
using results::SectionMark;
using results::TLine;

// Every picture keeps the same proportions: type and pens in points, turned
// into the surface's pixels.
constexpr double kCurvePoints = 1.0;  // curves: at least 0.75 pt on paper
constexpr double kFramePoints = 0.75; // the frame of a panel
constexpr double kGridPoints = 0.4;   // the grid, lighter than every curve
constexpr double kMarkPoints = 0.6;   // the section marks
constexpr double kMarkerPoints = 2.3; // marker radius
constexpr double kMarkerPenPoints = 0.75;
// These colours are used only in colour output; with blackAndWhite every grid line, mark and frame
// is drawn in black instead.
const QColor kGridColour(0xDC, 0xDC, 0xDC);
const QColor kZeroColour(0xA0, 0xA0, 0xA0);
const QColor kMarkColour(0x55, 0x55, 0x55);
const QColor kWaterColour(0x1F, 0x5A, 0x96);
const QColor kLegendFrame(0x80, 0x80, 0x80);

// Converts to the layout's convention of exclusive right and bottom edges: QRect(10, 10, 100, 50)
// becomes left 10, top 10, right 110, bottom 60; frameRect turns it back.
PixelRect toPixelRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
// The layout's rectangles hold the exclusive right and bottom edges.
QRect frameRect(const PixelRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}
QString fromStd(const std::string& s) {
    return QString::fromStdString(s);
}

// A missing device or one that reports no resolution is taken as 96 pixels per inch.
int deviceResolution(const QPaintDevice* device, bool horizontal) {
    if (!device) return 96;
    const int ppi = horizontal ? device->logicalDpiX() : device->logicalDpiY();
    return ppi > 0 ? ppi : 96;
}

// One point is 1/72 in: 9 pt at 300 ppi is 37.5 px, at 96 ppi 12 px.
double pointsToPixels(double points, int ppi) {
    return points * ppi / 72.0;
}

// The base type size: the program's window font on screen; on paper and in
// a picture 9 pt at the usual figure size of 6.5 x 4.5 in, smaller for a
// smaller figure and larger for a page, from 6.5 to 10 pt.
double basePoints(const GraphView& view, const QRect& client, int ppiX, int ppiY) {
    // An explicit point size in the view wins on every surface.
    if (view.pointSize > 0.0) return view.pointSize;
    if (view.surface == Surface::Screen) {
        const double p = QGuiApplication::font().pointSizeF();
        return p > 0.0 ? p : 9.0;
    }
    const double w = client.width() / double(ppiX), h = client.height() / double(ppiY);
    // Scaled by the smaller of the two ratios to 6.5 x 4.5 in and held to 6.5-10 pt: a 3.25 x 2.25
    // in picture gives 4.5, raised to 6.5; a 10 x 7 in client gives about 13.8, cut to 10.
    return std::clamp(9.0 * std::min(w / 6.5, h / 4.5), 6.5, 10.0);
}

// A font measured on the surface that draws it, widths remembered: the axis
// search measures the same labels many times.
results::TextMeasure measureOf(const QFont& font, QPaintDevice* device) {
    // The metrics and the cache are held by shared pointers, so every copy of the returned measure
    // shares them and they live as long as any copy does. Widths are cached by exact text,
    // measured on the drawing device so that layout and drawing agree.
    auto metrics = std::make_shared<QFontMetricsF>(font, device);
    auto cache = std::make_shared<std::unordered_map<std::string, double>>();
    results::TextMeasure m;
    m.lineHeight = metrics->height();
    m.width = [metrics, cache](const std::string& text) {
        const auto it = cache->find(text);
        if (it != cache->end()) return it->second;
        const double w = metrics->horizontalAdvance(QString::fromStdString(text));
        cache->emplace(text, w);
        return w;
    };
    return m;
}

struct Fonts {
    QFont label, title, mark;
    results::GraphFonts measures;
};

Fonts fontsFor(const TGraphPlot& graph, double points, int ppiY, QPaintDevice* device) {
    // The base size in pixels is scaled by SizeFont / 10, with SizeFont held to 5-100: 9 pt at 300
    // ppi is 37.5 px, and SizeFont 12 makes it 45 px. Titles are 1.05 times that and bold, mark
    // labels 0.85 times.
    const double size = pointsToPixels(points, ppiY) * std::clamp(graph.SizeFont, 5, 100) / 10.0;
    Fonts f;
    f.label = graphFont(size);
    f.title = graphFont(size * 1.05, true);
    f.mark = graphFont(size * 0.85);
    f.measures.label = measureOf(f.label, device);
    f.measures.title = measureOf(f.title, device);
    f.measures.mark = measureOf(f.mark, device);
    return f;
}

// The legend box of a picture: its rows (the shown curves, then "+ N more").
struct LegendBox {
    // Indexes into results::legendRows for the curves whose row is shown; texts holds their labels
    // in the same order.
    std::vector<int> rows; // legend row (style) of each shown curve
    QStringList texts;
    QString more;
    double rowHeight = 0, padding = 0, sampleWidth = 0;
    QSize size;
};

LegendBox legendBox(const TGraphPlot& graph, const results::TextMeasure& label, double em) {
    LegendBox box;
    const auto rows = results::legendRows(graph);
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[std::size_t(i)].shown) {
            box.rows.push_back(i);
            box.texts << fromStd(rows[std::size_t(i)].text);
        }
    box.more = fromStd(results::moreCurvesText(graph));
    // The "+ N more" line counts as a row when there is one.
    const int count = int(box.rows.size()) + (box.more.isEmpty() ? 0 : 1);
    // A single curve needs no key: the axis titles say what it is.
    if (box.rows.empty() || !graph.ShowLegend || (count == 1 && rows.size() == 1)) {
        // With no rows drawLegendBox draws nothing and the size stays the default, so no legend
        // room is asked for beyond that.
        box.rows.clear();
        return box;
    }
    box.rowHeight = label.lineHeight * 1.15;
    box.padding = 0.4 * label.lineHeight;
    box.sampleWidth = 2.6 * em;
    double widest = 0;
    for (const QString& t : box.texts) widest = std::max(widest, label.width(t.toStdString()));
    if (!box.more.isEmpty()) widest = std::max(widest, label.width(box.more.toStdString()));
    // Width is the padding on both sides, the line sample, half an em of gap and the widest text;
    // height is the padding and one rowHeight per row. With a line height of 20 px and em 18 px:
    // rowHeight 23, padding 8, sample 46.8, so width is 70.8 + widest, rounded up.
    box.size = QSize(int(std::ceil(2 * box.padding + box.sampleWidth + 0.5 * em + widest)),
                     int(std::ceil(2 * box.padding + count * box.rowHeight)));
    return box;
}

// What every drawing step needs for one picture. px converts points with the vertical resolution,
// so pens keep the same thickness in both directions only when ppiX equals ppiY.
struct Context {
    QPainter& painter;
    const TGraphPlot& graph;
    const GraphView& view;
    const GraphPicture& g;
    const std::array<std::vector<DrawnCurve>, 3>& curves;
    const Fonts& fonts;
    int ppiX, ppiY;
    bool bw;
    double px(double points) const { return pointsToPixels(points, ppiY); }
};

// drawText places the baseline at the point; adding the ascent makes y the top of the text
// instead.
void drawTextTopLeft(QPainter& p, double x, double y, const QString& text) {
    p.drawText(QPointF(x, y + p.fontMetrics().ascent()), text);
}

// Reads from bottom to top, centred on yCentre. After the -90 degree rotation the text's top lies
// on x, so x is the left edge of the upright text.
void drawTextUpward(QPainter& p, double x, double yCentre, const QString& text) {
    const QFontMetricsF fm(p.font(), p.device());
    p.save();
    p.translate(x, yCentre);
    p.rotate(-90);
    p.drawText(QPointF(-fm.horizontalAdvance(text) / 2, fm.ascent()), text);
    p.restore();
}

// Works on a font sized in pixels, as graphFont makes them; a scaled size never drops below 1 px.
QFont scaled(QFont font, double scale) {
    if (scale != 1.0) font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * scale))));
    return font;
}

void drawGrid(Context& c, int panel) {
    QPainter& p = c.painter;
    const PixelRect& r = c.g.panels[std::size_t(panel)];
    const PanelRange& range = c.g.shown[std::size_t(panel)];
    const AxisScale& xs = c.g.xScales[std::size_t(panel)];
    const AxisScale& ys = c.g.yScales[std::size_t(panel)];
    const bool onTop = c.graph.XOnTop;
    QPen grid = c.bw ? QPen(Qt::black, 1.0, Qt::CustomDashLine) : QPen(kGridColour, c.px(kGridPoints));
    // In black and white the grid is a dotted line of 1 px dots separated by at least 3 px, or 2
    // pt when that is wider: 8.3 px at 300 ppi.
    if (c.bw) grid.setDashPattern({1.0, std::max(3.0, c.px(2.0))});
    grid.setCapStyle(Qt::FlatCap);
    p.setPen(grid);
    for (double v : xs.ticks) {
        const int x = results::pixelX(r, range.x, v);
        if (x > r.left && x < r.right) p.drawLine(QLineF(x + 0.5, r.top, x + 0.5, r.bottom));
    }
    for (double v : ys.ticks) {
        const int y = results::pixelY(r, range.y, v, onTop);
        if (y > r.top && y < r.bottom) p.drawLine(QLineF(r.left, y + 0.5, r.right, y + 0.5));
    }
    // The zero of a value axis: where a deflection, moment or shear changes
    // sign.
    QPen zero(c.bw ? QColor(Qt::black) : kZeroColour, c.px(kGridPoints * 1.5));
    zero.setCapStyle(Qt::FlatCap);
    p.setPen(zero);
    // A zero line is drawn only when the shown range runs from below zero to above it.
    if (range.x.min < 0 && range.x.max > 0) {
        const int x = results::pixelX(r, range.x, 0.0);
        p.drawLine(QLineF(x + 0.5, r.top, x + 0.5, r.bottom));
    }
    // The horizontal zero line is skipped when XOnTop is set.
    if (!onTop && range.y.min < 0 && range.y.max > 0) {
        const int y = results::pixelY(r, range.y, 0.0, onTop);
        p.drawLine(QLineF(r.left, y + 0.5, r.right, y + 0.5));
    }
}

bool isWater(const SectionMark& m) {
    return m.kind == SectionMark::Kind::WaterRetained || m.kind == SectionMark::Kind::WaterExcavation;
}

QColor markColour(const SectionMark& m, bool bw) {
    return bw ? QColor(Qt::black) : isWater(m) ? kWaterColour : kMarkColour;
}

// A mark's label as wide as `room` allows: its long form, its short form, or
// the short form cut short.
QString markLabel(const SectionMark& m, const QFontMetricsF& fm, double room) {
    const QString prefix = isWater(m) ? QStringLiteral("\u25bd ") : QString();
    const QString full = prefix + fromStd(m.label);
    if (fm.horizontalAdvance(full) <= room) return full;
    return fm.elidedText(prefix + fromStd(m.shortLabel.empty() ? m.label : m.shortLabel), Qt::ElideRight,
                         room);
}

// Each mark is a horizontal line at its depth across every panel where that depth is shown, read
// with the y axis downward whatever XOnTop says, and labelled only when its line shows in the last
// panel.
void drawMarks(Context& c) {
    QPainter& p = c.painter;
    if (c.g.marks.empty()) return;
    const PixelRect& last = c.g.panels[std::size_t(c.g.panelCount - 1)];
    p.setFont(c.fonts.mark);
    const QFontMetricsF fm(c.fonts.mark, p.device());
    // A label may take the last panel's width less one line height.
    const double room = last.width() - fm.height();
    std::vector<QRectF> placed;
    // Keeps labels from overlapping: a box is free when it meets no label already placed in this
    // picture.
    const auto free = [&placed](const QRectF& box) {
        for (const QRectF& other : placed)
            if (other.intersects(box)) return false;
        return true;
    };
    for (const results::MarkGroup& group : c.g.marks) {
        for (const SectionMark& m : group.marks) {
            // Water levels are dashed, excavation levels solid and every other mark dotted.
            const bool support = !isWater(m) && m.kind != SectionMark::Kind::Excavation;
            QPen pen(markColour(m, c.bw), c.px(kMarkPoints),
                     isWater(m) ? Qt::DashLine
                     : support  ? Qt::DotLine
                                : Qt::SolidLine);
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            int y = 0;
            bool inLast = false;
            for (int i = 0; i < c.g.panelCount; ++i) {
                const PixelRect& r = c.g.panels[std::size_t(i)];
                y = results::pixelY(r, c.g.shown[std::size_t(i)].y, m.depth, true);
                // Overwritten by each panel, so after the loop it tells only whether the line
                // shows in the last panel.
                inLast = y > r.top && y < r.bottom;
                if (inLast) p.drawLine(QLineF(r.left, y + 0.5, r.right, y + 0.5));
            }
            if (!inLast) continue;
            // The label at the right end of the last panel, above its line,
            // or below it when a label above is in the way, or under the
            // labels in the way; on a white ground so that a curve under it
            // does not garble it.
            const QString text = markLabel(m, fm, room);
            const double w = fm.horizontalAdvance(text);
            const double left = last.right - w - 0.4 * fm.height();
            QRectF box(left, y - fm.height() - 1, w, fm.height());
            // First choice above the line; the second just below it.
            if (!free(box)) box.moveTop(y + 2);
            while (!free(box) && box.bottom() < last.bottom) box.moveTop(box.top() + fm.height() / 2);
            // A label that cannot be placed inside the last panel is left out; its line stays.
            if (box.top() < last.top || box.bottom() > last.bottom) continue;
            // The white ground is 2 px wider than the text on each side and slightly transparent
            // (alpha 225), and placed boxes are checked with that width.
            placed.push_back(box.adjusted(-2, 0, 2, 0));
            p.fillRect(placed.back(), QColor(255, 255, 255, 225));
            p.setPen(markColour(m, c.bw));
            drawTextTopLeft(p, box.left(), box.top(), text);
        }
    }
}

// Circles are drawn as ellipses; stroke markers come as point pairs, each pair one line; every
// other shape is a closed polygon filled with the current brush.
void drawMarker(QPainter& p, QPointF at, results::MarkerShape shape, double radius) {
    if (shape == results::MarkerShape::Circle) {
        p.drawEllipse(at, radius, radius);
        return;
    }
    const auto corners = results::markerPolygon(shape, radius);
    if (results::markerIsStrokes(shape)) {
        for (std::size_t k = 0; k + 1 < corners.size(); k += 2)
            p.drawLine(at + QPointF(corners[k].first, corners[k].second),
                       at + QPointF(corners[k + 1].first, corners[k + 1].second));
        return;
    }
    QPolygonF poly;
    for (const auto& [x, y] : corners) poly << at + QPointF(x, y);
    p.drawPolygon(poly);
}

// Colour and dash come from the row's style; an empty dash pattern leaves the pen solid. Qt reads
// dash lengths in units of the pen's width.
QPen curvePen(int row, double width, bool bw) {
    const results::CurveStyle style = results::curveStyle(row);
    QPen pen(curveColour(row, bw), width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    const std::vector<double> dashes = results::dashPattern(style.dash);
    if (!dashes.empty()) pen.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
    return pen;
}

void drawCurves(Context& c, int panel) {
    QPainter& p = c.painter;
    const PixelRect& r = c.g.panels[std::size_t(panel)];
    const PanelRange& range = c.g.shown[std::size_t(panel)];
    const bool onTop = c.graph.XOnTop;
    // One point per unit of WidthLine, never less than one point.
    const double width = c.px(kCurvePoints) * std::max(1, c.graph.WidthLine);
    const double radius = c.px(kMarkerPoints);
    p.save();
    // The clip reaches one pixel past the panel so that curves may touch the frame line, and is
    // undone by restore with the antialiasing.
    p.setClipRect(frameRect(r).adjusted(0, 0, 1, 1), Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const DrawnCurve& curve : c.curves[std::size_t(panel)]) {
        // A curve needs two points to make a line; hidden curves are left out.
        if (!curve.shown || curve.points.size() < 2) continue;
        p.setPen(curvePen(curve.row, width, c.bw));
        p.setBrush(Qt::NoBrush);
        const int n = int(curve.points.size());
        std::vector<QPointF> pixels(static_cast<std::size_t>(n));
        std::vector<bool> finite(static_cast<std::size_t>(n), true);
        // A point that is not a number breaks the curve instead of pulling a
        // line to the frame.
        QPainterPath path;
        bool open = false;
        for (int j = 0; j < n; ++j) {
            const auto& pt = curve.points[std::size_t(j)];
            if (!std::isfinite(pt.X) || !std::isfinite(pt.Y)) {
                finite[std::size_t(j)] = false;
                open = false;
                continue;
            }
            const QPointF q(results::pixelX(r, range.x, pt.X) + 0.5,
                            results::pixelY(r, range.y, pt.Y, onTop) + 0.5);
            pixels[std::size_t(j)] = q;
            if (open)
                path.lineTo(q);
            else
                path.moveTo(q);
            // A run restarts with moveTo after any non-finite point, so [1, NaN, 3] draws two
            // separate pieces.
            open = true;
        }
        p.drawPath(path);
        // Markers go at points 0, every, 2*every and so on; 0 means no markers. They are drawn
        // after the whole path so they sit on it, filled white, and none is drawn at a non-finite
        // point.
        const int every = results::markerSpacing(n, c.graph.Markers);
        if (every > 0) {
            QPen markerPen(curveColour(curve.row, c.bw), c.px(kMarkerPenPoints));
            p.setPen(markerPen);
            p.setBrush(Qt::white);
            const auto shape = results::curveStyle(curve.row).marker;
            for (int j = 0; j < n; j += every)
                if (finite[std::size_t(j)]) drawMarker(p, pixels[std::size_t(j)], shape, radius);
        }
    }
    p.restore();
}

void drawFrameTicksAndLabels(Context& c, int panel) {
    QPainter& p = c.painter;
    const PixelRect& r = c.g.panels[std::size_t(panel)];
    const PanelRange& range = c.g.shown[std::size_t(panel)];
    const AxisScale& xs = c.g.xScales[std::size_t(panel)];
    const AxisScale& ys = c.g.yScales[std::size_t(panel)];
    const bool onTop = c.graph.XOnTop;
    QPen frame(Qt::black, c.px(kFramePoints));
    frame.setJoinStyle(Qt::MiterJoin);
    p.setPen(frame);
    p.setBrush(Qt::NoBrush);
    // The frame rectangle is offset half a pixel so its one-pixel pen lands on whole pixels.
    p.drawRect(QRectF(r.left + 0.5, r.top + 0.5, r.width(), r.height()));

    // Ticks inward: long at the labels, short between them.
    const int tick = c.g.tickLength;
    // Ticks start on the frame edge that carries the x labels and point into the panel: down from
    // the top when XOnTop is set, up from the bottom otherwise.
    const int xEdge = onTop ? r.top : r.bottom, xDir = onTop ? 1 : -1;
    const auto minor = [&](const AxisScale& s, double pixels, double span) {
        // Minor ticks are drawn only when one minor step covers at least 0.04 in at the horizontal
        // resolution: 3.8 px at 96 ppi. The same test is used for the y axis.
        return s.minorStep > 0 && s.minorStep / span * pixels >= 0.04 * c.ppiX;
    };
    if (xs.valid) {
        for (double v : xs.ticks) {
            const int x = results::pixelX(r, range.x, v);
            p.drawLine(QLineF(x + 0.5, xEdge, x + 0.5, xEdge + xDir * tick));
        }
        if (minor(xs, r.width(), range.x.width())) {
            // Starts at the first multiple of the step inside the range: min -2.3 with step 0.5
            // starts at -2.0. Minor ticks also land on major positions, where the longer major
            // tick covers them.
            for (double v = std::ceil(range.x.min / xs.minorStep) * xs.minorStep; v <= range.x.max;
                 v += xs.minorStep) {
                const int x = results::pixelX(r, range.x, v);
                p.drawLine(QLineF(x + 0.5, xEdge, x + 0.5, xEdge + xDir * tick / 2));
            }
        }
    }
    if (ys.valid) {
        for (double v : ys.ticks) {
            const int y = results::pixelY(r, range.y, v, onTop);
            p.drawLine(QLineF(r.left, y + 0.5, r.left + tick, y + 0.5));
        }
        if (minor(ys, r.height(), range.y.width())) {
            for (double v = std::ceil(range.y.min / ys.minorStep) * ys.minorStep; v <= range.y.max;
                 v += ys.minorStep) {
                const int y = results::pixelY(r, range.y, v, onTop);
                p.drawLine(QLineF(r.left, y + 0.5, r.left + tick / 2, y + 0.5));
            }
        }
    }

    p.setPen(Qt::black);
    if (xs.valid) {
        p.setFont(scaled(c.fonts.label, xs.fontScale));
        const QFontMetricsF fm(p.font(), p.device());
        for (std::size_t k = 0; k < xs.ticks.size(); ++k) {
            const QString text = fromStd(xs.labels[k]);
            const double x = results::pixelX(r, range.x, xs.ticks[k]) + 0.5;
            drawTextTopLeft(p, x - fm.horizontalAdvance(text) / 2, c.g.xLabelTop, text);
        }
    }
    if (ys.valid) {
        p.setFont(scaled(c.fonts.label, ys.fontScale));
        const QFontMetricsF fm(p.font(), p.device());
        // The labels' right edge keeps the same distance from each panel as yLabelRight keeps from
        // the plot's left edge.
        const int right = r.left - (c.g.plot.left - c.g.yLabelRight);
        for (std::size_t k = 0; k < ys.ticks.size(); ++k) {
            const QString text = fromStd(ys.labels[k]);
            const double y = results::pixelY(r, range.y, ys.ticks[k], onTop) + 0.5;
            // Each y label is right-aligned and centred vertically on its tick.
            drawTextTopLeft(p, right - fm.horizontalAdvance(text), y - fm.height() / 2, text);
        }
    }
}

void drawTitles(Context& c) {
    QPainter& p = c.painter;
    const GraphPicture& g = c.g;
    p.setFont(c.fonts.title);
    p.setPen(Qt::black);
    const QFontMetricsF fm(c.fonts.title, p.device());
    for (int i = 0; i < g.panelCount; ++i) {
        const PixelRect& r = g.panels[std::size_t(i)];
        const QStringList lines = fromStd(g.xTitles[std::size_t(i)]).split(QLatin1Char('\n'));
        p.setFont(scaled(c.fonts.title, g.xTitleScale[std::size_t(i)]));
        const QFontMetricsF lm(p.font(), p.device());
        // A title of one line stands on the line next to the labels.
        double y = g.xTitleTop + (g.xTitleLines - int(lines.size())) * fm.height() * (c.graph.XOnTop ? 1 : 0);
        for (const QString& line : lines) {
            drawTextTopLeft(p, r.left + (r.width() - lm.horizontalAdvance(line)) / 2, y, line);
            // Lines advance by the unscaled title height, so titles of different scales keep the
            // same rows in every panel.
            y += fm.height();
        }
    }
    p.setFont(c.fonts.title);
    // The y title is centred on the whole plot's height, not on one panel.
    drawTextUpward(p, g.yTitleLeft, (g.plot.top + g.plot.bottom) / 2.0, fromStd(g.yTitle));
    if (!c.graph.Title.empty()) {
        const QString t = fromStd(c.graph.Title);
        drawTextTopLeft(p, g.client.left + (g.client.width() - fm.horizontalAdvance(t)) / 2, g.titleTop, t);
    }
}

void drawLegendBox(Context& c, const LegendBox& box) {
    QPainter& p = c.painter;
    // Drawn in the rectangle the layout reserved; nothing is drawn when the layout found no room
    // or the box has no rows.
    if (!c.g.hasLegend || box.rows.empty()) return;
    const QRectF r = QRectF(frameRect(c.g.legend));
    p.setPen(QPen(c.bw ? QColor(Qt::black) : kLegendFrame, c.px(0.5)));
    p.setBrush(Qt::white);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setFont(c.fonts.label);
    const QFontMetricsF fm(c.fonts.label, p.device());
    double y = r.top() + box.padding;
    const double penWidth = c.px(kCurvePoints);
    for (int k = 0; k < int(box.rows.size()); ++k) {
        const QRectF sample(r.left() + box.padding, y, box.sampleWidth, box.rowHeight);
        drawLegendSample(p, sample, box.rows[std::size_t(k)], penWidth, c.px(kMarkerPoints), c.bw);
        p.setPen(Qt::black);
        // Text starts 0.4 line heights right of the sample and is centred in its row.
        drawTextTopLeft(p, sample.right() + 0.5 * fm.height() * 0.8, y + (box.rowHeight - fm.height()) / 2,
                        box.texts[k]);
        y += box.rowHeight;
    }
    if (!box.more.isEmpty()) {
        QFont italic = c.fonts.label;
        italic.setItalic(true);
        p.setFont(italic);
        p.setPen(QColor(0x40, 0x40, 0x40));
        // The "+ N more" line is italic, in dark grey rather than black, with no sample before it.
        drawTextTopLeft(p, r.left() + box.padding, y + (box.rowHeight - fm.height()) / 2, box.more);
    }
}

// The name of a soil band on white in the middle of the band. A name wider
// than the column ("STRONG ROCK") is set on two lines, and made smaller when
// even that does not fit, so that it is never cut.
void drawBandName(QPainter& p, QFont font, const QRect& band, const QString& name) {
    if (name.isEmpty()) return;
    // 4 px narrower than the band, leaving space for the outline and the white box's edge.
    const int room = band.width() - 4;
    QString text = name;
    QFontMetrics fm(font, p.device());
    if (fm.horizontalAdvance(text) > room && name.contains(QLatin1Char(' ')))
        text = name.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char('\n'));
    auto widest = [&](const QFontMetrics& m) {
        int w = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) w = std::max(w, m.horizontalAdvance(line));
        return w;
    };
    // Shrinks one pixel at a time, never below 6 px, until the widest line fits.
    for (int px = font.pixelSize(); px > 6 && widest(fm) > room; --px) {
        font.setPixelSize(px - 1);
        fm = QFontMetrics(font, p.device());
    }
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    if (lines * fm.height() > band.height()) return; // a band too thin to name
    p.setFont(font);
    // Half a character wider than the text on either side, but never wider than the band less one
    // pixel.
    QRect box(0, 0, std::min(widest(fm) + fm.averageCharWidth(), band.width() - 1), lines * fm.height());
    box.moveCenter(band.center());
    p.fillRect(box, Qt::white);
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, text);
}

// Reads the Layers list as: the first WallLineCount entries are soil bands, each with its bottom
// depth in the first point's Y and its pattern code in that point's X; the next entry holds the
// wall's tip depth and the one after it the excavation depth. Without a wall, bands run across the
// whole column and carry their names.
void drawSoilColumn(Context& c) {
    QPainter& p = c.painter;
    const auto& layers = c.graph.List(LineList::Layers);
    if (layers.empty() || !c.g.hasSoilColumn) return;
    const PixelRect& col = c.g.soilColumn;
    const PixelRect& panel = c.g.panels[0];
    const AxisRange& yRange = c.g.shown[0].y;
    const bool onTop = c.graph.XOnTop;
    const int soilCount = std::clamp(c.graph.WallLineCount, 0, int(layers.size()));
    // The wall is drawn only when it is asked for and a tip entry follows the soil bands.
    const bool wall = c.graph.ShowWall && soilCount < int(layers.size());
    auto bandDepth = [&](int i) {
        const auto& pts = layers[std::size_t(i)]->Points;
        return pts.empty() ? 0.0 : pts.front().Y;
    };
    auto bandCode = [&](int i) {
        const auto& pts = layers[std::size_t(i)]->Points;
        // A missing or non-finite code falls back to pattern 0.
        return pts.empty() || !std::isfinite(pts.front().X) ? 0 : static_cast<int>(pts.front().X);
    };
    auto depthPixel = [&](double d) {
        // Depths outside the shown range are pinned to the column's top or bottom.
        return std::clamp(results::pixelY(panel, yRange, d, onTop), col.top, col.bottom);
    };
    // Patterns grow with the resolution but never shrink below their screen size: 300 ppi gives
    // 3.125.
    const double scale = std::max(1.0, c.ppiX / 96.0);
    // Patterns are anchored to the column's corner, so neighbouring bands' patterns line up.
    const QPoint origin(col.left, col.top);
    const QPen outline(Qt::black, std::max(1.0, c.px(0.5)));

    p.save();
    p.setClipRect(frameRect(col).adjusted(0, 0, 1, 1), Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing, false);
    auto band = [&](const QRect& rect, int code) {
        if (rect.height() <= 0 || rect.width() <= 0) return;
        // The pattern starts one pixel inside, so the outline drawn next keeps its own line.
        fillSoilPattern(p, rect.adjusted(1, 1, 0, 0), code, origin, scale);
        p.setPen(outline);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect);
    };
    if (!wall) {
        int top = col.top;
        for (int i = 0; i < soilCount; ++i) {
            const int bottom = depthPixel(bandDepth(i));
            const QRect rect(col.left, top, col.right - col.left, bottom - top);
            band(rect, bandCode(i));
            if (rect.height() > 0)
                drawBandName(p, c.fonts.label, rect, fromStd(layers[std::size_t(i)]->Name).trimmed());
            // A band listed above the one before it gets zero height and is skipped by band(),
            // because top never moves up.
            top = std::max(top, bottom);
        }
    } else {
        // With no excavation entry the depth is 0, pinned by depthPixel into the column.
        const int excavation =
            depthPixel(soilCount + 1 < int(layers.size()) ? bandDepth(soilCount + 1) : 0.0);
        const int tip = depthPixel(bandDepth(soilCount));
        const int w = col.right - col.left;
        // The wall takes the middle fifth of the column: with w = 100, from 40 to 60.
        const int wallLeft = col.left + 2 * w / 5, wallRight = col.left + 3 * w / 5;
        int top = col.top;
        for (int i = 0; i < soilCount; ++i) {
            const int bottom = depthPixel(bandDepth(i));
            const int code = bandCode(i);
            // Above the excavation soil lies only left of the wall; below it across the whole
            // column; a band that straddles it fills the left side to its bottom and the right
            // side from the excavation down.
            if (bottom <= excavation) {
                band(QRect(col.left, top, wallLeft - col.left, bottom - top), code);
            } else if (top >= excavation) {
                band(QRect(col.left, top, w, bottom - top), code);
            } else {
                band(QRect(col.left, top, wallLeft - col.left, bottom - top), code);
                band(QRect(wallRight, excavation, col.right - wallRight, bottom - excavation), code);
            }
            top = std::max(top, bottom);
        }
        const QRect wallRect(wallLeft, col.top, wallRight - wallLeft, tip - col.top);
        if (wallRect.height() > 0) {
            p.fillRect(wallRect, QColor(0x80, 0x80, 0x80));
            p.setPen(outline);
            p.setBrush(Qt::NoBrush);
            p.drawRect(wallRect);
        }
    }
    p.restore();
}

// Turns the layout's exclusive-edge rectangles into QRects; the full picture is kept too for the
// coordinate functions.
GraphLayout toLayout(const GraphPicture& g) {
    GraphLayout l;
    l.picture = g;
    l.client = frameRect(g.client);
    l.plot = frameRect(g.plot);
    l.panelCount = g.panelCount;
    for (int i = 0; i < 3; ++i) l.panels[std::size_t(i)] = frameRect(g.panels[std::size_t(i)]);
    l.hasSoilColumn = g.hasSoilColumn;
    l.soilColumn = frameRect(g.soilColumn);
    l.hasLegend = g.hasLegend;
    l.legend = frameRect(g.legend);
    l.ppiX = g.ppiX;
    l.ppiY = g.ppiY;
    l.tooSmall = g.tooSmall;
    return l;
}

struct Prepared {
    int ppiX, ppiY;
    Fonts fonts;
    std::array<std::vector<DrawnCurve>, 3> curves;
    LegendBox box;
    GraphPicture picture;
};

Prepared prepare(const TGraphPlot& graph, const GraphView& view, const QRect& client, QPaintDevice* device) {
    // Pictures and printers set ppi in the view; a screen view with none uses the device's logical
    // resolution.
    const int ppiX = view.ppiX > 0 ? view.ppiX : deviceResolution(device, true);
    const int ppiY = view.ppiY > 0 ? view.ppiY : deviceResolution(device, false);
    Prepared pr{ppiX, ppiY, fontsFor(graph, basePoints(view, client, ppiX, ppiY), ppiY, device), {}, {}, {}};
    pr.curves = results::drawnCurves(graph);
    results::PictureRequest request;
    request.client = toPixelRect(client);
    request.ppiX = ppiX;
    request.ppiY = ppiY;
    request.fonts = pr.fonts.measures;
    request.extents = view.full;
    request.current = view.current;
    // On screen the legend box is not drawn here; the layout only reserves the size the view
    // gives, at the user's place when there is one.
    if (view.surface == Surface::Screen) {
        if (graph.ShowLegend && view.screenLegend.isValid() && !view.screenLegend.isEmpty()) {
            request.legendWidth = view.screenLegend.width();
            request.legendHeight = view.screenLegend.height();
            request.legendPlacedByUser = view.legendPlacedByUser;
            request.userLegend = toPixelRect(QRect(view.userLegend.topLeft(), view.screenLegend));
        }
    } else {
        // The label font's pixel size serves as the em of the sample width.
        pr.box = legendBox(graph, pr.fonts.measures.label, pr.fonts.label.pixelSize());
        request.legendWidth = pr.box.size.width();
        request.legendHeight = pr.box.size.height();
    }
    pr.picture = results::layoutPicture(graph, pr.curves, request);
    return pr;
}

} // namespace

void resetRanges(const TGraphPlot& graph, GraphView& view) {
    view.full = results::dataExtents(graph);
    view.current = view.full;
}

// With LimitActive and more than 20 curves only the first 20 stay active; otherwise every curve is
// active. 25 curves leave 20 to 24 inactive.
void activateCurves(TGraphPlot& graph) {
    auto& curves = graph.List(LineList::Lines);
    for (int i = 0; i < int(curves.size()); ++i)
        curves[std::size_t(i)]->Active = !(graph.LimitActive && curves.size() > 20 && i >= 20);
}

bool hasSoilBands(const TGraphPlot& graph) {
    const auto& layers = graph.List(LineList::Layers);
    const int count = std::clamp(graph.WallLineCount, 0, int(layers.size()));
    for (int i = 0; i < count; ++i)
        if (!layers[std::size_t(i)]->Points.empty() && layers[std::size_t(i)]->Points.front().Y > 0)
            return true;
    return false;
}

GraphView makeView(const TGraphPlot& graph, Surface surface) {
    GraphView view;
    view.surface = surface;
    resetRanges(graph, view);
    return view;
}

GraphLayout layoutGraph(const TGraphPlot& graph, const GraphView& view, const QRect& client,
                        QPaintDevice* device) {
    return toLayout(prepare(graph, view, client, device).picture);
}

GraphLayout renderGraph(QPainter& painter, const TGraphPlot& graph, const GraphView& view,
                        const QRect& client) {
    const Prepared pr = prepare(graph, view, client, painter.device());
    const GraphPicture& g = pr.picture;
    painter.save();
    // The white fill covers the client even when the layout is too small, so nothing drawn earlier
    // shows through.
    painter.fillRect(client, Qt::white);
    if (g.tooSmall) {
        painter.restore();
        return toLayout(g);
    }
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Lines and frames are drawn without antialiasing so they stay sharp on whole pixels; curves,
    // samples and markers turn it on within their own save and restore.
    painter.setRenderHint(QPainter::Antialiasing, false);
    Context c{painter, graph, view, g, pr.curves, pr.fonts, pr.ppiX, pr.ppiY, view.blackAndWhite};
    // Grid and marks come first, curves over them, then frames and ticks over the curves, and the
    // soil column and legend last, on top of everything else.
    for (int i = 0; i < g.panelCount; ++i) drawGrid(c, i);
    if (graph.IsDepthGraph()) drawMarks(c);
    for (int i = 0; i < g.panelCount; ++i) drawCurves(c, i);
    for (int i = 0; i < g.panelCount; ++i) drawFrameTicksAndLabels(c, i);
    drawTitles(c);
    if (graph.ShowLayers) drawSoilColumn(c);
    if (view.surface != Surface::Screen) drawLegendBox(c, pr.box);
    painter.restore();
    return toLayout(g);
}

// Panels are tested in order with both edges included, so a shared edge belongs to the earlier
// panel; a position in no panel gives -1.
int panelAt(const GraphLayout& layout, int px) {
    for (int i = 0; i < layout.panelCount; ++i) {
        const auto& r = layout.picture.panels[std::size_t(i)];
        if (px >= r.left && px <= r.right) return i;
    }
    return -1;
}

QPoint toPixel(const GraphLayout& layout, const TGraphPlot& graph, int panel, QPointF data) {
    // An out-of-range panel is pinned to 0-2 rather than refused.
    panel = std::clamp(panel, 0, 2);
    const auto& r = layout.picture.panels[std::size_t(panel)];
    const auto& s = layout.picture.shown[std::size_t(panel)];
    return QPoint(results::pixelX(r, s.x, data.x()), results::pixelY(r, s.y, data.y(), graph.XOnTop));
}

QPointF toData(const GraphLayout& layout, const TGraphPlot& graph, int panel, QPoint pixel) {
    panel = std::clamp(panel, 0, 2);
    const auto& r = layout.picture.panels[std::size_t(panel)];
    const auto& s = layout.picture.shown[std::size_t(panel)];
    return QPointF(results::dataX(r, s.x, pixel.x()), results::dataY(r, s.y, pixel.y(), graph.XOnTop));
}

namespace {
QPoint clampInto(const PixelRect& r, QPoint p) {
    return QPoint(std::clamp(p.x(), std::min(r.left, r.right), std::max(r.left, r.right)),
                  std::clamp(p.y(), std::min(r.top, r.bottom), std::max(r.top, r.bottom)));
}
} // namespace

QPointF readOut(const GraphLayout& layout, const TGraphPlot& graph, QPoint pointer) {
    // A pointer outside the plot is read at the nearest point on its edge; one between panels
    // reads as (0, 0).
    const QPoint p = clampInto(layout.picture.plot, pointer);
    const int panel = panelAt(layout, p.x());
    if (panel < 0) return QPointF(0, 0);
    return toData(layout, graph, panel, p);
}

QString readOutTitle(const TGraphPlot& graph, QPointF data) {
    return fromStd(graph.Caption) + " X: " + fromStd(results::generalNumber(data.x(), 5)) +
           " Y: " + fromStd(results::generalNumber(data.y(), 5));
}

bool zoomTo(const GraphLayout& layout, GraphView& view, const TGraphPlot& graph, QPoint anchor,
            QPoint release) {
    // A drag of zero width or height, or a graph too small to lay out, changes nothing and returns
    // false.
    if (release.x() == anchor.x() || release.y() == anchor.y() || layout.tooSmall) return false;
    const auto& plot = layout.picture.plot;
    const QPoint a = clampInto(plot, anchor), b = clampInto(plot, release);
    // Both corners are read in panel 0 and only panel 0's current ranges change; zoomAxis takes
    // the full range and the two read values.
    const QPointF da = toData(layout, graph, 0, a), db = toData(layout, graph, 0, b);
    view.current[0].x = results::zoomAxis(view.full[0].x, da.x(), db.x());
    view.current[0].y = results::zoomAxis(view.full[0].y, da.y(), db.y());
    return true;
}

void zoomOut(const GraphLayout& layout, GraphView& view, const TGraphPlot& graph, QPoint pointer) {
    if (layout.tooSmall) return;
    // In three panels the pointer is read against the whole plot rectangle.
    const auto& plot = layout.picture.plot;
    const QPoint p = clampInto(plot, pointer);
    const auto& shown = layout.picture.shown[0];
    // The pointer is converted against the whole plot rectangle with panel 0's shown ranges.
    const double x = results::dataX(plot, shown.x, p.x());
    const double y = results::dataY(plot, shown.y, p.y(), graph.XOnTop);
    view.current[0].x = results::zoomOutAxis(view.current[0].x, view.full[0].x, x);
    view.current[0].y = results::zoomOutAxis(view.current[0].y, view.full[0].y, y);
}

void resetZoom(GraphView& view) {
    view.current = view.full;
}

QColor curveColour(int row, bool blackAndWhite) {
    if (blackAndWhite) return Qt::black;
    return QColor::fromRgb(results::curveStyle(row).rgb);
}

// The family is read once, on the first call, from the application font of that moment.
QFont graphFont(double pixelSize, bool bold) {
    // The family the program's windows really use ("DejaVu Sans", not the
    // generic "Sans Serif"), so that an SVG names a font its reader has.
    static const QString family = QFontInfo(QGuiApplication::font()).family();
    QFont f(family);
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    // Bold here is DemiBold; every size is whole pixels, at least 1.
    f.setWeight(bold ? QFont::DemiBold : QFont::Normal);
    return f;
}

void drawLegendSample(QPainter& p, const QRectF& box, int row, double penWidth, double markerRadius,
                      bool blackAndWhite) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const double y = box.center().y();
    p.setPen(curvePen(row, penWidth, blackAndWhite));
    p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    // The marker's pen keeps the same ratio to the line as in the picture: 0.75 times the line's
    // width.
    p.setPen(QPen(curveColour(row, blackAndWhite), penWidth * kMarkerPenPoints / kCurvePoints));
    p.setBrush(Qt::white);
    drawMarker(p, QPointF(box.center().x(), y), results::curveStyle(row).marker, markerRadius);
    p.restore();
}

} // namespace kelda::graphs
