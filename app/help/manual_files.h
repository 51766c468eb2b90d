// The built manuals as the help window reads them: the folder they are in,
// their contents (every heading), their index and the text of each section
// for searching. The files are written by docs/build_manual.py.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kelda::help {

// The first of the folders below that holds the manuals; empty when none
// does.
QString ManualFolder();
// The folders looked at, in order: KELDA_MANUAL_DIR alone when it is set;
// otherwise the installation's manual folder (found from the program's
// folder), then the build tree's.
QStringList ManualFolderCandidates();

struct ContentsEntry {
    QString manual; // "user", "technical"
    int level = 0;  // 0 the manual itself, 1 a chapter, 2 and 3 its sections
    QString target; // "user/page.html#anchor"
    QString title;
};
struct IndexEntry {
    QString term;
    QString target;
    QString section; // the title of the section it points at
};
struct SearchSection {
    QString target;
    QString title;
    QString text; // the section's words, lower case
};

QList<ContentsEntry> ReadContents(const QString& folder);
QList<IndexEntry> ReadIndex(const QString& folder);
QList<SearchSection> ReadSearchSections(const QString& folder);

// The sections that hold every word of `query` (case ignored), those whose
// title holds them first, each group in manual order.
QList<SearchSection> FindSections(const QList<SearchSection>& sections, const QString& query);

} // namespace kelda::help
