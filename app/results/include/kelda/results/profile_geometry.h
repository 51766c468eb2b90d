// The soil-wall profile: a sketch of the project's input, drawn before any
// analysis — the wall as a black bar at true scale with its top 0.1 L below
// the top of the drawing, the ground surface on the retained (left) side, the
// excavation level on the right, the soil layers with their type and key
// parameters, and symbols for the restraints, the external p-y curves and the
// springs, with a top view of the wall units beside it.
//
// Plain C++ so that what is drawn where can be checked without a display:
// profileDrawing() turns the project's values and a frame (the device
// rectangle and the mapping from the world of the drawing) into a list of
// primitives in device pixels; the Qt renderer (app/profile/) only strokes
// them, on the screen and on a printed page alike.
//
// World coordinates are lengths in the project's small length unit (inches
// in English units, metres in SI); x is 0 at the wall's axis, y is depth plus
// the offset t0 = 0.1 L and grows downward.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace kelda::data {
class TProgramData;
}

namespace kelda::results {

struct ProfilePoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const ProfilePoint&) const = default;
};

// A rectangle of the world. A rectangle without a positive, finite width and
// height (a wall of no length, say) is empty: nothing is mapped through it.
struct WorldRect {
    double xMin = -10.0;
    double xMax = 10.0;
    double yMin = 0.0;
    double yMax = 10.0;
    double width() const { return xMax - xMin; }
    double height() const { return yMax - yMin; }
    bool isEmpty() const;
    bool operator==(const WorldRect&) const = default;
};

// One soil layer as drawn: its bottom depth in the small length unit, and the
// two lines written at its top.
struct ProfileLayer {
    int soilType = 1; // 1 soft clay ... 7 weak rock
    double bottom = 0.0;
    std::string name;
    std::string parameters;
};

// The project's values the drawing uses, in the small length unit.
struct ProfileInput {
    bool hasWallStiffness = false; // the wall stiffness table has rows
    int increments = 0;
    double incrementLength = 0.0;
    double freeHeight = 0.0;    // H: depth of the excavation level
    double backfillSlope = 0.0; // beta, degrees
    double activeWidth = 0.0;   // Wa: centre-to-centre spacing of the wall units
    double pyWidth = 0.0;       // Wp: width of one wall unit
    bool drawLayers = false;    // earth pressure or p-y curves are generated from the soil
    std::vector<ProfileLayer> layers;
    // Node numbers of the symbols; empty while their option is off.
    std::vector<int> restraintNodes;
    std::vector<int> pyCurveNodes;
    std::vector<int> springNodes;

    double wallLength() const { return increments * incrementLength; }
    // t0: the wall's top stands this far below the top of the world.
    double depthOffset() const { return 0.1 * wallLength(); }
};

// The values of the project as the profile shows them, read afresh for every
// paint: layer bottoms from the table's large length unit (feet in English
// units) to the small one; symbols only for the options that are on; the
// layers only while earth pressure or p-y curves are generated from the soil
// as the options now stand.
ProfileInput profileInput(const data::TProgramData& project);

// The soil type's name and the parameter line shown under it: unit weight
// gamma, and the second parameter (cohesion, friction angle or compressive
// strength; for silt the friction angle, then the cohesion `third`).
std::string soilName(int soilType);
std::string soilParameterLine(int soilType, double unitWeight, double second, double third);

// The wall's outline, corners in drawing order: (−a, t0), (a, t0), (a, L + t0),
// (−a, L + t0), with the half-width a = H / 40 (a wall with no free height
// is drawn L / 40 wide so that it is still seen).
std::array<ProfilePoint, 4> wallOutline(const ProfileInput& input);

// The world when the window is activated: the outline and the origin with 5 %
// to spare. Without wall stiffness rows, or for a wall that cannot be drawn,
// `current` stays (a new window starts at −10 … 10 by 0 … 10).
WorldRect activatedWorld(const ProfileInput& input, const WorldRect& current);

// The view: the world widened to the client's aspect ratio, so that lengths
// keep their proportions. An empty world or client gives an empty view.
WorldRect viewRect(const WorldRect& world, double clientWidth, double clientHeight);

enum class ProfileSurface { Screen, Page };

// Where a drawing goes: the device rectangle (a window's client area, or a
// page) with the view mapped onto it. On the screen the view fills the
// client; on a page world x spans the page width and depth the band from 0.1
// to 0.9 of the page height.
struct ProfileFrame {
    ProfileSurface surface = ProfileSurface::Screen;
    double width = 0.0;
    double height = 0.0;
    WorldRect view;
    double textHeight = 13.0; // device pixels of one line of text
    // Page: device pixels per pixel of a 600-dpi page, the resolution the
    // page's pen widths and stroke offsets are given in; 1 on the screen.
    double pageScale = 1.0;

    static ProfileFrame screen(const WorldRect& world, double clientWidth, double clientHeight,
                               double textHeight);
    static ProfileFrame page(const WorldRect& view, double pageWidth, double pageHeight, double textHeight,
                             double dotsPerInch);

    bool isDrawable() const;
    int toX(double worldX) const;
    int toY(double worldY) const;
    double worldY(double deviceY) const;
    // The depth below the top of the wall at a device y (the title's read-out).
    double depthAt(double deviceY, const ProfileInput& input) const;
    // The x of the drawing's left edge, of the wall's axis and of its right
    // edge, where the ground, excavation and layer lines run.
    double leftX() const;
    double wallX() const;
    double rightX() const;
};

struct ProfilePrimitive {
    enum class Kind { Line, Polygon, Circle, Text };
    enum class Role {
        GroundSurface,
        BackfillSlope,
        GroundStroke,
        LayerBoundary,
        LayerName,
        LayerParameters,
        Wall,
        ExcavationLevel,
        Restraint,
        PYCurve,
        Spring,
        TopView,
        TopViewLabel,
        SideViewLabel,
    };
    enum class Align { Left, Centre };

    Kind kind = Kind::Line;
    Role role = Role::GroundSurface;
    // Line: its two ends; Polygon: the corners; Circle: the centre; Text: the
    // top of the text, at its left end or its middle as `align` says.
    std::vector<ProfilePoint> points;
    double radius = 0.0;
    double penWidth = 1.0; // device pixels
    Align align = Align::Left;
    std::string text;
};

// The drawing, in painting order: soil layers (when drawn), the wall, the
// ground and excavation lines, restraints, p-y curve and spring symbols, and
// the top view. An undrawable frame gives nothing.
std::vector<ProfilePrimitive> profileDrawing(const ProfileInput& input, const ProfileFrame& frame);

// "  Depth: " and the depth with one decimal: the window title while the mouse
// moves over the drawing.
std::string depthReadout(double depth);

} // namespace kelda::results
