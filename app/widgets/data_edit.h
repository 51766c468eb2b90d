// TDataEdit: the numeric entry field of the dialogs. A QLineEdit over a
// kelda::data::DataEditModel, which knows the limits, the integer rule and the
// units; the field forwards its text, focus and keys to the model and shows
// what the model reports back (the corrected text, the label with its units).
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>

#include "kelda/data/data_edit.h"

class TDataEdit : public QLineEdit {
    Q_OBJECT

public:
    // `decimalSeparator` 0 takes the user's locale's separator.
    explicit TDataEdit(QWidget* parent = nullptr, const kelda::data::DataEditDefinition& definition = {},
                       char decimalSeparator = 0);
    ~TDataEdit() override;

    kelda::data::DataEditModel& model() { return m_model; }
    const kelda::data::DataEditModel& model() const { return m_model; }

    // The label beside the field (not owned): its text is the caption with the
    // units label, and it is enabled and disabled with the field.
    QLabel* editLabel() const { return m_editLabel; }
    void setEditLabel(QLabel* label);

    // Runs the exit check, shows its message (taking the focus back when the
    // entry has to be corrected) and returns whether the entry is now valid.
    // Dialogs call it before they let themselves be closed.
    bool check();
    bool isValid() const { return m_model.isValid(); }

    // The value of the current text. When the text does not evaluate, `ok` (if
    // given) is set to false and the last value the field accepted is returned.
    double number(bool* ok = nullptr) const;
    void setNumber(double value);

    // A value held in the project that lies outside the field's limits (read
    // so from a file): shown as it is, marked with a warning colour and a
    // tooltip naming the limit, and accepted by the check until the user
    // edits it. setNumber() and an edit end the marking.
    void showKept(double value);
    bool keepsLoadedValue() const { return m_kept && text() == m_acceptedText; }
    bool isMarkedOutOfLimits() const { return m_kept; }

    // The field's own tooltip (what it is, its unit and limits); notes such as
    // the out-of-limit one are added to it, never put in its place.
    void setBaseToolTip(const QString& text);
    QString baseToolTip() const { return m_baseToolTip; }

    void setUnits(int units);
    void setCaption(const QString& caption);
    void setUnitsString(const QString& unitsString);
    void setIntegerOnly(bool integerOnly);
    void setMinVal(double value);
    void setMaxVal(double value);
    void setHex(bool hex);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The model's view of the field. Kept apart from the widget so that the
    // observer's textChanged does not hide QLineEdit's signal of that name.
    class ModelObserver : public kelda::data::DataEditObserver {
    public:
        explicit ModelObserver(TDataEdit* edit) : m_edit(edit) {}
        void textChanged(const std::string& text) override;
        void labelChanged(const std::string& label, bool enabled) override;

    private:
        TDataEdit* m_edit;
    };

    void showModelText(const QString& text);
    void showLabel(const QString& label, bool enabled);
    void rememberValue();
    void setKept(bool kept, const QString& note = QString());

    kelda::data::DataEditModel m_model;
    ModelObserver m_observer{this};
    QPointer<QLabel> m_editLabel;
    double m_lastNumber = 0.0;
    // The text the field held when the user came to it or it last passed
    // its check: what Escape goes back to.
    QString m_acceptedText;
    QString m_baseToolTip;
    bool m_kept = false;
    QString m_keptNote;
    bool m_showingModelText = false;
};
