// The four small dialogs of a graph window's Plot menu: renaming curves
// ("Legend"), choosing the curves that take part ("Active Curves"), the graph
// title ("Graph Caption") and the size of a saved picture ("Save Attributes").
// Each is created for one command; the first two work on string lists that
// the window fills before and reads back after the dialog.
#pragma once

#include <QDialog>
#include <QImage>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TDataEdit;

namespace kelda::graphs {

// Every modal dialog of a graph window (the line dialogs, the print and page
// set-up dialogs) runs through execDialog(): exec() in the program, a scripted
// runner in tests that fills the dialog and answers, so nothing blocks.
using DialogRunner = std::function<int(QDialog&)>;
int execDialog(QDialog& dialog);
// Installs a runner (an empty one restores exec()); returns the previous one.
DialogRunner setDialogRunner(DialogRunner runner);

// "Legend": one row per curve of the graph, active or not.
class TfrmLineNames : public QDialog {
    Q_OBJECT
public:
    // `names` is the shared names list: shown on creation and written back,
    // edited or not, whenever the dialog closes. The caller applies it only
    // after OK.
    explicit TfrmLineNames(QStringList& names, QWidget* parent = nullptr);

    QListWidget* lbLines() const { return m_lbLines; }
    QLineEdit* edLine() const { return m_edLine; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSelectedRow();
    // Enter in the field, or leaving it: a name replaces the selected row; an
    // empty one is refused and the row's name comes back.
    void acceptEdit();

    QStringList& m_names;
    QListWidget* m_lbLines;
    QLineEdit* m_edLine;
};

// "Active Curves": a row per curve, " yes : " or " no  : " before its name.
class TfrmActiveLines : public QDialog {
    Q_OBJECT
public:
    static inline const char* const kYes = " yes : ";
    static inline const char* const kNo = " no  : ";

    // `states` holds kYes or kNo per curve; read it back after OK.
    TfrmActiveLines(const QStringList& names, QStringList& states, QWidget* parent = nullptr);

    QListWidget* lbLines() const { return m_lbLines; }
    QPushButton* toggleSelectedButton() const { return m_toggleSelected; }
    QPushButton* activateAllButton() const { return m_activateAll; }
    QPushButton* deactivateAllButton() const { return m_deactivateAll; }

private:
    void flip(int row);
    void setAll(const char* state);
    void showRow(int row);

    const QStringList& m_names;
    QStringList& m_states;
    QListWidget* m_lbLines;
    QPushButton* m_toggleSelected;
    QPushButton* m_activateAll;
    QPushButton* m_deactivateAll;
};

// "Graph Caption": no cancel path; however it closes, the edit applies.
class TfrmGraphCaption : public QDialog {
    Q_OBJECT
public:
    TfrmGraphCaption(const QString& title, bool atTop, QWidget* parent = nullptr);

    QString title() const;
    bool atTop() const;
    QLineEdit* edtCaption() const { return m_edtCaption; }
    QRadioButton* topButton() const { return m_top; }
    QRadioButton* bottomButton() const { return m_bottom; }

private:
    QLineEdit* m_edtCaption;
    QRadioButton* m_top;
    QRadioButton* m_bottom;
};

// "Save Attributes": the size and resolution of a saved picture. OK sizes the
// caller's image (pixels = round(ppi x inches)); when that memory cannot be
// had the dialog ends with kAbort instead, and the caller reports it.
class TdlgFormat : public QDialog {
    Q_OBJECT
public:
    static constexpr int kAbort = 3;
    static constexpr double kDefaultWidthInches = 6.5;
    static constexpr double kDefaultHeightInches = 4.5;
    static constexpr int kDefaultPpi = 300;
    enum class Colors { BlackAndWhite, Colors16, Colors256, HighColor, TrueColor };

    explicit TdlgFormat(QImage& image, QWidget* parent = nullptr);

    TDataEdit* deHeight() const { return m_deHeight; }
    TDataEdit* deWidth() const { return m_deWidth; }
    TDataEdit* dePPI() const { return m_dePPI; }
    QPushButton* okButton() const { return m_ok; }
    void setColors(Colors colors);
    Colors colors() const;
    // The resolution chosen by OK, pixels per inch in both directions.
    int ppi() const { return m_ppi; }
    double widthInches() const { return m_widthInches; }
    double heightInches() const { return m_heightInches; }

    // A picture of the chosen colour depth, ready for the bitmap file.
    static QImage convertForColors(const QImage& image, Colors colors);

private:
    void acceptSize();

    QImage& m_image;
    TDataEdit* m_deHeight;
    TDataEdit* m_deWidth;
    TDataEdit* m_dePPI;
    QRadioButton* m_colorButtons[5];
    QPushButton* m_ok;
    int m_ppi = kDefaultPpi;
    double m_widthInches = kDefaultWidthInches;
    double m_heightInches = kDefaultHeightInches;
};

} // namespace kelda::graphs
