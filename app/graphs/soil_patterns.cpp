#include "graphs/soil_patterns.h"

#include <QLine>
#include <QPainter>
#include <QVector>

#include <cmath>

namespace kelda::graphs {

namespace {

struct Tile {
    int width, height;
};

// The tile sizes on screen: 80 x 80, and 30 x 42 for the silt dashes.
Tile tileFor(int code) {
    return code == kSiltPattern ? Tile{30, 42} : Tile{80, 80};
}

int scaled(double v, double scale) {
    return static_cast<int>(std::lround(v * scale));
}

// Adds the strokes of one tile whose top-left corner is (x, y).
void addTile(QVector<QLine>& lines, QVector<QPoint>& dots, int code, int x, int y, double s) {
    auto line = [&](double x1, double y1, double x2, double y2) {
        lines.append(QLine(x + scaled(x1, s), y + scaled(y1, s), x + scaled(x2, s), y + scaled(y2, s)));
    };
    switch (code) {
    case kClayPattern:
        // Diagonals rising to the right, 10 pixels apart along each edge;
        // each tile carries the pieces that continue in its neighbours.
        for (int k = 0; k < 80; k += 10) {
            if (k > 0) line(0, k, k, 0);
            line(k, 80, 80, k);
        }
        break;
    case kSandPattern:
        for (int j = 4; j < 80; j += 8)
            for (int i = 4 + (j / 8 % 2) * 4; i < 80; i += 8)
                dots.append(QPoint(x + scaled(i, s), y + scaled(j, s)));
        break;
    case kSiltPattern:
        // Two rows of dashes per tile, the second shifted by half a tile.
        line(3, 10, 12, 10);
        line(18, 31, 27, 31);
        break;
    case kStrongRockPattern:
    case kWeakRockPattern:
        // Bricks 40 x 20, every other course shifted by half a brick.
        for (int row = 0; row < 4; ++row) {
            const double top = row * 20;
            line(0, top, 80, top);
            const double shift = row % 2 ? 20 : 0;
            for (double bx = shift; bx < 80; bx += 40) line(bx, top, bx, top + 20);
            if (code == kWeakRockPattern)
                for (double bx = shift; bx < 80; bx += 40) line(bx + 12, top + 16, bx + 24, top + 4);
        }
        break;
    default:
        break;
    }
}

} // namespace

void fillSoilPattern(QPainter& painter, const QRect& rect, int code, QPoint origin, double scale) {
    if (rect.isEmpty()) return;
    if (code != kClayPattern && code != kSandPattern && code != kSiltPattern && code != kStrongRockPattern &&
        code != kWeakRockPattern)
        return;
    if (!(scale > 0.05)) scale = 1.0;
    const Tile tile = tileFor(code);
    const int tw = std::max(1, scaled(tile.width, scale)), th = std::max(1, scaled(tile.height, scale));
    // The first tile at or before the rectangle's corner, on the grid of `origin`.
    auto gridStart = [](int from, int o, int step) {
        int d = from - o;
        int k = d >= 0 ? d / step : -((-d + step - 1) / step);
        return o + k * step;
    };
    QVector<QLine> lines;
    QVector<QPoint> dots;
    for (int y = gridStart(rect.top(), origin.y(), th); y <= rect.bottom(); y += th)
        for (int x = gridStart(rect.left(), origin.x(), tw); x <= rect.right(); x += tw)
            addTile(lines, dots, code, x, y, scale);

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::black);
    pen.setWidth(std::max(1, scaled(1, scale)));
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    if (!lines.isEmpty()) painter.drawLines(lines);
    if (!dots.isEmpty()) {
        if (pen.width() > 1) {
            // Dots of more than a pixel as small squares, so that they are
            // seen on paper.
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            const int d = pen.width() + 1;
            for (const QPoint& p : dots) painter.drawRect(QRect(p.x() - d / 2, p.y() - d / 2, d, d));
        } else {
            painter.drawPoints(dots.constData(), int(dots.size()));
        }
    }
    painter.restore();
}

} // namespace kelda::graphs
