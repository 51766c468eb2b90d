// The graph components: every result graph of the program is a TGraphPlot
// holding its curves (TLine of TFloatPoint) and its display options. The main
// window owns eight of them, filled from the plot data file by LoadPlotData;
// a graph window only draws what its component holds, so the data and the
// user's display choices (curves shown, markers, font size, line width,
// legend, soil column, title) outlive the window.
//
// Plain C++: the window, the renderer and kelda-plot are built on top.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kelda::results {

class TGraphPlot;

struct TFloatPoint {
    double X = 0.0;
    double Y = 0.0;
};

class TLine {
public:
    std::vector<TFloatPoint> Points;
    // The number of curves of the owner's Lines list plus 1 at creation; the
    // depth of a p-y curve.
    double Value = 0.0;
    std::string Name;
    bool Shown = true;  // drawn; its legend entry carries " *"
    bool Active = true; // takes part in the graph (legend, Plot menu, colour)
    TGraphPlot* Owner = nullptr;
};

// The four line lists of a graph.
enum class LineList { Lines, Layers, Lines2, Lines3 };

// A level of the section drawn across a depth graph as a thin labelled line:
// the excavation level, a water table, or the depth of a support.
struct SectionMark {
    enum class Kind { Excavation, WaterRetained, WaterExcavation, Restraint, Spring, Anchor };
    Kind kind = Kind::Excavation;
    double depth = 0.0;     // in the unit of the depth axis
    std::string label;      // "Excavation", "Water, retained side", ...
    std::string shortLabel; // "Exc.", "Water, ret.", ... where the long one does not fit
    bool operator==(const SectionMark&) const = default;
};

class TGraphPlot {
public:
    TGraphPlot() = default;
    TGraphPlot(const TGraphPlot&) = delete;
    TGraphPlot& operator=(const TGraphPlot&) = delete;

    // ---- curves
    // A negative count counts as 0; curves are freed from the end or appended
    // (a new curve gets as many zero points as the first curve of Lines has).
    void SetLineCount(LineList list, int count);
    // Every curve of the list gets `count` points (zero points appended or
    // points freed from the end); a negative count counts as 0.
    void SetPointCount(LineList list, int count);
    int LineCount(LineList list) const;
    // The point count of the list's first curve, 0 for an empty list.
    int PointCount(LineList list) const;
    TLine& Line(LineList list, int index);
    const TLine& Line(LineList list, int index) const;
    std::vector<std::unique_ptr<TLine>>& List(LineList list);
    const std::vector<std::unique_ptr<TLine>>& List(LineList list) const;
    // Removes every curve of the four lists.
    void Clear();

    // The legend text of curve `index` of Lines: its Name; else the entry of
    // DefaultNames at its position; else CurveName followed by Value in the
    // shortest general form ("Load #2", "Depth12.5").
    std::string DefaultLegendText(int index) const;

    int Units() const { return units_; }
    // Above 3 is stored as 3, below 1 as 1.
    void SetUnits(int units);

    // ---- properties (the values of a new component)
    std::string CurveName = "Curve #";
    std::string Caption;
    bool ShowLegend = true;
    bool ShowLayers = false;
    bool ShowWall = false;
    bool ShowThree = false;
    bool ShowFontWidth = true;
    int WallLineCount = 0; // soil bands at the head of Layers; the wall bands follow
    int Markers = 1;       // a marker at every n-th point; 0: none
    int SizeFont = 10;     // text size factor in tenths
    int LegendFont = 11;   // base point size of the legend
    int WidthLine = 1;     // multiplier of the curve pen width
    std::string XCaption, XUnits, YCaption, YUnits;
    std::string XCaption2, XUnits2, YCaption2, YUnits2;
    std::string XCaption3, XUnits3, YCaption3, YUnits3;
    bool XOnTop = true; // x labels along the top, y growing downward (depth plots)
    std::string Title;  // typed by the user; empty: none
    bool TitleAtTop = false;
    std::vector<std::string> DefaultNames;
    bool LimitActive = true; // at most 20 active curves when a window opens

    // ---- what a graph for a report needs beyond the curves
    // Depth graphs: the levels of the section, and which kinds are drawn
    // (the Plot menu's Section Marks).
    std::vector<SectionMark> Marks;
    bool ShowExcavation = true;
    bool ShowWaterTables = true;
    bool ShowSupports = true;
    // p-y curves: the x range opens on the working part of the curves
    // (FullRange off) and p/p_ult may be drawn against y/y50 (Normalised).
    bool OffersWorkingRange = false;
    bool FullRange = false;
    bool Normalised = false;
    // The unit of the depth axis ("ft", "m", "L"), which p-y legends use.
    std::string DepthUnit;
    // The depth of the wall's tip: every depth graph's axis reaches it, so
    // that the graphs of one wall line up (the earth pressure ends higher).
    double WallTip = 0.0;
    // The plot file the curves came from and the graph's short name
    // ("deflection"): saved pictures and prints are named after both.
    std::string SourceFile;
    std::string PictureName;

    // True for the graphs drawn against depth (x labels on top).
    bool IsDepthGraph() const { return XOnTop; }
    // The number of curves of Lines that are not active (left out by the
    // 20-curve limit or by the Active Curves dialog).
    int InactiveCount() const;

private:
    std::vector<std::unique_ptr<TLine>> lines_, layers_, lines2_, lines3_;
    int units_ = 1;
};

// A number in the shortest general form of legend texts: 1, 12.5, 0.1
// (fifteen significant digits at most, no trailing zeros).
std::string GeneralNumber(double value);

} // namespace kelda::results
