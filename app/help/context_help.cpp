/*
 * Routes F1 to the manual. One filter, owned by the application and installed on it, catches
 * unmodified F1 presses on any widget. It then calls ShowHelp with the target chosen by
 * ContextHelpTarget: the receiving widget's declared topic, else the focus widget's, else the
 * fallback.
 */
#include "help/context_help.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "help/help_topics.h"
#include "help/help_window.h"

namespace kelda::help {

namespace {

class ContextHelpFilter : public QObject {
public:
    explicit ContextHelpFilter(QString fallback) : QObject(qApp), m_fallback(std::move(fallback)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every key press passes here once for the widget that receives it;
        // F1 without modifiers is the program's, wherever the focus is.
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        ShowHelp(ContextHelpTarget(widget, m_fallback), widget);
        // Returning true consumes the press, so the widget itself never sees F1.
        return true;
    }

private:
    QString m_fallback;
};

QPointer<ContextHelpFilter> installed;

} // namespace

QString ContextHelpTarget(const QWidget* widget, const QString& fallback) {
    QString target = HelpTopicOf(widget);
    if (target.isEmpty() && QApplication::focusWidget() != nullptr)
        target = HelpTopicOf(QApplication::focusWidget());
    return target.isEmpty() ? fallback : target;
}

void InstallContextHelp(const QString& fallback) {
    // The guarded pointer makes repeated calls do nothing while the filter exists; an application
    // object must already exist, as it owns the filter.
    if (!installed.isNull() || qApp == nullptr) return;
    installed = new ContextHelpFilter(fallback);
    qApp->installEventFilter(installed);
}

} // namespace kelda::help
