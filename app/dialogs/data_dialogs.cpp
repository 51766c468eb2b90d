// The seven input dialogs of the Data and Options menus.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "dialogs/dialog_pictures.h"
#include "dialogs/input_dialogs.h"
#include "kelda/data/division_change.h"
#include "tables/help_picture.h"
#include "tables/table_windows.h"
#include "widgets/data_edit.h"
#include "widgets/prompter.h"

namespace kelda::dialogs {

namespace {

// kNoMin and kNoMax mark a field with no bound. ValueTooltip shows such bounds as no limit.
constexpr double kNoMin = std::numeric_limits<double>::lowest();
constexpr double kNoMax = std::numeric_limits<double>::max();
// The interactive program limits the wall to 300 increments; the engine's
// station arrays hold more, but the tables' node numbers stop there.
constexpr int kMaxIncrements = 300;
// Asked only when a new division would renumber node-numbered input.
const char* const kKeepDepthsQuestion = "Keep loads, supports and curves at their depths?";

// ---------------------------------------------------------------- Project Title

class TDlgTitle : public TInputDialog {
public:
    // One line edit for the project title, which is stored only when the user has edited it.
    explicit TDlgTitle(DialogHost& host)
        : TInputDialog(DialogKind::Title, QStringLiteral("Project Title"), host) {
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(QStringLiteral("Enter text line for project description:"), this);
        m_title = new QLineEdit(this);
        m_title->setObjectName(QStringLiteral("title"));
        // kMaxTitleLength caps what the user types; load may raise the cap for a longer title read
        // from a file.
        m_title->setMaxLength(static_cast<int>(data::kMaxTitleLength));
        // Room for a whole line of 80 characters.
        m_title->setMinimumWidth(m_title->fontMetrics().horizontalAdvance(QString(80, QLatin1Char('n'))));
        label->setBuddy(m_title);
        layout->addWidget(label);
        layout->addWidget(m_title);
    }

protected:
    void load() override {
        const QString title = QString::fromStdString(project().Title);
        // A longer title read from a file is shown whole and kept until the
        // user edits it; a typed title stops at 80 characters.
        m_title->setMaxLength(static_cast<int>(std::max<qsizetype>(data::kMaxTitleLength, title.size())));
        m_title->setText(title);
        m_title->setCursorPosition(0);
        // Clearing the modified flag lets store skip an untouched field, so a long title from a
        // file is kept as read.
        m_title->setModified(false);
    }
    void store() override {
        if (!m_title->isModified()) return;
        m_title->setModified(false);
        const std::string title = m_title->text().toStdString();
        // Retyping the same text leaves the project's modified mark alone.
        if (title == project().Title) return;
        project().SetTitle(title);
        project().SetModified(true);
    }

private:
    QLineEdit* m_title;
};

// Both dialogs hold the free height.
constexpr const char* kFreeHeightHelp =
    "Height H of the wall above the excavation level: the depth of the excavation below the top of the wall.";

// ---------------------------------------------------------------- Wall Properties

class TDlgProp : public TInputDialog {
public:
    // Fields for the wall's division and iteration controls. EI is not a field: a button opens the
    // section-data table instead.
    explicit TDlgProp(DialogHost& host)
        : TInputDialog(DialogKind::WallProperties, QStringLiteral("Wall Properties"), host) {
        auto* grid = new QGridLayout(this);
        grid->setHorizontalSpacing(12);
        m_increments =
            addField(grid, 0, QStringLiteral("&Increments (nodes)"), QString(), 1, kMaxIncrements, true);
        describe(m_increments, "Number of equal increments of the wall: node 0 is its top, node n its tip.");
        grid->addWidget(new QLabel(QStringLiteral("Wall Stiffness (EI)"), this), 1, 0);
        auto* section = new QPushButton(QStringLiteral("Enter Section Data"), this);
        // host() is qualified with this inside the lambda; the section table is edited in its own
        // window.
        connect(section, &QPushButton::clicked, this,
                [this] { this->host().tableWindows->edit(project().Tables().pileSect); });
        grid->addWidget(section, 1, 1);
        m_length = addField(grid, 2, QStringLiteral("Increment Length"), QStringLiteral("L"), kNoMin, kNoMax);
        describe(m_length, "Length h of one increment: the wall is n times h long.");
        m_height =
            addField(grid, 3, QStringLiteral("Free Height of Wall"), QStringLiteral("L2"), kNoMin, kNoMax);
        describe(m_height, kFreeHeightHelp);
        m_deflection =
            addField(grid, 4, QStringLiteral("Maximum Allowable Deflection for computation iteration"),
                     QStringLiteral("L"), kNoMin, kNoMax);
        describe(m_deflection, "A deflection larger than this at any node stops the iteration.");
        grid->addWidget(note(QStringLiteral("(Approx.10% of the wall height)  "), this), 5, 0);
        m_tolerance = addField(grid, 6, QStringLiteral("Deflection Closure Tolerance"), QStringLiteral("L"),
                               kNoMin, kNoMax);
        describe(m_tolerance,
                 "The iteration has converged when no node's deflection changes by more than this "
                 "between two iterations.");
    }

protected:
    void load() override {
        showValue(m_increments, project().Increments);
        showValue(m_length, project().IncrementLength);
        showValue(m_height, project().FreeHeight, Display::Feet);
        showValue(m_deflection, project().MaxDeflection);
        showValue(m_tolerance, project().Tolerance);
    }
    void store() override {
        // The question below takes the activation from this window, which
        // stores again: that store waits for the answer.
        if (m_asking) return;
        double increments = project().Increments;
        storeValue(m_increments, increments);
        double length = project().IncrementLength;
        storeValue(m_length, length);
        // Increments is read through a double and rounded to the nearest int before the division
        // is compared and applied.
        changeDivision(static_cast<int>(std::lround(increments)), length);
        storeValue(m_height, project().FreeHeight, Display::Feet);
        storeValue(m_deflection, project().MaxDeflection);
        storeValue(m_tolerance, project().Tolerance);
    }

private:
    // A new division moves every node-numbered input to another depth unless
    // its node numbers change with it: the engineer is asked, and Yes keeps
    // the depths.
    void changeDivision(int increments, double length) {
        // The same count and length leave the project untouched.
        if (!data::IsDivisionChange(project(), increments, length)) return;
        const data::DivisionChangeReport plan = data::PlanDivisionChange(project(), increments, length);
        bool keepDepths = false;
        // The question is asked only when the plan renumbers something. Otherwise keepDepths stays
        // false and the change is applied at once.
        if (plan.renumbers()) {
            QStringList details;
            for (const std::string& line : plan.detailLines(project().Units))
                details << QString::fromStdString(line);
            m_asking = true;
            keepDepths =
                app::prompter().question(this, QString::fromLatin1(kKeepDepthsQuestion),
                                         details.join(QLatin1Char('\n'))) == app::Prompter::Answer::Yes;
            // Cleared after the answer, so later stores run normally.
            m_asking = false;
        }
        data::ApplyDivisionChange(project(), increments, length, keepDepths);
        project().SetModified(true);
    }

    bool m_asking = false;
    TDataEdit* m_increments;
    TDataEdit* m_length;
    TDataEdit* m_height;
    TDataEdit* m_deflection;
    TDataEdit* m_tolerance;
};

// ---------------------------------------------------------------- Wall Configuration

class TDlgConfiguration : public TInputDialog {
public:
    // Geometry fields beside two pictures, then the pressure factor, slope and surcharge below.
    // The fields are loaded and stored in the same order.
    explicit TDlgConfiguration(DialogHost& host)
        : TInputDialog(DialogKind::WallConfiguration, QStringLiteral("Wall Configuration"), host) {
        auto* layout = new QVBoxLayout(this);
        auto* group = new QGroupBox(QStringLiteral("Wall Configuration"), this);
        auto* groupLayout = new QHBoxLayout(group);
        auto* geometry = new QGridLayout;
        geometry->setHorizontalSpacing(12);
        m_height = addField(geometry, 0, QStringLiteral("&Free Height of Wall, H"), QStringLiteral("L2"),
                            -1000000, 1000000);
        describe(m_height, kFreeHeightHelp);
        m_activeWidth =
            addField(geometry, 1, QStringLiteral("&Width for Active Earth Press. Calculation, Wa"),
                     QStringLiteral("L"), kNoMin, 1200);
        describe(m_activeWidth, "Width of wall that one wall unit holds up: the earth pressure acts on it.");
        m_waterBackfill =
            addField(geometry, 2, QStringLiteral("&Depth to the Water Table in backfill side, DWb"),
                     QStringLiteral("L2"), kNoMin, 1000000);
        describe(m_waterBackfill, "Depth of the water table behind the wall, below the top of the wall.");
        m_pyWidth = addField(geometry, 3, QStringLiteral("Width for Generating &p-y Soil Resistance, Wp"),
                             QStringLiteral("L"), kNoMin, 120);
        describe(m_pyWidth, "Width (diameter) of one wall unit: the width the p-y criteria use.");
        m_waterExcavation =
            addField(geometry, 4, QStringLiteral("&Depth to the Water Table in excavation side, DWe"),
                     QStringLiteral("L2"), kNoMin, 1000000);
        describe(m_waterExcavation,
                 "Depth of the water table in front of the wall, below the top of the wall.");
        // An 8-pixel empty row separates the fields from the notes.
        geometry->setRowMinimumHeight(5, 8);
        int row = 6;
        for (const char* line : {"Typically Wa is the center-to-center spacing of wall units.",
                                 "Typically Wp is the selected width (diameter) of each wall unit.",
                                 "KELDA automatically calculates soil resistance (p) multipliers",
                                 "as group reduction factors when Wa<=3Wp."})
            geometry->addWidget(note(QString::fromLatin1(line), group), row++, 0, 1, 2);
        // The stretch below the notes keeps the rows at the top when the pictures are taller.
        geometry->setRowStretch(row, 1);
        // Fields beside their labels; the room left goes before the pictures.
        geometry->setColumnStretch(2, 1);
        groupLayout->addLayout(geometry);
        auto* pictures = new QVBoxLayout;
        pictures->addWidget(new DialogPicture(DialogPicture::Kind::WallElevation, group));
        pictures->addWidget(new DialogPicture(DialogPicture::Kind::WallPlan, group));
        pictures->addStretch(1);
        groupLayout->addLayout(pictures);
        layout->addWidget(group);

        auto* more = new QGridLayout;
        more->setHorizontalSpacing(12);
        m_factor = addField(more, 0, QStringLiteral("Modification Factor for Active Earth Pressure"),
                            QString(), kNoMin, 1000);
        describe(m_factor, "Factor on the active earth pressure generated from the soil and the surcharges.");
        auto* factorNote = new QVBoxLayout;
        factorNote->setSpacing(0);
        factorNote->addWidget(
            note(QStringLiteral(
                     "Note:  KELDA uses this factor as multiplier to the active earth pressure internally"),
                 this));
        factorNote->addWidget(
            note(QStringLiteral("generated by KELDA from the soil behind the wall and from the surcharge."),
                 this));
        more->addLayout(factorNote, 0, 2);
        m_slope =
            addField(more, 1, QStringLiteral("Slope of the backfill, Beta"), QStringLiteral("deg."), -45, 45);
        describe(m_slope, "Slope of the ground behind the wall; it must stay below the friction angle of "
                          "the soil above the excavation level.");
        m_surcharge =
            addField(more, 2, QStringLiteral("Uniform Distributed Load at the top of backfill side "),
                     QStringLiteral("F/L2^2"), kNoMin, 10000000);
        describe(m_surcharge, "Uniform surcharge pressure on the backfill surface behind the wall.");
        more->setColumnStretch(2, 1);
        layout->addLayout(more);
    }

protected:
    void load() override {
        showValue(m_height, project().FreeHeight, Display::Feet);
        showValue(m_activeWidth, project().ActiveWidth);
        showValue(m_waterBackfill, project().WaterDepthBackfill, Display::Feet);
        showValue(m_pyWidth, project().PYWidth);
        showValue(m_waterExcavation, project().WaterDepthExcavation, Display::Feet);
        showValue(m_factor, project().PressureFactor);
        showValue(m_slope, project().BackfillSlope);
        showValue(m_surcharge, project().UniformSurcharge, Display::PoundsPerSqFt);
    }
    void store() override {
        storeValue(m_height, project().FreeHeight, Display::Feet);
        storeValue(m_activeWidth, project().ActiveWidth);
        storeValue(m_waterBackfill, project().WaterDepthBackfill, Display::Feet);
        storeValue(m_pyWidth, project().PYWidth);
        storeValue(m_waterExcavation, project().WaterDepthExcavation, Display::Feet);
        storeValue(m_factor, project().PressureFactor);
        storeValue(m_slope, project().BackfillSlope);
        storeValue(m_surcharge, project().UniformSurcharge, Display::PoundsPerSqFt);
    }

private:
    TDataEdit* m_height;
    TDataEdit* m_activeWidth;
    TDataEdit* m_waterBackfill;
    TDataEdit* m_pyWidth;
    TDataEdit* m_waterExcavation;
    TDataEdit* m_factor;
    TDataEdit* m_slope;
    TDataEdit* m_surcharge;
};

// ---------------------------------------------------------------- Additional Surcharge

class TDlgSurcharge : public TInputDialog {
public:
    // Holds no values of its own: the surcharge rows are edited in the table window, so load and
    // store do nothing.
    explicit TDlgSurcharge(DialogHost& host)
        : TInputDialog(DialogKind::Surcharge, QStringLiteral("Additional Surcharge"), host) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new DialogPicture(DialogPicture::Kind::Surcharge, this), 0, Qt::AlignHCenter);
        auto* edit = new QPushButton(QStringLiteral("&Edit Surcharge Loads"), this);
        connect(edit, &QPushButton::clicked, this,
                [this] { this->host().tableWindows->edit(project().Tables().surchargeTable); });
        layout->addWidget(edit, 0, Qt::AlignHCenter);
    }

protected:
    void load() override {}
    void store() override {}
};

// ---------------------------------------------------------------- the two option dialogs

// A picture, the check box of an option and the button that edits the
// option's table, enabled while the box is checked. Unchecking closes the
// table's window; the rows stay in memory and a save leaves them out.
class TOptionTableDialog : public TInputDialog {
public:
    // Member pointers pick which project flag and which table this dialog serves, so one class
    // covers both option dialogs.
    TOptionTableDialog(DialogKind kind, const QString& title, DialogHost& host, QWidget* picture,
                       const QString& checkCaption, const QString& buttonCaption,
                       bool data::TProgramData::*flag, data::GridTable data::ProjectTables::*table)
        : TInputDialog(kind, title, host), m_flag(flag), m_table(table) {
        auto* layout = new QVBoxLayout(this);
        // The picture is created without a parent in CreateDialog and is owned by this dialog from
        // here on.
        picture->setParent(this);
        layout->addWidget(picture, 0, Qt::AlignHCenter);
        auto* row = new QHBoxLayout;
        m_check = new QCheckBox(checkCaption, this);
        m_edit = new QPushButton(buttonCaption, this);
        row->addWidget(m_check);
        row->addStretch(1);
        row->addWidget(m_edit);
        layout->addLayout(row);
        // clicked fires only on user action, not on setChecked in load. It marks the project
        // modified at once, while the flag itself is written in store.
        connect(m_check, &QCheckBox::clicked, this, [this](bool on) {
            project().SetModified(true);
            m_edit->setEnabled(on);
            if (!on) this->host().tableWindows->close(project().Tables().*m_table);
        });
        connect(m_edit, &QPushButton::clicked, this,
                [this] { this->host().tableWindows->edit(project().Tables().*m_table); });
    }

protected:
    void load() override {
        // m_loaded records the flag as shown, so store can tell a change made here from one made
        // elsewhere.
        m_loaded = project().*m_flag;
        m_check->setChecked(m_loaded);
        m_edit->setEnabled(m_loaded);
    }
    void store() override {
        // Only a change made here is stored, so that the option switched from
        // the Options menu while the dialog is open is not switched back.
        if (m_check->isChecked() == m_loaded) return;
        m_loaded = m_check->isChecked();
        project().*m_flag = m_loaded;
    }

private:
    bool data::TProgramData::*m_flag;
    data::GridTable data::ProjectTables::*m_table;
    QCheckBox* m_check;
    QPushButton* m_edit;
    bool m_loaded = false;
};

// ---------------------------------------------------------------- Control Options

class TDlgOptions : public TInputDialog {
public:
    // One line edit holds the external text editor's path, with a Browse button that fills it from
    // a file dialog.
    explicit TDlgOptions(DialogHost& host)
        : TInputDialog(DialogKind::ControlOptions, QStringLiteral("Control Options"), host) {
        auto* layout = new QHBoxLayout(this);
        auto* label = new QLabel(QStringLiteral("&Text Editor:"), this);
        m_editor = new QLineEdit(this);
        m_editor->setObjectName(QStringLiteral("textEditor"));
        m_editor->setMinimumWidth(m_editor->fontMetrics().averageCharWidth() * 48);
        label->setBuddy(m_editor);
        auto* browse = new QPushButton(QStringLiteral("&Browse..."), this);
        connect(browse, &QPushButton::clicked, this, [this] { browseForEditor(); });
        layout->addWidget(label);
        layout->addWidget(m_editor, 1);
        layout->addWidget(browse);
    }

protected:
    void load() override { m_editor->setText(host().textEditor()); }
    void store() override {
        // A setting of the program, not of the project: no modified mark.
        if (m_editor->text() != host().textEditor()) host().setTextEditor(m_editor->text());
    }

private:
    void browseForEditor() {
        // Programs on this system carry no extension, so the list opens on
        // all files; the program filter stays for editors that do.
        const QStringList filters{QStringLiteral("Programs (*.exe *.com)"), QStringLiteral("All Files (*)")};
        const auto choice = app::prompter().openFile(this, QStringLiteral("Open"), filters, 2);
        // An empty choice, when the dialog is cancelled, leaves the field as it was.
        if (choice) m_editor->setText(choice->path);
    }

    QLineEdit* m_editor;
};

} // namespace

// Builds the dialog for one kind; the caller receives the new object. Both option kinds share
// TOptionTableDialog with a different flag and table. A kind value outside the cases gives
// nullptr.
TInputDialog* CreateDialog(DialogKind kind, DialogHost& host) {
    switch (kind) {
    case DialogKind::Title:
        return new TDlgTitle(host);
    case DialogKind::WallProperties:
        return new TDlgProp(host);
    case DialogKind::WallConfiguration:
        return new TDlgConfiguration(host);
    case DialogKind::Surcharge:
        return new TDlgSurcharge(host);
    case DialogKind::ConcentratedLoads:
        return new TOptionTableDialog(
            kind, QStringLiteral("Concentrated Loads"), host,
            new DialogPicture(DialogPicture::Kind::ConcentratedLoad),
            QStringLiteral("Apply &Concentrated Loads"), QStringLiteral("&Edit Concentrated Loads"),
            &data::TProgramData::UseConcentratedLoads, &data::ProjectTables::boundCond);
    case DialogKind::Springs:
        return new TOptionTableDialog(kind, QStringLiteral("Lateral & Rotational Springs"), host,
                                      new tables::HelpPicture(QString::fromLatin1(data::kTieBackPicture)),
                                      QStringLiteral("&Lateral and Rotational Springs"),
                                      QStringLiteral("&Edit Spring Stiffness"),
                                      &data::TProgramData::UseSprings, &data::ProjectTables::soilStrength);
    case DialogKind::ControlOptions:
        return new TDlgOptions(host);
    }
    return nullptr;
}

} // namespace kelda::dialogs
