/*
 * Fills the Result Summary window. A rich-text banner says where the shown results come from, and
 * a table shows MakeSummaryTable of the results' overview. A cell that carries a report line holds
 * it under Qt::UserRole, and double-clicking the cell emits reportLineRequested with that line.
 * setResults rebuilds the whole table each time and sizes its columns and rows, and sizeHint then
 * adds those sizes up.
 */
#include "resultwindows/result_summary.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "kelda/data/file_names.h"
#include "kelda/results/summary_table.h"

namespace kelda::resultwindows {

namespace {

QString q(const std::string& text) {
    // fromStdString reads the bytes as UTF-8.
    return QString::fromStdString(text);
}

QString fileName(const std::string& path) {
    // Just the name, without its folder.
    return QFileInfo(q(path)).fileName();
}

} // namespace

QString ResultsBanner(const results::AnalysisResults* results) {
    using results::ResultsSource;
    // A null pointer and a results object with no source give the same banner.
    if (results == nullptr || results->source == ResultsSource::None)
        return QStringLiteral("No results yet: Computation › Run Analysis writes them.");
    if (results->source == ResultsSource::Memory)
        return QStringLiteral(
            "Analysed as you edit: the project as it is now, not saved. Save and Run Analysis "
            "write the report and the plot data.");
    // The report's name comes from the data file's path through SiblingFile with the report
    // extension.
    const QString report = fileName(data::SiblingFile(results->dataFile, data::kReportExtension));
    if (results->stale())
        return QStringLiteral(
                   "<b>%1 and its plot data were written from an earlier state of %2.</b> The values "
                   "are those the plot file holds; Run Analysis brings them up to date.")
            .arg(report.toHtmlEscaped(), fileName(results->dataFile).toHtmlEscaped());
    return QStringLiteral("Results of %1 as analysed into %2.")
        .arg(fileName(results->dataFile).toHtmlEscaped(), report.toHtmlEscaped());
}

TResultSummary::TResultSummary(QWidget* parent)
    : QWidget(parent), m_banner(new QLabel(this)), m_table(new QTableWidget(this)) {
    setWindowTitle(QStringLiteral("Result Summary"));
    m_banner->setWordWrap(true);
    m_banner->setTextFormat(Qt::RichText);
    m_banner->setContentsMargins(6, 6, 6, 2);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(true);
    m_table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_banner);
    layout->addWidget(m_table, 1);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        const QTableWidgetItem* item = m_table->item(row, column);
        // A cell with no report line has no UserRole data, which reads as 0, so the double-click
        // does nothing.
        const int line = item != nullptr ? item->data(Qt::UserRole).toInt() : 0;
        if (line > 0) emit reportLineRequested(line);
    });
    // Starts empty: the no-results banner and a table with no rows or columns.
    setResults(nullptr);
}

void TResultSummary::setResults(const results::AnalysisResults* results) {
    m_banner->setText(ResultsBanner(results));
    const results::SummaryTable t =
        results != nullptr ? results::MakeSummaryTable(results::Overview(*results)) : results::SummaryTable{};
    // clear() drops the old items and header items before the new counts are set.
    m_table->clear();
    m_table->setRowCount(static_cast<int>(t.rows.size()));
    m_table->setColumnCount(static_cast<int>(t.columns.size()));
    for (std::size_t c = 0; c < t.columns.size(); ++c)
        m_table->setHorizontalHeaderItem(static_cast<int>(c), new QTableWidgetItem(q(t.columns[c])));
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        m_table->setVerticalHeaderItem(static_cast<int>(r), new QTableWidgetItem(q(t.rows[r])));
        for (std::size_t c = 0; c < t.columns.size(); ++c) {
            const results::SummaryCell& cell = t.cells[r][c];
            auto* item = new QTableWidgetItem(q(cell.text));
            // Only cells with a line get the data and the tooltip that lead to the report.
            if (cell.reportLine > 0) {
                item->setData(Qt::UserRole, cell.reportLine);
                item->setToolTip(
                    QStringLiteral("Double-click to open the report at line %1").arg(cell.reportLine));
            }
            m_table->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    // Long messages wrap within a column of readable width.
    m_table->resizeColumnsToContents();
    // Any column wider than 34 'M' widths is narrowed to that width, and its text wraps.
    const int widest = fontMetrics().horizontalAdvance(QLatin1Char('M')) * 34;
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (int c = 0; c < m_table->columnCount(); ++c)
        if (m_table->columnWidth(c) > widest) m_table->setColumnWidth(c, widest);
    // Row heights are measured after the widths are fixed, so wrapped text gets the lines it
    // needs.
    m_table->resizeRowsToContents();
    // The size hint depends on the new table, so the layout is asked to query it again.
    updateGeometry();
}

QString TResultSummary::cellText(const QString& row, int column) const {
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const QTableWidgetItem* header = m_table->verticalHeaderItem(r);
        // The row caption must match exactly, and the first matching row is used.
        if (header == nullptr || header->text() != row) continue;
        const QTableWidgetItem* item = m_table->item(r, column);
        // A column out of range gives no item, and so an empty string.
        return item != nullptr ? item->text() : QString();
    }
    return {};
}

QSize TResultSummary::sizeHint() const {
    // The whole table, as far as the workspace allows (the window's
    // placement limits it).
    int width = m_table->verticalHeader()->sizeHint().width() + 2 * m_table->frameWidth() + 2;
    for (int c = 0; c < m_table->columnCount(); ++c) width += m_table->columnWidth(c);
    int height = m_table->horizontalHeader()->sizeHint().height() + 2 * m_table->frameWidth() + 2;
    for (int r = 0; r < m_table->rowCount(); ++r) height += m_table->rowHeight(r);
    // At least 40 'M' widths, so a table with one narrow column still leaves the banner room to
    // wrap.
    width = std::max(width, fontMetrics().horizontalAdvance(QLatin1Char('M')) * 40);
    // The banner wraps, so its height depends on the chosen width; if that gives no positive
    // height, its plain size hint is used instead.
    const int bannerHeight = m_banner->heightForWidth(width);
    // Room for a vertical scroll bar is added for when the table is taller than the window's
    // placement allows.
    return {width + m_table->verticalScrollBar()->sizeHint().width(),
            height + (bannerHeight > 0 ? bannerHeight : m_banner->sizeHint().height()) + 8};
}

} // namespace kelda::resultwindows
