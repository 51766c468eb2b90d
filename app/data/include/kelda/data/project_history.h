// The history of a project's changes, for undo and redo.
//
// Every committed change (a dialog left, a cell entered, a row inserted, an
// option switched, a stage copied) passes through commit(), which records the
// project's exact state (project_state.h) with what the change was called.
// Undo and redo put a recorded state back. Nothing is recorded when the state
// did not change, so a dialog left without an edit adds no step.
//
// The saved state is remembered too: a project that undo or redo returns to
// it is unmodified again.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "kelda/data/file_io.h"

namespace kelda::data {

class TProgramData;

class ProjectHistory {
public:
    // Steps kept; the oldest are forgotten beyond it.
    static constexpr std::size_t kMaxSteps = 200;

    explicit ProjectHistory(TProgramData& project);

    // Forgets every step and records the project as it stands as the saved
    // state (after New and Open).
    void reset();
    // Records the project's state as a step called `what`. Returns whether a
    // step was added (false: nothing changed).
    bool commit(const std::string& what);
    // The project as it stands is what its file holds now (after Save).
    void markSaved();

    bool canUndo() const { return index_ > 0; }
    bool canRedo() const { return index_ + 1 < states_.size(); }
    // What undo and redo would undo and redo ("" when they cannot).
    std::string undoText() const;
    std::string redoText() const;
    FileResult undo();
    FileResult redo();

    // Index of the current state (0: the state after reset) and of the
    // saved one (-1 when no recorded state is saved).
    std::size_t index() const { return index_; }
    long savedIndex() const { return saved_; }
    bool atSavedState() const { return saved_ >= 0 && static_cast<std::size_t>(saved_) == index_; }
    // The latest recorded state.
    const std::string& currentState() const { return states_[index_].state; }

private:
    struct Step {
        std::string what; // the change that led to this state
        std::string state;
    };
    FileResult moveTo(std::size_t index);

    TProgramData& project_;
    std::vector<Step> states_;
    std::size_t index_ = 0;
    long saved_ = 0;
};

} // namespace kelda::data
