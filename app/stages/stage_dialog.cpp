/*
 * Shows the staged-construction dialog and keeps its checkbox, count field and arrow buttons in
 * step with the project, which it reads through the access function. loadFromProject copies the
 * project's stage count into the controls, both at construction and on every show. Ticking the
 * checkbox raises the count to at least 2, and unticking it sets the count back to 1. The arrows
 * step between 2 and kMaxStages. apply checks the field and refuses to make a long-term project
 * staged. It then hands the count to ApplyStageCount, emits stagesApplied and closes the dialog.
 */
#include "stages/stage_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "kelda/data/value_help.h"
#include "widgets/data_edit.h"
#include "widgets/prompter.h"

namespace kelda::stages {

const char* const kStageNoteLines[20] = {
    "KELDA provides users with a convenient tool to study",
    "and to compare the predicted  deflection, bending moment, ",
    "and shear at different stages of construction based on a",
    "simplified approach.",
    "",
    "The program will not trace the stress history of soil and",
    "structure at each stage.  Instead, the program will use the",
    "earth pressure, restrained boundary conditions, and soil",
    "resistance curves (p-y curves) at each stage as the initial",
    "condition to evaluate the behavior of the system without",
    "considering any effect due to the stress history.",
    "",
    "However, the p-y resistance curves will be generated based",
    "on the excavation depth, wall height, and water table at",
    "each new stage to reflect the change in soil resistance.",
    "",
    "This approach is not a rigorous procedure but it provides the",
    "user with general ideas about the possible pattern of",
    "deformation and stress in the system. It completely relies ",
    "on the user's judgement to interpret the predicted results.",
};

TStageDialog::TStageDialog(ProjectAccess project, QWidget* parent)
    : QDialog(parent), m_project(std::move(project)) {
    setWindowTitle(QString::fromLatin1(kStageDialogTitle));

    QStringList note;
    // Each note line is a separate string joined with newlines, so the label keeps the note's own
    // line breaks; plain-text format keeps any character from being read as markup.
    for (const char* line : kStageNoteLines) note << QString::fromLatin1(line);
    m_note = new QLabel(note.join(QLatin1Char('\n')), this);
    m_note->setTextFormat(Qt::PlainText);
    m_note->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_note->setAutoFillBackground(true);
    m_note->setBackgroundRole(QPalette::Base);
    m_note->setMargin(fontMetrics().averageCharWidth());
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_staged = new QCheckBox(QString::fromLatin1(kStagedCheckBox), this);

    kelda::data::DataEditDefinition definition;
    definition.integerOnly = true;
    // The field accepts 1 as well as the 2 to 5 named by the label, because an unstaged project
    // shows its count of 1 in the disabled field.
    definition.minVal = 1;
    definition.maxVal = 5;
    m_count = new TDataEdit(this, definition);
    m_count->setMaximumWidth(fontMetrics().averageCharWidth() * 8);
    m_countLabel = new QLabel(QString::fromLatin1(kStageCountLabel), this);
    m_countLabel->setBuddy(m_count);
    const QString countTip = QString::fromStdString(kelda::data::ValueTooltip(
        "Total number of construction stages; each stage is analysed from its own data.", {},
        definition.minVal, definition.maxVal, true));
    m_count->setToolTip(countTip);
    m_countLabel->setToolTip(countTip);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        // Without focus the buttons leave keyboard input in the count field; auto-repeat lets a
        // held arrow keep stepping; each button is half the field's height, rounded up (a 25-pixel
        // field gives 13), so the pair stacks beside it.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setFixedSize(fontMetrics().height() + 4, (m_count->sizeHint().height() + 1) / 2);
    }

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_ok->setDefault(true);

    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(m_countLabel);
    countRow->addWidget(m_count);
    countRow->addLayout(arrows);
    countRow->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    layout->addSpacing(fontMetrics().height() / 2);
    layout->addWidget(m_staged);
    layout->addLayout(countRow);
    layout->addSpacing(fontMetrics().height() / 2);
    layout->addLayout(buttons);
    // The dialog takes the size of its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_staged, &QCheckBox::toggled, this, &TStageDialog::stagedToggled);
    connect(m_up, &QToolButton::clicked, this, [this] { step(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_ok, &QPushButton::clicked, this, &TStageDialog::apply);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    loadFromProject();
}

TStageDialog::~TStageDialog() = default;

void TStageDialog::loadFromProject() {
    const kelda::data::TProgramData& project = m_project();
    // With the checkbox's signals blocked, stagedToggled does not run; the count and the enabled
    // state come straight from the project instead.
    const QSignalBlocker block(m_staged);
    m_count->setNumber(project.StageCount);
    m_staged->setChecked(project.StageCount > 1);
    enableCount(project.StageCount > 1);
    // Short-term and long-term analyses exclude staging; a staged project
    // may always be set back to one stage.
    m_staged->setEnabled(project.StageCount > 1 || !project.LongTerm);
}

void TStageDialog::showEvent(QShowEvent* event) {
    loadFromProject();
    QDialog::showEvent(event);
}

bool TStageDialog::event(QEvent* event) {
    // A non-modal dialog may stay open while long-term analysis is switched.
    if (event->type() == QEvent::WindowActivate) {
        const kelda::data::TProgramData& project = m_project();
        // Unlike loadFromProject, this also keeps the checkbox enabled while it is ticked, so a
        // tick made before long-term analysis was switched on can still be removed.
        m_staged->setEnabled(project.StageCount > 1 || !project.LongTerm || m_staged->isChecked());
    }
    return QDialog::event(event);
}

void TStageDialog::enableCount(bool on) {
    m_count->setEnabled(on);
    m_countLabel->setEnabled(on);
    m_up->setEnabled(on);
    m_down->setEnabled(on);
}

int TStageDialog::fieldValue() const {
    // The field holds a floating value; lround turns 2.6 into 3 and 2.4 into 2.
    return static_cast<int>(std::lround(m_count->number()));
}

void TStageDialog::stagedToggled(bool checked) {
    if (checked) {
        // Ticking with a count of 1 or less proposes 2, the fewest stages of a staged analysis;
        // unticking always stores 1.
        if (fieldValue() <= 1) m_count->setNumber(2);
    } else {
        m_count->setNumber(1);
    }
    enableCount(checked);
}

void TStageDialog::step(int delta) {
    const int value = fieldValue();
    // Up stops at kMaxStages and down stops at 2, so the arrows never take a staged count below
    // two stages.
    if (delta > 0 && value < kelda::data::kMaxStages) m_count->setNumber(value + 1);
    if (delta < 0 && value > 2) m_count->setNumber(value - 1);
}

bool TStageDialog::apply() {
    // A disabled field (unstaged project) is not checked; an enabled one must pass the field's own
    // check, otherwise the dialog stays open.
    if (m_count->isEnabled() && !m_count->check()) return false;
    const int stages = m_staged->isChecked() ? fieldValue() : 1;
    kelda::data::TProgramData& project = m_project();
    // Only the change from one stage to several is refused while long-term analysis is on; a
    // project that is already staged may have any count applied.
    if (stages > 1 && project.StageCount == 1 && project.LongTerm) {
        kelda::app::prompter().information(this, QString::fromLatin1(kMsgStagedWithLongTerm));
        return false;
    }
    const kelda::data::FileResult result = project.ApplyStageCount(stages);
    // The signal is sent before any failure message, so the main window refreshes for the new
    // count even when a stage file failed.
    emit stagesApplied();
    // The count stands even when a stage file failed: the message names the
    // file, and saving or changing stages writes the stage files again.
    if (!result) kelda::app::prompter().information(this, QString::fromStdString(result.message));
    accept();
    return true;
}

} // namespace kelda::stages
