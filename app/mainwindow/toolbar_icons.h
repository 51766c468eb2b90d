// The toolbar's pictures, drawn rather than loaded: simple line drawings of
// what each button shows (a wall in its soil, a deflection curve, a pressure
// triangle ...), sharp at any screen scale.
#pragma once

#include <QIcon>

#include "mainwindow/commands.h"

class QStyle;

namespace kelda::app {

QIcon ToolBarIcon(CommandId id, QStyle* style);

} // namespace kelda::app
