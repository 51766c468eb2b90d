/*
 * Keeps at most one MDI child per table in a map keyed by the table's address, holding guarded
 * pointers so that a deleted child reads as null. edit opens a new child or reactivates the open
 * one, wiring the form's title, commit and sub-table signals, and registers a destroyed handler
 * that removes the child's map entry. find checks that an entry is still live and still shows that
 * table before trusting it. close, closeAll and commitActive act on the children through this map
 * and the area's active child.
 */
#include "tables/table_windows.h"

#include "help/help_topics.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "tables/table_form.h"

namespace kelda::tables {

TableWindows::TableWindows(QMdiArea* area, QObject* parent) : QObject(parent), m_area(area) {}

TTableForm* TableWindows::find(const kelda::data::GridTable& table) const {
    const auto it = m_windows.find(&table);
    // A closed window leaves the workspace at once and is deleted later.
    if (it == m_windows.end() || it->second.isNull() || !m_area->subWindowList().contains(it->second.data()))
        return nullptr;
    auto* form = qobject_cast<TTableForm*>(it->second->widget());
    // A window whose table went away is closing; a new table may live at the
    // same address by now.
    return form != nullptr && form->hasTable() && &form->table() == &table ? form : nullptr;
}

TTableForm* TableWindows::edit(kelda::data::GridTable& table) {
    if (!table.isEditable()) return nullptr;
    table.ensureMinRows();
    if (TTableForm* open = find(table)) {
        // find succeeded, so this entry exists and its pointer is not null.
        QMdiSubWindow* sub = m_windows[&table];
        if (sub->isMinimized()) sub->showNormal();
        sub->raise();
        m_area->setActiveSubWindow(sub);
        return open;
    }
    TTableForm* form = m_factory ? m_factory(table) : new TTableForm(table);
    help::SetHelpTopic(form, help::TableHelpTopic(table.caption()));
    QMdiSubWindow* sub = m_area->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(form->windowTitle());
    connect(form, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
    connect(form, &TTableForm::committed, this, &TableWindows::edited);
    // Sub-table requests go back through edit, so a sub-table also gets its minimum rows and no
    // more than one window.
    connect(form, &TTableForm::subTableRequested, this, [this](kelda::data::GridTable* subTable) {
        if (subTable != nullptr) edit(*subTable);
    });
    const kelda::data::GridTable* key = &table;
    // Erases only when the entry is null or is this same child: if the table was given a new
    // window before this deleted one was destroyed, the entry points to the newer child and must
    // stay.
    connect(sub, &QObject::destroyed, this, [this, key, sub] {
        const auto it = m_windows.find(key);
        if (it != m_windows.end() && (it->second.isNull() || it->second == sub)) m_windows.erase(it);
    });
    // Overwrites any stale entry left by a closed child that is still waiting to be deleted.
    m_windows[key] = sub;
    sub->show();
    sub->adjustSize();
    m_area->setActiveSubWindow(sub);
    form->setFocus();
    return form;
}

void TableWindows::close(kelda::data::GridTable& table) {
    const auto it = m_windows.find(&table);
    if (it != m_windows.end() && !it->second.isNull()) it->second->close();
}

void TableWindows::closeAll() {
    // Iterates over a copy so that the map can change while the children close.
    std::vector<QPointer<QMdiSubWindow>> open;
    for (const auto& [table, sub] : m_windows) open.push_back(sub);
    for (const QPointer<QMdiSubWindow>& sub : open)
        if (!sub.isNull()) sub->close();
}

bool TableWindows::commitActive() {
    QMdiSubWindow* active = m_area->activeSubWindow();
    if (active == nullptr) return true;
    auto* form = qobject_cast<TTableForm*>(active->widget());
    // True when there is no table form or its table is gone; otherwise the result of committing
    // that form's pending entry.
    return form == nullptr || !form->hasTable() || form->commitEdits();
}

} // namespace kelda::tables
