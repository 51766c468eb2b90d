// The Qt face of one grid table: its visible columns as model columns, its
// rows as model rows. The table stays the owner of every value; the model reads
// it through the cell accessors and follows it through TableObserver, so a
// change made anywhere (a file read, a units switch, a sub-table replaced by a
// new soil type) shows at once in an open window.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "kelda/data/grid_table.h"

namespace kelda::tables {

class GridTableModel : public QAbstractTableModel, private kelda::data::TableObserver {
    Q_OBJECT
public:
    // The kind of a cell's column, for the view's per-cell controls.
    static constexpr int ColumnKindRole = Qt::UserRole + 1;

    explicit GridTableModel(kelda::data::GridTable& table, QObject* parent = nullptr);
    ~GridTableModel() override;

    // Null once the table has been destroyed.
    kelda::data::GridTable* table() const { return m_table; }
    // The table column shown in model column `column`.
    int tableColumn(int column) const;
    kelda::data::ColumnKind columnKind(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Commits `value` as the user's entry; a rejected entry leaves the cell as
    // it was and its message is then lastMessage().
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The same commit with its result: the message to show for a rejection.
    kelda::data::EntryResult commit(const QModelIndex& index, const QString& text);
    const QString& lastMessage() const { return m_lastMessage; }

    // The heading lines of a model column as the window shows them.
    QStringList headingLines(int column) const;
    // Every cell reread from the table.
    void refreshAll();

signals:
    void tableGone();
    void tableTitleChanged();

private:
    void cellsChanged(const kelda::data::GridTable&, int firstColumn, int firstRow, int lastColumn,
                      int lastRow) override;
    void rowsAboutToBeInserted(const kelda::data::GridTable&, int first, int count) override;
    void rowsInserted(const kelda::data::GridTable&, int first, int count) override;
    void rowsAboutToBeRemoved(const kelda::data::GridTable&, int first, int count) override;
    void rowsRemoved(const kelda::data::GridTable&, int first, int count) override;
    void headingsChanged(const kelda::data::GridTable&) override;
    void titleChanged(const kelda::data::GridTable&) override;
    void tableDestroyed(const kelda::data::GridTable&) override;

    kelda::data::GridTable* m_table;
    std::vector<int> m_columns; // visible table columns, in order
    QString m_lastMessage;
};

// The decimal separator that cells show and accept.
QChar cellDecimalSeparator();

} // namespace kelda::tables
