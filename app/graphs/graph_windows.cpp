/*
 * Keeps one workspace subwindow per graph component in a map keyed by the component's address.
 * show() reuses a live window or creates a maximised, delete-on-close one. Each subwindow's
 * destroyed signal removes its own entry. find() is the one test for a live window, used by show()
 * and refreshAll(). closeAll() empties the map before deleting the windows.
 */
#include "graphs/graph_windows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <vector>

#include "graphs/plot_form.h"
#include "help/help_topics.h"

namespace kelda::graphs {

GraphWindows::GraphWindows(QMdiArea* area, QObject* parent) : QObject(parent), m_area(area) {}

TPlotForm* GraphWindows::find(const kelda::results::TGraphPlot& graph) const {
    const auto it = m_windows.find(&graph);
    // A closed window leaves the workspace at once and is deleted later.
    if (it == m_windows.end() || it->second.isNull() || !m_area->subWindowList().contains(it->second.data()))
        return nullptr;
    return qobject_cast<TPlotForm*>(it->second->widget());
}

TPlotForm* GraphWindows::show(kelda::results::TGraphPlot& graph) {
    if (TPlotForm* open = find(graph)) {
        QMdiSubWindow* sub = m_windows[&graph];
        if (sub->isMinimized()) sub->showMaximized();
        sub->raise();
        m_area->setActiveSubWindow(sub);
        return open;
    }
    auto* form = new TPlotForm(graph);
    help::SetHelpTopic(form, help::topic::kGraphWindow);
    QMdiSubWindow* sub = m_area->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(form->windowTitle());
    connect(form, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
    const kelda::results::TGraphPlot* key = &graph;
    // The check against sub matters when this window was closed and, while it awaited deletion, a
    // new window for the same graph took its key: the late destroyed signal must not erase the
    // newer entry.
    connect(sub, &QObject::destroyed, this, [this, key, sub] {
        const auto it = m_windows.find(key);
        if (it != m_windows.end() && (it->second.isNull() || it->second == sub)) m_windows.erase(it);
    });
    m_windows[key] = sub;
    sub->showMaximized();
    m_area->setActiveSubWindow(sub);
    return form;
}

void GraphWindows::refreshAll() {
    for (const auto& [graph, sub] : m_windows)
        if (TPlotForm* form = find(*graph)) form->refresh();
}

void GraphWindows::closeAll() {
    std::vector<QPointer<QMdiSubWindow>> open;
    for (const auto& [graph, sub] : m_windows) open.push_back(sub);
    // The map is cleared first, so the destroyed handlers fired by the deletes below find no
    // entry, and the loop walks the copied list rather than the map.
    m_windows.clear();
    for (const QPointer<QMdiSubWindow>& sub : open)
        if (!sub.isNull()) delete sub.data();
}

} // namespace kelda::graphs
