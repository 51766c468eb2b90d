/*
 * Locates the built manuals, reads their tab-separated tables into lists and searches the section
 * list by words. ManualFolder tries each folder from ManualFolderCandidates and keeps the first
 * that holds contents.tsv; the Read functions take that folder and parse contents.tsv,
 * keywords.tsv or search.tsv through readTable, and FindSections filters the list that
 * ReadSearchSections returns. A table file that is missing leaves its list empty.
 */
#include "help/manual_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace kelda::help {

namespace {

// Reads the file as UTF-8 line by line and splits each line on tabs. A line is kept only when it
// has exactly `columns` fields, so a blank line or one with a stray tab is dropped; with columns
// 3, "a\tb" is skipped. A file that cannot be opened yields an empty list.
QList<QStringList> readTable(const QString& path, int columns) {
    QList<QStringList> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return rows;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(QLatin1Char('\t'));
        if (fields.size() == columns) rows << fields;
    }
    return rows;
}

} // namespace

QStringList ManualFolderCandidates() {
    const QString chosen = qEnvironmentVariable("KELDA_MANUAL_DIR");
    // A set variable is the only candidate even when that folder lacks the manuals; ManualFolder
    // then returns empty.
    if (!chosen.isEmpty()) return {chosen};
    QStringList candidates;
    // applicationDirPath needs an application object, so before one exists only the build tree is
    // tried.
    if (QCoreApplication::instance() != nullptr)
        candidates << QCoreApplication::applicationDirPath() +
                          QStringLiteral("/" KELDA_MANUAL_RELATIVE_INSTALL_DIR);
    candidates << QStringLiteral(KELDA_MANUAL_BUILD_DIR);
    return candidates;
}

QString ManualFolder() {
    for (const QString& candidate : ManualFolderCandidates())
        if (QFileInfo(candidate + QStringLiteral("/contents.tsv")).isFile())
            return QFileInfo(candidate).canonicalFilePath();
    return {};
}

QList<ContentsEntry> ReadContents(const QString& folder) {
    QList<ContentsEntry> entries;
    for (const QStringList& row : readTable(folder + QStringLiteral("/contents.tsv"), 4))
        entries.append({row[0], row[1].toInt(), row[2], row[3]});
    return entries;
}

QList<IndexEntry> ReadIndex(const QString& folder) {
    QList<IndexEntry> entries;
    for (const QStringList& row : readTable(folder + QStringLiteral("/keywords.tsv"), 3))
        entries.append({row[0], row[1], row[2]});
    return entries;
}

QList<SearchSection> ReadSearchSections(const QString& folder) {
    QList<SearchSection> sections;
    for (const QStringList& row : readTable(folder + QStringLiteral("/search.tsv"), 3))
        sections.append({row[0], row[1], row[2]});
    return sections;
}

QList<SearchSection> FindSections(const QList<SearchSection>& sections, const QString& query) {
    static const QRegularExpression separators(QStringLiteral("\\s+"));
    const QStringList words = query.toLower().split(separators, Qt::SkipEmptyParts);
    if (words.isEmpty()) return {};
    QList<SearchSection> inTitle;
    QList<SearchSection> inText;
    for (const SearchSection& section : sections) {
        const QString title = section.title.toLower();
        bool allInTitle = true;
        bool allInSection = true;
        for (const QString& word : words) {
            const bool titleHas = title.contains(word);
            allInTitle = allInTitle && titleHas;
            // The title is lowered here while the text is searched as stored, so a word matches
            // the text only in the case it has there.
            allInSection = allInSection && (titleHas || section.text.contains(word));
        }
        if (allInTitle)
            inTitle << section;
        else if (allInSection)
            inText << section;
    }
    return inTitle + inText;
}

} // namespace kelda::help
