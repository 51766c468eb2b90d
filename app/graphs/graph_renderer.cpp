#include "graphs/graph_renderer.h"

#include "graphs/soil_patterns.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace kelda::graphs {

namespace {

using results::LineList;
using results::PixelRect;
using results::TLine;

PixelRect toPixelRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
// QRect's right() is one less than left + width; the layout's rectangles hold
// the exclusive edge the way the pictures were always measured.
QRect frameRect(const PixelRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

QString fromStd(const std::string& s) {
    return QString::fromStdString(s);
}

int deviceResolution(const QPaintDevice* device, bool horizontal) {
    if (!device) return 96;
    const int ppi = horizontal ? device->logicalDpiX() : device->logicalDpiY();
    return ppi > 0 ? ppi : 96;
}

int baseFontHeightFor(const GraphView& view, int ppiY) {
    if (view.baseFontHeight > 0) return view.baseFontHeight;
    // The graph window's font is 14 pixels high; pictures and pages use the
    // same size in inches at their own resolution.
    if (view.surface == Surface::Screen) return 14;
    return std::max(1, static_cast<int>(std::lround(14.0 * ppiY / 96.0)));
}

const std::vector<std::unique_ptr<TLine>>& panelList(const TGraphPlot& graph, int panel) {
    return graph.List(panel == 0 ? LineList::Lines : panel == 1 ? LineList::Lines2 : LineList::Lines3);
}

// Draws `text` with its top-left corner at (x, y).
void drawTextTopLeft(QPainter& painter, int x, int y, const QString& text) {
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), text);
}

// Draws `text` rotated to read upward, its top edge on column x and its
// middle on row yCentre.
void drawTextUpward(QPainter& painter, int x, int yCentre, const QString& text) {
    const QFontMetrics fm = painter.fontMetrics();
    painter.save();
    painter.translate(x, yCentre);
    painter.rotate(-90);
    painter.drawText(QPoint(-fm.horizontalAdvance(text) / 2, fm.ascent()), text);
    painter.restore();
}

struct Context {
    QPainter& painter;
    const TGraphPlot& graph;
    const GraphView& view;
    const results::GraphGeometry& g;
    int ppiX, ppiY, h;
    QFont titleFont, labelFont, bandFont;
};

void drawTitles(Context& c) {
    QPainter& p = c.painter;
    const auto& g = c.g;
    const auto& graph = c.graph;
    const bool titled = !graph.Title.empty();
    const PixelRect& client = g.client;
    p.setFont(c.titleFont);
    p.setPen(Qt::black);
    const QFontMetrics fm = p.fontMetrics();
    const int th = fm.height();
    const int units = graph.Units();

    if (g.panelCount == 1) {
        const QString x = fromStd(results::axisTitle(graph.XCaption, graph.XUnits, units));
        const int xLeft = client.left + (client.width() - fm.horizontalAdvance(x)) / 2;
        if (graph.XOnTop)
            drawTextTopLeft(p, xLeft, client.top + (titled && graph.TitleAtTop ? c.h / 8 + c.h : 0), x);
        else
            drawTextTopLeft(p, xLeft, client.bottom - th - (titled && !graph.TitleAtTop ? c.h / 8 + c.h : 0),
                            x);
        const QString y = fromStd(results::axisTitle(graph.YCaption, graph.YUnits, units));
        drawTextUpward(p, client.left, client.top + client.height() / 2, y);
    } else {
        const std::string* caps[3][4] = {
            {&graph.XCaption, &graph.XUnits, &graph.YCaption, &graph.YUnits},
            {&graph.XCaption2, &graph.XUnits2, &graph.YCaption2, &graph.YUnits2},
            {&graph.XCaption3, &graph.XUnits3, &graph.YCaption3, &graph.YUnits3}};
        for (int i = 0; i < 3; ++i) {
            const PixelRect& panel = g.panels[i];
            const QString x = fromStd(results::axisTitle(*caps[i][0], *caps[i][1], units));
            const int xLeft = panel.left + (panel.width() - fm.horizontalAdvance(x)) / 2;
            if (graph.XOnTop)
                drawTextTopLeft(p, xLeft,
                                client.top + c.ppiY / 16 + (titled && graph.TitleAtTop ? c.ppiY / 4 : 0), x);
            else
                drawTextTopLeft(
                    p, xLeft,
                    client.bottom - c.ppiY / 16 - th - (titled && !graph.TitleAtTop ? c.ppiY / 4 : 0), x);
            const QString y = fromStd(results::axisTitle(*caps[i][2], *caps[i][3], units));
            const int yCentre = c.view.surface == Surface::Bitmap ? (g.plot.top + g.plot.bottom) / 2
                                                                  : client.top + client.height() / 2;
            drawTextUpward(p, panel.left - c.ppiX / 8 - 2 * c.h, yCentre, y);
        }
    }
    if (titled) {
        const QString t = fromStd(graph.Title);
        const int xLeft = client.left + (client.width() - fm.horizontalAdvance(t)) / 2;
        drawTextTopLeft(p, xLeft, graph.TitleAtTop ? client.top : client.bottom - th, t);
    }
}

// 1, 2 or 5: the labels written are those of every (5 x stride)-th tick, the
// smallest stride at which neighbouring labels along an axis of `span` pixels
// (left..right) keep a gap of half a character.
int labelStride(const QFontMetrics& fm, const results::AxisTicks& t, const AxisRange& range,
                const PixelRect& span) {
    const double width = range.width();
    if (!(width > 0)) return 1;
    const double pixelsPerLabel = 5 * t.minor / width * std::abs(span.right - span.left);
    int widest = 0;
    for (int i = t.low - t.low % 5; i <= t.high; i += 5)
        widest = std::max(
            widest, fm.horizontalAdvance(QString::fromStdString(results::generalNumber(i * t.minor, 4))));
    const int need = widest + fm.averageCharWidth() / 2;
    for (int stride : {1, 2, 5, 10})
        if (pixelsPerLabel * stride >= need) return stride;
    return 10;
}

void drawTicks(Context& c, int panel) {
    QPainter& p = c.painter;
    const PixelRect& r = c.g.panels[panel];
    const PanelRange& range = c.view.current[panel];
    const int spacing = (c.g.panelCount == 3 ? 4 : 6) * c.h;
    const results::AxisTicks tx = results::axisTicks(range.x, r.width(), spacing);
    const results::AxisTicks ty = results::axisTicks(range.y, r.height(), spacing);
    // A panel too small for one labelled interval on either axis gets neither
    // ticks nor grid.
    if (std::abs(r.width()) / spacing == 0 || std::abs(r.height()) / spacing == 0) return;
    const bool onTop = c.graph.XOnTop;
    p.setFont(c.labelFont);
    const QFontMetrics fm = p.fontMetrics();
    const int th = fm.height();
    QPen tickPen(Qt::black, 1);
    QPen gridPen(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine);
    QVector<QLine> ticks, grid;

    if (tx.valid) {
        const int len = c.ppiY / 16;
        // Labels every fifth tick; in a narrow panel long numbers ("0.0025")
        // can be wider than that interval, and then only every second (or
        // fifth) of them is written so that none runs into its neighbour.
        // The grid stays at every fifth tick.
        const int every = labelStride(fm, tx, range.x, r);
        for (int i = tx.low; i <= tx.high; ++i) {
            const double v = i * tx.minor;
            const int px = results::pixelX(r, range.x, v);
            if (px < r.left || px > r.right) continue;
            if (i % 5 == 0) grid.append(QLine(px, r.top, px, r.bottom));
            if (i % (5 * every) == 0) {
                const QString label = fromStd(results::generalNumber(v, 4));
                const int lx = px - fm.horizontalAdvance(label) / 2;
                p.setPen(Qt::black);
                drawTextTopLeft(p, lx, onTop ? r.top - th - c.ppiY / 32 : r.bottom + c.ppiY / 16, label);
            }
            ticks.append(onTop ? QLine(px, r.top, px, r.top + len) : QLine(px, r.bottom, px, r.bottom - len));
        }
    }
    if (ty.valid) {
        const int len = c.ppiX / 16;
        const int every = labelStride(fm, ty, range.y, PixelRect{r.top, 0, r.bottom, 0});
        for (int i = ty.low; i <= ty.high; ++i) {
            const double v = i * ty.minor;
            const int py = results::pixelY(r, range.y, v, onTop);
            if (py < r.top || py > r.bottom) continue;
            if (i % 5 == 0) grid.append(QLine(r.left, py, r.right, py));
            if (i % (5 * every) == 0) {
                p.setPen(Qt::black);
                // A label at either end is kept within the panel's height so
                // that it does not run into the x labels at the corner.
                const QString label = fromStd(results::generalNumber(v, 4));
                const int half = fm.horizontalAdvance(label) / 2;
                const int centre =
                    r.bottom - r.top > 2 * half ? std::clamp(py, r.top + half, r.bottom - half) : py;
                drawTextUpward(p, r.left - th - c.ppiX / 32, centre, label);
            }
            ticks.append(QLine(r.left, py, r.left + len, py));
        }
    }
    p.setPen(gridPen);
    p.drawLines(grid);
    p.setPen(tickPen);
    p.drawLines(ticks);
}

void drawMarker(QPainter& p, QPoint at, const std::vector<std::pair<int, int>>& outline) {
    QPolygon poly(int(outline.size()));
    for (int k = 0; k < int(outline.size()); ++k)
        poly.setPoint(k, at.x() + outline[k].first, at.y() + outline[k].second);
    p.drawPolyline(poly);
}

void drawCurves(Context& c, int panel) {
    QPainter& p = c.painter;
    const auto& curves = panelList(c.graph, panel);
    if (curves.empty()) return;
    const PixelRect& r = c.g.panels[panel];
    const PanelRange& range = c.view.current[panel];
    const bool onTop = c.graph.XOnTop;
    p.save();
    p.setClipRect(frameRect(r).adjusted(0, 0, 1, 1), Qt::IntersectClip);
    const int width = (static_cast<int>(std::lround(c.ppiX / 300.0)) + 1) * std::max(1, c.graph.WidthLine);
    // Curves are drawn smooth; on pixel devices a line through the centre of
    // the pixels keeps a one-pixel curve in its full colour.
    p.setRenderHint(QPainter::Antialiasing, true);
    const double half = 0.5;
    const bool three = c.g.panelCount == 3;
    const int every = c.graph.Markers;
    int colour = 0;
    for (int i = 0; i < int(curves.size()); ++i) {
        const TLine& line = *curves[i];
        if (!line.Active) continue;
        const int index = colour++;
        if (!line.Shown) continue;
        int n = int(line.Points.size());
        if (n < 2) continue;
        // In three panels the last point of each of several curves is the
        // engine's extra station below the tip and is left out.
        if (three && curves.size() > 1) n -= 1;
        QPen pen(curveColour(index), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        QPolygonF poly;
        poly.reserve(n);
        QPolygon pixels;
        pixels.reserve(n);
        std::vector<bool> finite(n, true);
        for (int j = 0; j < n; ++j) {
            const auto& pt = line.Points[j];
            // A point that is not a number breaks the curve instead of
            // pulling a line to the frame.
            if (!std::isfinite(pt.X) || !std::isfinite(pt.Y)) {
                finite[j] = false;
                pixels.append(QPoint());
                if (poly.size() > 1) p.drawPolyline(poly);
                poly.clear();
                continue;
            }
            const QPoint px(results::pixelX(r, range.x, pt.X), results::pixelY(r, range.y, pt.Y, onTop));
            pixels.append(px);
            poly.append(QPointF(px.x() + half, px.y() + half));
        }
        if (poly.size() > 1) p.drawPolyline(poly);
        if (every > 0) {
            // Markers a few pixels across are drawn without smoothing: crisper
            // and several times cheaper when a hundred curves carry them.
            const auto outline = results::markerOutline(i, c.ppiX, c.ppiY);
            p.setRenderHint(QPainter::Antialiasing, false);
            for (int j = 0; j < n; ++j)
                if (finite[j] && results::hasMarker(j, every)) drawMarker(p, pixels[j], outline);
            p.setRenderHint(QPainter::Antialiasing, true);
        }
    }
    p.restore();
}

// Points along the shown curves, about one every 4 pixels: what a legend box
// must not hide.
std::vector<QPoint> curveSamples(const Context& c) {
    std::vector<QPoint> samples;
    for (int panel = 0; panel < c.g.panelCount; ++panel) {
        const PixelRect& r = c.g.panels[panel];
        const PanelRange& range = c.view.current[panel];
        for (const auto& line : panelList(c.graph, panel)) {
            if (!line->Active || !line->Shown || line->Points.size() < 2) continue;
            QPoint prev;
            bool havePrev = false;
            for (std::size_t j = 0; j < line->Points.size(); ++j) {
                const auto& pt = line->Points[j];
                if (!std::isfinite(pt.X) || !std::isfinite(pt.Y)) {
                    havePrev = false;
                    continue;
                }
                const QPoint px(results::pixelX(r, range.x, pt.X),
                                results::pixelY(r, range.y, pt.Y, c.graph.XOnTop));
                if (havePrev) {
                    const int steps =
                        std::clamp((std::abs(px.x() - prev.x()) + std::abs(px.y() - prev.y())) / 4, 1, 500);
                    for (int k = 0; k <= steps; ++k) samples.push_back(prev + (px - prev) * k / steps);
                }
                prev = px;
                havePrev = true;
            }
        }
    }
    return samples;
}

// The legend box goes into the plot rectangle's bottom-right corner, as it
// always has. When curves run through that corner it slides up the right edge,
// or to the left edge, to the place that hides the least of them, so that a
// picture in a report never loses the end of a curve under its legend.
QRect legendBoxPlace(const Context& c, QSize size) {
    const PixelRect& p = c.g.plot;
    const QRect home(QPoint(p.right - size.width(), p.bottom - size.height()), size);
    const std::vector<QPoint> samples = curveSamples(c);
    auto hidden = [&](const QRect& box) {
        int n = 0;
        for (const QPoint& s : samples) n += box.contains(s) ? 1 : 0;
        return n;
    };
    QRect best = home;
    int least = hidden(home);
    const int travel = home.top() - (p.top + 1);
    const int step = std::max(1, size.height() / 8);
    for (const int left : {home.left(), p.left + 1}) {
        for (int up = 0; up <= travel && least > 0; up += step) {
            const QRect box(QPoint(left, home.top() - up), size);
            if (const int n = hidden(box); n < least) {
                least = n;
                best = box;
            }
        }
    }
    return best;
}

void drawLegendBox(Context& c) {
    QPainter& p = c.painter;
    const QStringList rows = legendRows(c.graph, c.view);
    // The rows of shown curves; the row's position in the legend keeps its
    // colour and marker.
    std::vector<int> shown;
    const auto& curves = c.graph.List(LineList::Lines);
    int row = 0;
    for (int i = 0; i < int(curves.size()) && row < rows.size(); ++i) {
        if (!curves[i]->Active) continue;
        if (curves[i]->Shown) shown.push_back(row);
        ++row;
    }
    if (shown.empty()) return;
    p.setFont(c.labelFont);
    const QFontMetrics fm = p.fontMetrics();
    const int th = fm.height();
    int widest = 0;
    for (int r : shown) widest = std::max(widest, fm.horizontalAdvance(rows[r]));
    const int w = widest + 3 * c.ppiX / 16;
    const int hgt = int(shown.size()) * (th + c.ppiY / 32) + c.ppiY / 32;
    const QRect box = legendBoxPlace(c, QSize(w, hgt));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(box);
    p.setBrush(Qt::NoBrush);
    const int penWidth = static_cast<int>(std::lround(c.ppiX / 300.0)) + 1;
    int y = box.top() + c.ppiY / 32;
    for (int r : shown) {
        const QColor colour = curveColour(r);
        p.setPen(QPen(colour, penWidth));
        drawMarker(p, QPoint(box.left() + c.ppiX / 16, y + th / 2),
                   results::markerOutline(r, c.ppiX, c.ppiY));
        drawTextTopLeft(p, box.left() + c.ppiX / 8, y, rows[r]);
        y += th + c.ppiY / 32;
    }
}

// The name of a soil band on white in the middle of the band. A name wider
// than the column ("STRONG ROCK") is set on two lines, and made smaller when
// even that does not fit, so that it is never cut.
void drawBandName(QPainter& p, QFont font, const QRect& band, const QString& name) {
    if (name.isEmpty()) return;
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
    for (int px = font.pixelSize(); px > 6 && widest(fm) > room; --px) {
        font.setPixelSize(px - 1);
        fm = QFontMetrics(font, p.device());
    }
    p.setFont(font);
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    QRect box(0, 0, std::min(widest(fm) + fm.averageCharWidth(), band.width() - 1), lines * fm.height());
    box.moveCenter(band.center());
    p.fillRect(box, Qt::white);
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, text);
}

void drawSoilColumn(Context& c) {
    QPainter& p = c.painter;
    const auto& layers = c.graph.List(LineList::Layers);
    if (layers.empty() || !c.g.hasSoilColumn) return;
    const PixelRect& col = c.g.soilColumn;
    const PixelRect& panel = c.g.panels[0];
    const AxisRange& yRange = c.view.current[0].y;
    const bool onTop = c.graph.XOnTop;
    const int soilCount = std::clamp(c.graph.WallLineCount, 0, int(layers.size()));
    const bool wall = c.graph.ShowWall && soilCount < int(layers.size());
    auto bandDepth = [&](int i) {
        const auto& pts = layers[i]->Points;
        return pts.empty() ? 0.0 : pts.front().Y;
    };
    auto bandCode = [&](int i) {
        const auto& pts = layers[i]->Points;
        return pts.empty() || !std::isfinite(pts.front().X) ? 0 : static_cast<int>(pts.front().X);
    };
    auto depthPixel = [&](double d) {
        return std::min(results::pixelY(panel, yRange, d, onTop), col.bottom);
    };
    const double scale = std::max(1.0, c.ppiX / 96.0);
    const QPoint origin(col.left, col.top);

    p.save();
    p.setClipRect(frameRect(col).adjusted(0, 0, 1, 1), Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing, false);
    auto band = [&](const QRect& rect, int code) {
        if (rect.height() <= 0 || rect.width() <= 0) return;
        fillSoilPattern(p, rect.adjusted(1, 1, 0, 0), code, origin, scale);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect);
    };
    const int count = soilCount;
    if (!wall) {
        int top = col.top;
        for (int i = 0; i < count; ++i) {
            const bool last = i == count - 1;
            const int bottom = std::min(depthPixel(bandDepth(i)) + (last ? 0 : 1), col.bottom);
            const QRect rect(col.left, top, col.right - col.left, bottom - top);
            band(rect, bandCode(i));
            if (rect.height() > 0) drawBandName(p, c.bandFont, rect, fromStd(layers[i]->Name).trimmed());
            top = std::max(top, bottom - (last ? 0 : 1));
        }
    } else {
        const int excavation =
            depthPixel(soilCount + 1 < int(layers.size()) ? bandDepth(soilCount + 1) : 0.0);
        const int tip = depthPixel(bandDepth(soilCount));
        const int w = col.right - col.left;
        const int wallLeft = col.left + 2 * w / 5, wallRight = col.left + 3 * w / 5;
        int top = col.top;
        for (int i = 0; i < count; ++i) {
            const bool last = i == count - 1;
            const int bottom = std::min(depthPixel(bandDepth(i)) + (last ? 0 : 1), col.bottom);
            const int code = bandCode(i);
            if (bottom <= excavation) {
                band(QRect(col.left, top, wallLeft - col.left, bottom - top), code);
            } else if (top >= excavation) {
                band(QRect(col.left, top, w, bottom - top), code);
            } else {
                band(QRect(col.left, top, wallLeft - col.left, bottom - top), code);
                band(QRect(wallRight, excavation, col.right - wallRight, bottom - excavation), code);
            }
            top = std::max(top, bottom - (last ? 0 : 1));
        }
        const QRect wallRect(wallLeft, col.top, wallRight - wallLeft, tip - col.top);
        if (wallRect.height() > 0) {
            p.fillRect(wallRect, QColor(0x80, 0x80, 0x80));
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(wallRect);
        }
    }
    p.restore();
}

} // namespace

void resetRanges(const TGraphPlot& graph, GraphView& view) {
    for (int i = 0; i < 3; ++i) {
        view.full[i] = results::panelRange(panelList(graph, i));
        view.current[i] = view.full[i];
    }
}

void activateCurves(TGraphPlot& graph) {
    auto& curves = graph.List(LineList::Lines);
    for (int i = 0; i < int(curves.size()); ++i)
        curves[i]->Active = !(graph.LimitActive && curves.size() > 20 && i >= 20);
}

bool hasSoilBands(const TGraphPlot& graph) {
    const auto& layers = graph.List(LineList::Layers);
    const int count = std::clamp(graph.WallLineCount, 0, int(layers.size()));
    for (int i = 0; i < count; ++i)
        if (!layers[i]->Points.empty() && layers[i]->Points.front().Y > 0) return true;
    return false;
}

GraphView makeView(const TGraphPlot& graph, Surface surface) {
    GraphView view;
    view.surface = surface;
    resetRanges(graph, view);
    return view;
}

GraphLayout layoutGraph(const TGraphPlot& graph, const GraphView& view, const QRect& client, int ppiX,
                        int ppiY) {
    GraphLayout l;
    l.geometry = results::layoutGraph(graph, view.surface, toPixelRect(client), ppiX, ppiY,
                                      baseFontHeightFor(view, ppiY));
    const auto& g = l.geometry;
    l.client = client;
    l.plot = frameRect(g.plot);
    l.panelCount = g.panelCount;
    for (int i = 0; i < 3; ++i) l.panels[i] = frameRect(g.panels[i]);
    l.hasSoilColumn = g.hasSoilColumn;
    l.soilColumn = frameRect(g.soilColumn);
    l.ppiX = g.ppiX;
    l.ppiY = g.ppiY;
    l.h = g.h;
    l.tooSmall = g.tooSmall;
    return l;
}

GraphLayout renderGraph(QPainter& painter, const TGraphPlot& graph, const GraphView& view,
                        const QRect& client) {
    const int ppiX = view.ppiX > 0 ? view.ppiX : deviceResolution(painter.device(), true);
    const int ppiY = view.ppiY > 0 ? view.ppiY : deviceResolution(painter.device(), false);
    GraphLayout layout = layoutGraph(graph, view, client, ppiX, ppiY);
    const auto& g = layout.geometry;

    painter.save();
    painter.fillRect(client, Qt::white);
    if (g.tooSmall) {
        painter.restore();
        return layout;
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    // Text heights are the base font height times the size factor in tenths;
    // the soil-band names keep the base size.
    const int base = baseFontHeightFor(view, ppiY);
    Context c{painter,
              graph,
              view,
              g,
              layout.ppiX,
              layout.ppiY,
              g.h,
              graphFont(g.h, true),
              graphFont(g.h, false),
              graphFont(base, false)};
    drawTitles(c);
    for (int i = 0; i < g.panelCount; ++i) drawTicks(c, i);
    for (int i = 0; i < g.panelCount; ++i) drawCurves(c, i);
    if (view.surface != Surface::Screen) drawLegendBox(c);
    if (graph.ShowLayers) drawSoilColumn(c);

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < g.panelCount; ++i) painter.drawRect(frameRect(g.panels[i]));
    painter.restore();
    return layout;
}

int panelAt(const GraphLayout& layout, int px) {
    for (int i = 0; i < layout.panelCount; ++i) {
        const auto& r = layout.geometry.panels[i];
        if (px >= r.left && px <= r.right) return i;
    }
    return -1;
}

QPoint toPixel(const GraphLayout& layout, const GraphView& view, const TGraphPlot& graph, int panel,
               QPointF data) {
    panel = std::clamp(panel, 0, 2);
    const auto& r = layout.geometry.panels[panel];
    return QPoint(results::pixelX(r, view.current[panel].x, data.x()),
                  results::pixelY(r, view.current[panel].y, data.y(), graph.XOnTop));
}

QPointF toData(const GraphLayout& layout, const GraphView& view, const TGraphPlot& graph, int panel,
               QPoint pixel) {
    panel = std::clamp(panel, 0, 2);
    const auto& r = layout.geometry.panels[panel];
    return QPointF(results::dataX(r, view.current[panel].x, pixel.x()),
                   results::dataY(r, view.current[panel].y, pixel.y(), graph.XOnTop));
}

namespace {
QPoint clampInto(const PixelRect& r, QPoint p) {
    return QPoint(std::clamp(p.x(), std::min(r.left, r.right), std::max(r.left, r.right)),
                  std::clamp(p.y(), std::min(r.top, r.bottom), std::max(r.top, r.bottom)));
}
} // namespace

QPointF readOut(const GraphLayout& layout, const GraphView& view, const TGraphPlot& graph, QPoint pointer) {
    const QPoint p = clampInto(layout.geometry.plot, pointer);
    const int panel = panelAt(layout, p.x());
    if (panel < 0) return QPointF(0, 0);
    return toData(layout, view, graph, panel, p);
}

QString readOutTitle(const TGraphPlot& graph, QPointF data) {
    return fromStd(graph.Caption) + " X: " + fromStd(results::generalNumber(data.x(), 5)) +
           " Y: " + fromStd(results::generalNumber(data.y(), 5));
}

bool zoomTo(const GraphLayout& layout, GraphView& view, const TGraphPlot& graph, QPoint anchor,
            QPoint release) {
    if (release.x() == anchor.x() || release.y() == anchor.y()) return false;
    const auto& plot = layout.geometry.plot;
    const QPoint a = clampInto(plot, anchor), b = clampInto(plot, release);
    const QPointF da = toData(layout, view, graph, 0, a), db = toData(layout, view, graph, 0, b);
    view.current[0].x = results::zoomAxis(view.full[0].x, da.x(), db.x());
    view.current[0].y = results::zoomAxis(view.full[0].y, da.y(), db.y());
    return true;
}

void zoomOut(const GraphLayout& layout, GraphView& view, const TGraphPlot& graph, QPoint pointer) {
    // In three panels the pointer is read against the whole plot rectangle.
    const auto& plot = layout.geometry.plot;
    const QPoint p = clampInto(plot, pointer);
    const double x = results::dataX(plot, view.current[0].x, p.x());
    const double y = results::dataY(plot, view.current[0].y, p.y(), graph.XOnTop);
    view.current[0].x = results::zoomOutAxis(view.current[0].x, view.full[0].x, x);
    view.current[0].y = results::zoomOutAxis(view.current[0].y, view.full[0].y, y);
}

QRect placeLegend(const GraphLayout& layout, const QRect& legend, bool reset) {
    QRect r = legend;
    if (reset) r.moveBottomRight(QPoint(layout.geometry.plot.right, layout.geometry.plot.bottom));
    const QRect& client = layout.client;
    if (r.left() + r.width() > client.left() + client.width())
        r.moveLeft(client.left() + client.width() - r.width());
    if (r.left() < client.left()) r.moveLeft(client.left());
    if (r.top() + r.height() > client.top() + client.height())
        r.moveTop(client.top() + client.height() - r.height());
    if (r.top() < client.top()) r.moveTop(client.top());
    return r;
}

QColor curveColour(int activeIndex) {
    const int i = ((activeIndex % 17) + 17) % 17;
    return QColor::fromRgb(results::kPalette[i]);
}

QFont graphFont(int pixelHeight, bool bold) {
    QFont f(QStringLiteral("Times New Roman"));
    f.setStyleHint(QFont::Serif);
    f.setPixelSize(std::max(1, pixelHeight));
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

QStringList legendRows(const TGraphPlot& graph, const GraphView& view) {
    if (!view.legendTexts.isEmpty()) return view.legendTexts;
    QStringList rows;
    const auto& curves = graph.List(LineList::Lines);
    for (int i = 0; i < int(curves.size()); ++i)
        if (curves[i]->Active) rows << fromStd(graph.DefaultLegendText(i));
    return rows;
}

} // namespace kelda::graphs
