// How curves are told apart: a colour, a marker shape and a dash pattern for
// every curve, so that a graph reads in colour, on a black-and-white print and
// for a reader who does not tell red from green.
//
// The colours are the Okabe-Ito set (without its yellow, which vanishes on
// white paper) followed by three darker ones of Paul Tol's muted set: ten
// colours, each well apart from the others and from white. Markers and dash
// patterns run through their own shorter cycles, so two curves of a graph of
// twenty never share all three.
#pragma once

#include <vector>

namespace kelda::results {

enum class MarkerShape { Circle, Square, TriangleUp, Diamond, TriangleDown, Plus, Cross, Star };
enum class DashStyle { Solid, Dash, Dot, DashDot, LongDash, DashDotDot, LongDashDot };

struct CurveStyle {
    unsigned rgb = 0x000000; // 0xRRGGBB
    MarkerShape marker = MarkerShape::Circle;
    DashStyle dash = DashStyle::Solid;
};

inline constexpr unsigned kCurveColours[10] = {
    0x000000, // black
    0x0072B2, // blue
    0xD55E00, // vermillion
    0x009E73, // bluish green
    0xCC79A7, // reddish purple
    0xE69F00, // orange
    0x332288, // indigo
    0x882255, // wine
    0x56B4E9, // sky blue
    0x999933, // olive
};
inline constexpr int kMarkerShapes = 8;
inline constexpr int kDashStyles = 7;

// The style of the curve at position `activeIndex` among the active curves of
// a graph (the legend row it takes): colour, marker and dash each advance by
// one per curve.
CurveStyle curveStyle(int activeIndex);

// The dash pattern as lengths of dashes and gaps in pen widths (empty: a
// solid line), as QPen::setDashPattern takes it.
std::vector<double> dashPattern(DashStyle dash);

// The marker outline about (0, 0) with `radius`, y growing downward, as
// polygon corners; a circle is given as an empty list (drawn as an ellipse);
// plus and cross as two strokes (four points: a pair per stroke).
std::vector<std::pair<double, double>> markerPolygon(MarkerShape shape, double radius);
bool markerIsStrokes(MarkerShape shape);

// Markers stand at every `every`-th point (the Plot menu's choice, 0: none),
// thinned further so that a curve carries about `most` of them at most.
int markerSpacing(int pointCount, int every, int most = 40);

} // namespace kelda::results
