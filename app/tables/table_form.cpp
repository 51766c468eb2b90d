/*
 * Shows one grid table as an editing window: a purpose line, the grid, optional row buttons, the
 * table's comments and a help picture, stacked in a vertical layout. GridView is the only place an
 * entry reaches the table: CellDelegate opens plain line editors and reports them through
 * editorOpened and editorDestroyed, and it routes Enter, Tab and focus loss to commitEditor.
 * commitEditor hands the text to GridTableModel::commit and, on a rejection, shows the model's
 * message and puts the focus back in the editor. Every form action (row buttons, drop-down choice,
 * sub-table button, closing) first calls commitEdits and stops if the entry is rejected; a success
 * emits committed with an edit name. Real drop-downs and buttons exist only in the current row,
 * rebuilt by syncRowControls, and the delegate paints look-alikes everywhere else.
 */
#include "tables/table_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "kelda/data/curve_table.h"
#include "tables/grid_table_model.h"
#include "tables/help_picture.h"
#include "widgets/prompter.h"

namespace kelda::tables {

using kelda::data::ColumnKind;

namespace {

// Minimum column widths in inches, by kind: room for a number, for the
// drop-down's item text and for the sub-table button's caption.
constexpr double kRealColumnInches = 0.5;
constexpr double kEnumColumnInches = 1.5;
constexpr double kTableColumnInches = 2.0;
// Minimum width of the row-number header, used in sizeColumns.
constexpr double kLabelColumnInches = 1.0 / 3.0;
// A drop-down's list shows at most this many items before it scrolls.
constexpr int kDropDownVisibleItems = 11;

// The top-left cell of the grid: drawn as one more header section holding the
// table's TopLeft text (the grid's own corner button cannot show text).
class CornerLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Paints itself as a header section carrying the label's text, so the corner looks like the
    // headers beside it.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOptionHeader option;
        option.initFrom(this);
        option.rect = rect();
        option.text = text();
        option.textAlignment = Qt::AlignLeft | Qt::AlignTop;
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.orientation = Qt::Horizontal;
        style()->drawControl(QStyle::CE_Header, &option, &p, this);
    }
};

// Walks up the parent chain and returns the nearest child window, or null when the widget is not
// inside one.
QMdiSubWindow* subWindowOf(QWidget* widget) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub;
    return nullptr;
}

} // namespace

// The grid. Cell entries are committed here and nowhere else, so that every
// way of leaving a cell (Enter, Tab, a click elsewhere, the focus leaving the
// grid, the window closing) runs the same check and keeps a rejected entry in
// its editor.
class GridView : public QTableView {
public:
    GridView(TTableForm* form, GridTableModel* model);

    // Commits the open editor. `explicitRequest` is false for the commits that
    // follow from one click or focus change: one gesture can reach this several
    // times (focus out, then the press), and its message is shown once.
    bool commitEditor(bool explicitRequest);
    // m_editor is a QPointer, so this turns false as soon as the editor object is deleted.
    bool isEditing() const { return !m_editor.isNull(); }
    void moveAfterEnter();
    void moveByTab(bool forward);
    void editorOpened(QLineEdit* editor, const QModelIndex& index);
    void editorDestroyed(QWidget* editor);
    // True while commitEditor runs the model commit and shows its message; the delegate's
    // focus-out check reads it so that the message box taking the focus does not start a second
    // commit.
    bool inCommit() const { return m_inCommit; }
    CornerLabel* corner() const { return m_corner; }
    // Scrolls a row added a moment ago into view: the scroll range is first
    // brought up to date with the new row count.
    void scrollToNew(const QModelIndex& index) {
        updateGeometries();
        scrollTo(index);
    }
    // Caps the number of rows that sizeHint makes room for.
    void setRowLimit(int rows) { m_rowLimit = rows; }
    QSize sizeHint() const override;

protected:
    // Left empty so the view's own commit path writes nothing; entries reach the model only
    // through commitEditor.
    void commitData(QWidget*) override {}
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void updateGeometries() override;

private:
    void bringBack();

    TTableForm* m_form;
    GridTableModel* m_model;
    CornerLabel* m_corner;
    // Null again once the editor is deleted, which is how isEditing and commitEditor detect that
    // no entry is open.
    QPointer<QLineEdit> m_editor;
    // Persistent, so it follows rows inserted or removed above the cell and becomes invalid if the
    // cell's row is removed.
    QPersistentModelIndex m_editorIndex;
    bool m_inCommit = false;
    // Set around the view's own closeEditor calls so that the overridden closeEditor passes them
    // straight through instead of committing again.
    bool m_closing = false;
    // The rejection of the current gesture: index and text, cleared once the
    // event loop runs again.
    QPersistentModelIndex m_rejectedIndex;
    QString m_rejectedText;
    // Replaced by the form with the table's initial visible row limit.
    int m_rowLimit = 10;
    // The control under the last press; mouseReleaseEvent leaves that one alone because it already
    // received the click.
    QPointer<QWidget> m_pressedControl;
};

namespace {

class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(GridView* view) : QStyledItemDelegate(view), m_view(view) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        // Every edited cell gets a frameless line editor, whatever its column kind.
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        // Registers the editor and its cell with the view, so commitEditor knows what to commit
        // and where.
        m_view->editorOpened(editor, index);
        return editor;
    }
    // Entries reach the table through GridView::commitEditor only.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

    // Drop-downs and sub-table buttons are drawn, not made: only the current
    // row has real controls (TTableForm::syncRowControls), so that a table of
    // any length opens at once and scrolls smoothly.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto kind = static_cast<ColumnKind>(index.data(GridTableModel::ColumnKindRole).toInt());
        // The standard painting covers every other column kind, and any cell whose row already has
        // a real widget laid over it.
        if ((kind != ColumnKind::Enum && kind != ColumnKind::Table) ||
            m_view->indexWidget(index) != nullptr) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyle* style = m_view->style();
        if (kind == ColumnKind::Enum) {
            QStyleOptionComboBox box;
            box.initFrom(m_view);
            box.rect = option.rect;
            box.currentText = index.data().toString();
            box.state = QStyle::State_Enabled;
            // The combo box frame is drawn first, then its current-item label on top of it.
            style->drawComplexControl(QStyle::CC_ComboBox, &box, painter, m_view);
            style->drawControl(QStyle::CE_ComboBoxLabel, &box, painter, m_view);
        } else {
            QStyleOptionButton button;
            button.initFrom(m_view);
            button.rect = option.rect;
            button.text = index.data().toString();
            button.state = QStyle::State_Enabled | QStyle::State_Raised;
            style->drawControl(QStyle::CE_PushButton, &button, painter, m_view);
        }
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        // The view drops its pointer and index before the editor goes away, so a later commit
        // finds no stale editor.
        m_view->editorDestroyed(editor);
        QStyledItemDelegate::destroyEditor(editor, index);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QLineEdit*>(object);
        // Only line editors are handled here; everything else keeps the base delegate's filtering.
        if (editor == nullptr) return QStyledItemDelegate::eventFilter(object, event);
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Moves on only if the entry was accepted; the key is consumed either way so that
                // the base delegate cannot commit or close the editor by itself.
                if (m_view->commitEditor(true)) m_view->moveAfterEnter();
                return true;
            }
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                // Consumed as well, so that the view's own Tab navigation does not close a
                // rejected editor.
                if (m_view->commitEditor(true)) m_view->moveByTab(key == Qt::Key_Tab);
                return true;
            }
            return QStyledItemDelegate::eventFilter(object, event); // Escape abandons the entry
        }
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A context menu of the editor is no leaving; nor is the program
            // losing the focus to another application (the entry stays in its
            // editor and is checked when the user comes back and leaves it).
            const bool applicationLeft =
                reason == Qt::ActiveWindowFocusReason && QApplication::activeWindow() == nullptr;
            if (reason != Qt::PopupFocusReason && !applicationLeft && !m_view->inCommit())
                m_view->commitEditor(false);
            // The base filter is bypassed here, so its own focus-out handling (commit and close)
            // never runs; a rejected editor stays open.
            return false;
        }
        case QEvent::Hide:
            // Hide is not handed to the base filter either.
            return false;
        default:
            return QStyledItemDelegate::eventFilter(object, event);
        }
    }

private:
    GridView* m_view;
};

} // namespace

GridView::GridView(TTableForm* form, GridTableModel* model)
    : QTableView(form), m_form(form), m_model(model), m_corner(new CornerLabel(this)) {
    setModel(model);
    setItemDelegate(new CellDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any typed key opens an editor in the current cell, besides a double click, F2 or a click on
    // the selected cell.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // The corner is covered by CornerLabel instead.
    setCornerButtonEnabled(false);
    // Tab outside an editor also moves between cells; inside one the delegate takes the key and
    // calls moveByTab.
    setTabKeyNavigation(true);
    setWordWrap(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setHighlightSections(false);
    // Rows keep the fixed height that sizeColumns sets as the default section size.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Kept above the headers here and again in updateGeometries, since the headers are laid out
    // after the label was made.
    m_corner->raise();
}

void GridView::editorOpened(QLineEdit* editor, const QModelIndex& index) {
    m_editor = editor;
    m_editorIndex = index;
}

void GridView::editorDestroyed(QWidget* editor) {
    // Only the tracked editor clears the state, so a stale editor destroyed late cannot wipe the
    // record of a newer one.
    if (editor == m_editor) {
        m_editor = nullptr;
        m_editorIndex = QPersistentModelIndex();
    }
}

bool GridView::commitEditor(bool explicitRequest) {
    // With no open editor there is nothing pending, and callers go ahead.
    if (m_editor.isNull()) return true;
    // A nested call during a commit reports failure, so the action that triggered it waits.
    if (m_inCommit) return false;
    // Pointer, cell and text are copied first because closing the editor clears the members
    // through editorDestroyed.
    QLineEdit* editor = m_editor;
    const QModelIndex index = m_editorIndex;
    const QString text = editor->text();
    if (!index.isValid()) { // its row went away: nothing to commit it to
        // m_closing makes the overridden closeEditor pass this close through instead of committing
        // again.
        m_closing = true;
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        m_closing = false;
        return true;
    }
    m_inCommit = true;
    const kelda::data::EntryResult result = m_model->commit(index, text);
    if (result.ok) {
        m_closing = true;
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        m_closing = false;
        m_inCommit = false;
        m_form->announceCommit(m_form->editName("Edit"));
        return true;
    }
    // A click elsewhere can commit twice, first on focus out and then on the press, each time with
    // the same cell and text; the second one counts as repeated and shows no message. Explicit
    // requests always show it.
    const bool repeated = !explicitRequest && m_rejectedIndex == index && m_rejectedText == text;
    if (!repeated) {
        m_rejectedIndex = index;
        m_rejectedText = text;
        // Cleared once control returns to the event loop, so the same rejected text in a later
        // gesture is reported again.
        QTimer::singleShot(0, this, [this] {
            m_rejectedIndex = QPersistentModelIndex();
            m_rejectedText.clear();
        });
        kelda::app::prompter().information(m_form, m_model->lastMessage());
    }
    m_inCommit = false;
    // Returning false tells the caller to stop; bringBack puts the user back in the rejected
    // editor.
    bringBack();
    return false;
}

// Makes this window the active child window again, moves the current cell back to the editor's
// cell, then gives the editor the focus.
void GridView::bringBack() {
    if (m_editor.isNull()) return;
    if (QMdiSubWindow* sub = subWindowOf(this);
        sub != nullptr && sub->mdiArea() != nullptr && sub->mdiArea()->activeSubWindow() != sub)
        sub->mdiArea()->setActiveSubWindow(sub);
    if (currentIndex() != QModelIndex(m_editorIndex))
        selectionModel()->setCurrentIndex(m_editorIndex, QItemSelectionModel::ClearAndSelect);
    m_editor->setFocus(Qt::OtherFocusReason);
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Foreign editors, the view's own closes and RevertModelCache (the hint Escape sends) close at
    // once; RevertModelCache is passed on as NoHint, so the base view does not ask the model to
    // revert.
    if (editor != m_editor || m_closing || hint == QAbstractItemDelegate::RevertModelCache) {
        QTableView::closeEditor(
            editor, hint == QAbstractItemDelegate::RevertModelCache ? QAbstractItemDelegate::NoHint : hint);
        return;
    }
    // Closed from elsewhere (the grid moving on): the entry must pass first.
    commitEditor(false);
}

// Leaving the edited cell commits it. On rejection, bringBack is deferred because the base call
// below still finishes moving the current cell; it then moves the current cell back.
void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (!m_editor.isNull() && previous.isValid() && previous == QModelIndex(m_editorIndex) &&
        current != previous && !commitEditor(false))
        QTimer::singleShot(0, this, [this] { bringBack(); });
    QTableView::currentChanged(current, previous);
}

void GridView::mousePressEvent(QMouseEvent* event) {
    // A control that exists under the press handles the click itself.
    m_pressedControl = indexWidget(indexAt(event->position().toPoint()));
    // A press outside the editor's cell commits first; a rejected entry eats the press so that the
    // current cell does not move.
    if (!m_editor.isNull() && indexAt(event->position().toPoint()) != QModelIndex(m_editorIndex) &&
        !commitEditor(false)) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

// A click on a drawn drop-down or button made its row current, which gave the
// row its real controls: the click goes on to the control under the mouse.
void GridView::mouseReleaseEvent(QMouseEvent* event) {
    // Read before the base release handling runs.
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseReleaseEvent(event);
    if (!index.isValid() || event->button() != Qt::LeftButton || index != currentIndex()) return;
    QWidget* control = indexWidget(index);
    // A control that already stood under the press handled the click itself; only a control
    // created by this press, after currentRowChanged reached syncRowControls, is opened or clicked
    // here.
    if (control == nullptr || m_pressedControl == control) return;
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->showPopup();
    else if (auto* button = qobject_cast<QPushButton*>(control))
        button->click();
}

void GridView::keyPressEvent(QKeyEvent* event) {
    // Enter without an editor walks like Enter inside one; during editing the delegate's filter
    // handles it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        moveAfterEnter();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// Enter walks down a column, then on to the top of the next one, and from the
// last cell back to the first: the order in which a table is typed in.
void GridView::moveAfterEnter() {
    // With 3 rows and 2 columns: (0,0) goes to (1,0), (2,0) to (0,1), and (2,1) wraps to (0,0).
    // With no current cell, row -1 becomes row 0 of column 0.
    const int rows = m_model->rowCount();
    const int columns = m_model->columnCount();
    if (rows == 0 || columns == 0) return;
    QModelIndex current = currentIndex();
    int row = current.isValid() ? current.row() : -1;
    int column = current.isValid() ? current.column() : 0;
    if (row + 1 < rows) {
        ++row;
    } else {
        row = 0;
        column = column + 1 < columns ? column + 1 : 0;
    }
    const QModelIndex next = m_model->index(row, column);
    setCurrentIndex(next);
    scrollTo(next);
}

void GridView::moveByTab(bool forward) {
    // Uses the view's own next and previous cell order; an invalid result leaves the current cell
    // where it is.
    const QModelIndex next = moveCursor(forward ? MoveNext : MovePrevious, Qt::NoModifier);
    if (next.isValid()) {
        setCurrentIndex(next);
        scrollTo(next);
    }
}

void GridView::updateGeometries() {
    QTableView::updateGeometries();
    const int frame = frameWidth();
    // The corner label is laid exactly over the place where the two headers meet, each time the
    // headers are resized.
    m_corner->setGeometry(frame, frame, verticalHeader()->width(), horizontalHeader()->height());
    m_corner->raise();
}

// The grid as large as its columns and the first rows (at most the row limit)
// need, within the screen; scroll bars show the rest.
QSize GridView::sizeHint() const {
    const int frame = 2 * frameWidth();
    int width = frame + std::max(verticalHeader()->minimumWidth(), verticalHeader()->sizeHint().width());
    for (int c = 0; c < m_model->columnCount(); ++c) width += columnWidth(c);
    // At least one row is always counted, so an empty table still gets a visible body.
    const int rowsShown = std::min(m_model->rowCount(), m_rowLimit);
    int height = frame +
                 std::max(horizontalHeader()->minimumHeight(), horizontalHeader()->sizeHint().height()) +
                 std::max(rowsShown, 1) * verticalHeader()->defaultSectionSize();
    // With 25 rows and a limit of 10, ten rows are counted and the width also takes a vertical
    // scroll bar.
    if (m_model->rowCount() > m_rowLimit) width += verticalScrollBar()->sizeHint().width();
    // Within the workspace the window opens in, else within the screen.
    QSize available;
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
        if (auto* area = qobject_cast<QMdiArea*>(w)) {
            available = area->viewport()->size() - QSize(40, 80); // the child window's frame and title
            break;
        }
    if (!available.isValid())
        if (const QScreen* s = screen()) available = s->availableGeometry().size() * 0.9;
    if (available.isValid()) {
        // A grid narrower than the space takes no horizontal scroll bar; a clipped one adds that
        // bar's height.
        if (width > available.width()) {
            width = available.width();
            height += horizontalScrollBar()->sizeHint().height();
        }
        // Room under the grid for the buttons, the comments and the picture.
        const int atLeast = horizontalHeader()->minimumHeight() + 3 * verticalHeader()->defaultSectionSize();
        // Height is capped at 3/5 of the available height but never goes below the header plus
        // three rows: with 600 pixels available, the cap is 360.
        height = std::min(height, std::max(available.height() * 3 / 5, atLeast));
    }
    return {width, height};
}

// ---------------------------------------------------------------------------

TTableForm::TTableForm(kelda::data::GridTable& table, QWidget* parent)
    : QWidget(parent), m_table(&table), m_model(nullptr), m_grid(nullptr) {
    // ensureMinRows runs before the model is built, so the model starts from the row count it
    // leaves.
    table.ensureMinRows();
    m_model = new GridTableModel(table, this);
    m_grid = new GridView(this, m_model);
    m_grid->setRowLimit(kelda::data::InitialVisibleRowLimit(table));
    // The table's TopLeft text goes into the painted corner cell.
    m_grid->corner()->setText(QString::fromStdString(table.topLeft()));
    m_grid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* layout = new QVBoxLayout(this);
    m_layout = layout;
    // One line on what the table is for; each heading's tooltip says what its
    // column holds.
    if (!table.purpose().empty()) {
        m_purpose = new QLabel(QString::fromStdString(table.purpose()), this);
        m_purpose->setObjectName(QStringLiteral("tablePurpose"));
        m_purpose->setTextFormat(Qt::PlainText);
        m_purpose->setWordWrap(true);
        layout->addWidget(m_purpose);
    }
    layout->addWidget(m_grid, 1);
    if (table.hasRowButtons()) {
        auto* buttons = new QHBoxLayout;
        m_buttonRow = buttons;
        m_addRow = new QPushButton(tr("&Add Row"), this);
        m_insertRow = new QPushButton(tr("&Insert Row"), this);
        m_deleteRow = new QPushButton(tr("&Delete Row"), this);
        for (QPushButton* b : {m_addRow, m_insertRow, m_deleteRow}) {
            // A click leaves the cell editor where it is: the button itself
            // commits the entry first, and a rejected one stops it.
            b->setFocusPolicy(Qt::TabFocus);
            // No button becomes a default button that Enter could press while the grid is being
            // typed into.
            b->setAutoDefault(false);
            buttons->addWidget(b);
        }
        buttons->addStretch(1);
        layout->addLayout(buttons);
        connect(m_addRow, &QPushButton::clicked, this, &TTableForm::addRow);
        connect(m_insertRow, &QPushButton::clicked, this, &TTableForm::insertRow);
        connect(m_deleteRow, &QPushButton::clicked, this, &TTableForm::deleteRow);
    }
    if (!table.comments().empty()) {
        // Shown as plain text after passing through DisplayText.
        m_comments = new QLabel(kelda::app::DisplayText(QString::fromStdString(table.comments())), this);
        m_comments->setTextFormat(Qt::PlainText);
        layout->addWidget(m_comments);
    }
    const QString picture = QString::fromStdString(table.helpPicture());
    // An unknown or empty picture name gives no picture.
    if (HelpPicture::isKnown(picture)) {
        m_picture = new HelpPicture(picture, this);
        layout->addWidget(m_picture, 0, Qt::AlignLeft);
    }

    // Once the table is destroyed, the form clears its pointer and closes; see tableDestroyed.
    connect(m_model, &GridTableModel::tableGone, this, &TTableForm::tableDestroyed);
    connect(m_model, &GridTableModel::tableTitleChanged, this, &TTableForm::retitle);
    // Only column headings change widths; row header changes are ignored.
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation orientation) {
        if (orientation == Qt::Horizontal) sizeColumns();
    });
    const auto rowsChanged = [this] {
        syncRowControls();
        updateRowButtons();
    };
    // Any cell change or move to another row rebuilds the row's controls, so drop-downs and
    // captions match the stored values.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TTableForm::syncRowControls);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TTableForm::syncRowControls);
    // Row count changes also recheck whether rows may be added or deleted.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, rowsChanged);

    retitle();
    sizeColumns();
    syncRowControls();
    updateRowButtons();
    // The first cell starts current, which also gives row 0 its controls through
    // currentRowChanged.
    if (m_model->rowCount() > 0 && m_model->columnCount() > 0) m_grid->setCurrentIndex(m_model->index(0, 0));
    // Focusing the form focuses the grid.
    setFocusProxy(m_grid);
}

TTableForm::~TTableForm() = default;

kelda::data::GridTable& TTableForm::table() const {
    // Valid only while hasTable is true; once the table is destroyed, callers must check hasTable
    // first.
    Q_ASSERT(m_table != nullptr);
    return *m_table;
}

bool TTableForm::hasTable() const {
    return m_table != nullptr;
}

QTableView* TTableForm::grid() const {
    return m_grid;
}

QLabel* TTableForm::topLeftLabel() const {
    return m_grid->corner();
}

// Makes the cell's row current when no control exists yet, so that its drop-down or button is
// created; returns null for other column kinds or an invalid cell.
QWidget* TTableForm::cellControl(int row, int column) {
    const QModelIndex index = m_model->index(row, column);
    if (m_grid->indexWidget(index) == nullptr && index.isValid()) {
        m_grid->setCurrentIndex(index);
        syncRowControls();
    }
    return m_grid->indexWidget(index);
}

bool TTableForm::commitEdits() {
    // An explicit request: a rejected entry always shows its message here.
    return m_grid->commitEditor(true);
}

void TTableForm::announceCommit(const QString& what) {
    emit committed(what);
}

QString TTableForm::editName(const char* verb) const {
    // simplified collapses the title's whitespace: verb "Edit" and title "Soil  layers" give "Edit
    // Soil layers"; with the table gone only the verb and a blank remain.
    const QString title =
        m_table != nullptr ? QString::fromStdString(m_table->title()).simplified() : QString();
    return QString::fromLatin1(verb) + QLatin1Char(' ') + title;
}

void TTableForm::retitle() {
    if (m_table != nullptr) setWindowTitle(QString::fromStdString(m_table->title()));
}

// Each column is as wide as the widest of its heading lines plus two blanks and the header
// margins, the kind's minimum in inches at the logical DPI, and for drop-downs the longest item.
void TTableForm::sizeColumns() {
    if (m_table == nullptr) return;
    const QFontMetrics fm = m_grid->horizontalHeader()->fontMetrics();
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_grid->horizontalHeader());
    const double dpi = logicalDpiX();
    const QString twoBlanks = QStringLiteral("  ");
    for (int c = 0; c < m_model->columnCount(); ++c) {
        int width = 0;
        for (const QString& line : m_model->headingLines(c))
            width = std::max(width, fm.horizontalAdvance(line + twoBlanks) + margin);
        double inches = 0.0;
        switch (m_model->columnKind(c)) {
        case ColumnKind::Float:
            inches = kRealColumnInches;
            break;
        case ColumnKind::Enum: {
            inches = kEnumColumnInches;
            // Wide enough for the drop-down to show its longest item whole.
            QComboBox probe;
            for (const std::string& item : m_table->column(m_model->tableColumn(c)).items)
                probe.addItem(QString::fromStdString(item));
            width = std::max(width, probe.sizeHint().width());
            break;
        }
        case ColumnKind::Table:
            inches = kTableColumnInches;
            break;
        default:
            break;
        }
        // The inch minimum rounds to pixels: a number column at 96 DPI gets 0.5 * 96 + 0.5 = 48.5,
        // so 48 pixels.
        width = std::max(width, static_cast<int>(inches * dpi + 0.5));
        m_grid->setColumnWidth(c, width);
    }
    // Room for every heading line, the header margins and 4 pixels more.
    m_grid->horizontalHeader()->setMinimumHeight(m_table->headerRowCount() * fm.lineSpacing() + margin + 4);

    const QFontMetrics vfm = m_grid->verticalHeader()->fontMetrics();
    // The row header fits the TopLeft text, a third of an inch (32 pixels at 96 DPI) and three
    // digits, whichever is widest.
    m_grid->verticalHeader()->setMinimumWidth(std::max(
        {vfm.horizontalAdvance(QString::fromStdString(m_table->topLeft()) + twoBlanks) + margin,
         static_cast<int>(kLabelColumnInches * dpi + 0.5), vfm.horizontalAdvance(QStringLiteral("000"))}));
    // Rows tall enough for the drop-downs and buttons laid over the cells.
    const int controlHeight =
        std::max(QComboBox().sizeHint().height(), QPushButton(QStringLiteral("0")).sizeHint().height());
    // The row height only grows, so calling this again never shrinks rows that are already taller.
    m_grid->verticalHeader()->setDefaultSectionSize(
        std::max(m_grid->verticalHeader()->defaultSectionSize(), controlHeight));
    // Asks the layout to read the grid's sizeHint again.
    updateGeometry();
}

// The drop-downs of enumeration cells and the buttons of table cells: real
// controls in the current row only, kept in step with the stored values; the
// other rows draw them (CellDelegate::paint). One row of controls at a time
// keeps a window of thousands of rows as quick as one of ten.
void TTableForm::syncRowControls() {
    // m_syncing stops a nested call while one is running; with the table gone nothing is rebuilt.
    if (m_table == nullptr || m_syncing) return;
    m_syncing = true;
    // Without a current cell, row 0 gets the controls.
    const int current = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
    const int rows = m_model->rowCount();
    // The former row's controls are removed only if that row still exists; a removed row took its
    // widgets with it.
    if (m_controlRow != current && m_controlRow >= 0 && m_controlRow < rows)
        for (int c = 0; c < m_model->columnCount(); ++c)
            if (m_grid->indexWidget(m_model->index(m_controlRow, c)) != nullptr)
                m_grid->setIndexWidget(m_model->index(m_controlRow, c), nullptr); // deletes it later
    m_controlRow = current;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const ColumnKind kind = m_model->columnKind(c);
        if (kind != ColumnKind::Enum && kind != ColumnKind::Table) continue;
        const int tableColumn = m_model->tableColumn(c);
        // Runs at most once, for the current row, and not at all when that row is past the end (an
        // empty table).
        for (int r = current; r < std::min(current + 1, rows); ++r) {
            const QModelIndex index = m_model->index(r, c);
            QWidget* control = m_grid->indexWidget(index);
            if (kind == ColumnKind::Enum) {
                auto* combo = qobject_cast<QComboBox*>(control);
                if (combo == nullptr) {
                    combo = new QComboBox;
                    combo->setMaxVisibleItems(kDropDownVisibleItems);
                    combo->setFocusPolicy(Qt::TabFocus);
                    for (const std::string& item : m_table->column(tableColumn).items)
                        combo->addItem(QString::fromStdString(item));
                    // Persistent, so the handler still names the right cell after rows above it
                    // are inserted or removed.
                    const QPersistentModelIndex where(index);
                    // activated fires on a user choice only, not on the setCurrentIndex below, so
                    // syncing never writes back to the table.
                    connect(combo, &QComboBox::activated, this,
                            [this, where](int item) { enumChosen(where, item); });
                    m_grid->setIndexWidget(index, combo);
                }
                // Stored values count items from 1: a stored 1 selects item 0, and a stored 0
                // gives -1, which shows no item.
                combo->setCurrentIndex(m_table->asInteger(tableColumn, r) - 1);
            } else {
                auto* button = qobject_cast<QPushButton*>(control);
                if (button == nullptr) {
                    button = new QPushButton;
                    button->setFocusPolicy(Qt::TabFocus);
                    button->setAutoDefault(false);
                    const QPersistentModelIndex where(index);
                    connect(button, &QPushButton::clicked, this, [this, where] { subTableClicked(where); });
                    m_grid->setIndexWidget(index, button);
                }
                QString caption = m_model->data(index).toString();
                // Ampersands are doubled so the caption is not read as a shortcut: "A&B" is shown
                // through "A&&B".
                button->setText(caption.replace(QLatin1Char('&'), QLatin1String("&&")));
            }
        }
    }
    m_syncing = false;
}

void TTableForm::updateRowButtons() {
    // Tables without row buttons have none to update.
    if (m_addRow == nullptr) return;
    // Once the table is gone, all three buttons are disabled.
    const bool alive = m_table != nullptr;
    m_addRow->setEnabled(alive && m_table->canAddRows());
    m_insertRow->setEnabled(alive && m_table->canAddRows());
    m_deleteRow->setEnabled(alive && m_table->canDeleteRows());
}

bool TTableForm::currentDataRow(int* row) {
    const QModelIndex current = m_grid->currentIndex();
    // No current cell, or a row past the table's own row count, gives the out-of-range message and
    // no row.
    if (!current.isValid() || current.row() >= m_table->rowCount()) {
        kelda::app::prompter().information(this, QString::fromUtf8(kelda::data::kMsgRowNotInRange.data(),
                                                                   kelda::data::kMsgRowNotInRange.size()));
        return false;
    }
    *row = current.row();
    return true;
}

void TTableForm::addRow() {
    // The open entry is committed before anything else; a rejection, or a table that may not grow,
    // stops the action.
    if (m_table == nullptr || !commitEdits() || !m_table->canAddRows()) return;
    // The column falls back to 0 when there is no current cell.
    const int column = std::max(m_grid->currentIndex().column(), 0);
    const int first = m_table->rowCount();
    m_table->addRows();
    announceCommit(editName("Add Row to"));
    const QModelIndex added = m_model->index(first, column);
    m_grid->setCurrentIndex(added);
    // The current cell goes to the first new row, while the last row is scrolled into view so the
    // whole added block shows.
    m_grid->scrollToNew(m_model->index(m_model->rowCount() - 1, column));
}

void TTableForm::insertRow() {
    int row = 0;
    if (m_table == nullptr || !commitEdits() || !m_table->canAddRows() || !currentDataRow(&row)) return;
    const int column = m_grid->currentIndex().column();
    // Rounds down to the start of the row's group: with groups of 3, row 7 gives 6, where the
    // current cell goes after the insert.
    const int first = row / m_table->rowGroup() * m_table->rowGroup();
    m_table->insertRows(row);
    announceCommit(editName("Insert Row in"));
    m_grid->setCurrentIndex(m_model->index(first, column));
}

void TTableForm::deleteRow() {
    int row = 0;
    if (m_table == nullptr || !commitEdits() || !m_table->canDeleteRows() || !currentDataRow(&row)) return;
    const int column = m_grid->currentIndex().column();
    m_table->deleteRows(row);
    announceCommit(editName("Delete Row from"));
    const int rows = m_model->rowCount();
    // The same row number stays current, clamped to the last row: after a delete from row 5 that
    // leaves 5 rows, row 4 becomes current.
    if (rows > 0) m_grid->setCurrentIndex(m_model->index(std::min(row, rows - 1), column));
}

void TTableForm::enumChosen(const QModelIndex& index, int item) {
    if (m_table == nullptr || !index.isValid()) return;
    if (!commitEdits()) {
        syncRowControls(); // the drop-down shows the stored item again
        return;
    }
    m_grid->setCurrentIndex(index);
    const int column = m_model->tableColumn(index.column());
    // The item index counts from 0 and the stored value from 1; the table is written and the edit
    // announced only when the choice differs.
    if (item + 1 != m_table->asInteger(column, index.row())) {
        m_table->setInteger(column, index.row(), item + 1);
        announceCommit(editName("Edit"));
    }
}

void TTableForm::subTableClicked(const QModelIndex& index) {
    if (m_table == nullptr || !index.isValid() || !commitEdits()) return;
    m_grid->setCurrentIndex(index);
    // Nothing is emitted when the cell has no sub-table.
    if (kelda::data::GridTable* sub = m_table->asTable(m_model->tableColumn(index.column()), index.row()))
        emit subTableRequested(sub);
}

void TTableForm::tableDestroyed() {
    // Cleared first, so every method that checks m_table now returns early, and closeEvent closes
    // without trying to commit.
    m_table = nullptr;
    updateRowButtons();
    emit tableGone();
    // Inside a child window the window is closed; otherwise the form closes itself.
    if (QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void TTableForm::closeEvent(QCloseEvent* event) {
    // A rejected open entry keeps the window open, with the message shown and the editor focused.
    if (m_table != nullptr && !commitEdits()) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace kelda::tables
