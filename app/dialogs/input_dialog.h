// The common behaviour of the input dialogs of the Data and Options menus.
// A dialog lives in an MDI child window of the main window. It copies the
// project's values into its fields when it becomes active and copies them
// back when it stops being active or closes. An invalid entry in the focused
// numeric field keeps the dialog: deactivation returns to it and closing is
// refused, with the field's own message.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "dialogs/display_values.h"
#include "kelda/data/program_data.h"

class QGridLayout;
class QLabel;
class TDataEdit;

namespace kelda::tables {
class TableWindows;
}

namespace kelda::dialogs {

// What the dialogs reach of the main window: the project in memory (replaced
// on New and Open, after every dialog has been closed), the table windows,
// and the text editor path, which is a setting rather than project data.
struct DialogHost {
    std::function<data::TProgramData&()> project;
    tables::TableWindows* tableWindows = nullptr;
    std::function<QString()> textEditor;
    std::function<void(const QString&)> setTextEditor;
    // A dialog stored its values: one step of undo, called by the dialog's title.
    std::function<void(const QString&)> committed;
};

enum class DialogKind {
    Title,
    WallProperties,
    WallConfiguration,
    Surcharge,
    ConcentratedLoads,
    Springs,
    ControlOptions
};

class TInputDialog : public QWidget {
    Q_OBJECT
public:
    TInputDialog(DialogKind kind, const QString& title, DialogHost& host, QWidget* parent = nullptr);

    DialogKind kind() const { return m_kind; }

    // Sets the unit system of the numeric fields and loads the values.
    void activate();
    // Checks the focused numeric field and, when it passes, stores the
    // values. Returns false when the dialog has to stay. `quiet` leaves the
    // message to the field itself (see fieldChecksItself).
    bool deactivate(bool quiet = false);
    // Whether the focused field shows its own message when the workspace
    // moves to another window: it holds the keyboard focus, whose loss runs
    // its check, or that check has already failed on the text it holds.
    bool fieldChecksItself() const;

    // The next close is one of New, Open or the program's end: no field is
    // checked and nothing that fails a check is stored, but nothing refuses.
    void allowUncheckedClose() { m_unchecked = true; }

    // The numeric fields, top to bottom.
    const std::vector<TDataEdit*>& fields() const { return m_fields; }

protected:
    data::TProgramData& project() { return m_host.project(); }
    DialogHost& host() { return m_host; }

    // Copies the project's values into the widgets / the widgets' values into
    // the project.
    virtual void load() = 0;
    virtual void store() = 0;

    // A numeric field and its label in `grid` at `row` (label in column 0,
    // field in column 1). Editing it marks the project modified.
    TDataEdit* addField(QGridLayout* grid, int row, const QString& caption, const QString& unitsString,
                        double minVal, double maxVal, bool integerOnly = false);
    // What a field is, declared with it: its tooltip (and its label's) says
    // that, with its unit in the project's unit system and its limits.
    void describe(TDataEdit* field, const char* description);
    // Shows a held value, converted for display; stores it back only when the
    // user changed what was shown, so that a value never drifts through a
    // display conversion it was not edited in.
    void showValue(TDataEdit* field, double held, Display display = Display::AsHeld);
    void storeValue(TDataEdit* field, double& held, Display display = Display::AsHeld);

    // A note line of the dialog's own text.
    static QLabel* note(const QString& text, QWidget* parent);

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shown {
        TDataEdit* field;
        double value;
        bool edited;
    };
    TDataEdit* focusedField() const;
    bool focusedFieldPasses() const;
    void showToolTip(TDataEdit* field);

    DialogKind m_kind;
    DialogHost& m_host;
    std::vector<TDataEdit*> m_fields;
    std::map<TDataEdit*, QLabel*> m_labels;
    std::map<TDataEdit*, const char*> m_descriptions;
    std::vector<Shown> m_shown;
    std::vector<std::pair<TDataEdit*, QString>> m_checkedAtFocusOut;
    bool m_unchecked = false;
};

} // namespace kelda::dialogs
