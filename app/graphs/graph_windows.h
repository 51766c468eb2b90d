// The graph windows of the main window's workspace: at most one window per
// graph component, created the first time the graph is shown and freed when
// the user closes it. The component itself stays free of Qt; the link from a
// component to its window is kept here.
#pragma once

#include <QObject>
#include <QPointer>
#include <map>

#include "kelda/results/graph_plot.h"

class QMdiArea;
class QMdiSubWindow;

namespace kelda::graphs {

class TPlotForm;

class GraphWindows : public QObject {
    Q_OBJECT
public:
    explicit GraphWindows(QMdiArea* area, QObject* parent = nullptr);

    // Shows the graph's window: opens a new one, maximised, or raises the open
    // one and restores it when minimised.
    TPlotForm* show(kelda::results::TGraphPlot& graph);
    TPlotForm* find(const kelda::results::TGraphPlot& graph) const;
    // Refreshes every open graph window in place from its component
    // (TPlotForm::refresh), after a load has replaced the curves.
    void refreshAll();
    // Closes and frees every graph window at once. Called before a load
    // replaces the curves: no window may outlive the curves it lists.
    void closeAll();

private:
    QMdiArea* m_area;
    std::map<const kelda::results::TGraphPlot*, QPointer<QMdiSubWindow>> m_windows;
};

} // namespace kelda::graphs
