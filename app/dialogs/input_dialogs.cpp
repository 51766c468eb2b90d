#include "dialogs/input_dialogs.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <vector>

#include "help/help_topics.h"
#include "widgets/data_edit.h"

namespace kelda::dialogs {

InputDialogs::InputDialogs(QMdiArea* area, DialogHost host, QObject* parent)
    : QObject(parent), m_area(area), m_host(std::move(host)) {
    connect(m_area, &QMdiArea::subWindowActivated, this, &InputDialogs::activeWindowChanged);
}

TInputDialog* InputDialogs::find(DialogKind kind) const {
    const auto it = m_windows.find(kind);
    // A closed window leaves the workspace at once and is deleted later.
    if (it == m_windows.end() || it->second.isNull() || !m_area->subWindowList().contains(it->second.data()))
        return nullptr;
    return qobject_cast<TInputDialog*>(it->second->widget());
}

QMdiSubWindow* InputDialogs::windowOf(const TInputDialog* dialog) const {
    if (dialog == nullptr) return nullptr;
    const auto it = m_windows.find(dialog->kind());
    return it == m_windows.end() ? nullptr : it->second.data();
}

namespace {
// The section of the user's manual that F1 opens in each dialog.
const char* DialogHelpTopic(DialogKind kind) {
    switch (kind) {
    case DialogKind::Title:
        return help::topic::kTitle;
    case DialogKind::WallProperties:
        return help::topic::kWallProperties;
    case DialogKind::WallConfiguration:
        return help::topic::kWallConfiguration;
    case DialogKind::Surcharge:
        return help::topic::kSurcharge;
    case DialogKind::ConcentratedLoads:
        return help::topic::kConcentratedLoads;
    case DialogKind::Springs:
        return help::topic::kSprings;
    case DialogKind::ControlOptions:
        return help::topic::kControlOptions;
    }
    return help::topic::kMainWindow;
}
} // namespace

TInputDialog* InputDialogs::open(DialogKind kind) {
    // A dialog whose entry fails its check keeps the workspace.
    if (!commitActive()) return nullptr;
    if (TInputDialog* dialog = find(kind)) {
        QMdiSubWindow* sub = m_windows[kind];
        if (sub->isMinimized()) sub->showNormal();
        sub->raise();
        m_area->setActiveSubWindow(sub);
        return dialog;
    }
    TInputDialog* dialog = CreateDialog(kind, m_host);
    help::SetHelpTopic(dialog, DialogHelpTopic(kind));
    // Filled before it is shown, so that its size fits its values.
    dialog->activate();
    QMdiSubWindow* sub =
        m_area->addSubWindow(dialog, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(dialog->windowTitle());
    connect(sub, &QObject::destroyed, this, [this, kind, sub] {
        const auto it = m_windows.find(kind);
        if (it != m_windows.end() && (it->second.isNull() || it->second == sub)) m_windows.erase(it);
    });
    m_windows[kind] = sub;
    sub->show();
    sub->adjustSize();
    // A dialog keeps the size its contents ask for.
    sub->setFixedSize(sub->size());
    m_area->setActiveSubWindow(sub);
    if (!dialog->fields().empty()) dialog->fields().front()->setFocus();
    return dialog;
}

void InputDialogs::activeWindowChanged(QMdiSubWindow* now) {
    // No active child at all (the program lost the focus, or the last window
    // was minimised) is no change of window inside the workspace.
    if (now == nullptr) return;
    auto* incoming = qobject_cast<TInputDialog*>(now->widget());
    if (incoming != nullptr && incoming == m_active) return;
    if (TInputDialog* leaving = m_active; leaving != nullptr && windowOf(leaving) != nullptr &&
                                          m_area->subWindowList().contains(windowOf(leaving))) {
        if (!leaving->deactivate(leaving->fieldChecksItself())) {
            // Back to the dialog whose entry has to be corrected.
            QPointer<QMdiSubWindow> back(windowOf(leaving));
            QTimer::singleShot(0, this, [this, back] {
                if (!back.isNull()) m_area->setActiveSubWindow(back);
            });
            return;
        }
    }
    m_active = incoming;
    if (incoming != nullptr) incoming->activate();
}

bool InputDialogs::commitActive() {
    QMdiSubWindow* active = m_area->activeSubWindow();
    if (active == nullptr) return true;
    auto* dialog = qobject_cast<TInputDialog*>(active->widget());
    return dialog == nullptr || dialog->deactivate();
}

void InputDialogs::activateOpenDialogs() {
    for (const auto& [kind, sub] : m_windows) {
        TInputDialog* dialog = find(kind);
        if (dialog == nullptr) continue;
        // What the active dialog holds is stored first; an entry that fails
        // its check stays as typed for the user to correct.
        if (dialog == m_active && !dialog->deactivate(true)) continue;
        dialog->activate();
    }
}

void InputDialogs::closeAll() {
    std::vector<QPointer<TInputDialog>> open;
    for (const auto& [kind, sub] : m_windows)
        if (TInputDialog* dialog = find(kind)) open.emplace_back(dialog);
    m_active = nullptr;
    for (const QPointer<TInputDialog>& dialog : open)
        if (!dialog.isNull()) {
            dialog->allowUncheckedClose();
            if (QMdiSubWindow* sub = windowOf(dialog)) sub->close();
        }
}

} // namespace kelda::dialogs
