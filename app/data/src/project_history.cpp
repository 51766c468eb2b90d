#include "kelda/data/project_history.h"

#include "kelda/data/program_data.h"
#include "kelda/data/project_state.h"

namespace kelda::data {

ProjectHistory::ProjectHistory(TProgramData& project) : project_(project) {
    reset();
}

void ProjectHistory::reset() {
    states_.clear();
    states_.push_back({std::string(), CaptureState(project_)});
    index_ = 0;
    saved_ = project_.IsModified() ? -1 : 0;
}

bool ProjectHistory::commit(const std::string& what) {
    std::string state = CaptureState(project_);
    if (state == states_[index_].state) return false;
    // A new change after undo: the undone steps cannot be redone any more,
    // and a saved state among them is gone from the history.
    states_.resize(index_ + 1);
    if (saved_ > static_cast<long>(index_)) saved_ = -1;
    states_.push_back({what, std::move(state)});
    ++index_;
    if (states_.size() > kMaxSteps + 1) {
        states_.erase(states_.begin());
        --index_;
        if (saved_ >= 0) --saved_;
    }
    return true;
}

void ProjectHistory::markSaved() {
    // Saving tidies the project (the rows of options that are off go, the
    // last stiffness row becomes constant): the current step holds what was
    // saved, so that undo and redo come back to exactly the saved state.
    states_[index_].state = CaptureState(project_);
    saved_ = static_cast<long>(index_);
}

std::string ProjectHistory::undoText() const {
    return canUndo() ? states_[index_].what : std::string();
}

std::string ProjectHistory::redoText() const {
    return canRedo() ? states_[index_ + 1].what : std::string();
}

FileResult ProjectHistory::undo() {
    return canUndo() ? moveTo(index_ - 1) : FileResult{};
}

FileResult ProjectHistory::redo() {
    return canRedo() ? moveTo(index_ + 1) : FileResult{};
}

FileResult ProjectHistory::moveTo(std::size_t index) {
    FileResult result = RestoreState(project_, states_[index].state);
    index_ = index;
    project_.SetModified(!atSavedState());
    return result;
}

} // namespace kelda::data
