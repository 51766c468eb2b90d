/*
 * Maps a curve's position among the active curves to a colour, marker and dash style, and supplies
 * what drawing those needs: dash lengths, marker vertices and how often to place markers along a
 * curve.
 */
#include "kelda/results/curve_style.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelda::results {

CurveStyle curveStyle(int activeIndex) {
    // A negative index is treated as 0. Colour, marker and dash each cycle on their own length, so
    // within any ten consecutive indices the colours all differ.
    const int i = std::max(0, activeIndex);
    CurveStyle s;
    s.rgb = kCurveColours[i % 10];
    s.marker = static_cast<MarkerShape>(i % kMarkerShapes);
    s.dash = static_cast<DashStyle>(i % kDashStyles);
    return s;
}

// The lengths alternate between drawn and gap, starting with drawn. Solid's empty pattern means an
// unbroken line. The final return covers a value outside the listed cases.
std::vector<double> dashPattern(DashStyle dash) {
    switch (dash) {
    case DashStyle::Solid:
        return {};
    case DashStyle::Dash:
        return {5, 3};
    case DashStyle::Dot:
        return {1, 2.5};
    case DashStyle::DashDot:
        return {6, 2.5, 1, 2.5};
    case DashStyle::LongDash:
        return {10, 3.5};
    case DashStyle::DashDotDot:
        return {6, 2.5, 1, 2.5, 1, 2.5};
    case DashStyle::LongDashDot:
        return {10, 3, 2, 3};
    }
    return {};
}

// These two shapes are stroked as two segments, from the point pairs markerPolygon gives, rather
// than filled.
bool markerIsStrokes(MarkerShape shape) {
    return shape == MarkerShape::Plus || shape == MarkerShape::Cross;
}

// Vertices about the marker's centre for radius r. Circle has none. Each shape is scaled by its
// own factor: 0.85 for the square, 1.1 for triangles and the diamond, 1.15 and 0.5 for the star's
// points.
std::vector<std::pair<double, double>> markerPolygon(MarkerShape shape, double r) {
    const double pi = std::numbers::pi;
    auto regular = [r, pi](int corners, double startDegrees, double scale) {
        std::vector<std::pair<double, double>> v;
        for (int k = 0; k < corners; ++k) {
            // Angles are in degrees from startDegrees. A triangle starting at -90 has corners at
            // -90, 30 and 150.
            const double t = (startDegrees + 360.0 * k / corners) * pi / 180.0;
            v.emplace_back(r * scale * std::cos(t), r * scale * std::sin(t));
        }
        return v;
    };
    switch (shape) {
    case MarkerShape::Circle:
        return {};
    case MarkerShape::Square:
        return {{-0.85 * r, -0.85 * r}, {0.85 * r, -0.85 * r}, {0.85 * r, 0.85 * r}, {-0.85 * r, 0.85 * r}};
    case MarkerShape::TriangleUp:
        return regular(3, -90.0, 1.1);
    case MarkerShape::TriangleDown:
        return regular(3, 90.0, 1.1);
    case MarkerShape::Diamond:
        return regular(4, -90.0, 1.1);
    case MarkerShape::Plus:
        return {{-r, 0}, {r, 0}, {0, -r}, {0, r}};
    case MarkerShape::Cross:
        return {{-0.8 * r, -0.8 * r}, {0.8 * r, 0.8 * r}, {-0.8 * r, 0.8 * r}, {0.8 * r, -0.8 * r}};
    case MarkerShape::Star: {
        std::vector<std::pair<double, double>> v;
        // Ten vertices 36 degrees apart, alternating between outer points at 1.15r and inner
        // corners at 0.5r, make a five-pointed star.
        for (int k = 0; k < 10; ++k) {
            const double t = (-90.0 + 36.0 * k) * pi / 180.0;
            const double rr = k % 2 == 0 ? 1.15 * r : 0.5 * r;
            v.emplace_back(rr * std::cos(t), rr * std::sin(t));
        }
        return v;
    }
    }
    return {};
}

int markerSpacing(int pointCount, int every, int most) {
    if (every <= 0 || pointCount <= 0) return 0;
    most = std::max(1, most);
    // The result is the index step between markers: at least every, and coarse enough for at most
    // about most markers. For example, 250 points, every 5 and most 20 give thinned 13, so the
    // step is 13.
    const int thinned = (pointCount + most - 1) / most;
    return std::max(every, thinned);
}

} // namespace kelda::results
