#include "graphs/plot_form.h"

#include <QActionGroup>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QSaveFile>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "graphs/line_dialogs.h"
#include "widgets/prompter.h"

namespace kelda::graphs {

using kelda::results::LineList;
using kelda::results::TGraphPlot;

namespace {

// The legend rows as the program has always drawn them: on white, the text
// 4 pixels from the left edge in the colour of the row's curve.
class LegendDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        painter->fillRect(option.rect, Qt::white);
        painter->setPen(curveColour(index.row()));
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data().toString());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int rowHeight = option.widget != nullptr ? option.widget->property("rowHeight").toInt() : 0;
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (rowHeight > 0) size.setHeight(rowHeight);
        return size;
    }
};

QString fileNameFromCaption(const QString& caption) {
    QString name;
    for (const QChar c : caption)
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')) name += c;
    return name.isEmpty() ? QStringLiteral("Graph") : name;
}

} // namespace

// ------------------------------------------------------------------ canvas

TPlotCanvas::TPlotCanvas(TPlotForm* form) : QWidget(form), m_form(form) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(40, 40);
}

void TPlotCanvas::paintEvent(QPaintEvent* event) {
    m_form->paintCanvas(event);
}
void TPlotCanvas::resizeEvent(QResizeEvent*) {
    m_form->layOut(false);
}
void TPlotCanvas::mousePressEvent(QMouseEvent* event) {
    m_form->canvasPress(event);
}
void TPlotCanvas::mouseMoveEvent(QMouseEvent* event) {
    m_form->canvasMove(event);
}
void TPlotCanvas::mouseReleaseEvent(QMouseEvent* event) {
    m_form->canvasRelease(event);
}
void TPlotCanvas::leaveEvent(QEvent*) {
    if (!m_form->m_zooming) m_form->setWindowTitle(m_form->restingTitle());
}

// -------------------------------------------------------------------- form

TPlotForm::TPlotForm(TGraphPlot& graph, QWidget* parent)
    : QWidget(parent), m_graph(graph), m_menuBar(new QMenuBar(this)),
      m_plotMenu(new QMenu(QStringLiteral("&Plot"), this)), m_canvas(new TPlotCanvas(this)),
      m_legend(new QListWidget(m_canvas)), m_printer(QPrinter::HighResolution) {
    setWindowTitle(restingTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    m_canvas->setPalette(white);
    m_canvas->setAutoFillBackground(true);
    QFont font = graphFont(14);
    m_canvas->setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_canvas, 1);
    m_menuBar->addMenu(m_plotMenu);
    // The Plot menu opens with its access key (Alt+P); Ctrl+Z is the main
    // window's Undo everywhere, graph windows included.

    m_legend->setFrameShape(QFrame::NoFrame);
    m_legend->setFont(graphFont(15));
    m_legend->setItemDelegate(new LegendDelegate(m_legend));
    m_legend->setUniformItemSizes(true);
    m_legend->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_legend->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_legend->setSelectionMode(QAbstractItemView::NoSelection);
    m_legend->setFocusPolicy(Qt::NoFocus);
    m_legend->setStyleSheet(QStringLiteral("QListWidget { background: white; border: 1px solid gray; }"));
    m_legend->resize(21, 16);
    m_legend->hide();
    m_legend->viewport()->installEventFilter(this);

    // The page starts with one-inch margins; the page set-up dialog changes them.
    m_printer.setDocName(QString::fromStdString(m_graph.Caption));

    buildMenu();

    // Opening: full ranges from every curve, the first 20 curves active when
    // the graph limits them, the legend and the curve items of the active
    // curves, the legend in the plot's bottom-right corner.
    resetRanges(m_graph, m_view);
    activateCurves(m_graph);
    m_activatedCount = m_graph.LineCount(LineList::Lines);
    rebuildCurves();
    resize(800, 600);
    layOut(true);
}

TPlotForm::~TPlotForm() = default;

QString TPlotForm::restingTitle() const {
    const QString caption = QString::fromStdString(m_graph.Caption);
    return caption.isEmpty() ? QStringLiteral("Graph") : caption;
}

void TPlotForm::refresh() {
    const GraphView before = m_view;
    resetRanges(m_graph, m_view);
    const LineList lists[3] = {LineList::Lines, LineList::Lines2, LineList::Lines3};
    for (int i = 0; i < 3; ++i)
        m_view.current[i] = kelda::results::keptZoom(before.current[i], before.full[i], m_view.full[i],
                                                     m_graph.List(lists[i]));
    if (m_graph.LineCount(LineList::Lines) != m_activatedCount) {
        activateCurves(m_graph);
        m_activatedCount = m_graph.LineCount(LineList::Lines);
    }
    m_zooming = false;
    rebuildCurves();
    setWindowTitle(restingTitle());
    layOut(false);
    repaintAll();
}

QAction* TPlotForm::action(PlotItem item) const {
    return m_items.at(static_cast<size_t>(item));
}

QList<QAction*> TPlotForm::curveActions() const {
    return m_curveActions;
}

int TPlotForm::curveOfRow(int row) const {
    return row >= 0 && row < static_cast<int>(m_rowCurves.size()) ? m_rowCurves[static_cast<size_t>(row)]
                                                                  : -1;
}

QString TPlotForm::legendRowText(int row) const {
    QListWidgetItem* item = m_legend->item(row);
    return item != nullptr ? item->text() : QString();
}

void TPlotForm::buildMenu() {
    m_items.assign(kPlotMenu.size(), nullptr);
    for (const PlotMenuEntry& entry : kPlotMenu) {
        if (entry.separatorBefore) m_plotMenu->addSeparator();
        QAction* action = nullptr;
        switch (entry.id) {
        case PlotItem::Markers:
            action = choiceMenu(m_plotMenu, entry.caption, kMarkerChoices.data(), int(kMarkerChoices.size()),
                                &TGraphPlot::Markers, &TPlotForm::setMarkers)
                         ->menuAction();
            break;
        case PlotItem::FontSize:
            action = choiceMenu(m_plotMenu, entry.caption, kFontChoices.data(), int(kFontChoices.size()),
                                &TGraphPlot::SizeFont, &TPlotForm::setFontSize)
                         ->menuAction();
            break;
        case PlotItem::LineWidth:
            action = choiceMenu(m_plotMenu, entry.caption, kWidthChoices.data(), int(kWidthChoices.size()),
                                &TGraphPlot::WidthLine, &TPlotForm::setLineWidth)
                         ->menuAction();
            break;
        default:
            action = m_plotMenu->addAction(QString::fromLatin1(entry.caption));
            break;
        }
        action->setObjectName(QString::fromLatin1(entry.objectName));
        m_items[static_cast<size_t>(entry.id)] = action;
    }
    m_plotMenu->addSeparator();
    for (PlotItem checkable : {PlotItem::Legend, PlotItem::SoilLayer, PlotItem::WallGeometry})
        action(checkable)->setCheckable(true);
    connect(action(PlotItem::Legend), &QAction::triggered, this, &TPlotForm::toggleLegend);
    connect(action(PlotItem::SoilLayer), &QAction::triggered, this, &TPlotForm::toggleSoilLayer);
    connect(action(PlotItem::WallGeometry), &QAction::triggered, this, &TPlotForm::toggleWallGeometry);
    connect(action(PlotItem::Caption), &QAction::triggered, this, &TPlotForm::editTitle);
    connect(action(PlotItem::LineName), &QAction::triggered, this, &TPlotForm::editLegend);
    connect(action(PlotItem::ActiveGraphs), &QAction::triggered, this, &TPlotForm::editActiveCurves);
    connect(action(PlotItem::Print), &QAction::triggered, this, &TPlotForm::print);
    connect(action(PlotItem::PageSetup), &QAction::triggered, this, &TPlotForm::pageSetup);
    connect(action(PlotItem::Save), &QAction::triggered, this, &TPlotForm::saveToDisk);
    connect(m_plotMenu, &QMenu::aboutToShow, this, &TPlotForm::updateMenu);
}

QMenu* TPlotForm::choiceMenu(QMenu* parent, const char* caption, const PlotChoice* choices, int count,
                             int TGraphPlot::*property, void (TPlotForm::*apply)(int)) {
    QMenu* menu = parent->addMenu(QString::fromLatin1(caption));
    auto* group = new QActionGroup(menu);
    for (int i = 0; i < count; ++i) {
        QAction* choice = menu->addAction(QString::fromLatin1(choices[i].caption));
        choice->setCheckable(true);
        choice->setData(choices[i].value);
        group->addAction(choice);
        const int value = choices[i].value;
        connect(choice, &QAction::triggered, this, [this, apply, value] { (this->*apply)(value); });
    }
    // Opening the submenu checks the choice equal to the graph's value.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, property] {
        for (QAction* choice : menu->actions())
            choice->setChecked(choice->data().toInt() == m_graph.*property);
    });
    return menu;
}

void TPlotForm::updateMenu() {
    PlotWindowState window;
    window.hasActiveCurves = !m_rowCurves.empty();
    for (const PlotMenuEntry& entry : kPlotMenu) {
        const PlotItemState state = plotItemState(entry.id, m_graph, window);
        QAction* item = action(entry.id);
        item->setVisible(state.visible);
        item->setEnabled(state.enabled);
        if (item->isCheckable()) item->setChecked(state.checked);
    }
    for (QAction* curve : m_curveActions) {
        const int index = curve->data().toInt();
        if (index >= 0 && index < m_graph.LineCount(LineList::Lines))
            curve->setChecked(m_graph.Line(LineList::Lines, index).Shown);
    }
}

void TPlotForm::rebuildCurves() {
    m_rowCurves.clear();
    m_rowTexts.clear();
    const int count = m_graph.LineCount(LineList::Lines);
    for (int i = 0; i < count; ++i) {
        if (!m_graph.Line(LineList::Lines, i).Active) continue;
        m_rowCurves.push_back(i);
        m_rowTexts << QString::fromStdString(m_graph.DefaultLegendText(i));
    }
    // Curve items: existing ones take the new curves in place, missing ones
    // are appended, surplus ones removed.
    while (m_curveActions.size() > m_rowTexts.size()) delete m_curveActions.takeLast();
    while (m_curveActions.size() < m_rowTexts.size()) {
        QAction* curve = m_plotMenu->addAction(QString());
        curve->setCheckable(true);
        connect(curve, &QAction::triggered, this, [this, curve] { toggleCurve(curve->data().toInt()); });
        m_curveActions << curve;
    }
    for (int row = 0; row < m_rowTexts.size(); ++row) {
        QAction* curve = m_curveActions[row];
        curve->setText(m_rowTexts[row]);
        curve->setData(m_rowCurves[static_cast<size_t>(row)]);
        curve->setChecked(m_graph.Line(LineList::Lines, m_rowCurves[static_cast<size_t>(row)]).Shown);
    }
    m_view.legendTexts = m_rowTexts;
    refreshLegendTexts();
    sizeLegend();
    m_legend->setVisible(!m_rowCurves.empty() && m_graph.ShowLegend);
    updateMenu();
}

void TPlotForm::refreshLegendTexts() {
    while (m_legend->count() > m_rowTexts.size()) delete m_legend->takeItem(m_legend->count() - 1);
    while (m_legend->count() < m_rowTexts.size()) m_legend->addItem(QString());
    for (int row = 0; row < m_rowTexts.size(); ++row) {
        const bool shown = m_graph.Line(LineList::Lines, m_rowCurves[static_cast<size_t>(row)]).Shown;
        m_legend->item(row)->setText(m_rowTexts[row] + (shown ? QStringLiteral(" *") : QString()));
    }
}

void TPlotForm::sizeLegend() {
    // LegendFont is the legend's base size in points; the Font Size choice
    // scales it as it scales the graph's texts. Rows are one and a half times
    // the point size high, never less than the font needs.
    QFont font = graphFont(15);
    const int points = std::max(1, m_graph.SizeFont * m_graph.LegendFont / 10);
    font.setPointSize(points);
    m_legend->setFont(font);
    const QFontMetrics metrics(font);
    const int rowHeight = std::max(points * 3 / 2, metrics.height() + 1);
    m_legend->setProperty("rowHeight", rowHeight);
    int widest = 0;
    for (int row = 0; row < m_rowTexts.size(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(m_rowTexts[row] + QStringLiteral(" *")));
    const int ppi = m_canvas->logicalDpiX();
    const int width = std::max(21, widest + 4 + ppi / 4);
    const int height = static_cast<int>(m_rowTexts.size()) * rowHeight + 3;
    m_legend->doItemsLayout();
    m_legend->resize(width, height);
}

void TPlotForm::layOut(bool resetLegend) {
    m_layout =
        layoutGraph(m_graph, m_view, m_canvas->rect(), m_canvas->logicalDpiX(), m_canvas->logicalDpiY());
    m_legend->setGeometry(placeLegend(m_layout, m_legend->geometry(), resetLegend));
    m_canvas->update();
}

void TPlotForm::repaintAll() {
    refreshLegendTexts();
    m_legend->viewport()->update();
    m_canvas->update();
}

GraphView TPlotForm::pictureView(Surface surface) const {
    GraphView view = m_view;
    view.surface = surface;
    view.ppiX = 0;
    view.ppiY = 0;
    view.baseFontHeight = 0;
    return view;
}

// ---------------------------------------------------------------- commands

void TPlotForm::toggleLegend() {
    m_graph.ShowLegend = !m_graph.ShowLegend;
    m_legend->setVisible(m_graph.ShowLegend && !m_rowCurves.empty());
    updateMenu();
}

void TPlotForm::toggleSoilLayer() {
    m_graph.ShowLayers = !m_graph.ShowLayers;
    layOut(true);
    updateMenu();
}

void TPlotForm::toggleWallGeometry() {
    m_graph.ShowWall = !m_graph.ShowWall;
    layOut(true);
    updateMenu();
}

void TPlotForm::setMarkers(int every) {
    m_graph.Markers = every;
    m_canvas->update();
}

void TPlotForm::setFontSize(int sizeFont) {
    m_graph.SizeFont = sizeFont;
    sizeLegend();
    layOut(true);
}

void TPlotForm::setLineWidth(int widthLine) {
    m_graph.WidthLine = widthLine;
    m_canvas->update();
}

void TPlotForm::toggleCurve(int curve) {
    if (curve < 0 || curve >= m_graph.LineCount(LineList::Lines)) return;
    kelda::results::TLine& line = m_graph.Line(LineList::Lines, curve);
    line.Shown = !line.Shown;
    for (QAction* item : m_curveActions)
        if (item->data().toInt() == curve) item->setChecked(line.Shown);
    repaintAll();
}

void TPlotForm::editTitle() {
    TfrmGraphCaption dialog(QString::fromStdString(m_graph.Title), m_graph.TitleAtTop, this);
    execDialog(dialog);
    // The dialog has no cancel: however it closed, its entries apply.
    m_graph.Title = dialog.title().toStdString();
    m_graph.TitleAtTop = dialog.atTop();
    layOut(false);
}

void TPlotForm::editLegend() {
    QStringList names;
    const int count = m_graph.LineCount(LineList::Lines);
    for (int i = 0; i < count; ++i) names << QString::fromStdString(m_graph.DefaultLegendText(i));
    TfrmLineNames dialog(names, this);
    if (execDialog(dialog) != QDialog::Accepted) return;
    for (int i = 0; i < count && i < names.size(); ++i)
        m_graph.Line(LineList::Lines, i).Name = names[i].toStdString();
    for (int row = 0; row < m_rowTexts.size(); ++row) {
        m_rowTexts[row] = names.value(m_rowCurves[static_cast<size_t>(row)]);
        m_curveActions[row]->setText(m_rowTexts[row]);
    }
    m_view.legendTexts = m_rowTexts;
    sizeLegend();
    layOut(false);
    repaintAll();
}

void TPlotForm::editActiveCurves() {
    QStringList names, states;
    const int count = m_graph.LineCount(LineList::Lines);
    for (int i = 0; i < count; ++i) {
        names << QString::fromStdString(m_graph.DefaultLegendText(i));
        states << QString::fromLatin1(m_graph.Line(LineList::Lines, i).Active ? TfrmActiveLines::kYes
                                                                              : TfrmActiveLines::kNo);
    }
    TfrmActiveLines dialog(names, states, this);
    if (execDialog(dialog) != QDialog::Accepted) return;
    for (int i = 0; i < count; ++i)
        m_graph.Line(LineList::Lines, i).Active = states.value(i) == QLatin1String(TfrmActiveLines::kYes);
    rebuildCurves();
    layOut(false);
    repaintAll();
}

void TPlotForm::print() {
    // Printing needs no installed printer: Qt's print dialog always offers
    // printing to a PDF file, so the command stays enabled.
    m_printer.setDocName(QString::fromStdString(m_graph.Caption));
    QPrintDialog dialog(&m_printer, this);
    if (execDialog(dialog) != QDialog::Accepted) return;
    QString error;
    if (!printGraph(m_printer, m_graph, pictureView(Surface::Paper), m_margins, &error))
        kelda::app::prompter().information(this, error);
    m_canvas->update();
}

void TPlotForm::pageSetup() {
    const QMarginsF inches(m_margins.left / 1000.0, m_margins.top / 1000.0, m_margins.right / 1000.0,
                           m_margins.bottom / 1000.0);
    m_printer.setPageMargins(inches, QPageLayout::Inch);
    QPageSetupDialog dialog(&m_printer, this);
    if (execDialog(dialog) != QDialog::Accepted) return;
    // Margins are kept in thousandths of an inch, never below 0.
    const QMarginsF chosen = m_printer.pageLayout().margins(QPageLayout::Inch);
    const auto thousandths = [](double value) { return std::max(0, int(std::lround(value * 1000.0))); };
    m_margins.left = thousandths(chosen.left());
    m_margins.top = thousandths(chosen.top());
    m_margins.right = thousandths(chosen.right());
    m_margins.bottom = thousandths(chosen.bottom());
}

void TPlotForm::saveToDisk() {
    const QStringList filters{QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("PNG image (*.png)"),
                              QStringLiteral("SVG drawing (*.svg)")};
    const std::optional<QString> chosen = kelda::app::prompter().saveFile(
        this, QStringLiteral("Save Graph"),
        fileNameFromCaption(QString::fromStdString(m_graph.Caption)) + QStringLiteral(".bmp"), filters,
        QStringLiteral("bmp"));
    if (!chosen) return;
    QString fileName = *chosen;
    if (QFileInfo(fileName).suffix().isEmpty()) fileName += QStringLiteral(".bmp");
    const PictureFormat format = pictureFormatFor(fileName);

    QImage bitmap;
    TdlgFormat dialog(bitmap, this);
    const int result = execDialog(dialog);
    if (result == TdlgFormat::kAbort) {
        kelda::app::prompter().information(this, QString::fromLatin1(kNoMemory));
        return;
    }
    if (result != QDialog::Accepted) return;
    bitmap = QImage(); // the size is known to fit; the picture is drawn afresh

    const GraphView view = pictureView(Surface::Bitmap);
    QString error;
    if (format == PictureFormat::Bmp) {
        const QImage picture =
            renderImage(m_graph, view, dialog.widthInches(), dialog.heightInches(), dialog.ppi());
        if (picture.isNull()) {
            kelda::app::prompter().information(this, QString::fromLatin1(kNoMemory));
            return;
        }
        // Written beside the target and renamed into place: a failed save
        // leaves an existing picture as it was.
        QSaveFile file(fileName);
        const QImage converted = TdlgFormat::convertForColors(picture, dialog.colors());
        if (!file.open(QIODevice::WriteOnly) || !converted.save(&file, "BMP") || !file.commit()) {
            kelda::app::prompter().information(this, QStringLiteral("Cannot write %1.").arg(fileName));
        }
        return;
    }
    if (!saveGraphPicture(m_graph, view, fileName, dialog.widthInches(), dialog.heightInches(), dialog.ppi(),
                          &error))
        kelda::app::prompter().information(this, error);
}

// ------------------------------------------------------------------- mouse

void TPlotForm::paintCanvas(QPaintEvent*) {
    QPainter painter(m_canvas);
    m_layout = renderGraph(painter, m_graph, m_view, m_canvas->rect());
    // The window opens in the corner of the plot as first painted, at the
    // size the workspace gave it.
    if (m_placeLegendOnPaint) {
        m_placeLegendOnPaint = false;
        m_legend->setGeometry(placeLegend(m_layout, m_legend->geometry(), true));
    }
    if (m_zooming) {
        QPen pen(Qt::black, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(m_anchor, m_corner).normalized());
    }
}

namespace {
QPoint clampInto(const QRect& rect, QPoint p) {
    return QPoint(std::clamp(p.x(), rect.left(), rect.right()), std::clamp(p.y(), rect.top(), rect.bottom()));
}
} // namespace

void TPlotForm::canvasPress(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (m_layout.tooSmall || !m_layout.plot.contains(pos)) return;
    if (event->button() == Qt::LeftButton && m_layout.panelCount == 1) {
        m_zooming = true;
        m_anchor = m_corner = pos;
    } else if (event->button() == Qt::RightButton) {
        zoomOut(m_layout, m_view, m_graph, pos);
        m_canvas->update();
    }
}

void TPlotForm::canvasMove(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (!m_layout.tooSmall) setWindowTitle(readOutTitle(m_graph, readOut(m_layout, m_view, m_graph, pos)));
    if (m_zooming) {
        m_corner = clampInto(m_layout.plot, pos);
        m_canvas->update();
    }
}

void TPlotForm::canvasRelease(QMouseEvent* event) {
    if (!m_zooming || event->button() != Qt::LeftButton) return;
    m_zooming = false;
    zoomTo(m_layout, m_view, m_graph, m_anchor, clampInto(m_layout.plot, event->position().toPoint()));
    m_canvas->update();
}

bool TPlotForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_legend->viewport()) return QWidget::eventFilter(watched, event);
    // Dragging the legend: it follows the pointer, kept inside the drawing area.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_draggingLegend = true;
            m_grab = mouse->position().toPoint();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_draggingLegend && (mouse->buttons() & Qt::LeftButton)) {
            QPoint topLeft = m_legend->pos() + (mouse->position().toPoint() - m_grab);
            const QSize size = m_legend->size();
            topLeft.setX(std::max(0, std::min(topLeft.x(), m_canvas->width() - size.width())));
            topLeft.setY(std::max(0, std::min(topLeft.y(), m_canvas->height() - size.height())));
            m_legend->move(topLeft);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_draggingLegend = false;
        break;
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int row = m_legend->indexAt(mouse->position().toPoint()).row();
        if (mouse->button() == Qt::LeftButton && row >= 0) toggleCurve(curveOfRow(row));
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kelda::graphs
