#include "profile/side_view.h"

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
    explicit ProfileCanvas(TDlgSideView* view) : QWidget(view), m_view(view) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumSize(200, 150);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_view->paintCanvas(painter);
    }
    void mouseMoveEvent(QMouseEvent* event) override { m_view->mouseMovedTo(event->position().y()); }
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
    layout->addWidget(m_canvas, 1);

    connect(m_button, &QPushButton::clicked, this, &TDlgSideView::print);
    resize(760, 560);
    activate();
}

results::ProfileInput TDlgSideView::input() const {
    return results::profileInput(m_project());
}

void TDlgSideView::activate() {
    m_world = results::activatedWorld(input(), m_world);
    m_canvas->update();
}

results::ProfileFrame TDlgSideView::frame() const {
    const QFontMetricsF metrics(m_canvas->font());
    return results::ProfileFrame::screen(m_world, m_canvas->width(), m_canvas->height(), metrics.height());
}

void TDlgSideView::paintCanvas(QPainter& painter) {
    const QPalette& colours = m_canvas->palette();
    const results::ProfileFrame f = frame();
    renderProfile(painter, input(), f, colours.color(QPalette::Base), colours.color(QPalette::Text));
    if (!f.isDrawable()) {
        painter.fillRect(m_canvas->rect(), colours.color(QPalette::Base));
        painter.setPen(colours.color(QPalette::Text));
        painter.drawText(m_canvas->rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap,
                         QString::fromLatin1(kNoWallText));
    }
}

void TDlgSideView::mouseMovedTo(double y) {
    const results::ProfileFrame f = frame();
    if (!f.isDrawable()) return;
    setWindowTitle(QString::fromStdString(results::depthReadout(f.depthAt(y, input()))));
}

bool TDlgSideView::print() {
    if (!frame().isDrawable()) {
        app::prompter().information(this, QString::fromLatin1(kNoWallText));
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QString::fromLatin1(kPrintJobTitle));
    QPrintDialog dialog(&printer, this);
    const int answer = m_runDialog ? m_runDialog(dialog, printer) : dialog.exec();
    if (answer != QDialog::Accepted) return false;
    const results::ProfileFrame f = frame();
    QString error;
    if (!printProfile(printer, input(), f.view, m_label->font(), &error)) {
        app::prompter().information(this, error);
        return false;
    }
    return true;
}

} // namespace kelda::profile
