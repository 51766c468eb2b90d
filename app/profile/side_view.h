// "Side View": the child window that draws the current project's wall in its
// soil — depth scale, dimensions, water tables, layers with their parameters,
// anchors, springs and restraints, the wall units from above — before
// anything is run. It reads the project afresh on every paint, shows the depth
// under the mouse in its title and prints the drawing on one landscape page
// with a title block ("Print").
#pragma once

#include <QWidget>
#include <functional>

#include "kelda/results/profile_geometry.h"

class QDialog;
class QLabel;
class QPrinter;
class QPushButton;

namespace kelda::data {
class TProgramData;
}

namespace kelda::profile {

inline const char* const kSideViewTitle = "Side View";
inline const char* const kWallProfileLabel = "Wall Profile";
inline const char* const kNoWallText =
    "No wall to draw: enter the increments and the increment length in Wall Properties.";

class TDlgSideView : public QWidget {
    Q_OBJECT

public:
    // `project` hands out the project of the moment: the main window replaces
    // its project whole on New and Open.
    using ProjectSource = std::function<const data::TProgramData&()>;
    // Runs the print dialog: exec() in the program; tests answer it.
    using PrintDialogRunner = std::function<int(QDialog&, QPrinter&)>;

    explicit TDlgSideView(ProjectSource project, QWidget* parent = nullptr);

    // Activation: the drawing takes the project as it is now.
    void activate();

    // The frame of the drawing area as it is laid out now, and the drawing
    // on it.
    results::ProfileFrame frame() const;
    results::ProfileScene scene() const;
    results::ProfileInput input() const;

    QLabel* label() const { return m_label; }
    QPushButton* printButton() const { return m_button; }
    QWidget* canvas() const { return m_canvas; }

    // "Print": the print dialog (the system's printers and a PDF file named
    // after the project), then the page. Returns whether a page was printed.
    bool print();
    void setPrintDialogRunner(PrintDialogRunner runner) { m_runDialog = std::move(runner); }

private:
    friend class ProfileCanvas;
    void paintCanvas(QPainter& painter);
    void mouseMovedTo(double y);

    ProjectSource m_project;
    QLabel* m_label = nullptr;
    QPushButton* m_button = nullptr;
    QWidget* m_canvas = nullptr;
    PrintDialogRunner m_runDialog;
};

} // namespace kelda::profile
