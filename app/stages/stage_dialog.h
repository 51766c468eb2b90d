// "Staged Construction Options": whether the project is analysed in
// construction stages, and how many (2 to 5). OK hands the count to
// TProgramData::ApplyStageCount, which makes, rebuilds or removes the stage
// files; the main window then refreshes its status line, Stage Construction
// menu and stage buttons (stagesApplied).
//
// The dialog reads the project through a function rather than keeping a
// reference: File New and File Open replace the project while a non-modal
// dialog may stay open.
#pragma once

#include <QDialog>
#include <functional>

#include "kelda/data/program_data.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class TDataEdit;

namespace kelda::stages {

// The note of the dialog, one string per line.
extern const char* const kStageNoteLines[20];
inline const char* const kStageDialogTitle = "Staged Construction Options";
inline const char* const kStagedCheckBox = "Conduct &Staged-Construction Analysis";
inline const char* const kStageCountLabel = "Enter the total number of stages (Max. = 5, Min =2)";
// Shown when OK would make a project staged while it holds short-term and
// long-term analyses: the two kinds of analysis exclude each other.
inline const char* const kMsgStagedWithLongTerm =
    "Staged construction cannot be combined with short-term and long-term analyses.";

class TStageDialog : public QDialog {
    Q_OBJECT
public:
    using ProjectAccess = std::function<kelda::data::TProgramData&()>;
    explicit TStageDialog(ProjectAccess project, QWidget* parent = nullptr);
    ~TStageDialog() override;

    // Shows the project's stage count (done each time the dialog is shown).
    void loadFromProject();
    // OK: applies the count and closes; false (the dialog stays) when the
    // field holds no valid count or the stage files could not be written.
    bool apply();

    QCheckBox* stagedCheckBox() const { return m_staged; }
    TDataEdit* countField() const { return m_count; }
    QLabel* countLabel() const { return m_countLabel; }
    QLabel* noteLabel() const { return m_note; }
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    // After OK changed (or confirmed) the stage count of the project.
    void stagesApplied();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void stagedToggled(bool checked);
    void step(int delta);
    void enableCount(bool on);
    int fieldValue() const;

    ProjectAccess m_project;
    QLabel* m_note = nullptr;
    QCheckBox* m_staged = nullptr;
    QLabel* m_countLabel = nullptr;
    TDataEdit* m_count = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace kelda::stages
