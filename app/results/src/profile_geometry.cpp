/*
 * Builds a side view of a retaining wall as a flat list of device-space primitives (lines,
 * polylines, polygons, circles and texts) in a ProfileScene. profileInput reads the project's
 * tables into a ProfileInput, converting English lengths from inches to feet. It also turns
 * restraints, p-y curves and springs into supports, with single-node springs above the excavation
 * level becoming anchors. profileScene checks that input and the frame's text measures, then runs
 * a Builder whose layOut must come first: it fixes the scale, origin, wall thickness and side
 * strips that every later step reads through X and Y, and only it sets drawable. The remaining
 * steps append primitives in a fixed order, and a failed layout leaves the scene empty.
 */
#include "kelda/results/profile_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "kelda/data/program_data.h"
#include "kelda/data/units.h"

namespace kelda::results {

namespace {

using Role = ProfilePrimitive::Role;
using Kind = ProfilePrimitive::Kind;
using Align = ProfilePrimitive::Align;
using Font = ProfilePrimitive::FontRole;

bool finite(double v) {
    return std::isfinite(v);
}

constexpr double kInchesPerFoot = 12.0;
constexpr double kMillimetresPerInch = 25.4;

// The soil's pale fill on white paper, darker for the firmer ground, so that
// layers tell apart in colour and in a gray print.
unsigned soilFill(int type) {
    // Soil type codes 1 to 7 are the same ones soilName names; types 2 and 3 share one fill, and
    // any other code gets a light gray.
    switch (type) {
    case 1:
        return 0xE3D3BF; // soft clay
    case 2:
    case 3:
        return 0xD6C1A6; // stiff clay
    case 4:
        return 0xF3E8C8; // sand
    case 5:
        return 0xE8DFC9; // silt
    case 6:
        return 0xC9C9C9; // strong rock
    case 7:
        return 0xDADADA; // weak rock
    default:
        return 0xEFEFEF;
    }
}
constexpr unsigned kInk = 0x000000;
constexpr unsigned kLineGray = 0x505050;
constexpr unsigned kWater = 0x1F5A96;
constexpr unsigned kStandingWater = 0xD6E6F5;

// A number as the drawing writes it: up to `decimals` decimals, no trailing
// zeros, no exponent.
std::string number(double v, int decimals) {
    // A non-finite value prints as "?" so a bad input still shows in the drawing.
    if (!finite(v)) return "?";
    char text[64];
    // %f never uses an exponent, so very small values round to zeros and not to something like
    // 1e-05.
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    std::string s = text;
    // Zeros are trimmed only after a decimal point, so number(100, 0) stays "100". For example,
    // number(2.5, 2) gives "2.50", then "2.5"; number(3, 2) gives "3.00", then "3.", then "3".
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A small negative such as -0.001 at two decimals formats as "-0.00" and trims to "-0", which
    // is shown as "0".
    if (s == "-0") s = "0";
    return s;
}

// A depth with its unit: two decimals in metres, one in feet.
std::string depthText(double v, const std::string& unit) {
    // Only "m" gets two decimals; feet and the generic "L" unit both get one.
    return number(v, unit == "m" ? 2 : 1) + " " + unit;
}

// A value, or the values at the layer's top and bottom when they differ.
std::string valueRange(double top, double bottom) {
    // The two ends are compared as formatted text, so values equal to four decimals print once.
    // For example, 110 and 120 give "110–120", and 110 and 110.00001 give "110".
    const std::string a = number(top, 4);
    const std::string b = number(bottom, 4);
    return a == b ? a : a + "\u2013" + b;
}

// Unit code 1 is English, 2 is SI, and any other code falls back to generic force and length
// symbols.
std::string unitWeightUnit(int units) {
    return units == 1 ? " lbs/ft\u00b3" : units == 2 ? " kN/m\u00b3" : " F/L\u00b3";
}
std::string stressUnit(int units) {
    return units == 1 ? " lbs/ft\u00b2" : units == 2 ? " kN/m\u00b2" : " F/L\u00b2";
}
std::string rockStrengthUnit(int units) {
    return units == 1 ? " lbs/in\u00b2" : units == 2 ? " kN/m\u00b2" : " F/L\u00b2";
}

// Builder holds references to the input, the frame and the scene, so all three must outlive it.
// Its fields carry the layout from layOut to the drawing steps.
class Builder {
public:
    Builder(const ProfileInput& in, const ProfileFrame& f, ProfileScene& s) : in_(in), f_(f), s_(s) {}

    // The order matters beyond layOut. Soil fills come before the lines drawn on them, and
    // supports run in input order because each one's position in front of the wall depends on the
    // rows earlier supports took in front_.
    void build() {
        layOut();
        if (!s_.drawable) return;
        soil();
        water();
        groundLines();
        wall();
        supports();
        depthScale();
        dimensions();
        sideLabels();
        layerTexts();
        topView();
        titleBlock();
    }

private:
    // ---- geometry

    double px(double points) const { return points * f_.ppi / 72.0; }
    double X(double x) const { return s_.deviceX(x); }
    double Y(double depth) const { return s_.deviceY(depth); }
    double L() const { return in_.wallLength; }
    double halfWall() const { return wallThickness_ / 2.0; }

    // On failure it returns without setting drawable, and build then stops before adding anything.
    void layOut() {
        const double h = f_.normal.lineHeight, hs = f_.small.lineHeight;
        // One normal line height of padding is kept on every side of the frame.
        const double pad = h;
        double left = f_.left + pad, top = f_.top + pad;
        double width = f_.width - 2 * pad, height = f_.height - 2 * pad;
        const bool page = f_.surface == ProfileSurface::Page;
        if (page) {
            // The title block across the foot of the page, at the right.
            titleHeight_ = 5 * hs * 1.35 + 0.4 * hs;
            // At least 4.2 inches or 45% of the area's width, whichever is larger, but never wider
            // than the area; a 10-inch-wide area gives a 4.5-inch block.
            titleWidth_ = std::min(width, std::max(4.2 * f_.ppi, 0.45 * width));
            titleBlock_ = {left + width - titleWidth_, top + height - titleHeight_};
            height -= titleHeight_ + pad;
        }
        // The top view appears only when both widths are positive and finite; otherwise
        // stripWidth_ stays 0 and topView draws nothing.
        const bool topView =
            in_.activeWidth > 0.0 && in_.pyWidth > 0.0 && finite(in_.activeWidth) && finite(in_.pyWidth);
        if (topView) {
            // The top view in a strip of its own beside the section.
            stripWidth_ = std::clamp(0.2 * width, 1.1 * f_.ppi, 2.4 * f_.ppi);
            strip_ = {left + width - stripWidth_, top};
            stripHeight_ = height;
            width -= stripWidth_ + pad;
        }
        // Areas narrower than two thirds of an inch or lower than half an inch are not drawn.
        if (width < 2 * f_.ppi / 3 || height < f_.ppi / 2) return;

        // The world: the retained soil to the left of the wall, the
        // excavation to the right, from above the ground (the backfill's rise)
        // to a little below the tip.
        retained_ = 0.75 * L();
        excavation_ = 0.6 * L();
        const double beta = finite(in_.backfillSlope) ? in_.backfillSlope : 0.0;
        // The backfill rises over the whole retained width, capped at a quarter of L. With L = 30
        // and a 20° slope, 22.5 × tan 20° ≈ 8.19 is capped to 7.5. A zero, negative or non-finite
        // slope gives no rise.
        rise_ =
            beta > 0.0 ? std::min(retained_ * std::tan(beta * std::numbers::pi / 180.0), 0.25 * L()) : 0.0;
        // soil and layerTexts clip layers at the same 1.06 L.
        const double below = 0.06 * L();
        const double worldHeight = rise_ + L() + below;
        const double worldWidth = retained_ + excavation_;
        const double above = 2.2 * hs; // the depth scale's title and the side labels

        // The depth scale's labels decide its band's width; its length the
        // scale. Two rounds settle both.
        double band = 5 * f_.small.width("0") + 0.6 * h;
        double scale = 1.0;
        for (int round = 0; round < 2; ++round) {
            // The smaller of the two fits keeps the world's proportions. Both the band and the
            // space reserved above come out of the area first.
            scale = std::min((width - band) / worldWidth, (height - above) / worldHeight);
            if (!(scale > 0.0) || !finite(scale)) return;
            // Standard scales exist only for English and SI on a page. Passing a world extent of 1
            // makes standardScale return paper inches per depth unit that are no larger than the
            // fit, so the rounded drawing still fits.
            if (page && in_.units != 3) {
                const double inches = standardScale(1.0, scale / f_.ppi, in_.units, s_.scaleText);
                scale = inches * f_.ppi;
            }
            // The ruler spans depths 0 to L over L × scale pixels.
            ruler_ = scaleAxis(0.0, L(), L() * scale, f_.small, LabelFlow::Stacked, AxisEnds::Loose, 3, 5.0);
            double widest = 0.0;
            for (const std::string& l : ruler_.labels) widest = std::max(widest, f_.small.width(l));
            // The band is the widest depth label plus 0.9 line heights for the ticks and the gap.
            band = widest + 0.9 * h;
        }
        s_.pixelsPerUnit = scale;
        const double drawnWidth = band + worldWidth * scale;
        // Any width left over is split on both sides, so a narrow drawing sits centred.
        const double shift = std::max(0.0, (width - drawnWidth) / 2.0);
        rulerX_ = left + shift + band - 0.35 * h;
        // World x = 0 is the wall's centre line, and depth 0 is the ground level at the wall.
        // Negative depths lie above it, where the backfill rises.
        s_.originX = left + shift + band + retained_ * scale;
        s_.originY = top + above + rise_ * scale;
        // 1.2% of L, but never thinner than 2.5 points on paper, so a long wall at a small scale
        // still shows a visible wall.
        wallThickness_ = std::max(0.012 * L(), px(2.5) / scale);
        s_.drawable = true;
    }

    // ---- primitives

    ProfilePrimitive& add(Kind kind, Role role, std::vector<ProfilePoint> points, double pen = 1.0,
                          unsigned colour = kInk) {
        ProfilePrimitive p;
        p.kind = kind;
        p.role = role;
        p.points = std::move(points);
        p.pen = pen;
        p.colour = colour;
        s_.items.push_back(std::move(p));
        return s_.items.back();
    }
    ProfilePrimitive& line(Role role, double x1, double y1, double x2, double y2, double pen,
                           unsigned colour = kInk) {
        return add(Kind::Line, role, {{x1, y1}, {x2, y2}}, pen, colour);
    }
    void polygon(Role role, std::vector<ProfilePoint> corners, unsigned fill, double pen = 0.0,
                 unsigned colour = kInk) {
        ProfilePrimitive& p = add(Kind::Polygon, role, std::move(corners), pen, colour);
        p.filled = true;
        p.fill = fill;
    }
    // Small and Bold map to their measures; any other font uses the normal measure.
    const TextMeasure& measure(Font font) const {
        return font == Font::Small ? f_.small : font == Font::Bold ? f_.bold : f_.normal;
    }
    void text(Role role, double x, double y, std::string s, Align align = Align::Left,
              Font font = Font::Small, unsigned colour = kInk) {
        ProfilePrimitive& p = add(Kind::Text, role, {{x, y}}, 1.0, colour);
        p.text = std::move(s);
        p.align = align;
        p.font = font;
    }
    // A text cut to `room` pixels with an ellipsis.
    std::string fitted(std::string s, Font font, double room) const {
        const TextMeasure& m = measure(font);
        if (m.width(s) <= room) return s;
        while (!s.empty() && m.width(s + "\u2026") > room) {
            s.pop_back();
            while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
            if (!s.empty() && static_cast<unsigned char>(s.back()) >= 0xC0) s.pop_back();
        }
        return s.empty() ? s : s + "\u2026";
    }
    // Short strokes below a ground line, the sign for undisturbed ground.
    void hatch(double x1, double y1, double x2, double y2) {
        // Spacing is measured in device pixels along the drawn line, so hatch density does not
        // change with scale.
        const double length = std::hypot(X(x2) - X(x1), Y(y2) - Y(y1));
        const double spacing = px(5.5);
        const int count = int(length / spacing);
        const double stroke = px(4.0);
        for (int k = 1; k < count; ++k) {
            const double t = double(k) / count;
            const double x = X(x1) + t * (X(x2) - X(x1)), y = Y(y1) + t * (Y(y2) - Y(y1));
            add(Kind::Line, Role::GroundHatch, {{x, y}, {x - stroke * 0.7, y + stroke * 0.7}}, px(0.5),
                kLineGray);
        }
    }

    // ---- the section

    // The ground on the retained side at a distance x (< 0) from the wall.
    double groundAt(double x) const { return rise_ > 0.0 ? -rise_ * std::min(1.0, -x / retained_) : 0.0; }

    // Each layer is clipped to depths 0 to 1.06 L. It is drawn as a fill on the retained side and,
    // below the excavation level, as a fill on the excavation side, leaving the wall's width
    // between them.
    void soil() {
        if (!in_.drawLayers) return;
        const double bottomOfWorld = L() * 1.06;
        for (const ProfileLayer& layer : in_.layers) {
            const double top = std::max(0.0, layer.top);
            const double bottom = std::min(layer.bottom, bottomOfWorld);
            if (!(bottom > top)) continue;
            const unsigned fill = soilFill(layer.soilType);
            const double wl = -halfWall(), wr = halfWall();
            std::vector<ProfilePoint> retained;
            // A layer starting at the surface takes the sloping backfill as its top, so the fill
            // meets the ground line.
            if (top <= 0.0 && rise_ > 0.0) {
                retained = {{X(-retained_), Y(-rise_)},
                            {X(wl), Y(0.0)},
                            {X(wl), Y(bottom)},
                            {X(-retained_), Y(bottom)}};
            } else {
                retained = {
                    {X(-retained_), Y(top)}, {X(wl), Y(top)}, {X(wl), Y(bottom)}, {X(-retained_), Y(bottom)}};
            }
            polygon(Role::SoilFill, retained, fill);
            // On the excavation side, soil starts at the excavation level. With H = 12, a layer
            // from 0 to 10 gets no fill there, and a layer from 10 to 20 is filled from 12 to 20.
            if (bottom > in_.freeHeight) {
                const double t = std::max(top, in_.freeHeight);
                polygon(
                    Role::SoilFill,
                    {{X(wr), Y(t)}, {X(excavation_), Y(t)}, {X(excavation_), Y(bottom)}, {X(wr), Y(bottom)}},
                    fill);
            }
            // This tests the unclipped bottom, so a layer reaching past the world's bottom edge
            // gets no boundary line at the cut.
            if (layer.bottom <= bottomOfWorld) {
                // A boundary below the excavation level runs under both sides.
                line(Role::LayerBoundary, X(-retained_), Y(bottom), X(wl), Y(bottom), px(0.6), kLineGray);
                if (bottom > in_.freeHeight)
                    line(Role::LayerBoundary, X(wr), Y(bottom), X(excavation_), Y(bottom), px(0.6),
                         kLineGray);
            }
        }
    }

    // An inverted triangle whose tip rests on the water level, with the depth written to its right
    // just above.
    void waterMark(double x, double depth, const std::string& label) {
        const double size = px(4.5);
        const double cx = X(x), cy = Y(depth);
        ProfilePrimitive& t =
            add(Kind::Polygon, Role::WaterMark,
                {{cx - size, cy - 1.6 * size}, {cx + size, cy - 1.6 * size}, {cx, cy}}, px(0.8), kWater);
        t.filled = true;
        t.fill = 0xFFFFFF;
        text(Role::WaterLabel, cx + 1.6 * size, cy - f_.small.lineHeight - px(1), label, Align::Left,
             Font::Small, kWater);
    }

    void water() {
        if (!in_.hasWater) return;
        const std::string unit = in_.depthUnit();
        const double dr = in_.waterRetained, de = in_.waterExcavation;
        // Each side's water is drawn only for a finite depth from the surface down to, but not
        // including, the tip.
        if (finite(dr) && dr >= 0.0 && dr < L()) {
            line(Role::WaterTable, X(-retained_), Y(dr), X(-halfWall()), Y(dr), px(0.9), kWater).dashed =
                true;
            waterMark(-0.45 * retained_, dr, depthText(dr, unit));
        }
        if (finite(de) && de >= 0.0 && de < L()) {
            // Water above the excavation level is filled down to the excavation surface, between
            // the wall's face and the world's edge.
            if (de < in_.freeHeight) {
                // Water standing in the excavation.
                polygon(Role::WaterTable,
                        {{X(halfWall()), Y(de)},
                         {X(excavation_), Y(de)},
                         {X(excavation_), Y(in_.freeHeight)},
                         {X(halfWall()), Y(in_.freeHeight)}},
                        kStandingWater);
            }
            line(Role::WaterTable, X(halfWall()), Y(de), X(excavation_), Y(de), px(0.9), kWater).dashed =
                true;
            waterMark(0.3 * excavation_, de, depthText(de, unit));
        }
    }

    void groundLines() {
        // The retained side's surface, rising with the backfill's slope.
        const double wl = -halfWall();
        if (rise_ > 0.0) {
            add(Kind::Line, Role::GroundSurface, {{X(-retained_), Y(-rise_)}, {X(wl), Y(0.0)}}, px(1.0));
            hatch(-retained_, -rise_, wl, 0.0);
        } else {
            add(Kind::Line, Role::GroundSurface, {{X(-retained_), Y(0.0)}, {X(wl), Y(0.0)}}, px(1.0));
            hatch(-retained_, 0.0, wl, 0.0);
        }
        const double h = in_.freeHeight;
        // The excavation surface is drawn only for a free height between 0 and L, inclusive.
        if (finite(h) && h >= 0.0 && h <= L()) {
            add(Kind::Line, Role::ExcavationSurface, {{X(halfWall()), Y(h)}, {X(excavation_), Y(h)}},
                px(1.0));
            hatch(halfWall(), h, excavation_, h);
        }
    }

    void wall() {
        const double l = -halfWall(), r = halfWall();
        ProfilePrimitive& p =
            add(Kind::Polygon, Role::Wall, {{X(l), Y(0)}, {X(r), Y(0)}, {X(r), Y(L())}, {X(l), Y(L())}}, 0.0);
        p.filled = true;
        p.fill = kInk;
    }

    void supportLabel(double x, double depth, const std::string& label, Align align) {
        text(Role::SupportLabel, x, Y(depth) - f_.small.lineHeight - px(1.5), label, align);
    }

    void anchor(const ProfileSupport& s) {
        // From the wall into the retained soil at its angle below the
        // horizontal: the free length, then the bonded length, thicker.
        const double angle = s.angle > 0.0 && finite(s.angle) ? std::min(s.angle, 60.0) : 0.0;
        const double rad = angle * std::numbers::pi / 180.0;
        // For example, with L = 30 and 15°: 0.8 × 22.5 / cos 15° ≈ 18.6 and 0.55 × 30 = 16.5, so
        // the anchor is 16.5 long. The max(0.5, ·) keeps steep angles from stretching it.
        const double length = std::min(0.55 * L(), 0.8 * retained_ / std::max(0.5, std::cos(rad)));
        const double x0 = -halfWall(), y0 = s.depth;
        const auto at = [&](double t) {
            return ProfilePoint{x0 - t * length * std::cos(rad), y0 + t * length * std::sin(rad)};
        };
        const ProfilePoint bondStart = at(0.55), end = at(1.0);
        // The free part starts at the wall's excavation face and runs through the wall. The bonded
        // part covers the last 45% of the length.
        add(Kind::Line, Role::Anchor, {{X(halfWall()), Y(y0)}, {X(bondStart.x), Y(bondStart.y)}}, px(1.0));
        add(Kind::Line, Role::Anchor, {{X(bondStart.x), Y(bondStart.y)}, {X(end.x), Y(end.y)}}, px(3.2));
        // The head: a plate on the excavation face of the wall.
        const double plate = std::max(0.02 * L(), px(4) / s_.pixelsPerUnit);
        add(Kind::Line, Role::Anchor,
            {{X(halfWall()) + px(1.2), Y(y0 - plate)}, {X(halfWall()) + px(1.2), Y(y0 + plate)}}, px(2.4));
        const std::string label = angle > 0.0 ? "Anchor, " + number(angle, 1) + "\u00b0" : "Anchor";
        text(Role::SupportLabel, X(bondStart.x) - px(2), Y(bondStart.y) - f_.small.lineHeight - px(2), label,
             Align::Right);
    }

    // Where the next symbol in front of the wall at this device row starts:
    // symbols at one depth stand side by side, each with its label.
    double frontOf(double y) const {
        double x = X(halfWall());
        for (const auto& [row, right] : front_)
            if (std::abs(row - y) < f_.small.lineHeight) x = std::max(x, right + px(6));
        return x;
    }
    void taken(double y, double right) { front_.emplace_back(y, right); }
    void frontLabel(double x, double y, const std::string& label) {
        text(Role::SupportLabel, x, y - f_.small.lineHeight / 2, label);
        taken(y, x + f_.small.width(label));
    }

    void spring(const ProfileSupport& s) {
        // A spring from the excavation face to a fixed point.
        const double y = Y(s.depth), x0 = frontOf(y);
        // 18% of the excavation width on paper, but at least 28 points long.
        const double x1 = x0 + std::max(0.18 * excavation_ * s_.pixelsPerUnit, px(28));
        const double amplitude = px(3.2);
        // The first and last 15% are straight leads; six teeth alternate up and down between them,
        // and a bar with four gray strokes marks the fixed end.
        std::vector<ProfilePoint> zig{{x0, y}, {x0 + (x1 - x0) * 0.15, y}};
        const int teeth = 6;
        for (int k = 0; k < teeth; ++k) {
            const double t = 0.15 + 0.7 * (k + 0.5) / teeth;
            zig.push_back({x0 + (x1 - x0) * t, y + (k % 2 == 0 ? -amplitude : amplitude)});
        }
        zig.push_back({x0 + (x1 - x0) * 0.85, y});
        zig.push_back({x1, y});
        add(Kind::Polyline, Role::Spring, zig, px(0.9));
        add(Kind::Line, Role::Spring, {{x1, y - 2.5 * amplitude}, {x1, y + 2.5 * amplitude}}, px(1.4));
        for (int k = 0; k < 4; ++k) {
            const double yy = y - 2.2 * amplitude + k * 1.5 * amplitude;
            add(Kind::Line, Role::Spring, {{x1, yy}, {x1 + px(3), yy + px(3)}}, px(0.5), kLineGray);
        }
        frontLabel(x1 + px(5), y, "Spring");
    }

    void restraint(const ProfileSupport& s) {
        const double y = Y(s.depth), x0 = frontOf(y);
        const double size = px(6);
        double x = x0;
        // Case 1 draws a triangle, case 2 a clamp, and case 3 both side by side; x advances past
        // each shape so the label follows the last one.
        if (s.restraintCase == 1 || s.restraintCase == 3) {
            // Deflection held: a support pointing at the wall.
            ProfilePrimitive& t =
                add(Kind::Polygon, Role::Restraint,
                    {{x, y}, {x + 1.6 * size, y - size}, {x + 1.6 * size, y + size}}, px(0.9));
            t.filled = true;
            t.fill = 0xFFFFFF;
            x += 1.6 * size;
            add(Kind::Line, Role::Restraint, {{x + px(2), y - 1.3 * size}, {x + px(2), y + 1.3 * size}},
                px(1.2));
            x += px(2);
        }
        if (s.restraintCase == 2 || s.restraintCase == 3) {
            // Slope held: a clamp.
            ProfilePrimitive& c =
                add(Kind::Polygon, Role::Restraint,
                    {{x, y - size}, {x + 1.4 * size, y - size}, {x + 1.4 * size, y + size}, {x, y + size}},
                    px(0.9));
            c.filled = true;
            c.fill = 0x9A9A9A;
            x += 1.4 * size;
        }
        const char* what = s.restraintCase == 2   ? "Slope held"
                           : s.restraintCase == 3 ? "Deflection and slope held"
                                                  : "Deflection held";
        frontLabel(x + px(4), y, what);
    }

    void pyCurve(const ProfileSupport& s) {
        const double y = Y(s.depth), x0 = frontOf(y);
        // A dashed stub 22 points long stands for the p-y curve.
        const double x1 = x0 + px(22);
        add(Kind::Line, Role::PYCurve, {{x0, y}, {x1, y}}, px(0.9)).dashed = true;
        frontLabel(x1 + px(3), y, "p-y");
    }

    void supports() {
        for (const ProfileSupport& s : in_.supports) {
            // Supports at non-finite depths or outside 0 to L are skipped.
            if (!finite(s.depth) || s.depth < 0.0 || s.depth > L()) continue;
            switch (s.kind) {
            case ProfileSupport::Kind::Anchor:
                anchor(s);
                break;
            case ProfileSupport::Kind::Spring:
                spring(s);
                break;
            case ProfileSupport::Kind::Restraint:
                restraint(s);
                break;
            case ProfileSupport::Kind::PYCurve:
                pyCurve(s);
                break;
            }
        }
    }

    void depthScale() {
        if (!ruler_.valid) return;
        const double x = rulerX_;
        const double tick = px(4);
        add(Kind::Line, Role::DepthScale, {{x, Y(0)}, {x, Y(ruler_.max)}}, px(0.8));
        // The minorStep > 0 guard prevents an endless loop. The relative tolerance still draws the
        // tick at max when repeated addition lands just past it.
        for (double v = 0.0; ruler_.minorStep > 0 && v <= ruler_.max + 1e-9 * ruler_.max;
             v += ruler_.minorStep)
            add(Kind::Line, Role::DepthScale, {{x - tick / 2, Y(v)}, {x, Y(v)}}, px(0.5));
        for (std::size_t k = 0; k < ruler_.ticks.size(); ++k) {
            add(Kind::Line, Role::DepthScale, {{x - tick, Y(ruler_.ticks[k])}, {x, Y(ruler_.ticks[k])}},
                px(0.8));
            // labels[k] is the text for ticks[k], so the two lists are read in step.
            text(Role::DepthLabel, x - tick - px(2), Y(ruler_.ticks[k]) - f_.small.lineHeight / 2,
                 ruler_.labels[k], Align::Right);
        }
        // The title is placed above the highest ground point, inside the 2.2 small line heights
        // layOut reserved.
        text(Role::DepthTitle, x, Y(0) - rise_ * s_.pixelsPerUnit - 2.1 * f_.small.lineHeight,
             "Depth (" + in_.depthUnit() + ")", Align::Centre, Font::Bold);
    }

    // A vertical dimension from depth a to b at world x, with arrowheads and
    // its text beside it.
    void dimension(double x, double a, double b, const std::string& label) {
        const double xd = X(x), ya = Y(a), yb = Y(b);
        add(Kind::Line, Role::Dimension, {{xd, ya}, {xd, yb}}, px(0.6));
        // Heads are at most 5 points, or a third of the span for short dimensions. Each head
        // points outward to its own end.
        const double head = std::min(px(5), (yb - ya) / 3.0), half = head * 0.35;
        for (const auto& [y, dir] : {std::pair{ya, 1.0}, std::pair{yb, -1.0}}) {
            ProfilePrimitive& p =
                add(Kind::Polygon, Role::Dimension,
                    {{xd, y}, {xd - half, y + dir * head}, {xd + half, y + dir * head}}, 0.0);
            p.filled = true;
            p.fill = kInk;
        }
        // The label may run to about a line height past the world's right edge, plus another 60
        // points given in the fitted call.
        const double room = X(excavation_) + 0.9 * f_.normal.lineHeight - xd - px(3);
        const double mid = (ya + yb) / 2.0;
        text(Role::DimensionLabel, xd + px(3), mid - f_.small.lineHeight / 2,
             fitted(label, Font::Small, room + px(60)));
    }

    void dimensions() {
        const double h = in_.freeHeight;
        const double x = 0.72 * excavation_;
        const std::string unit = in_.depthUnit();
        // Extension lines from the wall's top, the excavation level and the tip.
        for (double depth : {0.0, h, L()}) {
            // Depths outside 0 to L or non-finite are skipped; the check also drops a non-finite
            // free height.
            if (!(depth >= 0.0 && depth <= L()) || !finite(depth)) continue;
            // Only at a positive excavation level does the extension line start 8 points before
            // the dimension line instead of at the wall's face.
            const double from = depth == h && h > 0.0 ? X(x) - px(8) : X(halfWall()) + px(3);
            add(Kind::Line, Role::Dimension, {{from, Y(depth)}, {X(x) + px(4), Y(depth)}}, px(0.4),
                kLineGray);
        }
        // A free height strictly inside the wall splits it into H and the embedment D = L - H. For
        // example, L = 30 and H = 12 give "H = 12 ft" and "D = 18 ft". Otherwise one dimension
        // shows the whole length.
        if (finite(h) && h > 0.0 && h < L()) {
            dimension(x, 0.0, h, "H = " + depthText(h, unit));
            dimension(x, h, L(), "D = " + depthText(L() - h, unit));
        } else {
            dimension(x, 0.0, L(), "L = " + depthText(L(), unit));
        }
    }

    void sideLabels() {
        const double hs = f_.small.lineHeight;
        // The retained label is lifted by half the rise, so it clears the sloping ground above the
        // mid-point of that side.
        text(Role::SideLabel, X(-retained_ / 2.0), Y(0) - rise_ * s_.pixelsPerUnit * 0.5 - 1.3 * hs,
             "Retained side", Align::Centre);
        text(Role::SideLabel, X(excavation_ * 0.45), Y(0) - 1.3 * hs, "Excavation side", Align::Centre);
    }

    void layerTexts() {
        if (!in_.drawLayers) return;
        const double hs = f_.small.lineHeight;
        const double x = X(-retained_) + px(4);
        const double room = X(-halfWall()) - x - px(6);
        for (const ProfileLayer& layer : in_.layers) {
            const double top = std::max(0.0, layer.top);
            const double bottom = std::min(layer.bottom, L() * 1.06);
            if (!(bottom > top)) continue;
            const double tall = (bottom - top) * s_.pixelsPerUnit;
            const double y = Y(top) + 0.25 * hs;
            // A layer at least 2.4 small line heights tall gets a bold name and a parameter line.
            // One at least 1.3 gets both on one small line. A thinner layer gets no text.
            if (tall >= 2.4 * hs) {
                text(Role::LayerName, x, y, fitted(layer.name, Font::Bold, room), Align::Left, Font::Bold);
                if (!layer.parameters.empty())
                    text(Role::LayerParameters, x, y + hs, fitted(layer.parameters, Font::Small, room));
            } else if (tall >= 1.3 * hs) {
                const std::string one =
                    layer.parameters.empty() ? layer.name : layer.name + ": " + layer.parameters;
                text(Role::LayerName, x, y, fitted(one, Font::Small, room));
            }
        }
    }

    // ---- beside the section

    void topView() {
        if (stripWidth_ <= 0.0) return;
        const double wa = in_.activeWidth, wp = in_.pyWidth;
        const double hs = f_.small.lineHeight;
        const double cx = strip_.x + stripWidth_ / 2.0;
        double y = strip_.y;
        text(Role::TopViewLabel, cx, y, "Top view", Align::Centre, Font::Bold);
        y += 1.6 * hs;
        // Five wall units, centre to centre Wa, each Wp wide, at a scale of
        // their own that fits the strip.
        const double available = std::max(1.0, stripHeight_ - 5.5 * hs);
        // The five circles span 4 Wa between the first and last centres plus one diameter Wp; each
        // circle may be at most 45% of the strip wide. For example, Wa = 36, Wp = 24, 400 pixels
        // available and a 150-pixel strip give min(2.81, 2.38) = 2.38 pixels per unit.
        const double scale = std::min(0.45 * stripWidth_ / wp, available / (4.0 * wa + wp));
        if (!(scale > 0.0) || !finite(scale)) return;
        const double r = wp * scale / 2.0;
        const double x = strip_.x + stripWidth_ * 0.35;
        for (int k = 0; k < 5; ++k) {
            ProfilePrimitive& c = add(Kind::Circle, Role::TopView, {{x, y + r + k * wa * scale}}, px(0.9));
            c.radius = r;
            c.filled = true;
            c.fill = 0xFFFFFF;
        }
        // Wa between the first two centres, on the right.
        const double xd = x + r + px(8);
        const double y1 = y + r, y2 = y + r + wa * scale;
        add(Kind::Line, Role::TopView, {{xd, y1}, {xd, y2}}, px(0.6));
        add(Kind::Line, Role::TopView, {{x, y1}, {xd + px(3), y1}}, px(0.4), kLineGray);
        add(Kind::Line, Role::TopView, {{x, y2}, {xd + px(3), y2}}, px(0.4), kLineGray);
        // Widths use the small unit, so English values are shown in inches, not feet.
        const std::string unit = in_.smallUnit();
        const int decimals = unit == "m" ? 2 : 1;
        text(Role::TopViewLabel, xd + px(3), (y1 + y2) / 2.0 - hs / 2.0,
             "Wa = " + number(wa, decimals) + " " + unit);
        const double below = y + 2 * r + 4 * wa * scale + 0.5 * hs;
        text(Role::TopViewLabel, x, below, "Wp = " + number(wp, decimals) + " " + unit, Align::Centre);
    }

    void titleBlock() {
        if (f_.surface != ProfileSurface::Page) return;
        const double hs = f_.small.lineHeight;
        const double x = titleBlock_.x, y = titleBlock_.y, w = titleWidth_, h = titleHeight_;
        // Five equal rows, between 0.2 small line heights of margin at the top and bottom.
        const double row = (h - 0.4 * hs) / 5.0;
        ProfilePrimitive& box =
            add(Kind::Polygon, Role::TitleBlock, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, px(1.0));
        box.filled = true;
        box.fill = 0xFFFFFF;
        for (int k = 1; k < 5; ++k)
            line(Role::TitleBlock, x, y + 0.2 * hs + k * row, x + w, y + 0.2 * hs + k * row, px(0.4));
        const double inset = 0.5 * hs;
        const double room = w - 2 * inset;
        const auto rowText = [&](int k, const std::string& left, const std::string& right, Font font) {
            const double ty = y + 0.2 * hs + k * row + (row - hs) / 2.0;
            // The right-hand text is never shortened. The left text gets what remains after it,
            // minus a line height of gap.
            const double rightWidth = right.empty() ? 0.0 : f_.small.width(right) + hs;
            text(Role::TitleBlockText, x + inset, ty, fitted(left, font, room - rightWidth), Align::Left,
                 font);
            if (!right.empty()) text(Role::TitleBlockText, x + w - inset, ty, right, Align::Right);
        };
        const std::string units = in_.units == 1   ? "English (lbs, in; depths in ft)"
                                  : in_.units == 2 ? "SI (kN, m)"
                                                   : "Other (F, L)";
        rowText(0, in_.title.empty() ? "Untitled wall" : in_.title, "", Font::Bold);
        rowText(1, "File: " + in_.fileName, "", Font::Small);
        rowText(2, "Wall profile (side view)", s_.scaleText, Font::Small);
        rowText(3, "Units: " + units, "", Font::Small);
        rowText(4, "Date: " + f_.date, "Page " + std::to_string(f_.page) + " of " + std::to_string(f_.pages),
                Font::Small);
    }

    const ProfileInput& in_;
    const ProfileFrame& f_;
    ProfileScene& s_;
    double retained_ = 0.0, excavation_ = 0.0, rise_ = 0.0, wallThickness_ = 0.0;
    double rulerX_ = 0.0;
    AxisScale ruler_;
    std::vector<std::pair<double, double>> front_; // rows in front of the wall and how far they are taken
    ProfilePoint strip_, titleBlock_;
    double stripWidth_ = 0.0, stripHeight_ = 0.0, titleWidth_ = 0.0, titleHeight_ = 0.0;
};

} // namespace

bool ProfileInput::drawable() const {
    // Requires wall stiffness rows, a positive finite length and a finite free height; without
    // these, profileScene returns an empty scene.
    return hasWallStiffness && wallLength > 0.0 && finite(wallLength) && finite(freeHeight);
}

std::string ProfileInput::depthUnit() const {
    return units == 1 ? "ft" : units == 2 ? "m" : "L";
}

std::string ProfileInput::smallUnit() const {
    return units == 1 ? "in" : units == 2 ? "m" : "L";
}

ProfileInput profileInput(const data::TProgramData& project) {
    const data::ProjectTables& t = project.Tables();
    ProfileInput in;
    in.hasWallStiffness = t.pileSect.rowCount() > 0;
    in.units = project.Units;
    // The project holds lengths in inches in English units; the section is
    // drawn in feet, as the depth axes of the graphs show it.
    const double toDepth = project.Units == data::kEnglish ? 1.0 / kInchesPerFoot : 1.0;
    const double increment = project.IncrementLength * toDepth;
    // The wall length is the number of increments times the increment length, already in depth
    // units.
    in.wallLength = project.Increments * increment;
    in.freeHeight = project.FreeHeight * toDepth;
    in.backfillSlope = project.BackfillSlope;
    in.activeWidth = project.ActiveWidth;
    in.pyWidth = project.PYWidth;
    in.title = project.Title;
    in.fileName = project.FileName;
    // The options as they stand now, not as the data file was last written:
    // the drawing follows the options while they are being edited.
    in.drawLayers = project.GeneratePY || (!project.UserPressure && project.GeneratedPressure);
    // Water depths are shown only when soil layers are.
    in.hasWater = in.drawLayers;
    in.waterRetained = project.WaterDepthBackfill * toDepth;
    in.waterExcavation = project.WaterDepthExcavation * toDepth;
    if (in.drawLayers) {
        const data::GridTable& soil = t.newSoil;
        // Layers are stacked: each starts where the one before it ends, and the first starts at
        // the surface.
        double top = 0.0;
        for (int r = 0; r < soil.rowCount(); ++r) {
            ProfileLayer layer;
            layer.soilType = soil.asInteger(0, r);
            layer.top = top;
            layer.bottom = soil.asFloat(1, r); // the table holds feet or metres
            layer.name = soilName(layer.soilType);
            // Parameters need at least two rows in the nested table, read as the layer's top and
            // bottom values. Columns the table does not have read as 0.
            if (const data::GridTable* p = soil.asTable(2, r); p != nullptr && p->rowCount() >= 2) {
                const auto values = [p](int row) {
                    const auto value = [p, row](int column) {
                        return column < p->columnCount() ? p->asFloat(column, row) : 0.0;
                    };
                    return SoilValues{value(0), value(1), value(2)};
                };
                layer.parameters = soilParameterLine(layer.soilType, values(0), values(1), project.Units);
            }
            top = layer.bottom;
            in.layers.push_back(std::move(layer));
        }
    }
    // Column 1 is the node, converted to depth by the increment. Column 0 is the restraint case,
    // clamped to 1 to 3 so restraint always draws a known symbol. The angle -1 is left unused.
    if (project.UseRestraints)
        for (int r = 0; r < t.soillayer.rowCount(); ++r)
            in.supports.push_back({ProfileSupport::Kind::Restraint, t.soillayer.asInteger(1, r) * increment,
                                   -1.0, std::clamp(t.soillayer.asInteger(0, r), 1, 3)});
    if (project.UseExternalPY)
        for (int r = 0; r < t.pyCurves2.rowCount(); ++r)
            in.supports.push_back({ProfileSupport::Kind::PYCurve, t.pyCurves2.asInteger(0, r) * increment});
    if (project.UseSprings) {
        // A spring above the excavation level is an anchor into the retained
        // soil; a concentrated load at its node with a lateral and an axial
        // part is its prestress, which gives its angle.
        const data::GridTable& loads = t.boundCond;
        // A load row counts when its columns 1 and 2 both name the node and both its lateral
        // (column 3) and axial (column 5) parts are non-zero. For example, lateral 100 and axial
        // 36.4 give atan2 ≈ 20°. Otherwise the result is -1.
        const auto angleAt = [&](int node) {
            if (!project.UseConcentratedLoads) return -1.0;
            for (int r = 0; r < loads.rowCount(); ++r)
                if (loads.asInteger(1, r) == node && loads.asInteger(2, r) == node) {
                    const double lateral = std::abs(loads.asFloat(3, r)),
                                 axial = std::abs(loads.asFloat(5, r));
                    if (lateral > 0.0 && axial > 0.0)
                        return std::atan2(axial, lateral) * 180.0 / std::numbers::pi;
                }
            return -1.0;
        };
        const data::GridTable& springs = t.soilStrength;
        for (int r = 0; r < springs.rowCount(); ++r) {
            const int from = springs.asInteger(1, r), to = springs.asInteger(2, r);
            // A row spanning two nodes adds a spring at each end and never an anchor. Only a
            // single-node row above the excavation level becomes an anchor.
            for (int node : from == to ? std::vector<int>{from} : std::vector<int>{from, to}) {
                const double depth = node * increment;
                if (from == to && depth < in.freeHeight)
                    in.supports.push_back({ProfileSupport::Kind::Anchor, depth, angleAt(node)});
                else
                    in.supports.push_back({ProfileSupport::Kind::Spring, depth});
            }
        }
    }
    return in;
}

std::string soilName(int soilType) {
    // Uses the same type codes as soilFill; unknown codes give an empty name, so the layer prints
    // no name.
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

std::string soilParameterLine(int soilType, const SoilValues& top, const SoilValues& bottom, int units) {
    // Every known type starts with the unit weight. The second and third values mean c, φ or qᵤ
    // depending on the type.
    const std::string gamma =
        "\u03b3 = " + valueRange(top.unitWeight, bottom.unitWeight) + unitWeightUnit(units);
    const auto phi = [](double a, double b) { return "\u03c6 = " + valueRange(a, b) + "\u00b0"; };
    switch (soilType) {
    case 1:
    case 2:
    case 3:
        return gamma + ", c = " + valueRange(top.second, bottom.second) + stressUnit(units);
    case 4:
        return gamma + ", " + phi(top.second, bottom.second);
    case 5:
        // Silt shows φ from the second value and c from the third.
        return gamma + ", " + phi(top.second, bottom.second) +
               ", c = " + valueRange(top.third, bottom.third) + stressUnit(units);
    case 6:
    case 7:
        return gamma + ", q\u1d64 = " + valueRange(top.second, bottom.second) + rockStrengthUnit(units);
    default:
        return {};
    }
}

double ProfileScene::depthAt(double y) const {
    // The inverse of the device mapping for y; it returns 0 until a scale has been set.
    return pixelsPerUnit > 0.0 ? (y - originY) / pixelsPerUnit : 0.0;
}

ProfileScene profileScene(const ProfileInput& input, const ProfileFrame& frame) {
    ProfileScene scene;
    // Any of the three text measures lacking a width function stops the build, since layout and
    // fitting measure text with all of them.
    if (!input.drawable() || !(frame.width > 0.0 && frame.height > 0.0) || !frame.normal.width ||
        !frame.small.width || !frame.bold.width)
        return scene;
    Builder(input, frame, scene).build();
    // An undrawable scene is always returned with no items.
    if (!scene.drawable) scene.items.clear();
    return scene;
}

double standardScale(double worldExtent, double paperInches, int units, std::string& name) {
    // paperInches: the paper inches a depth unit may take at most.
    const double perUnit = paperInches / std::max(worldExtent, 1e-12);
    if (units == 1) {
        // "1 in = N ft": the fewest feet to the inch that still fit.
        for (double feet : {1.0, 2.0, 4.0, 5.0, 8.0, 10.0, 16.0, 20.0, 25.0, 30.0, 40.0, 50.0, 60.0, 80.0,
                            100.0, 200.0, 500.0, 1000.0}) {
            if (1.0 / feet <= perUnit * (1 + 1e-9)) {
                name = "Scale 1 in = " + number(feet, 0) + " ft";
                return 1.0 / feet;
            }
        }
    } else {
        // 1:n: metres of wall to metres of paper.
        const double inchesPerMetre = 1000.0 / kMillimetresPerInch;
        for (double n : {10.0, 20.0, 25.0, 50.0, 75.0, 100.0, 125.0, 150.0, 200.0, 250.0, 300.0, 400.0, 500.0,
                         750.0, 1000.0, 2000.0, 5000.0}) {
            if (inchesPerMetre / n <= perUnit * (1 + 1e-9)) {
                name = "Scale 1:" + number(n, 0);
                return inchesPerMetre / n;
            }
        }
    }
    // When no standard ratio is small enough, the name is cleared and the requested size is
    // returned unchanged.
    name.clear();
    return perUnit;
}

std::string depthReadout(double depth) {
    if (!finite(depth)) return {};
    char buffer[64];
    // One decimal with two leading spaces and no unit; a non-finite depth gives an empty string
    // instead.
    std::snprintf(buffer, sizeof buffer, "  Depth: %.1f", depth);
    return buffer;
}

} // namespace kelda::results
