#include "tables/help_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "kelda/data/project_tables.h"

namespace kelda::tables {

namespace {

// Both drawings are laid out on a 300 x 200 sheet and scaled to the widget.
constexpr qreal kSheetWidth = 300;
constexpr qreal kSheetHeight = 200;

const QColor kSoil(232, 216, 176);
const QColor kSoilDots(170, 140, 90);
const QColor kWall(120, 120, 128);
const QColor kInk(40, 40, 40);
const QColor kLoad(190, 50, 40);

void drawSoil(QPainter& p, const QRectF& r) {
    p.fillRect(r, kSoil);
    p.setPen(QPen(kSoilDots, 1.2));
    // A regular sprinkle of grains: enough to read as soil, no noise.
    for (qreal y = r.top() + 6; y < r.bottom() - 2; y += 10)
        for (qreal x = r.left() + (static_cast<int>(y) / 10 % 2 ? 4 : 9); x < r.right() - 2; x += 10)
            p.drawPoint(QPointF(x, y));
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(r.topLeft(), r.topRight());
}

void drawArrow(QPainter& p, QPointF from, QPointF to, qreal head = 5) {
    p.drawLine(from, to);
    const qreal angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const QPointF a(to.x() - head * std::cos(angle - 0.45), to.y() - head * std::sin(angle - 0.45));
    const QPointF b(to.x() - head * std::cos(angle + 0.45), to.y() - head * std::sin(angle + 0.45));
    QPainterPath tip;
    tip.moveTo(to);
    tip.lineTo(a);
    tip.lineTo(b);
    tip.closeSubpath();
    p.fillPath(tip, p.pen().color());
}

void drawWall(QPainter& p, const QRectF& r) {
    p.fillRect(r, kWall);
    p.setPen(QPen(kInk, 1.2));
    p.drawRect(r);
}

void setSmallFont(QPainter& p, qreal points) {
    QFont f = p.font();
    f.setPointSizeF(points);
    p.setFont(f);
}

// Earth pressure on the wall: the backfill on the left, the excavation on the
// right, and the distributed load acting on the wall from the backfill side,
// given against the depth measured down from the top of the wall.
void paintPressure(QPainter& p) {
    const QRectF wall(176, 22, 8, 168);
    drawSoil(p, QRectF(8, 40, 168, 150));
    drawSoil(p, QRectF(184, 118, 108, 72));
    drawWall(p, wall);

    // The pressure diagram, increasing with depth, arrows pushing on the wall.
    QPolygonF diagram;
    diagram << QPointF(176, 40) << QPointF(150, 40) << QPointF(96, 176) << QPointF(176, 176);
    p.setPen(QPen(kLoad, 1.5));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawPolygon(diagram);
    p.setBrush(Qt::NoBrush);
    for (qreal y = 56; y < 176; y += 20) {
        const qreal x = 150 - (y - 40) * 54.0 / 136.0;
        drawArrow(p, QPointF(x + 2, y), QPointF(175, y));
    }

    // Depth, measured downward from the top of the wall.
    p.setPen(QPen(kInk, 1.2, Qt::DashLine));
    p.drawLine(QPointF(30, 22), QPointF(176, 22));
    p.setPen(QPen(kInk, 1.2));
    drawArrow(p, QPointF(40, 22), QPointF(40, 132));
    p.drawLine(QPointF(34, 132), QPointF(96 + (176 - 132) * 54.0 / 136.0 + 4, 132));

    setSmallFont(p, 8);
    p.setPen(kInk);
    p.drawText(QRectF(44, 70, 70, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("depth"));
    p.drawText(QRectF(8, 4, 160, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("top of wall"));
    p.drawText(QRectF(186, 98, 110, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("excavation"));
    p.drawText(QRectF(190, 26, 106, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("wall"));
    p.setPen(kLoad);
    p.drawText(QRectF(102, 140, 70, 30), Qt::AlignCenter, QStringLiteral("p"));
    p.setPen(kInk);
    p.drawText(QRectF(8, 176, 160, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("backfill"));
}

void drawZigzag(QPainter& p, QPointF from, QPointF to, int teeth = 6, qreal amplitude = 6) {
    const qreal lead = 8;
    const qreal length = to.x() - from.x();
    QPainterPath path(from);
    path.lineTo(from.x() + lead, from.y());
    const qreal step = (length - 2 * lead) / (2 * teeth);
    for (int i = 0; i < 2 * teeth; ++i)
        path.lineTo(from.x() + lead + step * (i + 0.5), from.y() + (i % 2 ? amplitude : -amplitude));
    path.lineTo(to.x() - lead, to.y());
    path.lineTo(to);
    p.drawPath(path);
}

void drawFixedSupport(QPainter& p, qreal x, qreal top, qreal bottom) {
    p.drawLine(QPointF(x, top), QPointF(x, bottom));
    for (qreal y = top + 2; y < bottom; y += 6) p.drawLine(QPointF(x, y), QPointF(x + 6, y - 6));
}

// A tie-back anchor and its model: the anchor rod from the wall into the
// backfill ends in a grouted body, and the program represents such a support
// by a lateral spring (force per deflection) and a rotational spring (moment
// per rotation) at the wall's node.
void paintTieBack(QPainter& p) {
    const QRectF wall(136, 20, 8, 170);
    drawSoil(p, QRectF(8, 36, 128, 154));
    drawSoil(p, QRectF(144, 140, 148, 50));
    drawWall(p, wall);

    // The anchor: rod, then the grouted length deep in the backfill.
    p.setPen(QPen(kInk, 2));
    const QPointF head(136, 66);
    const QPointF groutStart(78, 96);
    const QPointF end(22, 125);
    p.drawLine(head, groutStart);
    p.setPen(QPen(QColor(110, 110, 110), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(groutStart, end);
    p.setPen(QPen(kInk, 2));
    p.drawLine(QPointF(144, 60), QPointF(144, 72)); // the anchor plate
    p.drawLine(QPointF(146, 60), QPointF(146, 72));

    // The equivalent lateral spring, to a fixed support on the right.
    p.setPen(QPen(kLoad, 1.5));
    drawZigzag(p, QPointF(146, 66), QPointF(244, 66));
    p.setPen(QPen(kInk, 1.5));
    drawFixedSupport(p, 244, 52, 80);

    // The rotational spring: a coil around the same node.
    p.setPen(QPen(kLoad, 1.5));
    QPainterPath coil;
    const QPointF c(170, 104);
    for (int i = 0; i <= 60; ++i) {
        const qreal t = i / 60.0 * 2.5 * M_PI;
        const qreal r = 3 + 2.8 * t;
        const QPointF q(c.x() + r * std::cos(t), c.y() + r * std::sin(t));
        if (i == 0)
            coil.moveTo(q);
        else
            coil.lineTo(q);
    }
    p.drawPath(coil);
    p.drawLine(QPointF(144, 104), c);

    setSmallFont(p, 8);
    p.setPen(kInk);
    p.drawText(QRectF(8, 2, 126, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("tie-back anchor"));
    p.drawText(QRectF(150, 28, 146, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("lateral spring"));
    p.drawText(QRectF(200, 92, 96, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("rotational\nspring"));
    p.drawText(QRectF(150, 150, 140, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("excavation"));
    p.drawText(QRectF(8, 172, 126, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("backfill"));
}

} // namespace

HelpPicture::HelpPicture(const QString& name, QWidget* parent) : QWidget(parent), m_name(name) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(name);
}

bool HelpPicture::isKnown(const QString& name) {
    return name == QLatin1String(kelda::data::kPressurePicture) ||
           name == QLatin1String(kelda::data::kTieBackPicture);
}

QSize HelpPicture::sizeHint() const {
    return {static_cast<int>(kSheetWidth), static_cast<int>(kSheetHeight)};
}

void HelpPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const qreal scale = std::min(width() / kSheetWidth, height() / kSheetHeight);
    p.translate((width() - kSheetWidth * scale) / 2, (height() - kSheetHeight * scale) / 2);
    p.scale(scale, scale);
    if (m_name == QLatin1String(kelda::data::kPressurePicture))
        paintPressure(p);
    else if (m_name == QLatin1String(kelda::data::kTieBackPicture))
        paintTieBack(p);
    p.resetTransform();
    p.setPen(QColor(160, 160, 160));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace kelda::tables
