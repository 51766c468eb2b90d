// The graph renderer: one drawing routine over a QPainter that draws a graph
// component on any paint device — the graph window, a printed page, a saved
// bitmap, PNG, SVG or PDF, and kelda-plot — so that what is printed or saved
// is what is seen. The rules (layout, ranges, ticks, mapping, zoom) are the
// plain functions of kelda/results/graph_layout.h; this file adds the Qt
// drawing and the conversions a window needs.
//
// A window keeps a GraphView (the current and full ranges of its three panels,
// the surface kind) and asks renderGraph() to paint; the returned GraphLayout
// holds the rectangles it drew in, for the mouse read-out, the zoom and the
// legend placement.
#pragma once

#include "kelda/results/graph_layout.h"
#include "kelda/results/graph_plot.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

class QPainter;

namespace kelda::graphs {

using results::AxisRange;
using results::PanelRange;
using results::Surface;
using results::TGraphPlot;

// What a graph window keeps between paints.
struct GraphView {
    // Current and full ranges of the three panels (panel 0 from Lines, 1 from
    // Lines2, 2 from Lines3); the full ranges are computed when a window
    // opens, the current ones change with the zoom.
    std::array<PanelRange, 3> current;
    std::array<PanelRange, 3> full;
    // Screen: the legend is the window's own list. Paper and Bitmap: a
    // picture; the legend box is drawn into it.
    Surface surface = Surface::Screen;
    // Pixels per inch of the surface; 0 takes the paint device's logical
    // resolution.
    int ppiX = 0;
    int ppiY = 0;
    // Height in pixels of the surface's base font; 0: 14 pixels on screen,
    // 14 pixels at 96 per inch scaled to the resolution on paper and bitmaps.
    int baseFontHeight = 0;
    // Legend texts of the active curves in order (what the window's legend
    // list shows); empty: the curves' default legend texts.
    QStringList legendTexts;
};

// The ranges of every panel computed from the graph's curves, as full and as
// current ranges (opening a window, or after the data changed).
void resetRanges(const TGraphPlot& graph, GraphView& view);
// A view of the graph with its ranges computed.
GraphView makeView(const TGraphPlot& graph, Surface surface = Surface::Screen);

// Opening a window marks every curve of Lines active, and with LimitActive
// only the first 20 of a longer list (the others wait for the Active Curves
// dialog). kelda-plot does the same before it draws.
void activateCurves(TGraphPlot& graph);

// True when the soil bands of Layers (the first WallLineCount) give a soil
// column worth drawing: at least one band with a bottom below the top. A
// project without soil layers still carries one empty table row.
bool hasSoilBands(const TGraphPlot& graph);

// The rectangles of one paint, in device pixels.
struct GraphLayout {
    QRect client;
    QRect plot;
    int panelCount = 1;
    std::array<QRect, 3> panels; // panels[0] == plot with a single panel
    bool hasSoilColumn = false;
    QRect soilColumn;
    int ppiX = 96, ppiY = 96;
    int h = 14;                      // text height unit in pixels
    bool tooSmall = false;           // less than an inch: only the white background
    results::GraphGeometry geometry; // the same, in the plain form
};

// The layout of `graph` on `client` without drawing (a window lays out on a
// resize; the legend is placed from it).
GraphLayout layoutGraph(const TGraphPlot& graph, const GraphView& view, const QRect& client, int ppiX,
                        int ppiY);

// Draws the graph into `client` of the painter's device: white background,
// titles, ticks and grid, curves and markers, the legend box on paper and
// bitmaps, the soil column, the frames. Returns the layout drawn. The painter's
// state is restored on return.
GraphLayout renderGraph(QPainter& painter, const TGraphPlot& graph, const GraphView& view,
                        const QRect& client);

// ---- data <-> pixels

// The panel (0..2) whose horizontal span holds pixel column px, -1 when none.
int panelAt(const GraphLayout& layout, int px);
QPoint toPixel(const GraphLayout& layout, const GraphView& view, const TGraphPlot& graph, int panel,
               QPointF data);
QPointF toData(const GraphLayout& layout, const GraphView& view, const TGraphPlot& graph, int panel,
               QPoint pixel);
// The mouse read-out: the pointer clamped into the plot rectangle, converted
// in the panel that holds it; (0, 0) outside every panel.
QPointF readOut(const GraphLayout& layout, const GraphView& view, const TGraphPlot& graph, QPoint pointer);
// "Caption X: x Y: y" with 5 significant digits, the window title of a read-out.
QString readOutTitle(const TGraphPlot& graph, QPointF data);

// ---- zoom (single panel; zoomOut acts on panel 0 in three panels)

// The rubber band from anchor to release: false (nothing changed) when both
// share a pixel column or row; otherwise panel 0's current ranges become the
// selection, kept at no less than 1/20 of the full ranges.
bool zoomTo(const GraphLayout& layout, GraphView& view, const TGraphPlot& graph, QPoint anchor,
            QPoint release);
// A right click at `pointer`: zoom out about it.
void zoomOut(const GraphLayout& layout, GraphView& view, const TGraphPlot& graph, QPoint pointer);

// ---- legend list of the window

// The legend rectangle after a layout: `reset` puts its bottom-right corner on
// the plot rectangle's bottom-right corner; then it is kept inside the client
// area (moved left/up when it passes the right/bottom edge, never past 0).
QRect placeLegend(const GraphLayout& layout, const QRect& legend, bool reset);

// ---- drawing helpers shared with the window

// The curve colour of the curve at position `activeIndex` among active curves.
QColor curveColour(int activeIndex);
// "Times New Roman" (Liberation Serif through fontconfig) of the given pixel
// height, bold = weight 700.
QFont graphFont(int pixelHeight, bool bold = false);
// The legend texts of the active curves: view.legendTexts, or the default
// legend texts of the curves of Lines that are Active.
QStringList legendRows(const TGraphPlot& graph, const GraphView& view);

} // namespace kelda::graphs
