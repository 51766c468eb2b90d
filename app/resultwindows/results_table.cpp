/*
 * StationResultsModel holds a copy of one problem's stations and exposes eight columns: display
 * text at six significant digits, and raw doubles under Qt::UserRole. TResultsTable places the
 * model behind a QSortFilterProxyModel that sorts on that role. setResults keeps a copy of the
 * run, its result-set names and the data file, then refills the combo box. The combo's current
 * index drives showProblem, which loads the matching problem into the model. Copy and export read
 * the same run: selectionText formats the selected proxy cells, and exportCsv proposes a name
 * beside the data file before writeCsv writes the chosen problem.
 */
#include "resultwindows/results_table.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <map>
#include <set>

#include "kelda/data/file_io.h"
#include "kelda/results/result_text.h"
#include "resultwindows/result_summary.h"
#include "widgets/prompter.h"

namespace kelda::resultwindows {

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// The order must match the switch in value() and the columns of the CSV header that headersFor
// reads.
constexpr int kColumns = 8; // station, depth, deflection, slope, moment, shear, reaction, EI

// The column names of the CSV file, as the table heads them.
QStringList headersFor(int units) {
    // The CSV text of an empty problem with the given units is just its header, so the first line
    // split on commas gives the column names, with each name's first letter capitalised.
    ProblemSummary none;
    none.units = units;
    const std::string csv = results::StationCsvText(none);
    QStringList headers = q(csv.substr(0, csv.find('\n'))).split(QLatin1Char(','));
    for (QString& h : headers) h[0] = h[0].toUpper();
    return headers;
}

} // namespace

// ---------------------------------------------------------------- model

StationResultsModel::StationResultsModel(QObject* parent)
    : QAbstractTableModel(parent), m_headers(headersFor(2)) {}

void StationResultsModel::setProblem(const ProblemSummary* problem) {
    // Rows and headers are replaced inside one reset, since the units, and so the header names,
    // can change with the problem; without a problem, the units default to 2.
    beginResetModel();
    m_rows = problem != nullptr ? problem->stations : std::vector<StationResult>{};
    m_headers = headersFor(problem != nullptr ? problem->units : 2);
    endResetModel();
}

int StationResultsModel::rowCount(const QModelIndex& parent) const {
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int StationResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

// Column 7 and any other column outside 0..6 fall to the default case and give EI.
double StationResultsModel::value(const StationResult& r, int column) {
    switch (column) {
    case 0:
        return r.station;
    case 1:
        return r.depth;
    case 2:
        return r.deflection;
    case 3:
        return r.slope;
    case 4:
        return r.moment;
    case 5:
        return r.shear;
    case 6:
        return r.reaction;
    default:
        return r.ei;
    }
}

QVariant StationResultsModel::data(const QModelIndex& index, int role) const {
    // Rejects rows past the end; the column is not checked, since value() maps any column.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const double v = value(m_rows[static_cast<std::size_t>(index.row())], index.column());
    switch (role) {
    case Qt::DisplayRole:
        // The station is shown as a truncated integer (12.0 gives "12"); the other columns use 6
        // significant digits (0.001234567 gives "0.00123457").
        return index.column() == 0 ? QString::number(static_cast<int>(v)) : QString::number(v, 'g', 6);
    case Qt::UserRole:
        // The raw double, used by the proxy for sorting and by selectionText for copying.
        return v;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant StationResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display headers come from m_headers; anything else is left to the base
    // class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_headers.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_headers.at(section);
}

// ---------------------------------------------------------------- window

TResultsTable::TResultsTable(QWidget* parent)
    : QWidget(parent), m_banner(new QLabel(this)), m_problem(new QComboBox(this)),
      m_copy(new QPushButton(QStringLiteral("Copy"), this)),
      m_export(new QPushButton(QStringLiteral("Export CSV…"), this)), m_view(new QTableView(this)),
      m_model(new StationResultsModel(this)), m_sorted(new QSortFilterProxyModel(this)) {
    setWindowTitle(QStringLiteral("Results Table"));
    m_banner->setWordWrap(true);
    m_banner->setTextFormat(Qt::RichText);
    m_copy->setToolTip(QStringLiteral("Copy the selected cells as tab-separated text (Ctrl+C)"));
    m_export->setToolTip(QStringLiteral("Write this table as a CSV file, as kelda run --csv writes it"));
    m_sorted->setSourceModel(m_model);
    // Sorting on the raw doubles orders 9 before 10, which sorting on the display strings would
    // reverse.
    m_sorted->setSortRole(Qt::UserRole);
    m_view->setModel(m_sorted);
    m_view->setSortingEnabled(true);
    m_view->sortByColumn(0, Qt::AscendingOrder);
    // Only one rectangular block can be selected, which matches the grid that selectionText
    // builds.
    m_view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_view->verticalHeader()->setVisible(false);
    // Rows as tall as their text, as in a spreadsheet.
    m_view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_view->setWordWrap(false);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 6, 6, 0);
    auto* label = new QLabel(QStringLiteral("Result set:"), this);
    label->setBuddy(m_problem);
    bar->addWidget(label);
    bar->addWidget(m_problem);
    bar->addStretch(1);
    bar->addWidget(m_copy);
    bar->addWidget(m_export);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(bar);
    m_banner->setContentsMargins(6, 0, 6, 0);
    layout->addWidget(m_banner);
    layout->addWidget(m_view, 1);

    // Every change of result set reloads the model for the chosen problem.
    connect(m_problem, &QComboBox::currentIndexChanged, this, &TResultsTable::showProblem);
    connect(m_copy, &QPushButton::clicked, this, &TResultsTable::copySelection);
    connect(m_export, &QPushButton::clicked, this, &TResultsTable::exportCsv);
    auto* copy = new QShortcut(QKeySequence::Copy, this, this, [this] { copySelection(); });
    // Ctrl+C works only while focus is inside this window, so other workspace windows keep their
    // own copy action.
    copy->setContext(Qt::WidgetWithChildrenShortcut);
    // Starts with the empty state: banner text for no results, and the combo and buttons disabled.
    setResults(nullptr);
}

void TResultsTable::setResults(const results::AnalysisResults* results) {
    // The previous choice is read before the combo is cleared, so the same result set can be
    // chosen again by name.
    const QString chosen = m_problem->currentText();
    m_run.reset();
    m_names.clear();
    m_dataFile.clear();
    // Only a run with at least one problem gives station rows; stale results without one get an
    // extra note in the banner.
    if (results != nullptr && results->run && !results->run->problems.empty()) {
        m_run = results->run;
        m_names = results::ResultSetNames(*m_run);
        m_dataFile = results->dataFile;
        m_banner->setText(ResultsBanner(results));
    } else if (results != nullptr && results->stale()) {
        m_banner->setText(ResultsBanner(results) +
                          QStringLiteral(" The table of every station needs the run itself."));
    } else {
        m_banner->setText(ResultsBanner(results));
    }
    // Blocks the signals from clear and addItem, so showProblem runs once, explicitly, at the end.
    const QSignalBlocker quiet(m_problem);
    m_problem->clear();
    for (const std::string& name : m_names) m_problem->addItem(q(name));
    const int keep = m_problem->findText(chosen);
    // A result set of the same name is kept; otherwise the first one is chosen, or -1 when there
    // are none, which makes showProblem clear the model.
    m_problem->setCurrentIndex(keep >= 0 ? keep : (m_names.empty() ? -1 : 0));
    // The choice is enabled only when there is more than one result set to choose from.
    m_problem->setEnabled(m_names.size() > 1);
    m_copy->setEnabled(!m_names.empty());
    m_export->setEnabled(!m_names.empty());
    showProblem(m_problem->currentIndex());
}

void TResultsTable::showProblem(int index) {
    // An index outside the run, including -1, loads no problem and empties the table.
    const bool valid = m_run && index >= 0 && index < static_cast<int>(m_run->problems.size());
    m_model->setProblem(valid ? &m_run->problems[static_cast<std::size_t>(index)] : nullptr);
    m_view->resizeColumnsToContents();
}

QString TResultsTable::selectionText() const {
    const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return {};
    // The sets give rows and columns in ascending proxy order, which is the order shown. A cell
    // that lies in the block but is not selected becomes an empty field.
    std::set<int> rows, columns;
    std::set<std::pair<int, int>> cells;
    for (const QModelIndex& index : selected) {
        rows.insert(index.row());
        columns.insert(index.column());
        cells.insert({index.row(), index.column()});
    }
    bool wholeColumns = true;
    // A header line is written only if every column in the selection is selected whole.
    for (int c : columns) wholeColumns = wholeColumns && m_view->selectionModel()->isColumnSelected(c, {});
    QStringList lines;
    if (wholeColumns) {
        QStringList header;
        for (int c : columns) header << m_sorted->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        lines << header.join(QLatin1Char('\t'));
    }
    for (int r : rows) {
        QStringList fields;
        for (int c : columns) {
            if (!cells.contains({r, c})) {
                fields << QString();
                continue;
            }
            // Reads the raw value through the proxy, so the row index matches the sorted view. For
            // example, selecting rows 2 and 3 of columns 1 and 2 gives two lines, each with two
            // tab-separated fields.
            const double v = m_sorted->index(r, c).data(Qt::UserRole).toDouble();
            fields << (c == 0 ? QString::number(static_cast<int>(v)) : q(results::ShortestNumber(v)));
        }
        lines << fields.join(QLatin1Char('\t'));
    }
    // Every line, including the last, ends with a newline.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TResultsTable::copySelection() const {
    const QString text = selectionText();
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

bool TResultsTable::writeCsv(const QString& path, QString& error) const {
    // The combo index selects the problem, which matches what the table shows.
    const int index = m_problem->currentIndex();
    if (!m_run || index < 0 || index >= static_cast<int>(m_run->problems.size())) {
        error = QStringLiteral("There are no station results to write.");
        return false;
    }
    // The path is converted with QFile::encodeName, the same encoding that Qt's own file calls
    // use.
    const data::FileResult written =
        data::WriteFileAtomically(QFile::encodeName(path).toStdString(),
                                  results::StationCsvText(m_run->problems[static_cast<std::size_t>(index)]));
    // error is touched only on failure.
    if (!written) error = q(written.message);
    return written.ok;
}

void TResultsTable::exportCsv() {
    const int index = m_problem->currentIndex();
    // Returns silently when no result set is chosen.
    if (index < 0 || index >= static_cast<int>(m_names.size())) return;
    const QFileInfo dataFile(q(m_dataFile));
    // The proposed name is built from the data file's base name and the result set's name, placed
    // in the data file's folder with a .csv extension.
    const QString proposed = dataFile.absoluteDir().filePath(
        q(results::ResultSetFileStem(dataFile.completeBaseName().toStdString(),
                                     m_names[static_cast<std::size_t>(index)])) +
        QStringLiteral(".csv"));
    const auto chosen = app::prompter().saveFile(
        this, QStringLiteral("Export CSV"), proposed,
        {QStringLiteral("CSV files (*.csv)"), QStringLiteral("All Files (*)")}, QStringLiteral("csv"));
    // A cancelled dialog writes nothing.
    if (!chosen) return;
    QString error;
    if (!writeCsv(*chosen, error))
        app::prompter().information(this, QStringLiteral("The table could not be written:\r") + error);
}

QSize TResultsTable::sizeHint() const {
    // Every column, and up to twenty stations.
    int width = 2 * m_view->frameWidth() + m_view->verticalScrollBar()->sizeHint().width() + 4;
    for (int c = 0; c < m_sorted->columnCount(); ++c)
        width += std::max(m_view->columnWidth(c), m_view->horizontalHeader()->sectionSizeHint(c));
    // The row count is clamped: 3 stations size for 5 rows, 50 stations for 20.
    const int rows = std::clamp(m_sorted->rowCount(), 5, 20);
    const int height = m_view->horizontalHeader()->sizeHint().height() +
                       rows * m_view->verticalHeader()->defaultSectionSize() + 2 * m_view->frameWidth() +
                       m_export->sizeHint().height() + m_banner->sizeHint().height() + 24;
    return {std::max(width, QWidget::sizeHint().width()), height};
}

} // namespace kelda::resultwindows
