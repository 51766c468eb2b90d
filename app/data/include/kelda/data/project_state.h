// The exact form of a project: every field, every table, sub-table and cell,
// and for a staged project the blocks of the other stages, as one text that
// reads back into the same project bit for bit.
//
// The wall data file is not that form: it keeps 8 significant digits, leaves
// out the rows of options that are off and derives several flags from counts.
// Undo, redo and the recovery file need the project exactly as the engineer
// left it, so they record this form instead. Real numbers are written in their
// shortest form that reads back as the same double.
#pragma once

#include <string>
#include <string_view>

#include "kelda/data/file_io.h"

namespace kelda::data {

class TProgramData;

// The project's state (without its file names, which are where it is, not
// what it is). For a staged project the stage files of the stages not in
// memory are read and included.
std::string CaptureState(const TProgramData& project);

// Puts a captured state back into `project`, changing only what differs, so
// that the windows following its tables see exactly the cells that change.
// Stage files whose recorded block differs are written back. A state text
// that is not one of ours is refused with a message and changes nothing.
FileResult RestoreState(TProgramData& project, std::string_view state);

// ---- the recovery file: the data file's name and the latest state, so that
// unsaved work survives a crash or a power loss.
std::string RecoveryText(const TProgramData& project);
// The data file that a recovery text belongs to ("" when the text is not a
// recovery file).
std::string RecoveryFileNameOf(std::string_view recovery);
// A project restored from a recovery text: FileName as recorded, the state
// put back, marked modified.
FileResult RestoreRecovery(TProgramData& project, std::string_view recovery);

} // namespace kelda::data
