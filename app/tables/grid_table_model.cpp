/*
 * Presents a GridTable to Qt views, showing only the table's visible columns as visibleColumns
 * listed them at construction. The model registers as the table's observer and turns its
 * notifications into Qt model signals. Cell changes become dataChanged over the affected visible
 * columns, row insertions and removals become begin/end pairs plus row-header refreshes, and the
 * table's destruction becomes a reset that leaves the model empty. Edits go through commit, which
 * writes the text with the current decimal separator and keeps a message naming the column and row
 * when the table rejects it.
 */
#include "tables/grid_table_model.h"

#include <QColor>

#include "kelda/data/number_format.h"
#include "kelda/data/value_help.h"

namespace kelda::tables {

using kelda::data::ColumnKind;
using kelda::data::GridTable;

QChar cellDecimalSeparator() {
    return QChar::fromLatin1(kelda::data::DecimalSeparator());
}

GridTableModel::GridTableModel(GridTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(&table), m_columns(table.visibleColumns()) {
    m_table->addObserver(this);
}

GridTableModel::~GridTableModel() {
    if (m_table != nullptr) m_table->removeObserver(this);
}

int GridTableModel::tableColumn(int column) const {
    // Any column outside the visible list maps to -1, which data, headingLines, headerData and
    // commit treat as no column.
    return column >= 0 && column < static_cast<int>(m_columns.size())
               ? m_columns[static_cast<std::size_t>(column)]
               : -1;
}

ColumnKind GridTableModel::columnKind(int column) const {
    return m_table->column(tableColumn(column)).kind;
}

int GridTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || m_table == nullptr ? 0 : m_table->rowCount();
}

int GridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || m_table == nullptr ? 0 : static_cast<int>(m_columns.size());
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
    if (m_table == nullptr || !index.isValid() || index.row() >= m_table->rowCount()) return {};
    const int column = tableColumn(index.column());
    if (column < 0) return {};
    const kelda::data::ColumnDefinition& definition = m_table->column(column);
    switch (role) {
    case ColumnKindRole:
        return static_cast<int>(definition.kind);
    case Qt::EditRole:
        // For editing, an enum cell gives its stored 1-based item number; for display it falls
        // through to the item's text. With items {A, B}, a stored 2 shows B, and 0 or 3 shows the
        // number itself.
        if (definition.kind == ColumnKind::Enum) return m_table->asInteger(column, index.row());
        [[fallthrough]];
    case Qt::DisplayRole:
        if (definition.kind == ColumnKind::Enum) {
            const int item = m_table->asInteger(column, index.row());
            if (item >= 1 && item <= static_cast<int>(definition.items.size()))
                return QString::fromStdString(definition.items[static_cast<std::size_t>(item - 1)]);
            return QString::number(item);
        }
        return QString::fromStdString(
            m_table->asString(column, index.row(), kelda::data::DecimalSeparator()));
    case Qt::BackgroundRole:
    case Qt::ToolTipRole: {
        // An integer read from a file outside the column's range is kept as
        // it is and marked, like a dialog field's, until the user edits it.
        if (definition.kind != ColumnKind::Int) return {};
        const int value = m_table->asInteger(column, index.row());
        // With limits 1 to 10, a stored 12 gets the shaded background and the explaining tooltip,
        // while 5 gets neither.
        if (value >= definition.intMin && value <= definition.intMax) return {};
        if (role == Qt::BackgroundRole) return QColor(0xFF, 0xE0, 0xA0);
        return QStringLiteral(
                   "This value, as read from the file, lies outside the program's limits of %1 to %2. "
                   "It is kept as it is until you change it.")
            .arg(definition.intMin)
            .arg(definition.intMax);
    }
    default:
        return {};
    }
}

QStringList GridTableModel::headingLines(int column) const {
    QStringList lines;
    if (m_table == nullptr || tableColumn(column) < 0) return lines;
    for (const std::string& line : m_table->displayHeadings(tableColumn(column)))
        lines << QString::fromStdString(line);
    return lines;
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (m_table == nullptr) return {};
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole && section >= 0 && section < m_table->rowCount())
            return QString::fromStdString(m_table->rowCaption(section));
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignCenter);
        return {};
    }
    if (role == Qt::DisplayRole) {
        // Every column gets as many lines as the grid has header rows, so that
        // the n-th heading line of every column sits on the same header row.
        QStringList lines = headingLines(section);
        while (lines.size() < m_table->headerRowCount()) lines << QString();
        // With three header rows, a column with the single heading line L gives "L\n\n", two empty
        // lines below it.
        return lines.join(QLatin1Char('\n'));
    }
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignTop);
    // What the column holds, its unit in the table's units and its limits.
    if (role == Qt::ToolTipRole && tableColumn(section) >= 0)
        return QString::fromStdString(kelda::data::ColumnTooltip(*m_table, tableColumn(section)));
    return {};
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const {
    if (m_table == nullptr || !index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Items and sub-tables are chosen with the controls over their cells.
    const ColumnKind kind = columnKind(index.column());
    // Enum and Table cells stay enabled and selectable but are never edited in place.
    if (kind != ColumnKind::Enum && kind != ColumnKind::Table) f |= Qt::ItemIsEditable;
    return f;
}

bool GridTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole) return false;
    // The table parses the text form of the value; false tells the view the edit was refused, and
    // the reason stays in m_lastMessage.
    return commit(index, value.toString()).ok;
}

kelda::data::EntryResult GridTableModel::commit(const QModelIndex& index, const QString& text) {
    // Cleared on every call, so the message only ever describes this commit.
    m_lastMessage.clear();
    if (m_table == nullptr || !index.isValid() || index.row() >= m_table->rowCount() ||
        tableColumn(index.column()) < 0)
        return {};
    const int column = tableColumn(index.column());
    kelda::data::EntryResult result;
    if (columnKind(index.column()) == ColumnKind::Table) return result; // a sub-table has no text of its own
    result = m_table->setString(column, index.row(), text.toStdString(), kelda::data::DecimalSeparator());
    if (!result.ok) {
        // The message names the column and row it is about.
        const QString heading = headingLines(index.column()).join(QLatin1Char(' ')).simplified();
        m_lastMessage = QStringLiteral("%1, row %2:\n%3")
                            .arg(heading)
                            .arg(m_table->rowLabel(index.row()))
                            .arg(QString::fromStdString(result.message));
    } else
        refreshAll(); // a group column or a new soil type may have changed other cells too
    return result;
}

void GridTableModel::refreshAll() {
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void GridTableModel::cellsChanged(const GridTable&, int firstColumn, int firstRow, int lastColumn,
                                  int lastRow) {
    // Changed cells in table columns map to the visible columns between them.
    int first = -1;
    int last = -1;
    // With visible columns mapping to table columns [0, 2, 5], a change to table columns 1 to 4
    // gives first = last = 1, while a change to column 3 alone matches nothing and emits nothing.
    for (int c = 0; c < columnCount(); ++c) {
        const int t = tableColumn(c);
        if (t >= firstColumn && t <= lastColumn) {
            if (first < 0) first = c;
            last = c;
        }
    }
    firstRow = std::max(firstRow, 0);
    // Rows are clipped to the model's rows: a change reported for rows -1 to 99 of a 10-row table
    // refreshes rows 0 to 9.
    lastRow = std::min(lastRow, rowCount() - 1);
    if (first >= 0 && firstRow <= lastRow) emit dataChanged(index(firstRow, first), index(lastRow, last));
}

void GridTableModel::rowsAboutToBeInserted(const GridTable&, int first, int count) {
    // beginInsertRows must precede the table's change and endInsertRows follow it, so rowsInserted
    // has to come after this call; first 3 and count 2 announce rows 3 and 4.
    beginInsertRows({}, first, first + count - 1);
}

void GridTableModel::rowsInserted(const GridTable&, int, int) {
    endInsertRows();
    // Row labels after the new rows count on.
    if (rowCount() > 0) emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

void GridTableModel::rowsAboutToBeRemoved(const GridTable&, int first, int count) {
    beginRemoveRows({}, first, first + count - 1);
}

void GridTableModel::rowsRemoved(const GridTable&, int, int) {
    endRemoveRows();
    if (rowCount() > 0) emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

void GridTableModel::headingsChanged(const GridTable&) {
    if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void GridTableModel::titleChanged(const GridTable&) {
    emit tableTitleChanged();
}

void GridTableModel::tableDestroyed(const GridTable&) {
    // The reset makes views drop every index before the table pointer is cleared; tableGone is
    // emitted once the model is empty.
    beginResetModel();
    m_table = nullptr;
    m_columns.clear();
    endResetModel();
    emit tableGone();
}

} // namespace kelda::tables
