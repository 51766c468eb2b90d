#include "kelda/results/profile_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "kelda/data/program_data.h"
#include "kelda/data/units.h"

namespace kelda::results {

namespace {

bool finite(double v) {
    return std::isfinite(v);
}

// A number as the layer labels show it: seven significant digits, no
// trailing zeros, "E" and a plain exponent for very large or small values.
std::string shortNumber(double value) {
    if (!finite(value)) return value != value ? "NAN" : (value > 0 ? "INF" : "-INF");
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.7g", value);
    std::string text = buffer;
    const auto e = text.find('e');
    if (e == std::string::npos) return text;
    const int exponent = std::atoi(text.c_str() + e + 1);
    return text.substr(0, e) + "E" + std::to_string(exponent);
}

// Pen widths: the screen's in pixels; the page's in pixels of a 600-dpi page.
double outlinePen(const ProfileFrame& f) {
    return f.surface == ProfileSurface::Screen ? 1.0 : 12.0 * f.pageScale;
}
double symbolPen(const ProfileFrame& f) {
    return f.surface == ProfileSurface::Screen ? 2.0 : 15.0 * f.pageScale;
}
double springPen(const ProfileFrame& f) {
    return f.surface == ProfileSurface::Screen ? 5.0 : 35.0 * f.pageScale;
}
double topViewPen(const ProfileFrame& f) {
    return f.surface == ProfileSurface::Screen ? 2.0 : 12.0 * f.pageScale;
}

using Role = ProfilePrimitive::Role;
using Kind = ProfilePrimitive::Kind;

class Drawing {
public:
    Drawing(const ProfileInput& input, const ProfileFrame& frame) : in_(input), f_(frame) {}

    std::vector<ProfilePrimitive> build() {
        if (!f_.isDrawable()) return {};
        if (in_.drawLayers) layers();
        wall();
        groundAndExcavation();
        restraints();
        pyCurves();
        springs();
        topView();
        return std::move(out_);
    }

private:
    double t0() const { return in_.depthOffset(); }
    double depthY(double depth) const { return f_.toY(depth + t0()); }
    double nodeY(int node) const { return depthY(node * in_.incrementLength); }
    bool onScreen() const { return f_.surface == ProfileSurface::Screen; }

    void line(Role role, double x1, double y1, double x2, double y2, double pen) {
        ProfilePrimitive p;
        p.kind = Kind::Line;
        p.role = role;
        p.points = {{x1, y1}, {x2, y2}};
        p.penWidth = pen;
        out_.push_back(std::move(p));
    }

    void text(Role role, double x, double y, std::string s, ProfilePrimitive::Align align) {
        ProfilePrimitive p;
        p.kind = Kind::Text;
        p.role = role;
        p.points = {{x, y}};
        p.align = align;
        p.text = std::move(s);
        out_.push_back(std::move(p));
    }

    void groundSurface() {
        const double y = depthY(0.0);
        line(Role::GroundSurface, f_.leftX(), y, f_.wallX(), y, outlinePen(f_));
        const double beta = in_.backfillSlope;
        if (!finite(beta)) return;
        if (beta != 0.0) {
            // The backfill rises (or falls) away from the wall at its true
            // angle: over a quarter of the window on the screen, 0.3 of the
            // page on paper.
            // A steep slope stops at the top of the drawing rather than
            // leaving it, keeping its angle.
            const double slope = std::tan(beta * std::numbers::pi / 180.0);
            const double top = onScreen() ? 0.0 : 0.1 * f_.height;
            double run = onScreen() ? f_.width / 4.0 : 0.3 * f_.width;
            if (slope > 0.0 && run * slope > y - top) run = std::max(0.0, y - top) / slope;
            const double rise = std::round(run * slope);
            line(Role::BackfillSlope, f_.wallX(), y, f_.wallX() - run, y - rise, outlinePen(f_));
            return;
        }
        // Level backfill: five short strokes hatch the ground line.
        for (int k = 1; k <= 5; ++k) {
            if (onScreen()) {
                line(Role::GroundStroke, 100 + 20 * k, y, 115 + 20 * k, y + 5, outlinePen(f_));
            } else {
                const double s = f_.pageScale;
                const double x = 0.35 * f_.height + 50 * k * s;
                line(Role::GroundStroke, x, y, x + 0.015 * f_.height, y + 70 * s, outlinePen(f_));
            }
        }
    }

    void layers() {
        double top = 0.0;
        const double textX = onScreen() ? std::max(2.0, f_.textHeight / 3.0) : 0.1 * f_.width;
        // Below the ground strokes and clear of the boundary line.
        const double gap = onScreen() ? std::max(6.0, f_.textHeight / 3.0) : 80.0 * f_.pageScale;
        for (std::size_t i = 0; i < in_.layers.size(); ++i) {
            const ProfileLayer& layer = in_.layers[i];
            if (i == 0) groundSurface();
            // A layer bottom below the excavation level runs under both
            // sides of the wall; one above it lies in the retained soil only.
            const double y = depthY(layer.bottom);
            const double right = layer.bottom >= in_.freeHeight ? f_.rightX() : f_.wallX();
            line(Role::LayerBoundary, f_.leftX(), y, right, y, outlinePen(f_));
            const double textY = depthY(top) + gap;
            text(Role::LayerName, textX, textY, layer.name, ProfilePrimitive::Align::Left);
            text(Role::LayerParameters, textX, textY + f_.textHeight, layer.parameters,
                 ProfilePrimitive::Align::Left);
            top = layer.bottom;
        }
    }

    void wall() {
        ProfilePrimitive p;
        p.kind = Kind::Polygon;
        p.role = Role::Wall;
        for (const ProfilePoint& c : wallOutline(in_))
            p.points.push_back({double(f_.toX(c.x)), double(f_.toY(c.y))});
        p.penWidth = outlinePen(f_);
        out_.push_back(std::move(p));
    }

    void groundAndExcavation() {
        const double ground = depthY(0.0);
        line(Role::GroundSurface, f_.leftX(), ground, f_.wallX(), ground, outlinePen(f_));
        const double excavation = depthY(in_.freeHeight);
        line(Role::ExcavationLevel, f_.wallX(), excavation, f_.rightX(), excavation, outlinePen(f_));
    }

    // An arrowhead on the wall pointing at it from the right: the wall is
    // held at that node.
    void restraints() {
        const double w = f_.width;
        for (int node : in_.restraintNodes) {
            const double y = nodeY(node);
            line(Role::Restraint, f_.wallX(), y, 0.52 * w, y, symbolPen(f_));
            line(Role::Restraint, f_.wallX(), y, 0.52 * w, y - 0.01 * w, symbolPen(f_));
            line(Role::Restraint, f_.wallX(), y, 0.52 * w, y + 0.01 * w, symbolPen(f_));
        }
    }

    // A broken arrow on the retained side pointing away from the wall: soil
    // resistance given by the user's own p-y curve at that node.
    void pyCurves() {
        const double w = f_.width;
        for (int node : in_.pyCurveNodes) {
            const double y = nodeY(node);
            line(Role::PYCurve, f_.wallX(), y, 0.45 * w, y, symbolPen(f_));
            line(Role::PYCurve, 0.43 * w, y, 0.38 * w, y, symbolPen(f_));
            line(Role::PYCurve, 0.38 * w, y, 0.40 * w, y - 0.01 * w, symbolPen(f_));
            line(Role::PYCurve, 0.38 * w, y, 0.40 * w, y + 0.01 * w, symbolPen(f_));
        }
    }

    // A heavy bar across the open excavation: a strut or a spring support.
    // Below the excavation level the soil itself holds the wall, and a bar
    // there would only run into it.
    void springs() {
        for (int node : in_.springNodes) {
            const double depth = node * in_.incrementLength;
            if (!(depth < in_.freeHeight)) continue;
            const double y = depthY(depth);
            line(Role::Spring, f_.wallX(), y, 0.6 * f_.width, y, springPen(f_));
        }
    }

    // The wall units seen from above: five circles of diameter 2 Wp at
    // centre spacing 2 Wa, drawn at the drawing's vertical scale to the right
    // of the excavation, made smaller where the column would leave the
    // drawing.
    void topView() {
        const double wa = in_.activeWidth;
        const double wp = in_.pyWidth;
        if (!(wa > 0.0 && wp > 0.0 && finite(wa) && finite(wp))) return;
        const double band = onScreen() ? f_.height : 0.8 * f_.height;
        const double perUnit = band / f_.view.height(); // device pixels per world unit
        const double labelY = onScreen() ? 5.0 : 0.1 * f_.height;
        const double columnTop = std::max(depthY(0.0), labelY + 1.5 * f_.textHeight);
        const double bottom = onScreen() ? f_.height - 5.0 : 0.9 * f_.height;
        const double extent = (8.0 * wa + 2.0 * wp) * perUnit;
        double scale = 1.0;
        if (extent > bottom - columnTop) scale = (bottom - columnTop) / extent;
        scale = std::min(scale, 0.08 * f_.width / (wp * perUnit));
        if (!(scale > 0.0) || !finite(scale)) return;
        const double radius = wp * perUnit * scale;
        const double cx = 0.8 * f_.width;
        for (int k = 0; k < 5; ++k) {
            ProfilePrimitive p;
            p.kind = Kind::Circle;
            p.role = Role::TopView;
            p.points = {{cx, columnTop + radius + 2.0 * k * wa * perUnit * scale}};
            p.radius = radius;
            p.penWidth = topViewPen(f_);
            out_.push_back(std::move(p));
        }
        text(Role::TopViewLabel, cx, labelY, "top view", ProfilePrimitive::Align::Centre);
        text(Role::SideViewLabel, f_.wallX(), labelY, "side view", ProfilePrimitive::Align::Centre);
    }

    const ProfileInput& in_;
    const ProfileFrame& f_;
    std::vector<ProfilePrimitive> out_;
};

} // namespace

bool WorldRect::isEmpty() const {
    const double w = width();
    const double h = height();
    return !(w > 0.0 && h > 0.0 && finite(w) && finite(h) && finite(xMin) && finite(yMin));
}

ProfileInput profileInput(const data::TProgramData& project) {
    const data::ProjectTables& t = project.Tables();
    ProfileInput in;
    in.hasWallStiffness = t.pileSect.rowCount() > 0;
    in.increments = project.Increments;
    in.incrementLength = project.IncrementLength;
    in.freeHeight = project.FreeHeight;
    in.backfillSlope = project.BackfillSlope;
    in.activeWidth = project.ActiveWidth;
    in.pyWidth = project.PYWidth;
    // The options as they stand now, not as the data file was last written:
    // the drawing follows the options while they are being edited.
    in.drawLayers = project.GeneratePY || (!project.UserPressure && project.GeneratedPressure);
    if (in.drawLayers) {
        const double toSmallLength = project.Units == data::kEnglish ? 12.0 : 1.0; // ft to in
        const data::GridTable& soil = t.newSoil;
        for (int r = 0; r < soil.rowCount(); ++r) {
            ProfileLayer layer;
            layer.soilType = soil.asInteger(0, r);
            layer.bottom = soil.asFloat(1, r) * toSmallLength;
            layer.name = soilName(layer.soilType);
            // The values at the layer's bottom, the second row of its table.
            if (const data::GridTable* p = soil.asTable(2, r); p != nullptr && p->rowCount() >= 2) {
                const auto value = [p](int column) {
                    return column < p->columnCount() ? p->asFloat(column, 1) : 0.0;
                };
                layer.parameters = soilParameterLine(layer.soilType, value(0), value(1), value(2));
            }
            in.layers.push_back(std::move(layer));
        }
    }
    if (project.UseRestraints)
        for (int r = 0; r < t.soillayer.rowCount(); ++r)
            in.restraintNodes.push_back(t.soillayer.asInteger(1, r));
    if (project.UseExternalPY)
        for (int r = 0; r < t.pyCurves2.rowCount(); ++r)
            in.pyCurveNodes.push_back(t.pyCurves2.asInteger(0, r));
    if (project.UseSprings)
        for (int r = 0; r < t.soilStrength.rowCount(); ++r)
            in.springNodes.push_back(t.soilStrength.asInteger(1, r));
    return in;
}

std::string soilName(int soilType) {
    switch (soilType) {
    case 1:
        return "Soft clay";
    case 2:
        return "Stiff clay w/free water";
    case 3:
        return "Stiff clay w/o free water";
    case 4:
        return "Sand";
    case 5:
        return "Silt";
    case 6:
        return "Rock";
    case 7:
        return "Weak Rock";
    default:
        return {};
    }
}

std::string soilParameterLine(int soilType, double unitWeight, double second, double third) {
    const std::string gamma = "; gamma= " + shortNumber(unitWeight);
    switch (soilType) {
    case 1:
    case 2:
    case 3:
        return "c= " + shortNumber(second) + gamma;
    case 4:
        return "\u00f8= " + shortNumber(second) + gamma;
    case 5:
        return "\u00f8= " + shortNumber(second) + "; c= " + shortNumber(third) + gamma;
    case 6:
    case 7:
        return "compressive strength= " + shortNumber(second) + gamma;
    default:
        return {};
    }
}

std::array<ProfilePoint, 4> wallOutline(const ProfileInput& input) {
    const double length = input.wallLength();
    const double t0 = input.depthOffset();
    const double a = (input.freeHeight > 0.0 ? input.freeHeight : length) / 40.0;
    return {{{-a, t0}, {a, t0}, {a, length + t0}, {-a, length + t0}}};
}

WorldRect activatedWorld(const ProfileInput& input, const WorldRect& current) {
    if (!input.hasWallStiffness) return current;
    const auto outline = wallOutline(input);
    double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
    for (const ProfilePoint& p : outline) {
        xMin = std::min(xMin, p.x);
        xMax = std::max(xMax, p.x);
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
    }
    return {xMin * 1.05, xMax * 1.05, yMin * 1.05, yMax * 1.05};
}

WorldRect viewRect(const WorldRect& world, double clientWidth, double clientHeight) {
    if (world.isEmpty() || !(clientWidth > 0.0 && clientHeight > 0.0)) return {0.0, 0.0, 0.0, 0.0};
    WorldRect view = world;
    const double r = (clientWidth / clientHeight) / (world.width() / world.height());
    if (r >= 1.0) {
        view.xMin *= r;
        view.xMax *= r;
    } else {
        view.yMin /= r;
        view.yMax /= r;
    }
    return view;
}

ProfileFrame ProfileFrame::screen(const WorldRect& world, double clientWidth, double clientHeight,
                                  double textHeight) {
    ProfileFrame f;
    f.surface = ProfileSurface::Screen;
    f.width = clientWidth;
    f.height = clientHeight;
    f.view = viewRect(world, clientWidth, clientHeight);
    f.textHeight = textHeight;
    return f;
}

ProfileFrame ProfileFrame::page(const WorldRect& view, double pageWidth, double pageHeight, double textHeight,
                                double dotsPerInch) {
    ProfileFrame f;
    f.surface = ProfileSurface::Page;
    f.width = pageWidth;
    f.height = pageHeight;
    f.view = view;
    f.textHeight = textHeight;
    f.pageScale = dotsPerInch > 0.0 ? dotsPerInch / 600.0 : 1.0;
    return f;
}

bool ProfileFrame::isDrawable() const {
    return !view.isEmpty() && width > 0.0 && height > 0.0;
}

int ProfileFrame::toX(double worldX) const {
    return int(std::lround(width * (worldX - view.xMin) / view.width()));
}

int ProfileFrame::toY(double worldY) const {
    const double share = (worldY - view.yMin) / view.height();
    if (surface == ProfileSurface::Screen) return int(std::lround(height * share));
    return int(std::lround(share * height * 0.8 + height * 0.1));
}

double ProfileFrame::worldY(double deviceY) const {
    if (surface == ProfileSurface::Screen) return view.yMin + deviceY / height * view.height();
    return view.yMin + (deviceY - 0.1 * height) / (0.8 * height) * view.height();
}

double ProfileFrame::depthAt(double deviceY, const ProfileInput& input) const {
    return worldY(deviceY) - input.depthOffset();
}

double ProfileFrame::leftX() const {
    return surface == ProfileSurface::Screen ? 0.0 : 0.1 * width;
}

double ProfileFrame::wallX() const {
    return 0.5 * width;
}

double ProfileFrame::rightX() const {
    return surface == ProfileSurface::Screen ? width : 0.9 * width;
}

std::vector<ProfilePrimitive> profileDrawing(const ProfileInput& input, const ProfileFrame& frame) {
    return Drawing(input, frame).build();
}

std::string depthReadout(double depth) {
    if (!finite(depth)) return {};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "  Depth: %.1f", depth);
    return buffer;
}

} // namespace kelda::results
