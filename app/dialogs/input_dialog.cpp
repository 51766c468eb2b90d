#include "dialogs/input_dialog.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <algorithm>

#include "kelda/data/units.h"
#include "kelda/data/value_help.h"
#include "widgets/data_edit.h"

namespace kelda::dialogs {

TInputDialog::TInputDialog(DialogKind kind, const QString& title, DialogHost& host, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_host(host) {
    setWindowTitle(title);
    setObjectName(title);
}

void TInputDialog::activate() {
    for (TDataEdit* field : m_fields) field->setUnits(project().Units);
    for (const auto& [field, description] : m_descriptions) showToolTip(field);
    m_shown.clear();
    load();
}

TDataEdit* TInputDialog::focusedField() const {
    auto* field = qobject_cast<TDataEdit*>(focusWidget());
    return std::find(m_fields.begin(), m_fields.end(), field) != m_fields.end() ? field : nullptr;
}

bool TInputDialog::focusedFieldPasses() const {
    const TDataEdit* field = focusedField();
    if (field == nullptr || field->keepsLoadedValue()) return true;
    // The check corrects the text it judges; a copy of the model judges
    // without touching the field.
    data::DataEditModel probe = field->model();
    probe.setObserver(nullptr);
    return probe.check().valid;
}

bool TInputDialog::fieldChecksItself() const {
    const TDataEdit* field = focusedField();
    if (field == nullptr) return false;
    if (field->hasFocus()) return true;
    for (const auto& [checked, text] : m_checkedAtFocusOut)
        if (checked == field) return text == field->text();
    return false;
}

bool TInputDialog::deactivate(bool quiet) {
    if (TDataEdit* field = focusedField(); field != nullptr && !focusedFieldPasses()) {
        if (quiet) return false;
        // The field shows its message, corrects what it can and takes the
        // focus back; the dialog stays until the entry passes.
        if (!field->check()) return false;
    }
    store();
    if (m_host.committed) m_host.committed(windowTitle());
    return true;
}

void TInputDialog::closeEvent(QCloseEvent* event) {
    if (m_unchecked) {
        // The project is about to be saved, replaced or left: what passed the
        // checks is kept, an entry that fails is not stored.
        if (focusedFieldPasses()) store();
        if (m_host.committed) m_host.committed(windowTitle());
        event->accept();
        return;
    }
    if (!deactivate()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool TInputDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // The field runs its own check when the focus leaves it for another
        // control; remember the text it judged.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        auto* field = qobject_cast<TDataEdit*>(watched);
        if (field != nullptr && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            auto found = std::find_if(m_checkedAtFocusOut.begin(), m_checkedAtFocusOut.end(),
                                      [field](const auto& entry) { return entry.first == field; });
            if (found == m_checkedAtFocusOut.end())
                m_checkedAtFocusOut.emplace_back(field, field->text());
            else
                found->second = field->text();
        }
    }
    return QWidget::eventFilter(watched, event);
}

TDataEdit* TInputDialog::addField(QGridLayout* grid, int row, const QString& caption,
                                  const QString& unitsString, double minVal, double maxVal,
                                  bool integerOnly) {
    data::DataEditDefinition definition;
    definition.caption = caption.toStdString();
    definition.unitsString = unitsString.toStdString();
    definition.units = project().Units;
    definition.integerOnly = integerOnly;
    definition.minVal = minVal;
    definition.maxVal = maxVal;
    auto* field = new TDataEdit(this, definition);
    auto* label = new QLabel(this);
    field->setEditLabel(label);
    field->setObjectName(caption);
    // Room for a value of 8 significant digits with sign and exponent; a
    // field does not grow with the dialog.
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 16);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    m_labels[field] = label;
    connect(field, &QLineEdit::textEdited, this, [this, field] {
        project().SetModified(true);
        for (Shown& shown : m_shown)
            if (shown.field == field) shown.edited = true;
    });
    field->installEventFilter(this);
    m_fields.push_back(field);
    return field;
}

void TInputDialog::describe(TDataEdit* field, const char* description) {
    m_descriptions[field] = description;
    showToolTip(field);
}

void TInputDialog::showToolTip(TDataEdit* field) {
    const data::DataEditModel& m = field->model();
    const QString tip = QString::fromStdString(
        data::ValueTooltip(m_descriptions[field], data::FieldUnitsLabel(m.unitsString(), project().Units),
                           m.minVal(), m.maxVal(), m.integerOnly()));
    field->setBaseToolTip(tip); // an out-of-limit note is added to it, not put in its place
    if (QLabel* label = m_labels[field]) label->setToolTip(tip);
}

void TInputDialog::showValue(TDataEdit* field, double held, Display display) {
    const double value = ShownValue(held, display, project().Units);
    field->setNumber(value);
    double shown = field->number();
    // A held value outside the field's limits (read so from a file) is shown
    // as it is, marked, and stored back only when the user edits it: opening
    // and leaving a dialog never changes the engineer's data.
    if (shown != value) {
        field->showKept(value);
        shown = field->number();
    }
    auto found =
        std::find_if(m_shown.begin(), m_shown.end(), [field](const Shown& s) { return s.field == field; });
    if (found == m_shown.end())
        m_shown.push_back({field, shown, false});
    else
        *found = {field, shown, false};
}

void TInputDialog::storeValue(TDataEdit* field, double& held, Display display) {
    bool ok = false;
    const double value = field->number(&ok);
    if (!ok) return;
    const auto found =
        std::find_if(m_shown.begin(), m_shown.end(), [field](const Shown& s) { return s.field == field; });
    if (found != m_shown.end() && !found->edited && found->value == value) return;
    held = HeldValue(value, display, project().Units);
    if (found != m_shown.end()) *found = {field, value, false};
}

QLabel* TInputDialog::note(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace kelda::dialogs
