// TTableChartForm: the editing window of a curve table (an external p-y curve,
// the moment–EI data of a wall section). It is the table window of
// tables/table_form.h with, above the grid, a chart of the curve the rows
// describe, and under it the controls that take the rows from a text file or
// from text on the clipboard (the row rules are kelda::data's FillRowsFromLines).
//
// The chart is rebuilt whenever the table changes: a committed cell, a row
// added, inserted or deleted, a file read or a paste, a units switch.
#pragma once

#include <QPointer>
#include <QString>

#include "tables/table_form.h"

class QChart;
class QChartView;
class QCategoryAxis;
class QLineSeries;
class QScatterSeries;
class QLineEdit;
class QPushButton;

namespace kelda::charts {

class TTableChartForm : public kelda::tables::TTableForm {
    Q_OBJECT
public:
    explicit TTableChartForm(kelda::data::GridTable& table, QWidget* parent = nullptr);
    ~TTableChartForm() override;

    // The editor "View/Edit File" starts (the program's text editor setting;
    // empty: the desktop's application for the file).
    void setTextEditorPath(const QString& path) { m_editorPath = path; }

    // The parts of the window, for the program's tests and screenshots
    // (nullptr where the table does not show them).
    QChartView* chartView() const { return m_chartView; }
    QLineSeries* series() const { return m_line; }
    QCategoryAxis* xAxis() const { return m_xAxis; }
    QCategoryAxis* yAxis() const { return m_yAxis; }
    QLineEdit* fileNameEdit() const { return m_fileName; }
    QPushButton* browseButton() const { return m_browse; }
    QPushButton* viewEditButton() const { return m_viewEdit; }
    QPushButton* readFileButton() const { return m_readFile; }
    QPushButton* pasteButton() const { return m_paste; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The number format each axis uses now ("#,##0.###" or "#.0##E-0").
    QString xAxisFormat() const { return m_xFormat; }
    QString yAxisFormat() const { return m_yFormat; }

    // The chart drawn from the table as it stands.
    void refreshChart();

    // The commands of the file and clipboard buttons.
    void browse();
    void viewEditFile();
    void readValuesFromFile();
    void pasteFromClipboard();

private:
    void buildChart();
    void buildFileControls();
    void buildOkCancel();
    void updateFileButtons();
    QString axisTitle(int tableColumn) const;

    QChart* m_chart = nullptr;
    QChartView* m_chartView = nullptr;
    QLineSeries* m_line = nullptr;
    QScatterSeries* m_markers = nullptr;
    QCategoryAxis* m_xAxis = nullptr;
    QCategoryAxis* m_yAxis = nullptr;
    QString m_xFormat;
    QString m_yFormat;
    QLineEdit* m_fileName = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_viewEdit = nullptr;
    QPushButton* m_readFile = nullptr;
    QPushButton* m_paste = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QString m_editorPath;
};

// The window a table gets in the workspace: chart tables this one, the others
// the plain table window. Installed with TableWindows::setFormFactory.
kelda::tables::TTableForm* MakeTableForm(kelda::data::GridTable& table);

} // namespace kelda::charts
