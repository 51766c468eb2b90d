// Run Analysis asks before it runs a model with problems: the check's lines,
// and whether to run it all the same.
#pragma once

class QWidget;

namespace kelda::data {
class TProgramData;
}

namespace kelda::app {

// True when the run may go on: the model passes the check, or the engineer
// chose to run it anyway.
bool ConfirmModelBeforeRun(QWidget* parent, const data::TProgramData& project);

} // namespace kelda::app
