#include "widgets/data_edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include "widgets/prompter.h"

namespace {

// Set while a field shows its check message and takes the focus back. The
// message box, and the refocusing itself, take the focus from other fields;
// their own checks must not run then, or two invalid fields would hand the
// focus and their messages back and forth without end.
int s_messageDepth = 0;

class MessageGuard {
public:
    MessageGuard() { ++s_messageDepth; }
    ~MessageGuard() { --s_messageDepth; }
    MessageGuard(const MessageGuard&) = delete;
    MessageGuard& operator=(const MessageGuard&) = delete;
};

} // namespace

TDataEdit::TDataEdit(QWidget* parent, const kelda::data::DataEditDefinition& definition,
                     char decimalSeparator)
    : QLineEdit(parent), m_model(definition, decimalSeparator) {
    m_model.setObserver(&m_observer);
    QLineEdit::setText(QString::fromStdString(m_model.text()));
    rememberValue();
    connect(this, &QLineEdit::textEdited, this, [this] { setKept(false); });
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_showingModelText) return;
        m_model.setText(text.toStdString());
        rememberValue();
    });
}

TDataEdit::~TDataEdit() {
    m_model.setObserver(nullptr);
}

void TDataEdit::setEditLabel(QLabel* label) {
    m_editLabel = label;
    if (label == nullptr) return;
    label->setBuddy(this);
    label->installEventFilter(this);
    showLabel(QString::fromStdString(m_model.labelText()), isEnabled());
}

bool TDataEdit::check() {
    if (keepsLoadedValue()) return true; // left as read until the user edits it
    const kelda::data::CheckResult result = m_model.check();
    rememberValue();
    if (result.valid) {
        m_acceptedText = text();
        return true;
    }
    if (!result.message.empty()) {
        MessageGuard guard;
        // The message names the field it is about: several fields of a
        // dialog can hold entries that fail.
        QString caption = QString::fromStdString(m_model.caption()).remove(QLatin1Char('&')).trimmed();
        const QString message = QString::fromStdString(result.message);
        kelda::app::prompter().information(
            window(), caption.isEmpty() ? message : caption + QStringLiteral(":\n") + message);
        if (result.refocus) setFocus(Qt::OtherFocusReason);
    }
    return m_model.isValid();
}

double TDataEdit::number(bool* ok) const {
    const kelda::data::EvalResult value = m_model.number();
    if (ok != nullptr) *ok = value.ok;
    return value.ok ? value.value : m_lastNumber;
}

void TDataEdit::setNumber(double value) {
    setKept(false);
    m_model.setNumber(value);
    rememberValue();
    m_acceptedText = text();
}

void TDataEdit::setUnits(int units) {
    m_model.setUnits(units);
}
void TDataEdit::setCaption(const QString& caption) {
    m_model.setCaption(caption.toStdString());
}
void TDataEdit::setUnitsString(const QString& unitsString) {
    m_model.setUnitsString(unitsString.toStdString());
}
void TDataEdit::setIntegerOnly(bool integerOnly) {
    m_model.setIntegerOnly(integerOnly);
}
void TDataEdit::setMinVal(double value) {
    m_model.setMinVal(value);
}
void TDataEdit::setMaxVal(double value) {
    m_model.setMaxVal(value);
}
void TDataEdit::setHex(bool hex) {
    m_model.setHex(hex);
}

void TDataEdit::showKept(double value) {
    setText(QString::fromStdString(m_model.formatValue(value)));
    rememberValue();
    m_acceptedText = text();
    const double limit = value > m_model.maxVal() ? m_model.maxVal() : m_model.minVal();
    const QString side = value > m_model.maxVal() ? QStringLiteral("above") : QStringLiteral("below");
    setKept(true,
            QStringLiteral("This value lies %1 the program's limit of %2. It is kept "
                           "as it is until you change it.")
                .arg(side, QString::fromStdString(m_model.formatValue(limit))));
}

void TDataEdit::setBaseToolTip(const QString& text) {
    m_baseToolTip = text;
    setKept(m_kept, m_keptNote);
}

void TDataEdit::setKept(bool kept, const QString& note) {
    if (!kept && !m_kept && toolTip() == m_baseToolTip) return;
    m_kept = kept;
    m_keptNote = kept ? note : QString();
    QPalette colours = QApplication::palette(this);
    if (kept) {
        // The warning colours of a field that needs a look: dark text on amber.
        colours.setColor(QPalette::Base, QColor(0xFF, 0xE0, 0xA0));
        colours.setColor(QPalette::Text, QColor(0x40, 0x20, 0x00));
    }
    setPalette(colours);
    setToolTip(kept && !note.isEmpty()
                   ? (m_baseToolTip.isEmpty() ? note : m_baseToolTip + QStringLiteral("\n\n") + note)
                   : m_baseToolTip);
}

bool TDataEdit::eventFilter(QObject* watched, QEvent* event) {
    // The label's access key (Alt+I for "&Increments") selects the whole
    // entry, so that what is typed next replaces it, also when the field
    // has the focus already.
    if (watched == m_editLabel && event->type() == QEvent::Shortcut)
        QTimer::singleShot(0, this, [this] {
            if (hasFocus()) selectAll();
        });
    return QLineEdit::eventFilter(watched, event);
}

void TDataEdit::focusInEvent(QFocusEvent* event) {
    if (s_messageDepth == 0) m_acceptedText = text();
    QLineEdit::focusInEvent(event);
}

void TDataEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && text() != m_acceptedText) {
        // Escape takes back what was typed: the field holds its value again.
        setText(m_acceptedText);
        selectAll();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter checks the entry in place; it must not also press the
        // dialog's default button.
        check();
        selectAll();
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).unicode() < 128) {
        const bool wholeTextSelected = hasSelectedText() && selectedText() == text();
        if (kelda::data::DataEditModel::movesCaretToEndBeforeTyping(typed.at(0).toLatin1(),
                                                                    wholeTextSelected))
            end(false);
    }
    QLineEdit::keyPressEvent(event);
}

void TDataEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Switching to another window or opening a context menu is not leaving
    // the field; neither is losing the focus to another field's message.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    if (s_messageDepth > 0 || !isVisible()) return;
    check();
}

void TDataEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) m_model.setEnabled(isEnabled());
}

void TDataEdit::showModelText(const QString& text) {
    if (text == QLineEdit::text()) return;
    m_showingModelText = true;
    QLineEdit::setText(text);
    m_showingModelText = false;
}

void TDataEdit::showLabel(const QString& label, bool enabled) {
    if (m_editLabel.isNull()) return;
    m_editLabel->setText(label);
    m_editLabel->setEnabled(enabled);
}

void TDataEdit::rememberValue() {
    if (const kelda::data::EvalResult value = m_model.number(); value.ok) m_lastNumber = value.value;
}

void TDataEdit::ModelObserver::textChanged(const std::string& text) {
    m_edit->showModelText(QString::fromStdString(text));
    m_edit->rememberValue();
}

void TDataEdit::ModelObserver::labelChanged(const std::string& label, bool enabled) {
    m_edit->showLabel(QString::fromStdString(label), enabled);
}
