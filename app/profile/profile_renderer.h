// The profile renderer: one drawing routine over a QPainter for the window and
// the printed page, so that the page shows what the window shows. The layout
// (kelda/results/profile_geometry.h) decides what goes where; this strokes it.
#pragma once

#include <QColor>
#include <QString>

#include "kelda/results/profile_geometry.h"

class QFont;
class QPainter;
class QPrinter;

namespace kelda::profile {

// Draws the profile into the frame's device rectangle (origin at the painter's
// origin) with the painter's font: the background in `background` (an invalid
// colour leaves it as it is, as on paper), everything else in `ink`, the top
// view's circles filled white.
void renderProfile(QPainter& painter, const results::ProfileInput& input, const results::ProfileFrame& frame,
                   const QColor& background, const QColor& ink);

// The job title of a printed profile.
inline const char* const kPrintJobTitle = "Soil-Pile Profile";

// Prints the profile on one landscape page of `printer` (a printer or a PDF
// file) in `font`, black, with the window's view: world x across the page,
// depth over the band from 0.1 to 0.9 of the page height. Returns false with
// `error` set when the page cannot be started.
bool printProfile(QPrinter& printer, const results::ProfileInput& input, const results::WorldRect& view,
                  const QFont& font, QString* error);

} // namespace kelda::profile
