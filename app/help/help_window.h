// THelpWindow: the manuals inside the program, without a browser or a
// network: the page on the right (QTextBrowser), and on the left the
// contents, the index and a search over every section; Back, Forward and
// Home as in any help viewer.
//
// ShowHelp() opens the one help window of the program at a target of the
// manual folder ("user/page.html#anchor"). While a modal dialog is open the
// help opens in a window of that dialog, which it can use.
#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

#include "help/manual_files.h"

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelda::help {

class THelpWindow : public QWidget {
    Q_OBJECT
public:
    // Reads the manuals of `folder` (see ManualFolder()).
    explicit THelpWindow(const QString& folder, QWidget* parent = nullptr);

    // Shows the target ("user/page.html#anchor"); false when its page is not
    // in the manual folder (the window then stays where it was).
    bool open(const QString& target);
    // The page and anchor shown, as a target.
    QString currentTarget() const;

    QTextBrowser* browser() const { return m_browser; }
    QTreeWidget* contents() const { return m_contents; }
    QListWidget* indexList() const { return m_indexList; }
    QLineEdit* indexFilter() const { return m_indexFilter; }
    QListWidget* searchResults() const { return m_searchResults; }
    QLineEdit* searchField() const { return m_searchField; }
    QTabWidget* tabs() const { return m_tabs; }

    // Runs a search as the Search tab does: the results list fills.
    void search(const QString& query);

private:
    void fillContents();
    void fillIndex(const QString& filter);
    void selectInContents(const QString& target);
    QUrl urlOf(const QString& target) const;
    QString targetOf(const QUrl& source) const;

    QString m_folder;
    QList<ContentsEntry> m_entries;
    QList<IndexEntry> m_index;
    QList<SearchSection> m_sections;
    QTextBrowser* m_browser;
    QTabWidget* m_tabs;
    QTreeWidget* m_contents;
    QLineEdit* m_indexFilter;
    QListWidget* m_indexList;
    QLineEdit* m_searchField;
    QListWidget* m_searchResults;
    QToolButton* m_back;
    QToolButton* m_forward;
};

// Opens the help at `target` ("user/page.html#anchor") for `from`'s window:
// in the program's help window, or in one belonging to the modal dialog that
// is open. Tells the user, in an information box, when the manuals are not
// installed. Returns the window shown, or nullptr.
THelpWindow* ShowHelp(const QString& target, QWidget* from = nullptr);
// The program's help window, once ShowHelp() has made it.
THelpWindow* ProgramHelpWindow();

} // namespace kelda::help
