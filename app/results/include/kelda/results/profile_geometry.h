// The soil-wall profile ("Side View"): a drawing of the project's input fit
// for a design report — the wall at true scale with a depth scale beside it,
// the dimensions of its free height and embedment, the ground surface and the
// excavation level, both water tables with their ▽ and depth, the soil layers
// filled and named with their key parameters and units, anchors drawn into the
// retained soil at their depth and angle, springs and restraints at their
// depths, and the wall units seen from above in a strip of their own beside
// the section. A printed page adds a title block and draws at a standard
// scale (1:100, 1 in = 10 ft).
//
// Plain C++ so that what is drawn where can be checked without a display:
// profileScene() turns the project's values and a frame (the device
// rectangle, its resolution and the measured fonts) into primitives in device
// pixels; the Qt renderer (app/profile/) only strokes them, on the screen and
// on a page alike.
//
// The section's world is in the depth unit of the project (feet in English
// units, metres in SI, L in other units): x is 0 at the wall and grows toward
// the excavation, y is the depth below the top of the wall.
#pragma once

#include <string>
#include <vector>

#include "kelda/results/axis_scale.h"

namespace kelda::data {
class TProgramData;
}

namespace kelda::results {

struct ProfilePoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const ProfilePoint&) const = default;
};

// One soil layer as drawn: from its top to its bottom (depth unit), its
// name and its key parameters with their units.
struct ProfileLayer {
    int soilType = 1; // 1 soft clay ... 7 weak rock
    double top = 0.0;
    double bottom = 0.0;
    std::string name;
    std::string parameters;
};

// A support of the wall at one depth.
struct ProfileSupport {
    enum class Kind { Anchor, Spring, Restraint, PYCurve };
    Kind kind = Kind::Restraint;
    double depth = 0.0;
    // Anchors: the angle below the horizontal in degrees, when the data give
    // it (a concentrated load at the anchor's node with an axial part);
    // negative when unknown (drawn level).
    double angle = -1.0;
    // Restraints: 1 deflection given, 2 slope given, 3 both.
    int restraintCase = 1;
};

// The project's values the drawing uses.
struct ProfileInput {
    bool hasWallStiffness = false; // the wall stiffness table has rows
    int units = 1;                 // 1 English, 2 SI, 3 other
    double wallLength = 0.0;       // depth unit
    double freeHeight = 0.0;       // H, depth unit: the excavation level
    double backfillSlope = 0.0;    // beta, degrees
    double activeWidth = 0.0;      // Wa: centre-to-centre spacing of the wall units, small length unit
    double pyWidth = 0.0;          // Wp: width of one wall unit, small length unit
    bool drawLayers = false;       // earth pressure or p-y curves are generated from the soil
    bool hasWater = false;         // the water tables are part of the data
    double waterRetained = 0.0;    // depth unit
    double waterExcavation = 0.0;  // depth unit
    std::vector<ProfileLayer> layers;
    std::vector<ProfileSupport> supports;
    std::string title;
    std::string fileName;

    bool drawable() const;
    std::string depthUnit() const; // "ft", "m", "L"
    std::string smallUnit() const; // "in", "m", "L"
};

// The values of the project as the profile shows them, read afresh for every
// paint; symbols only for the options that are on; layers and water tables
// only while earth pressure or p-y curves are generated from the soil as the
// options now stand.
ProfileInput profileInput(const data::TProgramData& project);

// The soil type's name, and the parameter line of a layer: unit weight and
// the type's strength (cohesion, friction angle, or compressive strength),
// with units ("γ = 19 kN/m³, φ = 34°"); a value that changes from top to
// bottom is given as both ("c = 500–800 lb/ft²").
std::string soilName(int soilType);
struct SoilValues {
    double unitWeight = 0.0, second = 0.0, third = 0.0;
};
std::string soilParameterLine(int soilType, const SoilValues& top, const SoilValues& bottom, int units);

enum class ProfileSurface { Screen, Page };

// Where a drawing goes: a device rectangle (the window's drawing area, or a
// page's printable area) with its resolution and fonts.
struct ProfileFrame {
    ProfileSurface surface = ProfileSurface::Screen;
    double left = 0.0, top = 0.0, width = 0.0, height = 0.0;
    int ppi = 96;
    TextMeasure normal, small, bold;
    // Page only: the title block's date and the page's number.
    std::string date;
    int page = 1, pages = 1;
};

struct ProfilePrimitive {
    enum class Kind { Line, Polyline, Polygon, Circle, Text };
    enum class Role {
        SoilFill,
        LayerBoundary,
        LayerName,
        LayerParameters,
        GroundSurface,
        ExcavationSurface,
        GroundHatch,
        WaterTable,
        WaterMark,
        WaterLabel,
        Wall,
        DepthScale,
        DepthLabel,
        DepthTitle,
        Dimension,
        DimensionLabel,
        Anchor,
        Spring,
        Restraint,
        PYCurve,
        SupportLabel,
        SideLabel,
        TopView,
        TopViewLabel,
        TitleBlock,
        TitleBlockText,
    };
    enum class Align { Left, Centre, Right };
    enum class FontRole { Normal, Small, Bold };

    Kind kind = Kind::Line;
    Role role = Role::GroundSurface;
    // Line: its two ends; Polyline and Polygon: the corners; Circle: the
    // centre; Text: the top of the text at its left end, middle or right end
    // as `align` says.
    std::vector<ProfilePoint> points;
    double radius = 0.0;
    double pen = 1.0; // device pixels; 0: no outline
    unsigned colour = 0x000000;
    bool dashed = false;
    bool filled = false;
    unsigned fill = 0xFFFFFF;
    std::string text;
    Align align = Align::Left;
    FontRole font = FontRole::Normal;
};

// The drawing on a frame: its primitives in painting order, the mapping of
// the section (for the mouse read-out) and, on a page, the scale stated in
// the title block.
struct ProfileScene {
    bool drawable = false;
    std::vector<ProfilePrimitive> items;
    double originX = 0.0, originY = 0.0; // device position of the wall's top
    double pixelsPerUnit = 1.0;          // device pixels per depth unit, both ways
    std::string scaleText;               // "Scale 1:100", "1 in = 10 ft"; page only

    // The depth below the top of the wall at a device y.
    double depthAt(double deviceY) const;
    double deviceY(double depth) const { return originY + depth * pixelsPerUnit; }
    double deviceX(double x) const { return originX + x * pixelsPerUnit; }
};

ProfileScene profileScene(const ProfileInput& input, const ProfileFrame& frame);

// The largest standard drawing scale at which `worldExtent` (depth units)
// fits into `paperInches`: 1:n in SI (n from 1:10 on), "1 in = n ft" in
// English units. Returns paper inches per depth unit and names the scale.
double standardScale(double worldExtent, double paperInches, int units, std::string& name);

// "  Depth: " and the depth with one decimal: the window title while the mouse
// moves over the drawing.
std::string depthReadout(double depth);

} // namespace kelda::results
