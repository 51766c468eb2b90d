// TTableForm: the editing window of one grid table. The grid shows the
// table's visible columns under their heading rows, with the row labels on the
// left and the table's top-left text above them; enumeration cells carry a
// drop-down list and table cells a button that opens the row's sub-table.
// Under the grid: the row buttons (when the row count may change), the
// table's comments and its help picture.
//
// An entry is committed to the table when the user leaves the cell, presses
// Enter, leaves the grid, or deactivates or closes the window. A rejected entry
// is reported in an information box, and the cell stays selected with its
// editor open and the typed text in it: the window refuses to close and takes
// the focus back until the entry is corrected or abandoned with Escape.
#pragma once

#include <QPointer>
#include <QWidget>

#include "kelda/data/grid_table.h"

class QModelIndex;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QPushButton;
class QTableView;

namespace kelda::tables {

class GridTableModel;
class GridView;
class HelpPicture;

class TTableForm : public QWidget {
    Q_OBJECT
public:
    explicit TTableForm(kelda::data::GridTable& table, QWidget* parent = nullptr);
    ~TTableForm() override;

    // The table shown. Only valid while hasTable(): a sub-table can be
    // destroyed under its window (its row deleted, its layer's soil type
    // changed), and the window then closes.
    kelda::data::GridTable& table() const;
    bool hasTable() const;

    // Commits a pending cell edit. False after the message of a rejected
    // entry has been shown; the cell then stays selected with its editor.
    bool commitEdits();

    // The parts of the window, for the program's tests and screenshots.
    QTableView* grid() const;
    GridTableModel* model() const { return m_model; }
    QPushButton* addRowButton() const { return m_addRow; }
    QPushButton* insertRowButton() const { return m_insertRow; }
    QPushButton* deleteRowButton() const { return m_deleteRow; }
    QLabel* commentsLabel() const { return m_comments; }
    QLabel* purposeLabel() const { return m_purpose; }
    HelpPicture* helpPicture() const { return m_picture; }
    QLabel* topLeftLabel() const;
    // The drop-down or button of a cell (model row and column), or nullptr.
    // Only the current row has real controls; asking for another row's
    // makes that row current.
    QWidget* cellControl(int row, int column);

    // Tells the program that a change to the table is complete (a cell
    // entered, a row added, a block pasted): one step of undo, called `what`.
    void announceCommit(const QString& what);
    // The name of an edit of this table for the Edit menu ("Edit Wall Stiffness").
    QString editName(const char* verb) const;

signals:
    void subTableRequested(kelda::data::GridTable* table);
    void committed(const QString& what);
    // The table went away; the window closes itself.
    void tableGone();

protected:
    void closeEvent(QCloseEvent* event) override;

    // For windows that show more than the grid (the curve tables' chart and
    // file controls): the window's column of parts, the grid first, and the
    // row of row buttons (nullptr when the row count is fixed).
    QVBoxLayout* formLayout() const { return m_layout; }
    QHBoxLayout* rowButtonRow() const { return m_buttonRow; }

private:
    void retitle();
    void sizeColumns();
    void syncRowControls();
    void updateRowButtons();
    void addRow();
    void insertRow();
    void deleteRow();
    bool currentDataRow(int* row);
    void enumChosen(const QModelIndex& index, int item);
    void subTableClicked(const QModelIndex& index);
    void tableDestroyed();

    kelda::data::GridTable* m_table;
    GridTableModel* m_model;
    GridView* m_grid;
    QPushButton* m_addRow = nullptr;
    QPushButton* m_insertRow = nullptr;
    QPushButton* m_deleteRow = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QHBoxLayout* m_buttonRow = nullptr;
    QLabel* m_comments = nullptr;
    QLabel* m_purpose = nullptr;
    HelpPicture* m_picture = nullptr;
    bool m_syncing = false;
    int m_controlRow = -1; // the row that holds the real controls
};

} // namespace kelda::tables
