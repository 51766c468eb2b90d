/*
 * A child window that draws the current project's profile and prints it. ProfileCanvas passes its
 * paint and mouse-move events to TDlgSideView. On each one the view fetches the project from its
 * source, builds a screen frame from the canvas's size and font, and renders the scene, or a
 * notice when nothing can be drawn. Mouse moves recompute the scene and put the depth under the
 * cursor into the window title. Print runs the print dialog, through a runner when one is set, and
 * then hands the printer to printProfile.
 */
#include "profile/side_view.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "kelda/data/program_data.h"
#include "profile/profile_renderer.h"
#include "widgets/prompter.h"

namespace kelda::profile {

// The drawing area: the client of the mapping, below the label and the button.
class ProfileCanvas : public QWidget {
public:
    // Mouse tracking lets moves with no button pressed reach mouseMovedTo. Painting is declared
    // opaque because every paint fills the whole canvas itself.
    explicit ProfileCanvas(TDlgSideView* view) : QWidget(view), m_view(view) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumSize(200, 150);
        setToolTip(
            QStringLiteral("The wall in its soil at true scale; the title reads the depth under the mouse."));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_view->paintCanvas(painter);
    }
    void mouseMoveEvent(QMouseEvent* event) override { m_view->mouseMovedTo(event->position().y()); }
    // A new size changes the frame and so the whole layout, so the entire canvas is repainted.
    void resizeEvent(QResizeEvent*) override { update(); }

private:
    TDlgSideView* m_view;
};

TDlgSideView::TDlgSideView(ProjectSource project, QWidget* parent)
    : QWidget(parent), m_project(std::move(project)) {
    setWindowTitle(QString::fromLatin1(kSideViewTitle));
    setObjectName(QStringLiteral("DlgSideView"));
    m_label = new QLabel(QString::fromLatin1(kWallProfileLabel), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    QFont labelFont = m_label->font();
    labelFont.setBold(true);
    labelFont.setPointSizeF(labelFont.pointSizeF() * 1.2);
    m_label->setFont(labelFont);
    m_button = new QPushButton(QStringLiteral("Print"), this);
    m_button->setObjectName(QStringLiteral("Button1"));
    m_canvas = new ProfileCanvas(this);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(8, 6, 8, 6);
    top->addWidget(m_label);
    top->addStretch();
    top->addWidget(m_button);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    // Stretch factor 1 gives the canvas all the spare height below the label and button row.
    layout->addWidget(m_canvas, 1);

    connect(m_button, &QPushButton::clicked, this, &TDlgSideView::print);
    resize(760, 560);
}

// No copy of the project or its input is kept; each call asks the source again.
results::ProfileInput TDlgSideView::input() const {
    return results::profileInput(m_project());
}

void TDlgSideView::activate() {
    m_canvas->update();
}

results::ProfileFrame TDlgSideView::frame() const {
    // The rectangle is the canvas in its own coordinates with the origin at its top-left, the same
    // coordinates that mouse events report, so a scene made from this frame can take an event's y
    // directly.
    return makeFrame(results::ProfileSurface::Screen, QRectF(m_canvas->rect()), m_canvas->font(), m_canvas,
                     m_canvas->logicalDpiY());
}

// Rebuilds input and frame from scratch. It matches the painted scene only while the project and
// the canvas size are unchanged since the last paint.
results::ProfileScene TDlgSideView::scene() const {
    return results::profileScene(input(), frame());
}

void TDlgSideView::paintCanvas(QPainter& painter) {
    const results::ProfileInput in = input();
    const results::ProfileScene drawn = renderProfile(painter, in, frame(), m_canvas->font());
    // The notice is painted over whatever the renderer drew for a scene it could not lay out.
    if (!drawn.drawable) {
        painter.fillRect(m_canvas->rect(), Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(m_canvas->rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap,
                         QString::fromLatin1(kNoWallText));
    }
}

void TDlgSideView::mouseMovedTo(double y) {
    const results::ProfileScene s = scene();
    if (!s.drawable) return;
    // y is in canvas pixels from the top. The title is replaced by the readout, which overwrites
    // the window's name until the next move.
    setWindowTitle(QString::fromStdString(results::depthReadout(s.depthAt(y))));
}

bool TDlgSideView::print() {
    const results::ProfileInput in = input();
    // Checked before any dialog, so a project with no wall never opens the print dialog.
    if (!in.drawable()) {
        app::prompter().information(this, QString::fromLatin1(kNoWallText));
        return false;
    }
    // High resolution uses the printer's own resolution, which printProfile passes on as the
    // frame's ppi.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QString::fromLatin1(kPrintJobTitle));
    // A PDF print is named after the project, in its folder.
    const QFileInfo dataFile(QString::fromStdString(in.fileName));
    // For a data file "/work/site.a.kl4" this suggests "/work/site.a-side-view.pdf";
    // completeBaseName drops only the last suffix.
    printer.setOutputFileName(dataFile.absoluteDir().absoluteFilePath(dataFile.completeBaseName() +
                                                                      QStringLiteral("-side-view.pdf")));
    QPrintDialog dialog(&printer, this);
    // A set runner answers the dialog without showing it; otherwise exec blocks until the user
    // chooses.
    const int answer = m_runDialog ? m_runDialog(dialog, printer) : dialog.exec();
    if (answer != QDialog::Accepted) return false;
    QString error;
    if (!printProfile(printer, in, &error)) {
        app::prompter().information(this, error);
        return false;
    }
    return true;
}

} // namespace kelda::profile
