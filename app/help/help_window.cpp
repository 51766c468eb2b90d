/*
 * Shows the installed manuals in one window. The constructor reads the folder's contents, index
 * and search sections once, then builds a tabbed side pane beside a QTextBrowser, wiring each
 * list's click or activation to open(). A target "page#anchor" becomes a local file URL in urlOf
 * and a target again in targetOf, so every page change in the browser selects its contents entry.
 * ShowHelp reuses one program-wide window, or makes one owned by the active modal dialog.
 */
#include "help/help_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "widgets/prompter.h"

namespace kelda::help {

namespace {

// Item data role under which every contents, index and search item keeps its target.
constexpr int kTargetRole = Qt::UserRole;
constexpr const char* kHelpTitle = "Kelda 2013 Help";

QToolButton* toolButton(QStyle::StandardPixmap icon, const QString& text, const QString& tip,
                        QKeySequence shortcut, QWidget* parent) {
    auto* button = new QToolButton(parent);
    // The parent must be non-null: its style supplies the icon.
    button->setIcon(parent->style()->standardIcon(icon));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The tooltip appends the shortcut in the platform's own notation, so it matches what the user
    // presses.
    button->setToolTip(tip + QStringLiteral(" (") + shortcut.toString(QKeySequence::NativeText) +
                       QLatin1Char(')'));
    button->setShortcut(shortcut);
    button->setAutoRaise(true);
    return button;
}

QListWidgetItem* listItem(const QString& text, const QString& target, const QString& tip) {
    auto* item = new QListWidgetItem(text);
    item->setData(kTargetRole, target);
    item->setToolTip(tip);
    return item;
}

} // namespace

THelpWindow::THelpWindow(const QString& folder, QWidget* parent)
    : QWidget(parent, Qt::Window), m_folder(folder), m_entries(ReadContents(folder)),
      m_index(ReadIndex(folder)), m_sections(ReadSearchSections(folder)) {
    setWindowTitle(QString::fromLatin1(kHelpTitle));
    setObjectName(QStringLiteral("helpWindow"));
    // An open help window does not keep the program running once the main
    // window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpPage"));
    m_browser->setOpenExternalLinks(true);
    // Relative links and images in the pages resolve against the manual folder.
    m_browser->setSearchPaths({folder});
    // The manuals' own style sheet, given to the page's document directly:
    // Qt's rich text applies a default style sheet to every page it shows.
    QFile css(folder + QStringLiteral("/style.css"));
    if (css.open(QIODevice::ReadOnly))
        m_browser->document()->setDefaultStyleSheet(QString::fromUtf8(css.readAll()));

    m_back = toolButton(QStyle::SP_ArrowBack, QStringLiteral("&Back"),
                        QStringLiteral("The page shown before"), QKeySequence::Back, this);
    m_forward = toolButton(QStyle::SP_ArrowForward, QStringLiteral("&Forward"),
                           QStringLiteral("The page shown after"), QKeySequence::Forward, this);
    auto* home = toolButton(QStyle::SP_DirHomeIcon, QStringLiteral("&Home"),
                            QStringLiteral("The contents of the manual shown"),
                            QKeySequence(Qt::ALT | Qt::Key_Home), this);
    // Both start disabled; the browser's backwardAvailable and forwardAvailable signals then keep
    // them in step with its history.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    connect(home, &QToolButton::clicked, this, [this] {
        // Home stays in the manual being read: the first path segment of the current target
        // ("technical" for "technical/x.html#y") picks the index page, and "user" is used when
        // nothing is shown.
        const QString manual = currentTarget().section(QLatin1Char('/'), 0, 0);
        open((manual.isEmpty() ? QStringLiteral("user") : manual) + QStringLiteral("/index.html#contents"));
    });
    // Every page change, whether by link, history or any list here, moves the contents selection
    // to match.
    connect(m_browser, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& url) { selectInContents(targetOf(url)); });

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addWidget(home);
    bar->addStretch();

    // Contents: the manuals, their chapters and sections.
    m_contents = new QTreeWidget(this);
    m_contents->setObjectName(QStringLiteral("helpContents"));
    m_contents->setHeaderHidden(true);
    m_contents->setUniformRowHeights(true);
    fillContents();
    // Both activation (Enter, double-click) and a single click open the item's target.
    connect(m_contents, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { open(item->data(0, kTargetRole).toString()); });
    connect(m_contents, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { open(item->data(0, kTargetRole).toString()); });

    // Index: the keywords, narrowed as the user types.
    auto* indexPage = new QWidget(this);
    m_indexFilter = new QLineEdit(indexPage);
    m_indexFilter->setObjectName(QStringLiteral("helpIndexFilter"));
    m_indexFilter->setPlaceholderText(QStringLiteral("Type a keyword"));
    m_indexFilter->setClearButtonEnabled(true);
    m_indexList = new QListWidget(indexPage);
    m_indexList->setObjectName(QStringLiteral("helpIndex"));
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    indexLayout->addWidget(m_indexFilter);
    indexLayout->addWidget(m_indexList);
    // An empty filter lists every index entry.
    fillIndex({});
    connect(m_indexFilter, &QLineEdit::textChanged, this, &THelpWindow::fillIndex);
    // Enter in the filter opens the first entry still in the list, if there is one.
    connect(m_indexFilter, &QLineEdit::returnPressed, this, [this] {
        if (m_indexList->count() > 0) open(m_indexList->item(0)->data(kTargetRole).toString());
    });
    connect(m_indexList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { open(item->data(kTargetRole).toString()); });
    connect(m_indexList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { open(item->data(kTargetRole).toString()); });

    // Search: every section that holds all the words.
    auto* searchPage = new QWidget(this);
    m_searchField = new QLineEdit(searchPage);
    m_searchField->setObjectName(QStringLiteral("helpSearch"));
    m_searchField->setPlaceholderText(QStringLiteral("Words to find, then Enter"));
    m_searchField->setClearButtonEnabled(true);
    m_searchResults = new QListWidget(searchPage);
    m_searchResults->setObjectName(QStringLiteral("helpSearchResults"));
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(4, 4, 4, 4);
    searchLayout->addWidget(m_searchField);
    searchLayout->addWidget(m_searchResults);
    // The search runs only on Enter, not on each keystroke.
    connect(m_searchField, &QLineEdit::returnPressed, this, [this] { search(m_searchField->text()); });
    connect(m_searchResults, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { open(item->data(kTargetRole).toString()); });
    connect(m_searchResults, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { open(item->data(kTargetRole).toString()); });

    m_tabs = new QTabWidget(this);
    m_tabs->addTab(m_contents, QStringLiteral("&Contents"));
    m_tabs->addTab(indexPage, QStringLiteral("&Index"));
    m_tabs->addTab(searchPage, QStringLiteral("&Search"));

    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // Sizes are in widths of "M" so that they follow the font: the side pane starts at 24 such
    // widths and the page at 64.
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    splitter->setSizes({24 * em, 64 * em});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);
    resize(88 * em, 56 * em);
}

// Splits at the first '#': "user/tables.html#soil-layers" becomes the file
// <folder>/user/tables.html with fragment "soil-layers". A target without '#' gets no fragment.
QUrl THelpWindow::urlOf(const QString& target) const {
    const QString page = target.section(QLatin1Char('#'), 0, 0);
    QUrl url = QUrl::fromLocalFile(m_folder + QLatin1Char('/') + page);
    const QString anchor = target.section(QLatin1Char('#'), 1);
    if (!anchor.isEmpty()) url.setFragment(anchor);
    return url;
}

bool THelpWindow::open(const QString& target) {
    const QUrl url = urlOf(target);
    // A missing page is refused before setSource, so the browser keeps its current page and
    // history.
    if (!QFileInfo(url.toLocalFile()).isFile()) return false;
    m_browser->setSource(url);
    return true;
}

QString THelpWindow::currentTarget() const {
    return targetOf(m_browser->source());
}

QString THelpWindow::targetOf(const QUrl& source) const {
    // Non-local sources, such as external links, give an empty target.
    if (!source.isLocalFile()) return {};
    // The path is made relative to the manual folder, the inverse of urlOf.
    const QString page = QDir(m_folder).relativeFilePath(source.toLocalFile());
    return source.fragment().isEmpty() ? page : page + QLatin1Char('#') + source.fragment();
}

void THelpWindow::fillContents() {
    QList<QTreeWidgetItem*> parents;
    // The parents list holds the open ancestor at each level. For levels 0, 1, 2, 1 it goes [A],
    // [A,B], [A,B,C], then is cut back to [A], so the fourth entry becomes a child of A.
    for (const ContentsEntry& entry : m_entries) {
        while (parents.size() > entry.level) parents.removeLast();
        auto* item =
            parents.isEmpty() ? new QTreeWidgetItem(m_contents) : new QTreeWidgetItem(parents.constLast());
        item->setText(0, entry.title);
        item->setToolTip(0, entry.title);
        item->setData(0, kTargetRole, entry.target);
        while (parents.size() < entry.level) parents.append(item); // a skipped level
        parents.append(item);
        // Only top-level entries, the manuals, start expanded.
        if (entry.level == 0) item->setExpanded(true);
    }
}

// A term matches when it, or any word after a space in it, starts with the filter, ignoring case:
// "load" matches "Load factor" and "Concentrated loads".
void THelpWindow::fillIndex(const QString& filter) {
    m_indexList->clear();
    for (const IndexEntry& entry : m_index)
        if (filter.isEmpty() || entry.term.startsWith(filter, Qt::CaseInsensitive) ||
            entry.term.contains(QLatin1Char(' ') + filter, Qt::CaseInsensitive))
            m_indexList->addItem(listItem(entry.term, entry.target, entry.section));
}

void THelpWindow::search(const QString& query) {
    // The field is set first, so a call from code shows the query that was searched.
    m_searchField->setText(query);
    m_searchResults->clear();
    const QList<SearchSection> found = FindSections(m_sections, query);
    for (const SearchSection& section : found) {
        // The tooltip names the manual from the target's first path segment.
        const QString manual = section.target.startsWith(QStringLiteral("technical/"))
                                   ? QStringLiteral("Technical Manual")
                                   : QStringLiteral("User's Manual");
        m_searchResults->addItem(listItem(section.title, section.target, manual));
    }
    if (found.isEmpty()) {
        auto* none = new QListWidgetItem(QStringLiteral("Nothing found for \"%1\".").arg(query.trimmed()));
        // The row has no flags, so it can be neither selected nor opened.
        none->setFlags(Qt::NoItemFlags);
        m_searchResults->addItem(none);
    }
}

void THelpWindow::selectInContents(const QString& target) {
    const QString page = target.section(QLatin1Char('#'), 0, 0);
    QTreeWidgetItem* pageItem = nullptr;
    // An exact target match wins and ends the walk. Otherwise the first item on the same page is
    // kept, so an anchor absent from the contents still selects its page.
    for (QTreeWidgetItemIterator it(m_contents); *it; ++it) {
        const QString itemTarget = (*it)->data(0, kTargetRole).toString();
        if (itemTarget == target) {
            pageItem = *it;
            break;
        }
        if (pageItem == nullptr && itemTarget.section(QLatin1Char('#'), 0, 0) == page) pageItem = *it;
    }
    if (pageItem == nullptr) return;
    // Blocking signals keeps this selection from emitting any of the tree's signals.
    const QSignalBlocker blocker(m_contents);
    m_contents->setCurrentItem(pageItem);
    m_contents->scrollToItem(pageItem);
}

namespace {
QPointer<THelpWindow> programWindow;
} // namespace

THelpWindow* ProgramHelpWindow() {
    return programWindow.data();
}

THelpWindow* ShowHelp(const QString& target, QWidget* from) {
    const QString folder = ManualFolder();
    if (folder.isEmpty()) {
        app::prompter().information(from,
                                    QStringLiteral("The manuals are not installed: none was found in %1.")
                                        .arg(ManualFolderCandidates().join(QStringLiteral(" or "))));
        return nullptr;
    }
    THelpWindow* window = nullptr;
    // With a modal dialog active, each call makes a new window parented to it and deleted on
    // close; otherwise the single program window is reused.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // A window of the dialog's own, so that the dialog's modality leaves
        // it usable; it goes with the dialog.
        window = new THelpWindow(folder, modal);
        window->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        // The guarded pointer turns null once the window, deleted on close, is gone, so the next
        // call makes a new one.
        if (programWindow.isNull()) {
            programWindow = new THelpWindow(folder);
            programWindow->setAttribute(Qt::WA_DeleteOnClose);
        }
        window = programWindow;
    }
    // A target whose page is missing falls back to the user manual's contents; if that page is
    // missing too, the window keeps whatever it showed.
    if (!window->open(target)) window->open(QStringLiteral("user/index.html#contents"));
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace kelda::help
