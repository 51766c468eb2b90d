// The table windows of the main window's workspace: at most one editing
// window per table, each in an MDI child window titled as the table. Windows
// of sub-tables asked for by a table window open here too.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>

#include "kelda/data/grid_table.h"

class QMdiArea;
class QMdiSubWindow;

namespace kelda::tables {

class TTableForm;

class TableWindows : public QObject {
    Q_OBJECT
public:
    explicit TableWindows(QMdiArea* area, QObject* parent = nullptr);

    // Makes the editing window of a table. By default every table gets a
    // TTableForm; the program installs one that gives the curve tables their
    // window with a chart.
    using FormFactory = std::function<TTableForm*(kelda::data::GridTable&)>;
    void setFormFactory(FormFactory factory) { m_factory = std::move(factory); }

    // Shows the table's window: gives the table its minimum rows, then opens
    // a new window or raises and activates the open one. A table without
    // visible columns has no window (nullptr).
    TTableForm* edit(kelda::data::GridTable& table);
    // Closes the table's window, if open.
    void close(kelda::data::GridTable& table);
    void closeAll();
    TTableForm* find(const kelda::data::GridTable& table) const;
    // Commits the pending entry of the active table window (true when there
    // is none, or when the active child is no table window).
    bool commitActive();

signals:
    // A table window completed a change (one step of undo, called `what`).
    void edited(const QString& what);

private:
    QMdiArea* m_area;
    FormFactory m_factory;
    std::map<const kelda::data::GridTable*, QPointer<QMdiSubWindow>> m_windows;
};

} // namespace kelda::tables
