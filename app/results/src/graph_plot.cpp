/*
 * Keeps a graph's curves in four lists of owned TLine objects and answers counts, lookups and
 * legend text over them. Every member reaches a list through List, the one switch over LineList,
 * and the const overload forwards to it. New curves are numbered after the Lines list, and
 * GeneralNumber formats a curve's Value when a legend falls back to it.
 */
#include "kelda/results/graph_plot.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace kelda::results {

namespace {

std::size_t clampedCount(int count) {
    return static_cast<std::size_t>(std::max(count, 0));
}

} // namespace

std::vector<std::unique_ptr<TLine>>& TGraphPlot::List(LineList list) {
    switch (list) {
    case LineList::Lines:
        return lines_;
    case LineList::Layers:
        return layers_;
    case LineList::Lines2:
        return lines2_;
    case LineList::Lines3:
        return lines3_;
    }
    // Reached only with a value outside the four enumerators.
    throw std::logic_error("no such line list");
}

const std::vector<std::unique_ptr<TLine>>& TGraphPlot::List(LineList list) const {
    return const_cast<TGraphPlot*>(this)->List(list);
}

void TGraphPlot::SetLineCount(LineList list, int count) {
    auto& curves = List(list);
    const std::size_t wanted = clampedCount(count);
    // Shrinking destroys the curves past the count; growing appends.
    if (curves.size() > wanted) curves.resize(wanted);
    while (curves.size() < wanted) {
        // A new curve is numbered after the curves of Lines and is as long as
        // the first of them, whichever list it joins.
        auto line = std::make_unique<TLine>();
        // lines_ grows while Lines itself is extended, so SetLineCount(Lines, 3) on an empty graph
        // numbers the curves 1, 2, 3.
        line->Value = static_cast<double>(lines_.size() + 1);
        line->Points.resize(lines_.empty() ? 0 : lines_.front()->Points.size());
        line->Owner = this;
        curves.push_back(std::move(line));
    }
}

void TGraphPlot::SetPointCount(LineList list, int count) {
    for (auto& line : List(list)) line->Points.resize(clampedCount(count));
}

int TGraphPlot::LineCount(LineList list) const {
    return static_cast<int>(List(list).size());
}

int TGraphPlot::PointCount(LineList list) const {
    const auto& curves = List(list);
    // Only the front curve is measured; later curves may be of other lengths.
    return curves.empty() ? 0 : static_cast<int>(curves.front()->Points.size());
}

TLine& TGraphPlot::Line(LineList list, int index) {
    return *List(list).at(static_cast<std::size_t>(index));
}

const TLine& TGraphPlot::Line(LineList list, int index) const {
    return *List(list).at(static_cast<std::size_t>(index));
}

void TGraphPlot::Clear() {
    lines_.clear();
    layers_.clear();
    lines2_.clear();
    lines3_.clear();
}

std::string TGraphPlot::DefaultLegendText(int index) const {
    // Line uses at, so an out-of-range index throws before any fallback. Example: no name and no
    // default name, CurveName "Load #" and Value 2 give "Load #2".
    const TLine& line = Line(LineList::Lines, index);
    if (!line.Name.empty()) return line.Name;
    if (index >= 0 && static_cast<std::size_t>(index) < DefaultNames.size())
        return DefaultNames[static_cast<std::size_t>(index)];
    return CurveName + GeneralNumber(line.Value);
}

int TGraphPlot::InactiveCount() const {
    int n = 0;
    for (const auto& line : lines_) n += line->Active ? 0 : 1;
    return n;
}

void TGraphPlot::SetUnits(int units) {
    units_ = std::clamp(units, 1, 3);
}

std::string GeneralNumber(double value) {
    // Fifteen significant digits and no trailing zeros: 1, 12.5, 0.1 — the
    // shortest text that still tells two curve depths apart.
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

} // namespace kelda::results
