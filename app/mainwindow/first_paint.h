// Start-up timing. With KELDA_QUIT_AFTER_FIRST_PAINT set in the environment,
// the program shows its main window as usual, quits as soon as that window has
// been painted for the first time, exits 0 and prints nothing, so that the
// time from starting the process to its exit bounds the time a user waits for
// a usable window (the benchmarks in bench/ measure it that way).
#pragma once

class QWidget;

namespace kelda::app {

inline const char* const kQuitAfterFirstPaintVariable = "KELDA_QUIT_AFTER_FIRST_PAINT";

// Whether the variable is set (to anything, the empty string included).
bool QuitAfterFirstPaintRequested();

// Drops Qt's diagnostics (platform-plugin notes and the like), which would
// otherwise be printed to the terminal of a timed start. Call before the
// QApplication is made, so that its own start-up notes are dropped too.
void SilenceDiagnostics();

// Quits the application, through the event queue, right after `window`
// has handled its first paint event. The quit ends every event loop, a modal
// box's included, so a start that shows a message still ends.
void QuitAfterFirstPaint(QWidget& window);

} // namespace kelda::app
