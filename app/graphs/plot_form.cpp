/*
 * Shows one graph component in a workspace window. A white canvas forwards paint, resize, mouse
 * and context-menu events to the form, a checkable legend list floats on the canvas, and a Plot
 * menu is built from the kPlotMenu table. Commands write the component's fields directly and then
 * call layOut(), which recomputes the layout and schedules a repaint. Painting stores the layout
 * it drew, which mouse handling uses for hit tests, zooming and read-outs. rebuildCurves() matches
 * the legend rows and the per-curve menu items to the active curves. refresh() re-applies extents
 * and zoom after a load replaces the curves.
 */
#include "graphs/plot_form.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QSaveFile>
#include <QScreen>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "graphs/line_dialogs.h"
#include "kelda/results/graph_curves.h"
#include "widgets/prompter.h"

namespace kelda::graphs {

using kelda::results::LineList;
using kelda::results::TGraphPlot;

namespace {

// A legend row's picture: a stretch of its curve's line with its dash pattern
// and marker, at the window's resolution.
QIcon sampleIcon(int row, QSize size, qreal ratio, bool shown) {
    // The pixmap is sized in device pixels and tagged with the ratio, so the icon is sharp on
    // high-density screens. A hidden curve gets a blank, transparent icon.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    if (shown) {
        QPainter p(&pixmap);
        // The sample is inset one pixel on each side of the icon's width.
        drawLegendSample(p, QRectF(QPointF(1, 0), QSizeF(size.width() - 2, size.height())), row, 1.5, 3.0,
                         false);
    }
    return QIcon(pixmap);
}

// The user role under which a legend row keeps the curve it lists (-1 for
// the "+ N more" row).
constexpr int kCurveRole = Qt::UserRole + 1;

} // namespace

// ------------------------------------------------------------------ canvas

TPlotCanvas::TPlotCanvas(TPlotForm* form) : QWidget(form), m_form(form) {
    // Mouse tracking delivers moves without a button pressed, so canvasMove can keep the title
    // reading out the pointer's position.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(40, 40);
    setFocusPolicy(Qt::StrongFocus); // Ctrl+C and the context menu key reach the graph
}

void TPlotCanvas::paintEvent(QPaintEvent* event) {
    m_form->paintCanvas(event);
}
void TPlotCanvas::resizeEvent(QResizeEvent*) {
    m_form->layOut();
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
    // The caption comes back on leaving, unless a zoom drag is in progress.
    if (!m_form->m_zooming) m_form->setWindowTitle(m_form->restingTitle());
}
void TPlotCanvas::contextMenuEvent(QContextMenuEvent* event) {
    // A new menu is built for each request and deleted once exec returns, so its items reflect the
    // zoom state and the pointer position of that request.
    QMenu* menu = m_form->contextMenu(event->pos());
    menu->exec(event->globalPos());
    delete menu;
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

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_canvas, 1);
    m_menuBar->addMenu(m_plotMenu);
    // The Plot menu opens with its access key (Alt+P); Ctrl+Z is the main
    // window's Undo everywhere, graph windows included.
    // Ctrl+C puts the picture on the clipboard.
    auto* copy = new QShortcut(QKeySequence::Copy, this);
    // WidgetWithChildrenShortcut makes Ctrl+C copy while focus is anywhere inside this form, and
    // only this form.
    copy->setContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QShortcut::activated, this, &TPlotForm::copyToClipboard);

    // The legend: a row per active curve with a check box that shows or
    // hides it and a picture of its line; kept in a corner of the plot that
    // holds no curve, or beside the plot, and movable with the mouse.
    m_legend->setFrameShape(QFrame::Box);
    m_legend->setUniformItemSizes(true);
    m_legend->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_legend->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_legend->setSelectionMode(QAbstractItemView::NoSelection);
    m_legend->setFocusPolicy(Qt::NoFocus);
    m_legend->setStyleSheet(QStringLiteral("QListWidget { background: white; border: 1px solid #808080; }"));
    m_legend->setToolTip(QStringLiteral("Tick a curve to show it; drag the legend to move it."));
    m_legend->hide();
    // The filter sits on the viewport because that is where the legend's mouse events arrive.
    // eventFilter uses them for dragging and double-clicks.
    m_legend->viewport()->installEventFilter(this);
    // Check-box clicks arrive as itemChanged. Fills done by the code are screened out through
    // m_fillingLegend.
    connect(m_legend, &QListWidget::itemChanged, this, &TPlotForm::legendItemChanged);

    m_printer.setDocName(QString::fromStdString(m_graph.Caption));
    usePageUnits();

    buildMenu();

    // Opening: the data's extents, the first 20 curves active when the graph
    // limits them, the legend and the curve items of the active curves.
    resetRanges(m_graph, m_view);
    activateCurves(m_graph);
    // Records the curve count activateCurves ran for. refresh runs it again only when the count
    // changes, so a reload with the same number of curves keeps the user's active choice.
    m_activatedCount = m_graph.LineCount(LineList::Lines);
    rebuildCurves();
    resize(800, 600);
    layOut();
}

TPlotForm::~TPlotForm() = default;

QString TPlotForm::restingTitle() const {
    const QString caption = QString::fromStdString(m_graph.Caption);
    // An empty caption falls back to "Graph" for the window title.
    return caption.isEmpty() ? QStringLiteral("Graph") : caption;
}

void TPlotForm::refresh() {
    // The old view is kept so that each of the three line lists can carry its zoom from the old
    // full range to the new one through keptZoom.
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
    // A zoom drag in progress is dropped, since its rectangle belonged to the old layout.
    m_zooming = false;
    rebuildCurves();
    usePageUnits();
    setWindowTitle(restingTitle());
    layOut();
    repaintAll();
}

QAction* TPlotForm::action(PlotItem item) const {
    // at() throws for an index beyond the table filled by buildMenu.
    return m_items.at(static_cast<size_t>(item));
}

QAction* TPlotForm::markAction(MarkChoice choice) const {
    return m_markItems.at(static_cast<size_t>(choice));
}

QList<QAction*> TPlotForm::curveActions() const {
    return m_curveActions;
}

int TPlotForm::curveOfRow(int row) const {
    // Maps a legend row to its curve index. Rows past the active curves, including the "+ N more"
    // row, give -1.
    return row >= 0 && row < static_cast<int>(m_rowCurves.size()) ? m_rowCurves[static_cast<size_t>(row)]
                                                                  : -1;
}

QString TPlotForm::legendRowText(int row) const {
    QListWidgetItem* item = m_legend->item(row);
    return item != nullptr ? item->text() : QString();
}

bool TPlotForm::legendRowShown(int row) const {
    QListWidgetItem* item = m_legend->item(row);
    return item != nullptr && item->checkState() == Qt::Checked;
}

void TPlotForm::buildMenu() {
    // m_items is indexed by PlotItem value, so each id in kPlotMenu must be below kPlotMenu.size()
    // for the store at the end of the loop.
    m_items.assign(kPlotMenu.size(), nullptr);
    for (const PlotMenuEntry& entry : kPlotMenu) {
        if (entry.separatorBefore) m_plotMenu->addSeparator();
        QAction* action = nullptr;
        switch (entry.id) {
        case PlotItem::Markers:
            // Markers, FontSize and LineWidth become submenus of exclusive choices, each bound to
            // a graph field and a setter.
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
        case PlotItem::Marks: {
            // The marks are independent check items. m_markItems keeps kMarkChoices order, which
            // markAction indexes by MarkChoice value.
            QMenu* marks = m_plotMenu->addMenu(QString::fromLatin1(entry.caption));
            for (const MarkEntry& mark : kMarkChoices) {
                QAction* item = marks->addAction(QString::fromLatin1(mark.caption));
                item->setCheckable(true);
                const MarkChoice id = mark.id;
                connect(item, &QAction::triggered, this, [this, id] { toggleMarks(id); });
                m_markItems.push_back(item);
            }
            action = marks->menuAction();
            break;
        }
        default:
            action = m_plotMenu->addAction(QString::fromLatin1(entry.caption));
            break;
        }
        // The object name lets the action be found by name, for example with findChild.
        action->setObjectName(QString::fromLatin1(entry.objectName));
        m_items[static_cast<size_t>(entry.id)] = action;
    }
    // The per-curve items that rebuildCurves appends later sit below this separator.
    m_plotMenu->addSeparator();
    for (PlotItem checkable : {PlotItem::Legend, PlotItem::SoilLayer, PlotItem::WallGeometry,
                               PlotItem::FullRange, PlotItem::Normalised})
        action(checkable)->setCheckable(true);
    // The menu item shows Ctrl+C as its key.
    action(PlotItem::Copy)->setShortcut(QKeySequence::Copy);
    action(PlotItem::Copy)->setShortcutContext(Qt::WidgetShortcut); // the window's own Ctrl+C copies
    connect(action(PlotItem::Legend), &QAction::triggered, this, &TPlotForm::toggleLegend);
    connect(action(PlotItem::SoilLayer), &QAction::triggered, this, &TPlotForm::toggleSoilLayer);
    connect(action(PlotItem::WallGeometry), &QAction::triggered, this, &TPlotForm::toggleWallGeometry);
    connect(action(PlotItem::FullRange), &QAction::triggered, this, &TPlotForm::toggleFullRange);
    connect(action(PlotItem::Normalised), &QAction::triggered, this, &TPlotForm::toggleNormalised);
    connect(action(PlotItem::Caption), &QAction::triggered, this, &TPlotForm::editTitle);
    connect(action(PlotItem::LineName), &QAction::triggered, this, &TPlotForm::editLegend);
    connect(action(PlotItem::ActiveGraphs), &QAction::triggered, this, &TPlotForm::editActiveCurves);
    connect(action(PlotItem::ResetZoom), &QAction::triggered, this, &TPlotForm::resetZoom);
    connect(action(PlotItem::Copy), &QAction::triggered, this, &TPlotForm::copyToClipboard);
    connect(action(PlotItem::Print), &QAction::triggered, this, &TPlotForm::print);
    connect(action(PlotItem::PageSetup), &QAction::triggered, this, &TPlotForm::pageSetup);
    connect(action(PlotItem::Save), &QAction::triggered, this, &TPlotForm::saveToDisk);
    // Item states are recomputed every time the menu opens, as well as after the commands that
    // call updateMenu.
    connect(m_plotMenu, &QMenu::aboutToShow, this, &TPlotForm::updateMenu);
}

QMenu* TPlotForm::choiceMenu(QMenu* parent, const char* caption, const PlotChoice* choices, int count,
                             int TGraphPlot::*property, void (TPlotForm::*apply)(int)) {
    QMenu* menu = parent->addMenu(QString::fromLatin1(caption));
    auto* group = new QActionGroup(menu);
    for (int i = 0; i < count; ++i) {
        QAction* choice = menu->addAction(QString::fromLatin1(choices[i].caption));
        choice->setCheckable(true);
        // Each choice stores its value as data, which the aboutToShow handler compares with the
        // graph's field. The group keeps the choices exclusive.
        choice->setData(choices[i].value);
        group->addAction(choice);
        const int value = choices[i].value;
        // The setter is called through the member-function pointer with the value captured for
        // this choice.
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
    // hasActiveCurves holds when at least one curve is active. zoomed holds when the current
    // ranges differ from the full ones.
    window.hasActiveCurves = !m_rowCurves.empty();
    window.zoomed = m_view.current != m_view.full;
    for (const PlotMenuEntry& entry : kPlotMenu) {
        const PlotItemState state = plotItemState(entry.id, m_graph, window);
        QAction* item = action(entry.id);
        item->setVisible(state.visible);
        item->setEnabled(state.enabled);
        // Only checkable items take the checked state that plotItemState reports.
        if (item->isCheckable()) item->setChecked(state.checked);
    }
    markAction(MarkChoice::Excavation)->setChecked(m_graph.ShowExcavation);
    markAction(MarkChoice::WaterTables)->setChecked(m_graph.ShowWaterTables);
    markAction(MarkChoice::Supports)->setChecked(m_graph.ShowSupports);
    for (QAction* curve : m_curveActions) {
        const int index = curve->data().toInt();
        // Stored indexes beyond the graph's curve count are skipped.
        if (index >= 0 && index < m_graph.LineCount(LineList::Lines))
            curve->setChecked(m_graph.Line(LineList::Lines, index).Shown);
    }
}

void TPlotForm::rebuildCurves() {
    // Only active curves get a row, in curve order, and m_rowCurves[row] is the curve index. For
    // example, with curves 0 to 3 and curve 1 inactive, the rows map to 0, 2 and 3.
    m_rowCurves.clear();
    QStringList texts;
    const int count = m_graph.LineCount(LineList::Lines);
    for (int i = 0; i < count; ++i) {
        if (!m_graph.Line(LineList::Lines, i).Active) continue;
        m_rowCurves.push_back(i);
        texts << QString::fromStdString(m_graph.DefaultLegendText(i));
    }
    // Curve items: existing ones take the new curves in place, missing ones
    // are appended, surplus ones removed.
    while (m_curveActions.size() > texts.size()) delete m_curveActions.takeLast();
    while (m_curveActions.size() < texts.size()) {
        QAction* curve = m_plotMenu->addAction(QString());
        curve->setCheckable(true);
        // The item's data is read when the item is triggered, so a reused item toggles the curve
        // it was last given.
        connect(curve, &QAction::triggered, this, [this, curve] { toggleCurve(curve->data().toInt()); });
        m_curveActions << curve;
    }
    for (int row = 0; row < texts.size(); ++row) {
        QAction* curve = m_curveActions[row];
        curve->setText(texts[row]);
        curve->setData(m_rowCurves[static_cast<size_t>(row)]);
        curve->setChecked(m_graph.Line(LineList::Lines, m_rowCurves[static_cast<size_t>(row)]).Shown);
    }
    // The legend rows are filled and sized first, so legendWanted sees the new row count when
    // deciding visibility.
    refreshLegendRows();
    sizeLegend();
    m_legend->setVisible(legendWanted());
    updateMenu();
}

void TPlotForm::refreshLegendRows() {
    // m_fillingLegend stops legendItemChanged from taking the setCheckState calls below as user
    // clicks.
    m_fillingLegend = true;
    const QString more = QString::fromStdString(kelda::results::moreCurvesText(m_graph));
    // One row per active curve, plus one more row when moreCurvesText is non-empty.
    const int rows = int(m_rowCurves.size()) + (more.isEmpty() ? 0 : 1);
    while (m_legend->count() > rows) delete m_legend->takeItem(m_legend->count() - 1);
    while (m_legend->count() < rows) m_legend->addItem(QString());
    // Icons are two text heights wide and one high. They follow the legend's font, which
    // sizeLegend sets before refilling.
    const QFontMetrics fm(m_legend->font());
    const QSize iconSize(fm.height() * 2, fm.height());
    m_legend->setIconSize(iconSize);
    for (int row = 0; row < int(m_rowCurves.size()); ++row) {
        QListWidgetItem* item = m_legend->item(row);
        const int curve = m_rowCurves[static_cast<size_t>(row)];
        const bool shown = m_graph.Line(LineList::Lines, curve).Shown;
        item->setText(QString::fromStdString(m_graph.DefaultLegendText(curve)));
        item->setData(kCurveRole, curve);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
        item->setForeground(shown ? QColor(Qt::black) : QColor(0x90, 0x90, 0x90));
        item->setIcon(sampleIcon(row, iconSize, m_legend->devicePixelRatioF(), shown));
        QFont font = m_legend->font();
        // The font is set on every row because a row that was the italic "+ N more" row before
        // would otherwise keep italics.
        item->setFont(font);
    }
    if (!more.isEmpty()) {
        // The curves beyond the limit: double-click to choose which are drawn.
        QListWidgetItem* item = m_legend->item(rows - 1);
        item->setText(more);
        item->setData(kCurveRole, -1);
        // Without ItemIsUserCheckable this row has no check box. Its -1 role sends a double-click
        // to editActiveCurves.
        item->setFlags(Qt::ItemIsEnabled);
        item->setIcon(QIcon());
        item->setForeground(QColor(0x40, 0x40, 0x40));
        QFont italic = m_legend->font();
        italic.setItalic(true);
        item->setFont(italic);
        item->setToolTip(QStringLiteral("Double-click to choose the curves drawn (Plot, Active Curves)."));
    }
    m_fillingLegend = false;
}

void TPlotForm::sizeLegend() {
    // The window's font, scaled by the Font Size choice as the graph's texts
    // are; LegendFont records its size in points.
    QFont font = QApplication::font();
    // For example, a 9 pt application font with SizeFont 12 gives 10.8 pt. A font sized in pixels,
    // whose pointSizeF is -1, counts as 9 pt.
    const double points = (font.pointSizeF() > 0 ? font.pointSizeF() : 9.0) * m_graph.SizeFont / 10.0;
    font.setPointSizeF(points);
    // LegendFont is rounded to whole points and kept at least 1, so 10.8 pt is stored as 11.
    m_graph.LegendFont = std::max(1, int(std::lround(points)));
    // The rows are refilled only when the font changed, since their icon size follows the font.
    if (font != m_legend->font()) {
        m_legend->setFont(font);
        refreshLegendRows();
    }
    m_legend->doItemsLayout();
    const int rows = m_legend->count();
    const int frame = 2 * m_legend->frameWidth();
    // The width is the widest row plus the frame plus 6 pixels. The height is the row count times
    // the first row's height, since the items are of uniform size.
    const int width = m_legend->sizeHintForColumn(0) + frame + 6;
    const int height = rows > 0 ? rows * m_legend->sizeHintForRow(0) + frame : 0;
    m_legend->resize(width, height);
    // An empty size tells the layout there is no legend to place.
    m_view.screenLegend = legendWanted() ? QSize(width, height) : QSize();
}

bool TPlotForm::legendWanted() const {
    // A single curve needs no key: the axis titles say what it is.
    return m_graph.ShowLegend && m_legend->count() > 1;
}

void TPlotForm::layOut() {
    // The legend's current size feeds layoutGraph, which returns the plot rectangles and the
    // legend's place.
    m_view.screenLegend = legendWanted() ? m_legend->size() : QSize();
    m_layout = layoutGraph(m_graph, m_view, m_canvas->rect(), m_canvas);
    // The geometry is applied only when the layout placed a legend.
    if (m_layout.hasLegend) m_legend->setGeometry(m_layout.legend);
    m_canvas->update();
}

void TPlotForm::repaintAll() {
    refreshLegendRows();
    m_legend->viewport()->update();
    layOut();
}

GraphView TPlotForm::pictureView(Surface surface) const {
    // Screen-only settings are cleared on the copy: the resolutions, the point size and the
    // dragged legend placement. Prints, copies and saved pictures therefore lay out the legend
    // themselves.
    GraphView view = m_view;
    view.surface = surface;
    view.ppiX = 0;
    view.ppiY = 0;
    view.pointSize = 0;
    view.legendPlacedByUser = false;
    return view;
}

void TPlotForm::usePageUnits() {
    // Page set-up speaks the project's length unit: millimetres in SI.
    const QPageLayout::Unit unit = m_graph.Units() == 2 ? QPageLayout::Millimeter : QPageLayout::Inch;
    QPageLayout page = m_printer.pageLayout();
    // The page layout is written back only when its unit differs.
    if (page.units() != unit) {
        page.setUnits(unit);
        m_printer.setPageLayout(page);
    }
}

// ---------------------------------------------------------------- commands

void TPlotForm::toggleLegend() {
    // Each command changes the component's field and lays out again. The toggles also refresh the
    // menu's checks.
    m_graph.ShowLegend = !m_graph.ShowLegend;
    m_legend->setVisible(legendWanted());
    layOut();
    updateMenu();
}

void TPlotForm::toggleSoilLayer() {
    m_graph.ShowLayers = !m_graph.ShowLayers;
    layOut();
    updateMenu();
}

void TPlotForm::toggleWallGeometry() {
    m_graph.ShowWall = !m_graph.ShowWall;
    layOut();
    updateMenu();
}

void TPlotForm::toggleMarks(MarkChoice choice) {
    bool& flag = choice == MarkChoice::Excavation    ? m_graph.ShowExcavation
                 : choice == MarkChoice::WaterTables ? m_graph.ShowWaterTables
                                                     : m_graph.ShowSupports;
    flag = !flag;
    updateMenu();
    layOut();
}

void TPlotForm::toggleFullRange() {
    m_graph.FullRange = !m_graph.FullRange;
    // Changing the range or the normalisation recomputes the view's ranges for the new setting.
    resetRanges(m_graph, m_view);
    updateMenu();
    layOut();
}

void TPlotForm::toggleNormalised() {
    m_graph.Normalised = !m_graph.Normalised;
    resetRanges(m_graph, m_view);
    updateMenu();
    layOut();
}

void TPlotForm::setMarkers(int every) {
    m_graph.Markers = every;
    // Markers and line width change no layout, so a repaint is enough.
    m_canvas->update();
}

void TPlotForm::setFontSize(int sizeFont) {
    m_graph.SizeFont = sizeFont;
    // The font size changes the legend's size, so the legend is resized before the layout is
    // redone.
    sizeLegend();
    layOut();
}

void TPlotForm::setLineWidth(int widthLine) {
    m_graph.WidthLine = widthLine;
    m_canvas->update();
}

void TPlotForm::toggleCurve(int curve) {
    // Indexes outside the graph's curves are ignored.
    if (curve < 0 || curve >= m_graph.LineCount(LineList::Lines)) return;
    kelda::results::TLine& line = m_graph.Line(LineList::Lines, curve);
    line.Shown = !line.Shown;
    // Every menu item for this curve is updated, then the legend rows and the layout are redone.
    for (QAction* item : m_curveActions)
        if (item->data().toInt() == curve) item->setChecked(line.Shown);
    repaintAll();
}

void TPlotForm::legendItemChanged(QListWidgetItem* item) {
    if (m_fillingLegend || item == nullptr) return;
    const int curve = item->data(kCurveRole).toInt();
    if (curve < 0 || curve >= m_graph.LineCount(LineList::Lines)) return;
    // The curve is toggled only when the check state disagrees with Shown, so a state that already
    // matches does nothing.
    if (m_graph.Line(LineList::Lines, curve).Shown != (item->checkState() == Qt::Checked)) toggleCurve(curve);
}

void TPlotForm::editTitle() {
    TfrmGraphCaption dialog(QString::fromStdString(m_graph.Title), m_graph.TitleAtTop, this);
    execDialog(dialog);
    // The dialog has no cancel: however it closed, its entries apply.
    m_graph.Title = dialog.title().toStdString();
    m_graph.TitleAtTop = dialog.atTop();
    layOut();
}

void TPlotForm::editLegend() {
    QStringList names;
    const int count = m_graph.LineCount(LineList::Lines);
    // The list holds every curve, active or not, in curve order, so dialog row i renames curve i.
    for (int i = 0; i < count; ++i) names << QString::fromStdString(m_graph.DefaultLegendText(i));
    TfrmLineNames dialog(names, this);
    if (execDialog(dialog) != QDialog::Accepted) return;
    // The bound on names.size() stops the loop if the list comes back shorter than the curve
    // count.
    for (int i = 0; i < count && i < names.size(); ++i)
        m_graph.Line(LineList::Lines, i).Name = names[i].toStdString();
    rebuildCurves();
    layOut();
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
    layOut();
}

void TPlotForm::resetZoom() {
    kelda::graphs::resetZoom(m_view);
    updateMenu();
    layOut();
}

void TPlotForm::zoomOutAt(QPoint pointer) {
    zoomOut(m_layout, m_view, m_graph, pointer);
    updateMenu();
    layOut();
}

void TPlotForm::copyToClipboard() {
    // The clipboard gets the bitmap view of the picture, with the screen-only settings cleared.
    QApplication::clipboard()->setMimeData(graphMimeData(m_graph, pictureView(Surface::Bitmap)));
}

QMenu* TPlotForm::contextMenu(QPoint pointer) {
    auto* menu = new QMenu(this);
    const bool zoomed = m_view.current != m_view.full;
    // Zoom Out is offered only when the view is zoomed and the click lands inside a drawn plot.
    if (zoomed && !m_layout.tooSmall && m_layout.plot.contains(pointer)) {
        QAction* out = menu->addAction(QStringLiteral("Zoom &Out"));
        out->setObjectName(QStringLiteral("ZoomOut"));
        // The click position is captured, so zoomOutAt works from where the menu was requested.
        connect(out, &QAction::triggered, this, [this, pointer] { zoomOutAt(pointer); });
    }
    QAction* reset = menu->addAction(QStringLiteral("&Reset Zoom"), this, &TPlotForm::resetZoom);
    reset->setObjectName(QStringLiteral("ResetZoom"));
    reset->setEnabled(zoomed);
    menu->addSeparator();
    QAction* copy = menu->addAction(QStringLiteral("&Copy"), this, &TPlotForm::copyToClipboard);
    copy->setShortcut(QKeySequence::Copy);
    copy->setObjectName(QStringLiteral("Copy"));
    menu->addAction(QStringLiteral("&Save Picture..."), this, &TPlotForm::saveToDisk)
        ->setObjectName(QStringLiteral("SavePicture"));
    menu->addAction(QStringLiteral("&Print..."), this, &TPlotForm::print)
        ->setObjectName(QStringLiteral("Print"));
    menu->addSeparator();
    QAction* legend = menu->addAction(QStringLiteral("Show &Legend"), this, &TPlotForm::toggleLegend);
    legend->setObjectName(QStringLiteral("ShowLegend"));
    legend->setCheckable(true);
    legend->setChecked(m_graph.ShowLegend);
    // Show Legend is disabled when no curve is active.
    legend->setEnabled(!m_rowCurves.empty());
    return menu;
}

void TPlotForm::print() {
    // Printing needs no installed printer: Qt's print dialog always offers
    // printing to a PDF file, named after the project and the graph.
    m_printer.setDocName(QString::fromStdString(m_graph.Caption));
    // Until a print has been accepted, or whenever the file name is empty, the output goes to the
    // default PDF path. After that, the user's last choice stays.
    if (m_printer.outputFileName().isEmpty() || !m_printedBefore)
        m_printer.setOutputFileName(defaultPicturePath(m_graph, QStringLiteral("pdf")));
    QPrintDialog dialog(&m_printer, this);
    if (execDialog(dialog) != QDialog::Accepted) return;
    m_printedBefore = true;
    QString error;
    // The print uses the paper view and the margins in thousandths of an inch. A failure comes
    // back as a message.
    if (!printGraph(m_printer, m_graph, pictureView(Surface::Paper), m_margins, &error))
        kelda::app::prompter().information(this, error);
    m_canvas->update();
}

void TPlotForm::pageSetup() {
    // The dialog speaks the project's length unit (millimetres in SI, inches
    // otherwise); the margins are kept in thousandths of an inch.
    usePageUnits();
    const QPageLayout::Unit unit = m_printer.pageLayout().units();
    // For example, a stored margin of 1000 is 1 in, shown as 1.0 in or as 25.4 mm.
    const double perInch = unit == QPageLayout::Millimeter ? 25.4 : 1.0;
    const QMarginsF margins(m_margins.left * perInch / 1000.0, m_margins.top * perInch / 1000.0,
                            m_margins.right * perInch / 1000.0, m_margins.bottom * perInch / 1000.0);
    m_printer.setPageMargins(margins, unit);
    QPageSetupDialog dialog(&m_printer, this);
    if (execDialog(dialog) != QDialog::Accepted) return;
    // Never below 0.
    const QMarginsF chosen = m_printer.pageLayout().margins(QPageLayout::Inch);
    const auto thousandths = [](double value) { return std::max(0, int(std::lround(value * 1000.0))); };
    m_margins.left = thousandths(chosen.left());
    m_margins.top = thousandths(chosen.top());
    m_margins.right = thousandths(chosen.right());
    m_margins.bottom = thousandths(chosen.bottom());
}

void TPlotForm::saveToDisk() {
    const QStringList filters{QStringLiteral("PNG image (*.png)"), QStringLiteral("SVG drawing (*.svg)"),
                              QStringLiteral("PDF document (*.pdf)"), QStringLiteral("Bitmap (*.bmp)")};
    const std::optional<QString> chosen = kelda::app::prompter().saveFile(
        this, QStringLiteral("Save Picture"), defaultPicturePath(m_graph, QStringLiteral("png")), filters,
        QStringLiteral("png"));
    if (!chosen) return;
    QString fileName = *chosen;
    // A name without a suffix gets .png, so pictureFormatFor has an extension to go by.
    if (QFileInfo(fileName).suffix().isEmpty()) fileName += QStringLiteral(".png");
    const PictureFormat format = pictureFormatFor(fileName);

    QImage bitmap;
    TdlgFormat dialog(bitmap, this);
    const int result = execDialog(dialog);
    // kAbort means the requested size was refused before anything was drawn.
    if (result == TdlgFormat::kAbort) {
        kelda::app::prompter().information(this, QString::fromLatin1(kNoMemory));
        return;
    }
    if (result != QDialog::Accepted) return;
    bitmap = QImage(); // the size is known to fit; the picture is drawn afresh

    GraphView view = pictureView(Surface::Bitmap);
    // Black and white also changes how the graph is drawn, not only the file's colour depth.
    view.blackAndWhite = dialog.colors() == TdlgFormat::Colors::BlackAndWhite;
    // Raster formats are drawn here and converted to the chosen depth. The other formats go to
    // saveGraphPicture.
    if (format == PictureFormat::Bmp || format == PictureFormat::Png) {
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
        // A failure in opening, saving or committing gives one message. An uncommitted QSaveFile
        // discards its temporary file.
        if (!file.open(QIODevice::WriteOnly) ||
            !converted.save(&file, format == PictureFormat::Bmp ? "BMP" : "PNG") || !file.commit()) {
            kelda::app::prompter().information(this, QStringLiteral("Cannot write %1.").arg(fileName));
        }
        return;
    }
    QString error;
    if (!saveGraphPicture(m_graph, view, fileName, dialog.widthInches(), dialog.heightInches(), dialog.ppi(),
                          &error))
        kelda::app::prompter().information(this, error);
}

// ------------------------------------------------------------------- mouse

void TPlotForm::paintCanvas(QPaintEvent*) {
    QPainter painter(m_canvas);
    // The layout drawn here is kept for mouse hit tests, read-outs and zooming.
    m_layout = renderGraph(painter, m_graph, m_view, m_canvas->rect());
    // While the legend is being dragged it is not moved back, so it does not jump away from under
    // the pointer.
    if (m_layout.hasLegend && !m_draggingLegend && m_legend->geometry() != m_layout.legend)
        m_legend->setGeometry(m_layout.legend);
    if (m_zooming) {
        QPen pen(Qt::black, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // normalized() lets the rubber band be dragged in any direction from the anchor.
        painter.drawRect(QRect(m_anchor, m_corner).normalized());
    }
}

namespace {
QPoint clampInto(const QRect& rect, QPoint p) {
    // Clamps a point into the rectangle. QRect's right() and bottom() are the last pixels inside
    // it.
    return QPoint(std::clamp(p.x(), rect.left(), rect.right()), std::clamp(p.y(), rect.top(), rect.bottom()));
}
} // namespace

void TPlotForm::canvasPress(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // A press outside the plot, or on a layout too small to draw, starts nothing.
    if (m_layout.tooSmall || !m_layout.plot.contains(pos)) return;
    // Drag-zooming starts only with the left button and only when a single panel is drawn.
    if (event->button() == Qt::LeftButton && m_layout.panelCount == 1) {
        m_zooming = true;
        m_anchor = m_corner = pos;
    }
}

void TPlotForm::canvasMove(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Every move over the canvas rewrites the title with the read-out at the pointer.
    if (!m_layout.tooSmall) setWindowTitle(readOutTitle(m_graph, readOut(m_layout, m_graph, pos)));
    if (m_zooming) {
        // The rubber band's corner stops at the plot's edges.
        m_corner = clampInto(m_layout.plot, pos);
        m_canvas->update();
    }
}

void TPlotForm::canvasRelease(QMouseEvent* event) {
    if (!m_zooming || event->button() != Qt::LeftButton) return;
    m_zooming = false;
    // The released corner is clamped like the moving one, and zoomTo gets both corners.
    zoomTo(m_layout, m_view, m_graph, m_anchor, clampInto(m_layout.plot, event->position().toPoint()));
    updateMenu();
    layOut();
}

bool TPlotForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_legend->viewport()) return QWidget::eventFilter(watched, event);
    // Dragging the legend: it follows the pointer, kept inside the drawing
    // area, and stays where it is put.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_draggingLegend = true;
            m_legendMoved = false;
            m_grab = mouse->position().toPoint();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_draggingLegend && (mouse->buttons() & Qt::LeftButton)) {
            const QPoint delta = mouse->position().toPoint() - m_grab;
            // Until the pointer has moved the start-drag distance, the move is swallowed and the
            // legend stays put, so a plain click still reaches the check box.
            if (!m_legendMoved && delta.manhattanLength() < QApplication::startDragDistance()) return true;
            m_legendMoved = true;
            QPoint topLeft = m_legend->pos() + delta;
            const QSize size = m_legend->size();
            // The legend is kept inside the canvas. For example, a 100-pixel-wide legend on a
            // 600-pixel-wide canvas keeps x within 0 to 500.
            topLeft.setX(std::max(0, std::min(topLeft.x(), m_canvas->width() - size.width())));
            topLeft.setY(std::max(0, std::min(topLeft.y(), m_canvas->height() - size.height())));
            m_legend->move(topLeft);
            // The dragged place is kept in the view, so later layouts leave the legend there.
            m_view.legendPlacedByUser = true;
            m_view.userLegend = m_legend->geometry();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const bool moved = m_legendMoved;
        m_draggingLegend = false;
        m_legendMoved = false;
        if (moved) {
            layOut();
            return true; // a drag is not a click on a check box
        }
        break;
    }
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        QListWidgetItem* item = m_legend->itemAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && item != nullptr) {
            const int curve = item->data(kCurveRole).toInt();
            if (curve < 0)
                editActiveCurves();
            else
                toggleCurve(curve);
        }
        // Every double-click on the legend is consumed, whatever it hits, and does not reach the
        // list.
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kelda::graphs
