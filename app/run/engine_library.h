// Where the analysis engine's shared library is found.
#pragma once

#include <QString>
#include <QStringList>

namespace kelda::run {

// The places the engine library is looked for, in order: beside the program
// (an unpacked program), the private library folder of the installation the
// program runs from (found from the program's own folder, so that a staged
// installation uses its own engine), the build tree's engine folder (the
// program run where it was built) and the configured installation's library
// folder.
QStringList EngineLibraryCandidates();

// KELDA_ENGINE_LIBRARY when set (a person or a test choosing another engine
// build); otherwise the first candidate that exists, or the first candidate,
// so that loading fails as "not found" rather than with a guessed name.
QString EngineLibraryPath();

} // namespace kelda::run
