// The table editing window on the project's real tables: the grid's texts, cell
// entries typed into the real editor, the commit rules, the row buttons, the
// drop-downs and sub-table buttons, and the windows in a workspace.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "kelda/data/project_tables.h"
#include "screenshot.h"
#include "scripted_prompter.h"
#include "tables/grid_table_model.h"
#include "tables/help_picture.h"
#include "tables/table_form.h"
#include "tables/table_windows.h"

using kelda::app::testing::saveScreenshot;
using kelda::app::testing::ScriptedPrompter;
using kelda::data::GridTable;
using kelda::data::ProjectTables;
using kelda::tables::TableWindows;
using kelda::tables::TTableForm;

namespace {

// Makes the cell current and opens its editor directly, without any keystroke, so the editor
// starts with the stored value. findChild returns the first QLineEdit below the grid, or null when
// no editor was created.
QLineEdit* openEditor(TTableForm& form, int row, int column) {
    QTableView* grid = form.grid();
    const QModelIndex index = grid->model()->index(row, column);
    grid->setCurrentIndex(index);
    grid->edit(index);
    return grid->findChild<QLineEdit*>();
}

// Types `text` into a cell as a user does: the first key opens the editor over
// the current cell, the rest goes into it.
QLineEdit* typeInto(TTableForm& form, int row, int column, const QString& text) {
    // The grid needs focus so that the first key click reaches it and opens the editor. The text
    // must not be empty, because its first character is read without a check, and that character
    // is sent as a Latin-1 key.
    QTableView* grid = form.grid();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, column));
    QTest::keyClick(grid, text.at(0).toLatin1());
    QLineEdit* editor = grid->findChild<QLineEdit*>();
    // For "2.5", '2' went to the grid and opened the editor, and ".5" is typed into that editor. A
    // null editor means the first key did not start an edit, and the caller checks for that.
    if (editor != nullptr) QTest::keyClicks(editor, text.mid(1));
    return editor;
}

// The check messages without the line naming the column and row they concern.
QStringList checkMessages(const QStringList& shown) {
    // section(":\n", -1) keeps what follows the last ":\n". For example, "From Node No. (Start),
    // row 1:\nEntry must be an integer." gives "Entry must be an integer.", while a text without
    // that separator, such as "Grid.Row not in valid range", is kept whole.
    QStringList messages;
    for (const QString& text : shown) messages << text.section(QStringLiteral(":\n"), -1);
    return messages;
}

// The model gives a multi-line heading as one string with its lines joined by '\n'.
QString header(const TTableForm& form, int column) {
    return form.grid()->model()->headerData(column, Qt::Horizontal).toString();
}

QString cellText(const TTableForm& form, int row, int column) {
    return form.grid()->model()->index(row, column).data().toString();
}

// qobject_cast gives null when the cell holds no control or a control of another kind, so callers
// can QVERIFY the result.
QComboBox* comboAt(TTableForm& form, int row, int column) {
    return qobject_cast<QComboBox*>(form.cellControl(row, column));
}

QPushButton* buttonAt(TTableForm& form, int row, int column) {
    return qobject_cast<QPushButton*>(form.cellControl(row, column));
}

// The editor widget can exist while hidden after an edit ends, so visibility decides whether an
// entry is still open.
bool editorOpen(const TTableForm& form) {
    const QLineEdit* editor = form.grid()->findChild<QLineEdit*>();
    return editor != nullptr && editor->isVisible();
}

} // namespace

class TableFormTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modelShowsHeadingsLabelsAndTexts_data();
    void modelShowsHeadingsLabelsAndTexts();
    void typedEntriesAreCheckedOnEnter_data();
    void typedEntriesAreCheckedOnEnter();
    void blankEntryKeepsTheOldValue();
    void rejectedEntryKeepsItsCellOnClickElsewhere();
    void closeRefusedWhileEntryRejected();
    void enterMovesDownThenAcross_data();
    void enterMovesDownThenAcross();
    void rowButtonsFollowMinAndMaxRows();
    void insertAndDeleteActOnTheCurrentRow();
    void rowButtonsNeedACurrentRow();
    void addRowScrollsTheNewRowIntoView();
    void headingsFollowAUnitsSwitch();
    void commentsPictureAndTopLeftText();
    void subTableButtonOpensOneTitledWindow();
    void soilTypeChangeClosesTheOldParameterWindow();
    void workspaceWindowsOnePerTable();
    void deactivationWithRejectedEntryComesBack();
    void screenshots();

private:
    std::unique_ptr<ProjectTables> m_project;
    std::unique_ptr<ScriptedPrompter> m_prompter;
};

// Every test starts from freshly reset tables. The scripted prompter installs itself when it is
// constructed, so every box the form shows during the test goes to it. With no scripted answers,
// it answers Cancel.
void TableFormTest::init() {
    m_project = std::make_unique<ProjectTables>();
    m_project->reset();
    m_prompter = std::make_unique<ScriptedPrompter>();
}

// The prompter goes first, which puts the previous prompter back, and then the project goes, in
// reverse order of creation.
void TableFormTest::cleanup() {
    m_prompter.reset();
    m_project.reset();
}

void TableFormTest::modelShowsHeadingsLabelsAndTexts_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("firstCell");

    QTest::newRow("integer") << "pileSect" << 0 << "From Node No. (Start)"
                             << "0";
    QTest::newRow("enumeration shows its item")
        << "pileSect" << 2 << "Constant or Interpolate?" + QString(34, QLatin1Char(' '))
        << "Use Constant Value for all Nodes on this Line";
    QTest::newRow("real with units label") << "pileSect" << 3 << "Flexural Stiffness (EI) (lbs-in^2)  "
                                           << "0";
    QTest::newRow("two heading lines") << "newSoil" << 1 << "Depth at Bottom\nof the Layer, (ft)  "
                                       << "0";
    QTest::newRow("sub-table cell") << "newSoil" << 2 << "Edit Soil\nParameters"
                                    << "1: Clay";
    // The expected heading here has one line. The test pads it with empty lines up to the table's
    // header row count before comparing.
    QTest::newRow("one line padded to the header rows") << "pyMod" << 1 << "p-Multiplier"
                                                        << "1";
}

void TableFormTest::modelShowsHeadingsLabelsAndTexts() {
    QFETCH(QString, table);
    QFETCH(int, column);
    QFETCH(QString, heading);
    QFETCH(QString, firstCell);
    // Any name other than "pileSect" or "newSoil" selects pyMod.
    GridTable& t = table == "pileSect"  ? m_project->pileSect
                   : table == "newSoil" ? m_project->newSoil
                                        : m_project->pyMod;
    TTableForm form(t);
    // For example, if the table had two header rows, "p-Multiplier" would be compared as
    // "p-Multiplier\n".
    QStringList lines = heading.split('\n');
    while (lines.size() < t.headerRowCount()) lines << QString();
    QCOMPARE(header(form, column), lines.join('\n'));
    QCOMPARE(cellText(form, 0, column), firstCell);
    // Rows are labelled from 1, not 0.
    QCOMPARE(form.grid()->model()->headerData(0, Qt::Vertical).toInt(), 1);
    QCOMPARE(form.windowTitle(), QString::fromStdString(t.title()));
}

void TableFormTest::typedEntriesAreCheckedOnEnter_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("shown");   // the cell afterwards

    QTest::newRow("fraction in an integer column") << 0 << "2.5"
                                                   << "Entry must be an integer."
                                                   << "0";
    QTest::newRow("negative fraction") << 0 << "-2.5"
                                       << "Entry must be an integer."
                                       << "0";
    // 5E9 is larger than 2147483647, the top of the range that the message names for this integer
    // column.
    QTest::newRow("beyond the range") << 1 << "5E9"
                                      << "Entry must be between 0 and 2147483647."
                                      << "1";
    // A fraction this small is taken as the whole number 0, so it is accepted without a message
    // and the cell shows "0".
    QTest::newRow("tiny fraction is a whole number") << 1 << "1E-11"
                                                     << ""
                                                     << "0";
    // The entry is evaluated as an expression: 2*12 is 24, sqrt(16) is 4, and 24 + 4 gives 28.
    QTest::newRow("expression") << 3 << "2*12+sqrt(16)"
                                << ""
                                << "28";
    QTest::newRow("not an expression") << 3 << "12*"
                                       << "12* is not a valid number."
                                       << "0";
}

void TableFormTest::typedEntriesAreCheckedOnEnter() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    TTableForm form(m_project->pileSect);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QLineEdit* editor = typeInto(form, 0, column, typed);
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->text(), typed);
    // Return is the key that triggers the check of the entry.
    QTest::keyClick(editor, Qt::Key_Return);

    QCOMPARE(cellText(form, 0, column), shown);
    if (message.isEmpty()) {
        QVERIFY(m_prompter->informations.isEmpty());
        QVERIFY(!editorOpen(form));
        // After an accepted entry, the selection moves down one row when there is a next row. In a
        // one-row table it stays at row 0, because the last row wraps to the top, as
        // enterMovesDownThenAcross shows.
        QCOMPARE(form.grid()->currentIndex().row(), 0 + 1 < m_project->pileSect.rowCount() ? 1 : 0);
        QVERIFY(m_project->pileSect.isChanged());
    } else {
        // The message of the check, under the column and row it is about.
        const QString heading = form.model()->headingLines(column).join(QLatin1Char(' ')).simplified();
        QCOMPARE(m_prompter->informations, QStringList{heading + QStringLiteral(", row 1:\n") + message});
        // The cell keeps the selection and its editor the typed text.
        QCOMPARE(form.grid()->currentIndex(), form.grid()->model()->index(0, column));
        QVERIFY(editorOpen(form));
        QCOMPARE(form.grid()->findChild<QLineEdit*>()->text(), typed);
        // The rejected text is still in the editor, so committing checks it again and fails. That
        // shows the message a second time, which is why two informations are expected.
        QVERIFY(!form.commitEdits());
        QCOMPARE(m_prompter->informations.size(), 2);
    }
}

void TableFormTest::blankEntryKeepsTheOldValue() {
    // GridTable accessors take the column first and then the row, so this sets column 3 of row 0,
    // the cell that is opened below.
    m_project->pileSect.setFloat(3, 0, 2.5e9);
    TTableForm form(m_project->pileSect);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QLineEdit* editor = openEditor(form, 0, 3);
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->text(), "2.5E9");
    editor->clear();
    // The keypad Enter key commits just as Return does.
    QTest::keyClick(editor, Qt::Key_Enter);
    QCOMPARE(checkMessages(m_prompter->informations), QStringList{"Entry cannot be blank."});
    // The blank entry was refused, and the stored value is untouched.
    QCOMPARE(m_project->pileSect.asFloat(3, 0), 2.5e9);
    // Escape abandons the entry: the stored value shows again.
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(!editorOpen(form));
    QCOMPARE(cellText(form, 0, 3), "2.5E9");
    // After Escape no entry is pending, so the commit succeeds.
    QVERIFY(form.commitEdits());
}

void TableFormTest::rejectedEntryKeepsItsCellOnClickElsewhere() {
    // Three rows are needed so that the click target at row 2 exists.
    m_project->pileSect.setRowCount(3);
    TTableForm form(m_project->pileSect);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QLineEdit* editor = typeInto(form, 0, 0, "2.5");
    QVERIFY(editor != nullptr);
    QTableView* grid = form.grid();
    const QRect other = grid->visualRect(grid->model()->index(2, 1));
    // The click lands on another cell while the rejected "2.5" is still in the editor.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, other.center());
    // The short wait lets any queued events run, so the check below would also catch a message
    // that appeared a second time late.
    QTest::qWait(20);
    QCOMPARE(checkMessages(m_prompter->informations),
             QStringList{"Entry must be an integer."}); // once for one click
    QCOMPARE(grid->currentIndex(), grid->model()->index(0, 0));
    QVERIFY(editorOpen(form));
    QCOMPARE(grid->findChild<QLineEdit*>()->text(), "2.5");

    // Corrected, the same click moves on.
    editor->setText("7");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, other.center());
    // asInteger(0, 0) reads column 0 of row 0, the cell that was typed into.
    QCOMPARE(m_project->pileSect.asInteger(0, 0), 7);
    QCOMPARE(grid->currentIndex(), grid->model()->index(2, 1));
    QCOMPARE(m_prompter->informations.size(), 1);
}

void TableFormTest::closeRefusedWhileEntryRejected() {
    TTableForm form(m_project->pileSect);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QLineEdit* editor = typeInto(form, 0, 1, "5E9");
    QVERIFY(editor != nullptr);
    // While the entry is rejected, close() returns false and the window stays visible.
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    QCOMPARE(checkMessages(m_prompter->informations), QStringList{"Entry must be between 0 and 2147483647."});
    editor->setText("12");
    // Once the entry is corrected, closing commits it and succeeds. The value 12 lands in column 1
    // of row 0.
    QVERIFY(form.close());
    QCOMPARE(m_project->pileSect.asInteger(1, 0), 12);
}

void TableFormTest::enterMovesDownThenAcross_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("typing");
    QTest::addColumn<int>("nextRow");
    QTest::addColumn<int>("nextColumn");
    // With the three rows set in the test, row 2 is the last one. Column 3 is the last column
    // here, so its last cell wraps to (0, 0). The row without an entry shows that Return on the
    // grid alone also moves the selection.
    QTest::newRow("next row") << 0 << 0 << true << 1 << 0;
    QTest::newRow("last row: top of the next column") << 2 << 1 << true << 0 << 2;
    QTest::newRow("last cell: first cell") << 2 << 3 << true << 0 << 0;
    QTest::newRow("without an entry") << 1 << 2 << false << 2 << 2;
}

void TableFormTest::enterMovesDownThenAcross() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, typing);
    QFETCH(int, nextRow);
    QFETCH(int, nextColumn);
    // Three rows make rows 0 to 2 valid for every data row.
    m_project->pileSect.setRowCount(3);
    TTableForm form(m_project->pileSect);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTableView* grid = form.grid();
    if (typing) {
        QLineEdit* editor = typeInto(form, row, column, "5");
        QVERIFY(editor != nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(cellText(form, row, column), "5");
    } else {
        grid->setCurrentIndex(grid->model()->index(row, column));
        // The key goes to the grid itself, because no editor is open.
        QTest::keyClick(grid, Qt::Key_Return);
    }
    QCOMPARE(grid->currentIndex(), grid->model()->index(nextRow, nextColumn));
    // "5" is valid in every column used here, so no box may appear.
    QVERIFY(m_prompter->informations.isEmpty());
}

void TableFormTest::rowButtonsFollowMinAndMaxRows() {
    TTableForm sections(m_project->pileSect); // 1..10 rows
    QVERIFY(sections.addRowButton() && sections.insertRowButton() && sections.deleteRowButton());
    QCOMPARE(sections.addRowButton()->text(), "&Add Row");
    QCOMPARE(sections.insertRowButton()->text(), "&Insert Row");
    QCOMPARE(sections.deleteRowButton()->text(), "&Delete Row");
    QVERIFY(sections.addRowButton()->isEnabled());
    // Delete starts disabled, because the table is at its minimum of one row.
    QVERIFY(!sections.deleteRowButton()->isEnabled());
    // Nine clicks take the table from its one row to its maximum of ten.
    for (int i = 0; i < 9; ++i) QTest::mouseClick(sections.addRowButton(), Qt::LeftButton);
    QCOMPARE(m_project->pileSect.rowCount(), 10);
    // At the maximum, Insert is disabled as well as Add, since both would add a row.
    QVERIFY(!sections.addRowButton()->isEnabled());
    QVERIFY(!sections.insertRowButton()->isEnabled());
    QVERIFY(sections.deleteRowButton()->isEnabled());

    // The soil parameter tables hold exactly two rows: no buttons at all.
    TTableForm clay(*m_project->newSoil.asTable(2, 0));
    QVERIFY(clay.addRowButton() == nullptr);
    QVERIFY(clay.findChildren<QPushButton*>().isEmpty());
}

void TableFormTest::insertAndDeleteActOnTheCurrentRow() {
    GridTable& t = m_project->pileSect;
    t.setRowCount(3);
    // Column 3 holds 1, 2 and 3 in rows 0 to 2, so the inserts and deletes below can be traced by
    // value.
    for (int r = 0; r < 3; ++r) t.setFloat(3, r, r + 1.0);
    TTableForm form(t);
    form.show();
    QTableView* grid = form.grid();
    grid->setCurrentIndex(grid->model()->index(1, 3));
    // Insert adds a row holding 0 at the current row 1, which pushes the old "2" down to row 2.
    QTest::mouseClick(form.insertRowButton(), Qt::LeftButton);
    QCOMPARE(t.rowCount(), 4);
    QCOMPARE(cellText(form, 1, 3), "0");
    QCOMPARE(cellText(form, 2, 3), "2");
    // The row labels renumber after the insert, so index 3 is labelled 4.
    QCOMPARE(grid->model()->headerData(3, Qt::Vertical).toInt(), 4);
    QVERIFY(t.isChanged());

    grid->setCurrentIndex(grid->model()->index(2, 3));
    // Row 2 now holds "2". Deleting it leaves 1, 0, 3 in rows 0 to 2.
    QTest::mouseClick(form.deleteRowButton(), Qt::LeftButton);
    QCOMPARE(t.rowCount(), 3);
    QCOMPARE(cellText(form, 0, 3), "1");
    QCOMPARE(cellText(form, 1, 3), "0");
    QCOMPARE(cellText(form, 2, 3), "3");

    // A pending entry is committed before the row goes.
    QLineEdit* editor = typeInto(form, 0, 3, "9");
    QVERIFY(editor != nullptr);
    // Add first commits the pending "9" into column 3 of row 0, then adds the row.
    QTest::mouseClick(form.addRowButton(), Qt::LeftButton);
    QCOMPARE(t.asFloat(3, 0), 9.0);
    QCOMPARE(t.rowCount(), 4);

    // ... and a rejected one stops it.
    editor = typeInto(form, 0, 0, "x");
    QTest::mouseClick(form.deleteRowButton(), Qt::LeftButton);
    QCOMPARE(t.rowCount(), 4);
    QCOMPARE(checkMessages(m_prompter->informations), QStringList{"x is not a valid number."});
}

// The form is never shown. Each button finds no current row, reports it once, and leaves the row
// count alone.
void TableFormTest::rowButtonsNeedACurrentRow() {
    m_project->pileSect.setRowCount(2);
    TTableForm form(m_project->pileSect);
    form.grid()->setCurrentIndex(QModelIndex());
    QTest::mouseClick(form.deleteRowButton(), Qt::LeftButton);
    QTest::mouseClick(form.insertRowButton(), Qt::LeftButton);
    QCOMPARE(m_prompter->informations,
             (QStringList{"Grid.Row not in valid range", "Grid.Row not in valid range"}));
    QCOMPARE(m_project->pileSect.rowCount(), 2);
}

void TableFormTest::addRowScrollsTheNewRowIntoView() {
    GridTable& loads = m_project->distLoad; // 2..100 rows
    loads.setRowCount(12);
    TTableForm form(loads);
    // The window takes its preferred size, which shows at most ten rows.
    form.resize(form.sizeHint());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTableView* grid = form.grid();
    // At most ten rows at first, the rest behind the scroll bar.
    QVERIFY(grid->rowAt(grid->viewport()->height() - 2) <= 9);
    QTest::mouseClick(form.addRowButton(), Qt::LeftButton);
    QCOMPARE(loads.rowCount(), 13);
    // The added row has index 12. After Add it must lie wholly inside the viewport and be the
    // current row.
    const QRect added = grid->visualRect(grid->model()->index(12, 0));
    QVERIFY(grid->viewport()->rect().contains(added));
    QCOMPARE(grid->currentIndex().row(), 12);
}

void TableFormTest::headingsFollowAUnitsSwitch() {
    GridTable& layers = m_project->newSoil;
    // Column 1 of row 0 is the layer's bottom depth, shown in ft.
    layers.setFloat(1, 0, 10.0); // ft
    TTableForm form(layers);
    QVERIFY(header(form, 1).contains("(ft)"));
    QCOMPARE(cellText(form, 0, 1), "10");
    // After the switch to the units that the headings show as metres, the same cell shows 3.048,
    // which is 10 × 0.3048.
    m_project->setUnits(2);
    QVERIFY(header(form, 1).contains("(m)"));
    QCOMPARE(cellText(form, 0, 1), "3.048");
    // The header view reads from the same model, so it shows the new heading without any extra
    // refresh.
    QCOMPARE(form.grid()->horizontalHeader()->model()->headerData(1, Qt::Horizontal).toString(),
             header(form, 1));
    // A sub-table opened after the switch also has metric headings.
    TTableForm clay(*layers.asTable(2, 0));
    QVERIFY(header(clay, 0).contains("(kN/m^3)"));
}

void TableFormTest::commentsPictureAndTopLeftText() {
    // The springs table has both a comments label and a help picture. The loads table below has a
    // picture only.
    TTableForm springs(m_project->soilStrength);
    QVERIFY(springs.commentsLabel() != nullptr);
    QVERIFY(springs.commentsLabel()->text().startsWith(
        "The spring stiffnesses are applied at nodal points only (including the specified START and END "
        "nodes).\nLinear interpolation"));
    QVERIFY(springs.helpPicture() != nullptr);
    QCOMPARE(springs.helpPicture()->name(), "tieback");

    TTableForm loads(m_project->distLoad);
    QVERIFY(loads.helpPicture() != nullptr);
    QCOMPARE(loads.helpPicture()->name(), "pressure");
    QVERIFY(loads.commentsLabel() == nullptr);

    // The curve-set tables open in this window too, for now.
    TTableForm sections(m_project->meiCurves2);
    // Opening the form raised the curve-set table to its minimum of one row.
    QCOMPARE(m_project->meiCurves2.rowCount(), 1); // given its minimum rows
    QCOMPARE(sections.topLeftLabel()->text(), "Section");
    QVERIFY(sections.helpPicture() == nullptr);
    sections.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sections));
    // The top-left text sits over the row labels and fits their column.
    const QLabel* corner = sections.topLeftLabel();
    // The corner label is as wide as the row-label column, and "Section" fits inside it.
    QCOMPARE(corner->width(), sections.grid()->verticalHeader()->width());
    QVERIFY(corner->fontMetrics().horizontalAdvance("Section") < corner->width());
}

void TableFormTest::subTableButtonOpensOneTitledWindow() {
    // TableWindows opens the forms as child windows of this workspace and keeps at most one window
    // per table.
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    TableWindows windows(&area);
    TTableForm* layers = windows.edit(m_project->newSoil);
    QVERIFY(layers != nullptr);
    QCOMPARE(area.subWindowList().size(), 1);
    // The title keeps the trailing space it is given.
    QCOMPARE(area.subWindowList().first()->windowTitle(), "Soil Layers ");
    QPushButton* button = buttonAt(*layers, 0, 2);
    QVERIFY(button != nullptr);
    QCOMPARE(button->text(), "1: Clay");
    // The sub-table button opens the parameter window and makes it the active one.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(area.subWindowList().size(), 2);
    QMdiSubWindow* clay = area.activeSubWindow();
    QVERIFY(clay != nullptr);
    QCOMPARE(clay->windowTitle(), "Clay  1");
    // Asked again, the open window comes forward instead of a second one.
    area.setActiveSubWindow(area.subWindowList().first());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(area.subWindowList().size(), 2);
    QCOMPARE(area.activeSubWindow(), clay);
}

void TableFormTest::soilTypeChangeClosesTheOldParameterWindow() {
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    TableWindows windows(&area);
    GridTable& layers = m_project->newSoil;
    // Two rows give the second layer a parameter table to delete later.
    layers.setRowCount(2);
    TTableForm* form = windows.edit(layers);
    QComboBox* type = comboAt(*form, 0, 0);
    QVERIFY(type != nullptr);
    // The drop-down shows up to 11 items at once and holds 7 types.
    QCOMPARE(type->maxVisibleItems(), 11);
    QCOMPARE(type->count(), 7);
    type->setFocus();
    // Three Down keys step the type to value 4, and the button then names Sand.
    for (int i = 0; i < 3; ++i) // Soft Clay -> Sand
        QTest::keyClick(type, Qt::Key_Down);
    QCOMPARE(layers.asInteger(0, 0), 4);
    QCOMPARE(buttonAt(*form, 0, 2)->text(), "1: Sand");
    QTest::mouseClick(buttonAt(*form, 0, 2), Qt::LeftButton);
    // A QPointer becomes null when the form is deleted, so the test can see the window go. find
    // returns the open form for a table.
    QPointer<TTableForm> sand = windows.find(*layers.asTable(2, 0));
    QVERIFY(sand != nullptr);
    QCOMPARE(sand->windowTitle(), "Sand  1");

    QTest::keyClick(type, Qt::Key_Down); // Sand -> Silt: a fresh parameter table
    QCOMPARE(layers.asInteger(0, 0), 5);
    QCOMPARE(buttonAt(*form, 0, 2)->text(), "1: Silt");
    // QTRY_VERIFY polls, because the old window may go only once pending events have run.
    QTRY_VERIFY(sand.isNull());
    QCOMPARE(area.subWindowList().size(), 1);

    // Deleting a layer takes its parameter window with it.
    QTest::mouseClick(buttonAt(*form, 1, 2), Qt::LeftButton);
    QPointer<TTableForm> second = windows.find(*layers.asTable(2, 1));
    QVERIFY(second != nullptr);
    // Row 1 is made current so that Delete removes the second layer.
    form->grid()->setCurrentIndex(form->grid()->model()->index(1, 1));
    QTest::mouseClick(form->deleteRowButton(), Qt::LeftButton);
    QCOMPARE(layers.rowCount(), 1);
    QTRY_VERIFY(second.isNull());
}

void TableFormTest::workspaceWindowsOnePerTable() {
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    TableWindows windows(&area);
    // A table built only from the registry has no visible columns, so edit opens nothing. With no
    // active window, committing succeeds.
    GridTable empty(m_project->pileSect.registry()); // no visible columns: no window
    QVERIFY(windows.edit(empty) == nullptr);
    QVERIFY(area.subWindowList().isEmpty());
    QVERIFY(windows.commitActive());

    // With zero rows, edit raises the table to its minimum of two.
    m_project->distLoad.setRowCount(0);
    TTableForm* loads = windows.edit(m_project->distLoad);
    QCOMPARE(m_project->distLoad.rowCount(), 2); // its minimum rows
    // Editing the same table again returns the window that is already open.
    QCOMPARE(windows.edit(m_project->distLoad), loads);
    QCOMPARE(windows.find(m_project->distLoad), loads);
    TTableForm* sections = windows.edit(m_project->pileSect);
    QCOMPARE(area.subWindowList().size(), 2);
    // The child window fits the form.
    QMdiSubWindow* sub = area.activeSubWindow();
    QCOMPARE(sub->widget(), sections);
    // The child window is at least as wide as the form's preferred width.
    QVERIFY(sub->width() >= sections->sizeHint().width());

    QLineEdit* editor = typeInto(*sections, 0, 0, "2.5");
    QVERIFY(editor != nullptr);
    // The rejected "2.5" gives the first message here. The refused close below gives the second
    // one.
    QVERIFY(!windows.commitActive());
    windows.close(m_project->pileSect); // refused: the entry is kept
    QVERIFY(windows.find(m_project->pileSect) != nullptr);
    QCOMPARE(m_prompter->informations.size(), 2);
    editor->setText("2");
    QVERIFY(windows.commitActive());
    // Once the entry is valid, closeAll commits and closes. Removal from the workspace is polled
    // because it may happen after events are processed.
    windows.closeAll();
    QTRY_VERIFY(area.subWindowList().isEmpty());
    QVERIFY(windows.find(m_project->distLoad) == nullptr);
    QCOMPARE(m_project->pileSect.asInteger(0, 0), 2);
}

void TableFormTest::deactivationWithRejectedEntryComesBack() {
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    // Waiting for an active window lets activation changes, and the focus events they bring, reach
    // the workspace.
    QVERIFY(QTest::qWaitForWindowActive(&area));
    TableWindows windows(&area);
    windows.edit(m_project->distLoad);
    TTableForm* sections = windows.edit(m_project->pileSect);
    QMdiSubWindow* own = area.activeSubWindow();
    QLineEdit* editor = typeInto(*sections, 0, 1, "1.5");
    QVERIFY(editor != nullptr);
    QTRY_VERIFY(editor->hasFocus());

    // Turning to the other window commits the entry. Because the entry is rejected, the message is
    // shown and the window is activated again.
    area.activatePreviousSubWindow(); // the user turns to the other window
    QCOMPARE(checkMessages(m_prompter->informations), QStringList{"Entry must be an integer."});
    QTRY_COMPARE(area.activeSubWindow(), own);
    QVERIFY(editorOpen(*sections));
    QCOMPARE(editor->text(), "1.5");

    editor->setText("4");
    area.activatePreviousSubWindow();
    // The corrected "4" is stored in column 1 of row 0 when the user turns away, and the switch
    // goes ahead.
    QCOMPARE(m_project->pileSect.asInteger(1, 0), 4);
    QVERIFY(area.activeSubWindow() != own);
    QCOMPARE(m_prompter->informations.size(), 1);
}

// The windows as an engineer sees them, in a workspace of a plain main window.
void TableFormTest::screenshots() {
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(1000, 700);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    TableWindows windows(area);

    // Each shot opens one table, moves its window to the same place, waits for painting, saves the
    // main window and closes everything. A failing QVERIFY inside leaves only the lambda, so the
    // remaining shots still run.
    const auto shoot = [&](GridTable& table, const QString& name) {
        TTableForm* form = windows.edit(table);
        QVERIFY(form != nullptr);
        QMdiSubWindow* sub = area->activeSubWindow();
        sub->move(10, 10);
        QTest::qWait(30);
        saveScreenshot(&main, name);
        windows.closeAll();
        QTRY_VERIFY(area->subWindowList().isEmpty());
    };

    // Non-default values are set so that the shot shows filled cells.
    m_project->pileSect.setRowCount(3);
    m_project->pileSect.setInteger(1, 0, 20);
    m_project->pileSect.setFloat(3, 0, 4.5e9);
    shoot(m_project->pileSect, "tables_wall_stiffness");

    GridTable& layers = m_project->newSoil;
    layers.setRowCount(2);
    // Column 0 of row 1 is set to type 4, which soilTypeChangeClosesTheOldParameterWindow shows as
    // Sand.
    layers.setInteger(0, 1, 4);
    layers.setFloat(1, 0, 12);
    layers.setFloat(1, 1, 40);
    shoot(layers, "tables_soil_layers");

    // The parameter table of the first layer.
    GridTable& clay = *layers.asTable(2, 0);
    clay.setFloat(0, 0, 110);
    clay.setFloat(1, 0, 500);
    shoot(clay, "tables_clay_1");

    m_project->distLoad.setFloat(0, 1, 20);
    m_project->distLoad.setFloat(1, 1, 300);
    shoot(m_project->distLoad, "tables_distributed_loads");
    shoot(m_project->soilStrength, "tables_springs");

    // A rejected entry: the box beside the window with the cell kept.
    TTableForm* sections = windows.edit(m_project->pileSect);
    area->activeSubWindow()->move(10, 10);
    QLineEdit* editor = typeInto(*sections, 0, 0, "2.5");
    QVERIFY(editor != nullptr);
    // Return makes the check reject "2.5", and that records exactly one message.
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(m_prompter->informations.size(), 1);
    // The scripted prompter only records the text, so the real box is built from it here and is
    // owned by the unique_ptr.
    std::unique_ptr<QMessageBox> box(kelda::app::MakeInformationBox(&main, m_prompter->informations.first()));
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // The box as it would stand over the workspace, beside the window.
    QPixmap picture = main.grab();
    {
        QPainter painter(&picture);
        painter.drawPixmap(QPoint(560, 260), box->grab());
    }
    // A label holding the composed picture gives saveScreenshot a widget to grab. Sizing it to the
    // device-independent size keeps the same layout in the twice-scale run.
    QLabel shot;
    shot.setPixmap(picture);
    shot.resize(picture.deviceIndependentSize().toSize());
    saveScreenshot(&shot, "tables_bad_entry");
    // A valid entry lets the windows commit, so closeAll is not refused.
    editor->setText("0");
    windows.closeAll();
}

// QTEST_MAIN creates the application and runs the test slots. init and cleanup run around each
// one.
QTEST_MAIN(TableFormTest)
#include "table_form_test.moc"
