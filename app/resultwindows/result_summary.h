// TResultSummary: the results of the last analysis at a glance, one column
// per problem or stage — how the run ended (the warnings and errors with the
// report lines that show them), iterations, top deflection, the largest
// deflection, moment, shear and soil reaction with their depths, the force
// of each lateral spring. Values in the data file's units, as the report
// gives them. Double-clicking an ending or a message opens the report there.
#pragma once

#include <QWidget>

#include "kelda/results/analysis_results.h"

class QLabel;
class QTableWidget;

namespace kelda::resultwindows {

class TResultSummary : public QWidget {
    Q_OBJECT
public:
    explicit TResultSummary(QWidget* parent = nullptr);

    // Shows `results` (nullptr: none). The window keeps no pointer to them.
    void setResults(const results::AnalysisResults* results);

    QTableWidget* table() const { return m_table; }
    QLabel* banner() const { return m_banner; }
    // The text of the cell in the row captioned `row` and the column of
    // problem `column` ("" when there is none).
    QString cellText(const QString& row, int column) const;

    QSize sizeHint() const override;

signals:
    void reportLineRequested(int line);

private:
    QLabel* m_banner;
    QTableWidget* m_table;
};

// The banner above the summary and the results table: where the results
// come from, and a warning when the files belong to an earlier state of the
// data.
QString ResultsBanner(const results::AnalysisResults* results);

} // namespace kelda::resultwindows
