/*
 * A table editing window that, as the table's chart properties ask, adds a chart of one column
 * against another above the grid, OK and Cancel buttons, and controls that fill the rows from a
 * file or from the clipboard. The constructor builds these parts in a fixed order, because where
 * the file controls go depends on whether an OK/Cancel row exists. Each model signal that can
 * alter cells, rows or headings redraws the chart through refreshChart, which hands the axis
 * extents to NiceTicks and FormatAxisNumber. Reading a file and pasting commit the pending edit
 * first, then fill the table through kelda::data and announce the change.
 */
#include "charts/table_chart_form.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "charts/axis_labels.h"
#include "kelda/data/curve_table.h"
#include "tables/grid_table_model.h"
#include "widgets/prompter.h"
#include "widgets/text_editor.h"

namespace kelda::charts {

namespace {

// Takes the size explicitly, so the view need not be null-terminated.
QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The chart's size on screen: room for the curve between two titled axes.
// (Measured in inches so that it keeps its proportions at any scale.)
constexpr double kChartWidthInches = 4.4;
constexpr double kChartHeightInches = 2.6;
constexpr double kMarkerInches = 0.07;

// "Text Files (*.txt)|*.txt|..." as the filters of a file dialog.
QStringList fileFilters() {
    QStringList filters;
    const QStringList parts = q(kelda::data::kCurveFileFilter).split(QLatin1Char('|'));
    // The string alternates descriptions and patterns. Only the even positions, the descriptions,
    // are kept, and the i + 1 bound drops a last description that has no pattern.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) filters << parts.at(i);
    return filters;
}

// Rebuilds one axis from the table's extent, with each tick labelled at its own value. The format
// used is stored so that the window's accessors report it.
void applyAxis(QCategoryAxis* axis, const kelda::data::ChartAxis& model, const QString& title,
               QString* format) {
    const AxisTicks ticks = NiceTicks(model.minimum, model.maximum);
    // The labels take the format the curve's own extent calls for.
    *format = q(model.numberFormat);
    // The old labels go first, because QCategoryAxis::append ignores a label already present and
    // an end value not above the last one. The ticks ascend, so each new end value passes that
    // check.
    for (const QString& label : axis->categoriesLabels()) axis->remove(label);
    // A little room beyond the outer ticks, so that the markers of the
    // curve's end points are drawn whole.
    const double pad = 0.03 * (ticks.maximum - ticks.minimum);
    // For ticks 0 to 8 the pad is 0.24, and the axis runs from -0.24 to 8.24.
    axis->setStartValue(ticks.minimum - pad);
    axis->setRange(ticks.minimum - pad, ticks.maximum + pad);
    for (double value : ticks.values) axis->append(FormatAxisNumber(value, format->toStdString()), value);
    axis->setTitleText(title);
    axis->setReverse(model.inverted);
}

} // namespace

TTableChartForm::TTableChartForm(kelda::data::GridTable& table, QWidget* parent)
    : kelda::tables::TTableForm(table, parent) {
    const kelda::data::ChartProperties& chart = table.chart();
    // The order matters: buildFileControls places itself after the OK/Cancel row when m_ok is set,
    // so buildOkCancel must run first. The chart goes in at the top of the layout whatever else is
    // built.
    if (chart.showChart) buildChart();
    if (chart.okCancelButtons) buildOkCancel();
    if (chart.getDataFromFile) buildFileControls();

    if (m_chart != nullptr) {
        QAbstractItemModel* m = model();
        connect(m, &QAbstractItemModel::dataChanged, this, &TTableChartForm::refreshChart);
        connect(m, &QAbstractItemModel::rowsInserted, this, &TTableChartForm::refreshChart);
        connect(m, &QAbstractItemModel::rowsRemoved, this, &TTableChartForm::refreshChart);
        connect(m, &QAbstractItemModel::modelReset, this, &TTableChartForm::refreshChart);
        connect(m, &QAbstractItemModel::headerDataChanged, this, &TTableChartForm::refreshChart);
        // Draws the chart for the table as it was loaded, before any signal arrives.
        refreshChart();
    }
}

TTableChartForm::~TTableChartForm() = default;

void TTableChartForm::buildChart() {
    m_chart = new QChart;
    m_chart->legend()->hide();
    m_chart->setBackgroundRoundness(0);
    m_chart->setMargins(QMargins(2, 2, 2, 2));
    m_chart->setPlotAreaBackgroundBrush(Qt::white);
    m_chart->setPlotAreaBackgroundVisible(true);

    const double dpi = logicalDpiX();
    m_line = new QLineSeries;
    m_line->setPen(QPen(Qt::red, 2));
    m_markers = new QScatterSeries;
    m_markers->setMarkerShape(QScatterSeries::MarkerShapeRotatedRectangle);
    m_markers->setMarkerSize(std::max(6.0, kMarkerInches * dpi));
    m_markers->setColor(Qt::red);
    m_markers->setBorderColor(Qt::red);
    m_chart->addSeries(m_line);
    m_chart->addSeries(m_markers);

    m_xAxis = new QCategoryAxis;
    m_yAxis = new QCategoryAxis;
    for (QCategoryAxis* axis : {m_xAxis, m_yAxis}) {
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        QFont titleFont = axis->titleFont();
        titleFont.setBold(false);
        titleFont.setPointSizeF(font().pointSizeF());
        axis->setTitleFont(titleFont);
        axis->setLabelsFont(font());
    }
    m_chart->addAxis(m_xAxis, Qt::AlignBottom);
    m_chart->addAxis(m_yAxis, Qt::AlignLeft);
    // The series are attached only after they and the axes were added to the chart, which
    // attachAxis requires. Both series share the same axes, so the markers sit on the line's
    // vertices.
    for (QXYSeries* series : std::initializer_list<QXYSeries*>{m_line, m_markers}) {
        series->attachAxis(m_xAxis);
        series->attachAxis(m_yAxis);
    }

    m_chartView = new QChartView(m_chart, this);
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumSize(static_cast<int>(kChartWidthInches * dpi),
                                static_cast<int>(kChartHeightInches * dpi));
    m_chartView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    formLayout()->insertWidget(0, m_chartView);
}

void TTableChartForm::buildOkCancel() {
    m_ok = new QPushButton(q(kelda::data::kOKButton), this);
    m_cancel = new QPushButton(q(kelda::data::kCancelButton), this);
    QHBoxLayout* row = rowButtonRow();
    // When there is no row of row buttons, a new row is inserted just below the grid; its leading
    // stretch pushes the buttons to the right.
    if (row == nullptr) {
        row = new QHBoxLayout;
        row->addStretch(1);
        formLayout()->insertLayout(formLayout()->indexOf(grid()) + 1, row);
    }
    row->addWidget(m_ok);
    row->addWidget(m_cancel);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // A rejected entry keeps the window open. When the form sits in an MDI subwindow, that
        // subwindow is closed rather than the form alone.
        if (!commitEdits()) return;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
    // Cancel abandons the entry being typed; what was committed stays.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // A visible line editor inside the grid means an entry is being typed. Closing the
        // persistent editor at the current cell drops that text without committing it.
        if (QWidget* editor = grid()->findChild<QLineEdit*>(); editor != nullptr && editor->isVisible())
            grid()->closePersistentEditor(grid()->currentIndex());
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
}

void TTableChartForm::buildFileControls() {
    auto* controls = new QGridLayout;
    auto* label = new QLabel(q(kelda::data::kFileNameLabel), this);
    m_fileName = new QLineEdit(this);
    m_fileName->setMinimumWidth(fontMetrics().averageCharWidth() * 24);
    m_browse = new QPushButton(q(kelda::data::kBrowseButton), this);
    m_viewEdit = new QPushButton(q(kelda::data::kViewEditFileButton), this);
    m_readFile = new QPushButton(q(kelda::data::kReadFromFileButton), this);
    m_paste = new QPushButton(q(kelda::data::kPasteButton), this);
    label->setBuddy(m_fileName);
    controls->addWidget(label, 0, 0);
    controls->addWidget(m_fileName, 0, 1);
    controls->addWidget(m_browse, 0, 2);
    controls->addWidget(m_viewEdit, 0, 3);
    controls->addWidget(m_readFile, 0, 4);
    // Paste sits on the second row, spanning the three columns of Browse, View/Edit and Read.
    // Column 1 stretches, so the name field takes the spare width.
    controls->addWidget(m_paste, 1, 2, 1, 3, Qt::AlignRight);
    controls->setColumnStretch(1, 1);
    for (QPushButton* b : {m_browse, m_viewEdit, m_readFile, m_paste}) b->setAutoDefault(false);
    // The controls go below the grid, and also below the button row when one exists or
    // buildOkCancel made one. With the grid at index 1 they go in at 3, otherwise at 2.
    const int below = formLayout()->indexOf(grid()) + (rowButtonRow() != nullptr || m_ok != nullptr ? 2 : 1);
    formLayout()->insertLayout(below, controls);

    connect(m_browse, &QPushButton::clicked, this, &TTableChartForm::browse);
    connect(m_viewEdit, &QPushButton::clicked, this, &TTableChartForm::viewEditFile);
    connect(m_readFile, &QPushButton::clicked, this, &TTableChartForm::readValuesFromFile);
    connect(m_paste, &QPushButton::clicked, this, &TTableChartForm::pasteFromClipboard);
    connect(m_fileName, &QLineEdit::textChanged, this, &TTableChartForm::updateFileButtons);
    updateFileButtons();
}

void TTableChartForm::updateFileButtons() {
    if (m_fileName == nullptr) return;
    // View/Edit and Read follow what CurveFileControlsEnabled says of the typed name. This is
    // checked again on each edit through textChanged.
    const bool exists = kelda::data::CurveFileControlsEnabled(m_fileName->text().toStdString());
    m_viewEdit->setEnabled(exists);
    m_readFile->setEnabled(exists);
}

QString TTableChartForm::axisTitle(int tableColumn) const {
    // Grid and table columns are numbered apart, so the grid column that shows this table column
    // is searched for. A column not shown, or one without heading lines, gives an empty title.
    for (int c = 0; c < model()->columnCount(); ++c)
        if (model()->tableColumn(c) == tableColumn) {
            const QStringList lines = model()->headingLines(c);
            return lines.isEmpty() ? QString() : lines.front().trimmed();
        }
    return {};
}

void TTableChartForm::refreshChart() {
    if (m_chart == nullptr || !hasTable()) return;
    const kelda::data::GridTable& t = table();
    QList<QPointF> points;
    for (const kelda::data::ChartPoint& p : kelda::data::ChartPoints(t))
        if (std::isfinite(p.x) && std::isfinite(p.y)) points.append(QPointF(p.x, p.y));
    m_line->replace(points);
    m_markers->replace(points);
    applyAxis(m_xAxis, kelda::data::ChartXAxis(t), axisTitle(t.chart().xColumn), &m_xFormat);
    applyAxis(m_yAxis, kelda::data::ChartYAxis(t), axisTitle(t.chart().yColumn), &m_yFormat);
}

void TTableChartForm::browse() {
    const auto choice = kelda::app::prompter().openFile(this, tr("Open"), fileFilters(), 1);
    if (choice) m_fileName->setText(choice->path);
    updateFileButtons();
}

void TTableChartForm::viewEditFile() {
    const QString path = m_fileName->text();
    // A missing file and an editor that fails to start give the same message.
    if (!QFileInfo::exists(path) || !kelda::app::StartTextEditor(m_editorPath, path))
        kelda::app::prompter().information(this, q(kelda::data::kMsgEditorFailed));
}

void TTableChartForm::readValuesFromFile() {
    // If the pending entry is rejected, nothing is read.
    if (!hasTable() || !commitEdits()) return;
    const kelda::data::FillResult result =
        kelda::data::ReadValuesFromFile(table(), m_fileName->text().toStdString());
    // The commit is announced whether or not the read succeeded; the message is shown only on
    // failure.
    announceCommit(editName("Read Values into"));
    if (!result.ok) kelda::app::prompter().information(this, QString::fromStdString(result.message));
}

void TTableChartForm::pasteFromClipboard() {
    if (!hasTable() || !commitEdits()) return;
    std::optional<std::string> text;
    if (const QMimeData* mime = QApplication::clipboard()->mimeData(); mime != nullptr && mime->hasText())
        text = mime->text().toStdString();
    const kelda::data::FillResult result = kelda::data::PasteValuesFromClipboard(table(), text);
    announceCommit(editName("Paste into"));
    if (!result.ok) kelda::app::prompter().information(this, QString::fromStdString(result.message));
}

kelda::tables::TTableForm* MakeTableForm(kelda::data::GridTable& table) {
    if (table.isChart()) return new TTableChartForm(table);
    return new kelda::tables::TTableForm(table);
}

} // namespace kelda::charts
