// The profile renderer: one drawing routine over a QPainter for the window and
// the printed page, so that the page shows what the window shows. The layout
// (kelda/results/profile_geometry.h) decides what goes where; this measures
// the fonts for it and strokes it.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include "kelda/results/profile_geometry.h"

class QPainter;
class QPaintDevice;
class QPrinter;

namespace kelda::profile {

// The frame of a drawing into `rect` of `device` in `font` (the small and
// bold texts are made from it) at `ppi` pixels per inch.
results::ProfileFrame makeFrame(results::ProfileSurface surface, const QRectF& rect, const QFont& font,
                                QPaintDevice* device, int ppi);

// Lays the profile out on the frame and draws it on white, with the fonts
// the frame was measured in. Returns the scene drawn (its mapping serves the
// mouse read-out).
results::ProfileScene renderProfile(QPainter& painter, const results::ProfileInput& input,
                                    const results::ProfileFrame& frame, const QFont& font);

// The job title of a printed profile.
inline const char* const kPrintJobTitle = "Soil-Pile Profile";

// Prints the profile on one landscape page of `printer` (a printer or a PDF
// file), at a standard scale, with a title block. Returns false with `error`
// set when the page cannot be started.
bool printProfile(QPrinter& printer, const results::ProfileInput& input, QString* error);

} // namespace kelda::profile
