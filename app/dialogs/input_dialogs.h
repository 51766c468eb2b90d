// The input dialogs of the main window's workspace: at most one of each kind,
// created by its command on first use, shown and raised afterwards, destroyed
// when closed. The dialogs follow the workspace's activation: a dialog loads
// the project's values when its window becomes active and stores them when
// another window becomes active; a dialog whose focused field fails its check
// takes the activation back.
#pragma once

#include <QObject>
#include <QPointer>
#include <map>

#include "dialogs/input_dialog.h"

class QMdiArea;
class QMdiSubWindow;

namespace kelda::dialogs {

class InputDialogs : public QObject {
    Q_OBJECT
public:
    InputDialogs(QMdiArea* area, DialogHost host, QObject* parent = nullptr);

    // Opens the dialog of `kind`, or shows, raises and activates the open one.
    // Nothing opens while the active dialog's entry fails its check (nullptr).
    TInputDialog* open(DialogKind kind);
    TInputDialog* find(DialogKind kind) const;

    // Asks the active dialog, if the active child is one, to check its
    // focused field and store its values (false when it has to stay).
    bool commitActive();
    // Re-runs the activation of every open dialog, so that they show the
    // project's values and units again (after a change of units or options).
    void activateOpenDialogs();
    // Closes every dialog without refusing (New, Open, the program's end).
    void closeAll();

private:
    void activeWindowChanged(QMdiSubWindow* now);
    QMdiSubWindow* windowOf(const TInputDialog* dialog) const;

    QMdiArea* m_area;
    DialogHost m_host;
    std::map<DialogKind, QPointer<QMdiSubWindow>> m_windows;
    // The dialog whose window is the active child, as the dialogs see it.
    QPointer<TInputDialog> m_active;
};

// The dialog of `kind` with its fields, as the menus open it.
TInputDialog* CreateDialog(DialogKind kind, DialogHost& host);

} // namespace kelda::dialogs
