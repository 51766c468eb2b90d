// F1 in any window of the program opens the manual at that window's section:
// one filter over the application's key presses asks the focused widget, or
// the active window, for the place it declared (SetHelpTopic); a window that
// declares none gets the main window's section.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace kelda::help {

// Installs the F1 handling once for the application; `fallback` is the
// target for a window that declares no place of its own.
void InstallContextHelp(const QString& fallback);

// The target F1 opens for a key press received by `widget`.
QString ContextHelpTarget(const QWidget* widget, const QString& fallback);

} // namespace kelda::help
