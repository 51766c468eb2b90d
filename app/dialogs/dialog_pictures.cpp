/*
 * Paints one of four explanatory diagrams, chosen by the Kind given at construction, with lines,
 * fills and text rather than a loaded image. Each picture is laid out in a fixed logical sheet
 * from sheetOf. paintEvent scales that sheet uniformly to fit the widget, centres it, and
 * dispatches on the kind, so every coordinate in the paint functions is in sheet units. The
 * helpers for soil, wall, arrows, dimensions and water tables change the painter's pen, brush or
 * font and leave them changed, so later drawing in the same function inherits that state.
 */
#include "dialogs/dialog_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelda::dialogs {

namespace {

const QColor kSoil(232, 216, 176);
const QColor kSoilDots(170, 140, 90);
const QColor kWall(120, 120, 128);
const QColor kInk(40, 40, 40);
const QColor kLoad(190, 50, 40);
const QColor kWater(40, 110, 200);

// The paint functions are laid out in these sheet units. Surcharge and ConcentratedLoad break out
// to the shared 300 by 200 default; naming them keeps the switch covering every Kind.
QSizeF sheetOf(DialogPicture::Kind kind) {
    switch (kind) {
    case DialogPicture::Kind::WallPlan:
        return {300, 110};
    case DialogPicture::Kind::WallElevation:
        return {300, 220};
    case DialogPicture::Kind::Surcharge:
    case DialogPicture::Kind::ConcentratedLoad:
        break;
    }
    return {300, 200};
}

// Changes the painter's font in place, so later text keeps this size and slant until the next
// call.
void setFontPoints(QPainter& p, qreal points, bool italic = false) {
    QFont f = p.font();
    f.setPointSizeF(points);
    f.setItalic(italic);
    p.setFont(f);
}

void text(QPainter& p, const QRectF& r, const QString& s,
          Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
    p.drawText(r, a, s);
}

// Soil below a polygon's outline, with a regular sprinkle of grains.
void drawSoil(QPainter& p, const QPolygonF& outline) {
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    p.fillPath(path, kSoil);
    // The clip and the dot pen are undone by restore, so callers get their pen back and are not
    // clipped.
    p.save();
    p.setClipPath(path);
    p.setPen(QPen(kSoilDots, 1.2));
    const QRectF r = outline.boundingRect();
    // Rows of grains run every 10 units from 6 below the top. Each row starts 4 or 9 from the
    // left, by the parity of int(y)/10, which staggers the rows: with a top of 0, row y=6 starts
    // at 9 and row y=16 at 4. Only the bounding rectangle is walked; the clip keeps the grains
    // inside a sloped outline.
    for (qreal y = r.top() + 6; y < r.bottom() - 2; y += 10)
        for (qreal x = r.left() + (static_cast<int>(y) / 10 % 2 ? 4 : 9); x < r.right() - 2; x += 10)
            p.drawPoint(QPointF(x, y));
    p.restore();
}

// The rectangle form also draws a ground line along the top edge and leaves that ink pen set.
void drawSoil(QPainter& p, const QRectF& r) {
    drawSoil(p, QPolygonF(r));
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(r.topLeft(), r.topRight());
}

void drawWall(QPainter& p, const QRectF& r) {
    p.fillRect(r, kWall);
    p.setPen(QPen(kInk, 1.2));
    p.drawRect(r);
}

void drawArrow(QPainter& p, QPointF from, QPointF to, qreal head = 5) {
    p.drawLine(from, to);
    // Each barb of the head lies head units back from the tip, 0.45 rad either side of the shaft.
    // The head is filled with the pen's colour so it matches the shaft.
    const qreal angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    QPainterPath tip;
    tip.moveTo(to);
    tip.lineTo(to.x() - head * std::cos(angle - 0.45), to.y() - head * std::sin(angle - 0.45));
    tip.lineTo(to.x() - head * std::cos(angle + 0.45), to.y() - head * std::sin(angle + 0.45));
    tip.closeSubpath();
    p.fillPath(tip, p.pen().color());
}

// A dimension between two points: a line with arrow heads at both ends.
void drawDimension(QPainter& p, QPointF a, QPointF b) {
    // Both arrows start at the midpoint, so one line spans a to b with heads pointing outward.
    const QPointF middle = (a + b) / 2;
    drawArrow(p, middle, a, 4.5);
    drawArrow(p, middle, b, 4.5);
}

// The water table mark: a line and the inverted triangle above it.
void drawWaterTable(QPainter& p, qreal left, qreal right, qreal y) {
    // Leaves a solid water pen and no brush set; callers set their own pen afterwards.
    p.setPen(QPen(kWater, 1.5, Qt::DashLine));
    p.drawLine(QPointF(left, y), QPointF(right, y));
    const qreal x = (left + right) / 2;
    QPolygonF mark;
    // The inverted triangle's base is 8 above the line and its apex 1 above it.
    mark << QPointF(x - 5, y - 8) << QPointF(x + 5, y - 8) << QPointF(x, y - 1);
    p.setPen(QPen(kWater, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(mark);
    p.drawLine(QPointF(x - 3, y + 3), QPointF(x + 3, y + 3));
}

// The wall in its soil: the free height H from the top of the wall down to the
// excavation, the two water tables measured down from the top of the wall, the
// backfill rising at the slope Beta and the uniform load on it.
void paintElevation(QPainter& p) {
    const qreal top = 62; // top of the wall and of the backfill
    const qreal excavation = 132;
    const qreal wallX = 150;
    // The backfill's 18 degrees; the Beta arc at 139 also sweeps 18 degrees, so change both
    // together.
    const qreal slope = 18.0 * M_PI / 180.0;
    const qreal farLeft = 12;
    // The backfill climbs from the wall to the far left. (150 - 12) × tan 18° ≈ 44.8, so the
    // backfill's far corner sits near y = 17.2.
    const qreal rise = (wallX - farLeft) * std::tan(slope);

    QPolygonF backfill;
    backfill << QPointF(farLeft, top - rise) << QPointF(wallX, top) << QPointF(wallX, 214)
             << QPointF(farLeft, 214);
    drawSoil(p, backfill);
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(QPointF(farLeft, top - rise), QPointF(wallX, top));
    // The excavation soil starts at the wall's far face (wallX + 8 = 158), is 130 wide, and runs
    // from the excavation level 132 down to 214.
    drawSoil(p, QRectF(wallX + 8, excavation, 288 - wallX - 8, 214 - excavation));
    // Drawn after the soil so the wall covers the soil edges; 62 + 152 reaches the soil bottom at
    // 214.
    drawWall(p, QRectF(wallX, top, 8, 152));

    // The uniform load on the backfill surface.
    p.setPen(QPen(kLoad, 1.3));
    // Arrows stand at x = 30, 52, 74, 96, 118 and 140, each ending 1 above the sloped surface at
    // its x.
    for (qreal x = 30; x < wallX - 6; x += 22) {
        const qreal surface = top - (wallX - x) * std::tan(slope);
        drawArrow(p, QPointF(x, surface - 16), QPointF(x, surface - 1), 4);
    }
    // The bar joins the tails of the first and last arrows, 16 above the surface; 10 is wallX
    // minus the last x, 140.
    p.drawLine(QPointF(30, top - (wallX - 30) * std::tan(slope) - 16),
               QPointF(140, top - 10 * std::tan(slope) - 16));
    setFontPoints(p, 8, true);
    text(p, QRectF(44, 2, 40, 14), QStringLiteral("q"));

    // Beta: the angle of the backfill surface with the horizontal.
    p.setPen(QPen(kInk, 1, Qt::DotLine));
    p.drawLine(QPointF(wallX - 60, top), QPointF(wallX, top));
    p.setPen(QPen(kInk, 1.1));
    const QRectF arc(wallX - 46, top - 46, 92, 92);
    // Qt arc angles are in sixteenths of a degree. This starts at 180 degrees, pointing left from
    // the wall top, and sweeps 18 degrees clockwise up to the backfill surface.
    p.drawArc(arc, 180 * 16, -static_cast<int>(18 * 16));
    text(p, QRectF(wallX - 78, top - 17, 28, 14), QStringLiteral("Beta"), Qt::AlignRight | Qt::AlignVCenter);

    // The water tables, each measured down from the top of the wall.
    const qreal waterBackfill = 104;
    const qreal waterExcavation = 168;
    // The backfill table spans the backfill side; the excavation table starts at the wall's far
    // face.
    drawWaterTable(p, farLeft, wallX, waterBackfill);
    drawWaterTable(p, wallX + 8, 288, waterExcavation);

    // A dashed extension of the wall top over the excavation side, from which H and DWe are
    // measured.
    p.setPen(QPen(kInk, 1, Qt::DashLine));
    p.drawLine(QPointF(wallX + 8, top), QPointF(292, top));
    p.setPen(QPen(kInk, 1.1));
    // DWb runs from the top to 104, H to the excavation at 132, and DWe to 168, each at its own x
    // so they do not overlap.
    drawDimension(p, QPointF(112, top), QPointF(112, waterBackfill));
    drawDimension(p, QPointF(196, top), QPointF(196, excavation));
    drawDimension(p, QPointF(266, top), QPointF(266, waterExcavation));
    // An extension line at the excavation level, reaching under the H dimension at x = 196.
    p.drawLine(QPointF(wallX + 8, excavation), QPointF(204, excavation));

    setFontPoints(p, 8, true);
    p.setPen(kInk);
    text(p, QRectF(70, 74, 40, 14), QStringLiteral("DWb"), Qt::AlignRight | Qt::AlignVCenter);
    text(p, QRectF(200, 90, 30, 14), QStringLiteral("H"));
    text(p, QRectF(232, 106, 32, 14), QStringLiteral("DWe"), Qt::AlignRight | Qt::AlignVCenter);
    setFontPoints(p, 8);
    text(p, QRectF(wallX + 12, top - 18, 130, 14), QStringLiteral("top of wall"));
    text(p, QRectF(16, 196, 120, 16), QStringLiteral("backfill"));
    text(p, QRectF(wallX + 14, 196, 130, 16), QStringLiteral("excavation"));
}

// Seen from above: wall units of width Wp at a centre-to-centre spacing Wa.
void paintPlan(QPainter& p) {
    drawSoil(p, QPolygonF(QRectF(6, 6, 288, 40)));
    p.setPen(QPen(kInk, 1.2));
    p.drawLine(QPointF(6, 46), QPointF(294, 46));
    // With these values, the unit centres are at 45, 115, 185 and 255.
    const qreal wp = 22;
    const qreal wa = 70;
    for (int k = 0; k < 4; ++k) {
        const qreal centre = 45 + k * wa;
        // Each unit is centred on y = 46, the line between backfill and excavation.
        QRectF unit(centre - wp / 2, 46 - wp / 2, wp, wp);
        p.setBrush(kWall);
        p.setPen(QPen(kInk, 1.2));
        p.drawEllipse(unit);
        p.setPen(QPen(kInk, 0.8, Qt::DashDotLine));
        p.drawLine(QPointF(centre, 20), QPointF(centre, 94));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 1.1));
    // Wa spans the first two centres, 45 to 115.
    drawDimension(p, QPointF(45, 86), QPointF(45 + wa, 86));
    // Wp is shown on the third unit (centre 185 = 45 + 2 × 70). Extension lines are drawn at its
    // edges, with arrows pointing inward from outside, since 22 units leave no room for arrows
    // between the edges.
    p.drawLine(QPointF(185 - wp / 2, 46), QPointF(185 - wp / 2, 80));
    p.drawLine(QPointF(185 + wp / 2, 46), QPointF(185 + wp / 2, 80));
    drawArrow(p, QPointF(185 - wp / 2 - 16, 74), QPointF(185 - wp / 2, 74), 4.5);
    drawArrow(p, QPointF(185 + wp / 2 + 16, 74), QPointF(185 + wp / 2, 74), 4.5);

    setFontPoints(p, 8, true);
    p.setPen(kInk);
    text(p, QRectF(45, 88, wa, 16), QStringLiteral("Wa"), Qt::AlignHCenter | Qt::AlignVCenter);
    text(p, QRectF(215, 66, 30, 16), QStringLiteral("Wp"));
    setFontPoints(p, 8);
    text(p, QRectF(12, 8, 140, 14), QStringLiteral("backfill (plan view)"));
    text(p, QRectF(232, 88, 64, 16), QStringLiteral("excavation"), Qt::AlignRight | Qt::AlignVCenter);
}

// Loads on the backfill surface at a distance X from the wall: a point load, a
// line load running along the wall, and a strip load of width W.
void paintSurcharge(QPainter& p) {
    const qreal surface = 86;
    const qreal wallX = 222;
    drawSoil(p, QRectF(6, surface, wallX - 6, 194 - surface));
    drawSoil(p, QRectF(wallX + 8, 150, 286 - wallX, 44));
    drawWall(p, QRectF(wallX, surface, 8, 108));

    p.setPen(QPen(kLoad, 1.6));
    // Strip load: a row of arrows under its bar.
    const qreal stripLeft = 20;
    const qreal stripRight = 84;
    p.drawLine(QPointF(stripLeft, surface - 20), QPointF(stripRight, surface - 20));
    // The arrows fall at x = 20, 37, 54 and 71; the next, 88, passes stripRight + 0.5, so the loop
    // stops. The half unit only admits an arrow landing on stripRight itself.
    for (qreal x = stripLeft; x <= stripRight + 0.5; x += 17)
        drawArrow(p, QPointF(x, surface - 20), QPointF(x, surface - 1), 4);
    // Point load.
    drawArrow(p, QPointF(112, surface - 42), QPointF(112, surface - 1), 6);
    // Line load: the arrow onto a line that runs along the wall, drawn in
    // perspective.
    drawArrow(p, QPointF(182, surface - 42), QPointF(182, surface - 1), 6);
    // A short slanted stroke through the arrow's tip stands for the line load running along the
    // wall.
    p.drawLine(QPointF(172, surface + 6), QPointF(192, surface - 6));

    p.setPen(QPen(kInk, 1.1));
    // For the strip, the point and the line load in turn, an extension line runs down from the
    // load's x and a dimension runs to the wall. They use the staggered heights 112, 126 and 140
    // so the three X dimensions stack. The strip is measured from its right edge.
    for (const auto& [from, y] : {std::pair{stripRight, 112.0}, {112.0, 126.0}, {182.0, 140.0}}) {
        p.drawLine(QPointF(from, surface + 2), QPointF(from, y + 4));
        drawDimension(p, QPointF(from, y), QPointF(wallX, y));
    }
    drawDimension(p, QPointF(stripLeft, surface - 30), QPointF(stripRight, surface - 30));

    setFontPoints(p, 8, true);
    p.setPen(kInk);
    text(p, QRectF(stripLeft, surface - 46, stripRight - stripLeft, 14), QStringLiteral("W"),
         Qt::AlignHCenter | Qt::AlignVCenter);
    // This repeats the list at 224 to centre each X label above its dimension; the two lists must
    // change together.
    for (const auto& [from, y] : {std::pair{stripRight, 112.0}, {112.0, 126.0}, {182.0, 140.0}})
        text(p, QRectF(from, y - 13, wallX - from, 12), QStringLiteral("X"),
             Qt::AlignHCenter | Qt::AlignVCenter);
    setFontPoints(p, 8);
    p.setPen(kLoad);
    text(p, QRectF(6, 4, 100, 14), QStringLiteral("Strip Load"));
    text(p, QRectF(72, 4, 80, 14), QStringLiteral("Point Load"), Qt::AlignHCenter | Qt::AlignVCenter);
    text(p, QRectF(142, 4, 80, 14), QStringLiteral("Line Load"), Qt::AlignHCenter | Qt::AlignVCenter);
    p.setPen(kInk);
    text(p, QRectF(12, 176, 120, 16), QStringLiteral("backfill"));
    text(p, QRectF(wallX + 10, 132, 70, 16), QStringLiteral("excavation"));
}

// Loads applied at nodes of the wall: a lateral load, a moment and, at the top,
// an axial load.
void paintConcentratedLoad(QPainter& p) {
    const qreal wallX = 146;
    const qreal top = 44;
    drawSoil(p, QRectF(8, top, wallX - 8, 190 - top));
    drawSoil(p, QRectF(wallX + 8, 136, 284 - wallX, 54));
    drawWall(p, QRectF(wallX, top, 8, 146));

    const QPointF lateralNode(wallX + 4, 76);
    const QPointF momentNode(wallX + 4, 108);
    p.setPen(QPen(kLoad, 1.8));
    // The axial arrow comes down onto the top node at the wall's centre line, wallX + 4.
    drawArrow(p, QPointF(wallX + 4, 6), QPointF(wallX + 4, top - 1), 6);
    drawArrow(p, QPointF(wallX - 44, lateralNode.y()), QPointF(wallX - 1, lateralNode.y()), 6);
    QPainterPath curl;
    const QRectF ring(momentNode.x() - 20, momentNode.y() - 20, 40, 40);
    // Qt angles run counterclockwise from three o'clock. The curl starts at 120 degrees and sweeps
    // 240 clockwise, ending at -120, the angle a below is built from.
    curl.arcMoveTo(ring, 120);
    curl.arcTo(ring, 120, -240);
    p.setBrush(Qt::NoBrush);
    p.drawPath(curl);
    // The arrow head is placed at the end point of the curl.
    const QPointF end = curl.currentPosition();
    const qreal a = -240.0 * M_PI / 180.0 + 120.0 * M_PI / 180.0;
    drawArrow(p, end + QPointF(6 * std::sin(a), 6 * std::cos(a)), end, 6);

    p.setPen(QPen(kInk, 1));
    p.setBrush(kInk);
    // Filled dots mark the three nodes the loads act on.
    for (const QPointF& node : {QPointF(wallX + 4, top), lateralNode, momentNode})
        p.drawEllipse(node, 2.5, 2.5);
    p.setBrush(Qt::NoBrush);

    setFontPoints(p, 8);
    p.setPen(kLoad);
    text(p, QRectF(wallX + 12, 4, 120, 16), QStringLiteral("Axial Load"));
    text(p, QRectF(12, lateralNode.y() - 20, 100, 16), QStringLiteral("Lateral Load"));
    text(p, QRectF(wallX + 30, momentNode.y() - 8, 100, 16), QStringLiteral("Moment"));
    p.setPen(kInk);
    text(p, QRectF(wallX + 12, top - 2, 120, 16), QStringLiteral("node"));
    text(p, QRectF(12, 172, 120, 16), QStringLiteral("backfill"));
    text(p, QRectF(wallX + 14, 166, 130, 16), QStringLiteral("excavation"));
}

} // namespace

// With a fixed policy, layouts give the widget its sizeHint, the sheet size.
DialogPicture::DialogPicture(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize DialogPicture::sizeHint() const {
    return sheetOf(m_kind).toSize();
}

void DialogPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const QSizeF sheet = sheetOf(m_kind);
    // The smaller ratio keeps the sheet's aspect. A 450 by 200 widget showing a 300 by 200 sheet
    // gives min(1.5, 1) = 1, with a shift of (450 − 300) / 2 = 75 to centre it.
    const qreal scale = std::min(width() / sheet.width(), height() / sheet.height());
    p.translate((width() - sheet.width() * scale) / 2, (height() - sheet.height() * scale) / 2);
    p.scale(scale, scale);
    switch (m_kind) {
    case Kind::WallElevation:
        paintElevation(p);
        break;
    case Kind::WallPlan:
        paintPlan(p);
        break;
    case Kind::Surcharge:
        paintSurcharge(p);
        break;
    case Kind::ConcentratedLoad:
        paintConcentratedLoad(p);
        break;
    }
    // The frame is drawn in widget pixels around the whole widget; the -1 adjustment keeps its
    // right and bottom edges inside the widget.
    p.resetTransform();
    p.setPen(QColor(160, 160, 160));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace kelda::dialogs
