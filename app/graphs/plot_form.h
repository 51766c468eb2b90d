// TPlotForm: the window of one graph component. It shows what the component
// holds through the graph renderer, and keeps only what belongs to one
// opening of the window: the ranges (and so the zoom), the legend rows of the
// active curves, the layout of the last paint. Everything the user chooses
// about the graph itself — curves shown, names, markers, font size, line
// width, legend, soil column, section marks, p-y range, title — is written to
// the component, so it outlives the window.
#pragma once

#include <QPrinter>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "graphs/graph_export.h"
#include "graphs/graph_renderer.h"
#include "graphs/plot_menu.h"

class QAction;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMenuBar;

namespace kelda::graphs {

class TPlotForm;

// The drawing area below the window's menu bar: paints the graph, reads the
// mouse out into the title, zooms, and offers the context menu.
class TPlotCanvas : public QWidget {
public:
    explicit TPlotCanvas(TPlotForm* form);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TPlotForm* m_form;
};

class TPlotForm : public QWidget {
    Q_OBJECT
public:
    // The graph must outlive the window (the window manager closes the
    // window before a load replaces the curves).
    explicit TPlotForm(kelda::results::TGraphPlot& graph, QWidget* parent = nullptr);
    ~TPlotForm() override;

    kelda::results::TGraphPlot& graph() const { return m_graph; }
    const GraphView& view() const { return m_view; }
    const GraphLayout& graphLayout() const { return m_layout; }
    TPlotCanvas* canvas() const { return m_canvas; }
    QListWidget* legend() const { return m_legend; }
    QMenu* plotMenu() const { return m_plotMenu; }
    QMenuBar* menuBar() const { return m_menuBar; }
    QAction* action(PlotItem item) const;
    QAction* markAction(MarkChoice choice) const;
    // The curve items of the Plot menu, one per active curve.
    QList<QAction*> curveActions() const;
    // The index in Lines of the curve of legend row `row`.
    int curveOfRow(int row) const;
    // The text of legend row `row` as listed, and whether its curve is shown
    // (the row's check box).
    QString legendRowText(int row) const;
    bool legendRowShown(int row) const;
    QPrinter& printer() { return m_printer; }
    const PageMargins& margins() const { return m_margins; }

    // Applies the drop-down rules of the Plot menu (also run when it opens).
    void updateMenu();

    // Shows the component as it now stands, in place: the one entry point
    // after a load replaced its curves (Run Analysis, a stage change) or
    // anything else changed them. The full ranges are computed afresh; each
    // panel keeps its zoom while the zoom still shows part of the new data
    // (results::keptZoom). The curves keep their Active flags when their
    // number is unchanged and are activated as on opening otherwise; names
    // and Shown are the component's own. The legend rows and the Plot menu's
    // curve items are rebuilt, and the window is laid out and repainted.
    void refresh();

    // The window title when the mouse is not over the plot: the graph's
    // caption.
    QString restingTitle() const;

    // The context menu of the drawing at `pointer` (canvas coordinates):
    // Zoom Out (when zoomed), Reset Zoom, Copy, Save Picture..., Print...,
    // Show Legend. The caller shows it and deletes it.
    QMenu* contextMenu(QPoint pointer);

    // The commands of the Plot menu and the context menu.
    void toggleLegend();
    void toggleSoilLayer();
    void toggleWallGeometry();
    void toggleMarks(MarkChoice choice);
    void toggleFullRange();
    void toggleNormalised();
    void setMarkers(int every);
    void setFontSize(int sizeFont);
    void setLineWidth(int widthLine);
    void editTitle();
    void editLegend();
    void editActiveCurves();
    void resetZoom();
    void zoomOutAt(QPoint pointer);
    void copyToClipboard();
    void print();
    void pageSetup();
    void saveToDisk();
    // Shows or hides curve `curve` of Lines (legend check box or
    // double-click, curve item): in every panel, the legend and pictures.
    void toggleCurve(int curve);

    static inline const char* const kNoMemory = "There is not enough memory to complete this task.";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TPlotCanvas;

    void buildMenu();
    QMenu* choiceMenu(QMenu* parent, const char* caption, const PlotChoice* choices, int count,
                      int kelda::results::TGraphPlot::*property, void (TPlotForm::*apply)(int));
    // The legend rows and curve items of the active curves, rebuilt.
    void rebuildCurves();
    void refreshLegendRows();
    // Font and size of the legend list from the window's font and SizeFont.
    void sizeLegend();
    bool legendWanted() const;
    // Recomputes the rectangles and places the legend where the layout puts
    // it (or where the user dragged it).
    void layOut();
    void repaintAll();
    GraphView pictureView(Surface surface) const;
    // The page's length unit: millimetres for a project in SI units, inches
    // otherwise.
    void usePageUnits();

    void paintCanvas(QPaintEvent* event);
    void canvasPress(QMouseEvent* event);
    void canvasMove(QMouseEvent* event);
    void canvasRelease(QMouseEvent* event);
    void legendItemChanged(QListWidgetItem* item);

    kelda::results::TGraphPlot& m_graph;
    GraphView m_view;
    GraphLayout m_layout;
    std::vector<int> m_rowCurves; // curve index in Lines of each legend row
    int m_activatedCount = 0;     // the curve count when the Active flags were last set

    QMenuBar* m_menuBar;
    QMenu* m_plotMenu;
    std::vector<QAction*> m_items; // by PlotItem
    std::vector<QAction*> m_markItems;
    QList<QAction*> m_curveActions;
    TPlotCanvas* m_canvas;
    QListWidget* m_legend;
    bool m_fillingLegend = false;

    bool m_zooming = false;
    QPoint m_anchor, m_corner;
    bool m_draggingLegend = false;
    bool m_legendMoved = false;
    QPoint m_grab;

    QPrinter m_printer;
    bool m_printedBefore = false; // the print dialog's output name is the user's after a print
    PageMargins m_margins;
};

} // namespace kelda::graphs
