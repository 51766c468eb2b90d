// The fill pictures of the soil column, drawn as strokes so that they are as
// crisp on paper and in SVG as on screen: clay (thin diagonal lines rising to
// the right), sand (regular dots), silt (staggered short dashes), strong rock
// (bricks) and weak rock (bricks with diagonal strokes). Each picture repeats
// a tile anchored at a fixed origin, so neighbouring bands line up.
#pragma once

#include <QPoint>
#include <QRect>

class QPainter;

namespace kelda::graphs {

// Pattern codes of the soil bands (x of a band's only point).
enum SoilPattern {
    kClayPattern = 1,
    kSandPattern = 7,
    kSiltPattern = 8,
    kStrongRockPattern = 9,
    kWeakRockPattern = 10
};

// Fills `rect` with the picture of `code` in black, its tiles anchored at
// `origin` and scaled by `scale` (1: the screen tiles of 80 x 80 pixels, and
// 30 x 42 for silt). Any other code draws nothing. The painter's clip is left
// as it was.
void fillSoilPattern(QPainter& painter, const QRect& rect, int code, QPoint origin, double scale);

} // namespace kelda::graphs
