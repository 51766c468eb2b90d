// The graph renderer: one drawing routine over a QPainter that draws a graph
// component on any paint device — the graph window, a printed page, a saved
// PNG, SVG or PDF, the clipboard and kelda-plot — so that what is printed or
// saved is what is seen. What goes where is the plain layout of
// kelda/results/graph_picture.h, measured here in the fonts that draw it;
// this file adds the Qt drawing and the conversions a window needs.
//
// A window keeps a GraphView (the data extents and the zoom of its three
// panels, the surface kind) and asks renderGraph() to paint; the returned
// GraphLayout holds the rectangles and axis ranges it drew with, for the
// mouse read-out, the zoom and the legend.
#pragma once

#include "kelda/results/graph_curves.h"
#include "kelda/results/graph_layout.h"
#include "kelda/results/graph_picture.h"
#include "kelda/results/graph_plot.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>

#include <array>

class QPainter;
class QPaintDevice;

namespace kelda::graphs {

using results::AxisRange;
using results::PanelRange;
using results::Surface;
using results::TGraphPlot;

// What a graph window keeps between paints.
struct GraphView {
    // The data extents of the three panels (panel 0 from Lines, 1 from
    // Lines2, 2 from Lines3), taken when the window opens, and the ranges
    // shown: equal to the extents until the user zooms.
    std::array<PanelRange, 3> current{};
    std::array<PanelRange, 3> full{};
    // Screen: the legend is the window's own list, placed by the layout.
    // Paper and Bitmap: a picture; the legend box is drawn into it.
    Surface surface = Surface::Screen;
    // Pixels per inch of the surface; 0 takes the paint device's logical
    // resolution.
    int ppiX = 0;
    int ppiY = 0;
    // The base type size in points; 0: the program's window font on the
    // screen, and a size that suits the picture's size on paper and in a
    // picture (9 pt at 6.5 x 4.5 in, from 6.5 to 10 pt).
    double pointSize = 0.0;
    // Every curve in black, told apart by dashes and markers, the grid in
    // sparse dots that survive a one-bit picture.
    bool blackAndWhite = false;
    // The window's legend list: its size, and where the user dragged it.
    QSize screenLegend;
    bool legendPlacedByUser = false;
    QRect userLegend;
};

// The extents of every panel from the graph's curves, as full and as current
// ranges (opening a window, or after the data changed).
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

// The rectangles and axes of one paint, in device pixels.
struct GraphLayout {
    QRect client;
    QRect plot;
    int panelCount = 1;
    std::array<QRect, 3> panels; // panels[0] == plot with a single panel
    bool hasSoilColumn = false;
    QRect soilColumn;
    bool hasLegend = false;
    QRect legend;
    int ppiX = 96, ppiY = 96;
    bool tooSmall = false;         // less than an inch: only the white background
    results::GraphPicture picture; // the same, in the plain form, with the axis scales
};

// Draws the graph into `client` of the painter's device: white background,
// grid, section marks, curves and markers, frames, ticks, labels and titles,
// the legend box on paper and in pictures, the soil column. Returns the
// layout drawn. The painter's state is restored on return.
GraphLayout renderGraph(QPainter& painter, const TGraphPlot& graph, const GraphView& view,
                        const QRect& client);

// The layout alone, on `device` (fonts are measured there).
GraphLayout layoutGraph(const TGraphPlot& graph, const GraphView& view, const QRect& client,
                        QPaintDevice* device);

// ---- data <-> pixels (the ranges of the last paint)

// The panel (0..2) whose horizontal span holds pixel column px, -1 when none.
int panelAt(const GraphLayout& layout, int px);
QPoint toPixel(const GraphLayout& layout, const TGraphPlot& graph, int panel, QPointF data);
QPointF toData(const GraphLayout& layout, const TGraphPlot& graph, int panel, QPoint pixel);
// The mouse read-out: the pointer clamped into the plot rectangle, converted
// in the panel that holds it; (0, 0) outside every panel.
QPointF readOut(const GraphLayout& layout, const TGraphPlot& graph, QPoint pointer);
// "Caption X: x Y: y" with 5 significant digits, the window title of a read-out.
QString readOutTitle(const TGraphPlot& graph, QPointF data);

// ---- zoom (single panel; zoomOut acts on panel 0 in three panels)

// The rubber band from anchor to release: false (nothing changed) when both
// share a pixel column or row; otherwise panel 0's current ranges become the
// selection, kept at no less than a millionth of the data's extent.
bool zoomTo(const GraphLayout& layout, GraphView& view, const TGraphPlot& graph, QPoint anchor,
            QPoint release);
// A right click at `pointer`: zoom out about it.
void zoomOut(const GraphLayout& layout, GraphView& view, const TGraphPlot& graph, QPoint pointer);
// Back to the extents of the data.
void resetZoom(GraphView& view);

// ---- what the window shares with the drawing

// The colour of the curve in legend row `row` (black in black and white).
QColor curveColour(int row, bool blackAndWhite = false);
// The sans-serif family of the program's windows, at `pixelSize`.
QFont graphFont(double pixelSize, bool bold = false);
// A small picture of a curve's style for a legend row: a stretch of its line
// with its dash pattern and a marker in the middle.
void drawLegendSample(QPainter& painter, const QRectF& box, int row, double penWidth, double markerRadius,
                      bool blackAndWhite);

} // namespace kelda::graphs
