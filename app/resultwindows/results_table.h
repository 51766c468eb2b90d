// TResultsTable: the station results of one problem — depth, deflection,
// slope, moment, shear, soil reaction, EI — in the columns and units of the
// CSV files of `kelda run --csv`, sortable by any column. A block of cells is
// copied as tab-separated text at full precision (Ctrl+C); "Export CSV…"
// writes the problem's table as `kelda run --csv` writes it.
#pragma once

#include <QAbstractTableModel>
#include <QWidget>

#include "kelda/results/analysis_results.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace kelda::resultwindows {

// The stations of one problem. Display: 6 significant digits; Qt::UserRole:
// the value itself (sorting, copying).
class StationResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StationResultsModel(QObject* parent = nullptr);
    // Shows `problem` (nullptr: none); the model keeps a copy of its stations.
    void setProblem(const ProblemSummary* problem);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static double value(const StationResult& r, int column);

private:
    std::vector<StationResult> m_rows;
    QStringList m_headers;
};

class TResultsTable : public QWidget {
    Q_OBJECT
public:
    explicit TResultsTable(QWidget* parent = nullptr);

    // Shows `results` (nullptr: none); the chosen problem stays chosen when
    // the new results have it.
    void setResults(const results::AnalysisResults* results);

    QComboBox* problemChoice() const { return m_problem; }
    QTableView* view() const { return m_view; }
    QPushButton* exportButton() const { return m_export; }
    StationResultsModel* model() const { return m_model; }

    // The selected cells as tab-separated text, rows in the order shown, at
    // full precision; a header line of the columns when whole columns are
    // selected.
    QString selectionText() const;
    void copySelection() const;
    // Export CSV…: asks for a name and writes the chosen problem's table.
    void exportCsv();
    // Writes the chosen problem's table to `path` (through a temporary file
    // beside it); false with `error` set when it cannot.
    bool writeCsv(const QString& path, QString& error) const;

    QSize sizeHint() const override;

private:
    void showProblem(int index);

    QLabel* m_banner;
    QComboBox* m_problem;
    QPushButton* m_copy;
    QPushButton* m_export;
    QTableView* m_view;
    StationResultsModel* m_model;
    QSortFilterProxyModel* m_sorted;
    std::optional<RunSummary> m_run;
    std::vector<std::string> m_names;
    std::string m_dataFile;
};

} // namespace kelda::resultwindows
