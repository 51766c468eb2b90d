/*
 * Works out, for one fixed item of the Plot menu, whether it is shown, enabled and checked, using
 * the graph's own flags and counts and what the window reports. Each case sets only the fields its
 * rule depends on; the rest keep their defaults.
 */
#include "graphs/plot_menu.h"

namespace kelda::graphs {

using kelda::results::LineList;

PlotItemState plotItemState(PlotItem item, const kelda::results::TGraphPlot& graph,
                            const PlotWindowState& window) {
    // Defaults are visible, enabled and unchecked.
    PlotItemState state;
    switch (item) {
    case PlotItem::Legend:
        // Offered whenever there are curves to list, so that a legend hidden
        // before the window was last closed can be brought back.
        state.visible = window.hasActiveCurves;
        state.checked = graph.ShowLegend;
        break;
    case PlotItem::SoilLayer:
        state.visible = graph.LineCount(LineList::Layers) > 0;
        state.checked = graph.ShowLayers;
        break;
    case PlotItem::WallGeometry:
        state.visible = graph.WallLineCount > 0;
        // With the soil layer hidden, Wall Geometry is still listed but greyed out, keeping its
        // checked state.
        state.enabled = graph.ShowLayers;
        state.checked = graph.ShowWall;
        break;
    case PlotItem::FontSize:
    case PlotItem::LineWidth:
        state.visible = graph.ShowFontWidth;
        break;
    case PlotItem::Print:
    case PlotItem::PageSetup:
        state.enabled = window.canPrint;
        break;
    case PlotItem::Marks:
        // Listed only for a depth graph that has at least one mark.
        state.visible = graph.IsDepthGraph() && !graph.Marks.empty();
        break;
    case PlotItem::FullRange:
        state.visible = graph.OffersWorkingRange;
        state.checked = graph.FullRange;
        break;
    case PlotItem::Normalised:
        state.visible = graph.OffersWorkingRange;
        state.checked = graph.Normalised;
        break;
    case PlotItem::ResetZoom:
        state.enabled = window.zoomed;
        break;
    // These items have no rule, so they are always visible, enabled and unchecked.
    case PlotItem::Copy:
    case PlotItem::Markers:
    case PlotItem::Caption:
    case PlotItem::LineName:
    case PlotItem::ActiveGraphs:
    case PlotItem::Save:
        break;
    }
    return state;
}

} // namespace kelda::graphs
