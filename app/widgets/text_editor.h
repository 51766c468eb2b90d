// Starting the user's text editor on a report, data or notes file, and
// opening documents (help, manuals) with the application the desktop
// associates with them.
#pragma once

#include <QString>
#include <QStringList>

namespace kelda::app {

inline const char* const kMsgWordProcessorError = "An error occurred in running the Word Processor";

// How the editor is started: the program and its arguments, the file always
// the last argument, whole, however many blanks its name holds. The editor
// setting is a command line: when it names an existing file it is the program
// itself (a path with blanks needs no quotes); otherwise it is split as a
// shell would split it, so that "kate -n" or "\"/opt/my editor/ed\" -x" work.
// An empty program means there is nothing to start.
struct EditorCommand {
    QString program;
    QStringList arguments;
};
EditorCommand TextEditorCommand(const QString& editorPath, const QString& file);

// Starts the editor detached on `file`; with no editor set, opens the file
// with the desktop's default application. Returns false when nothing could be
// started: the caller then shows kMsgWordProcessorError.
bool StartTextEditor(const QString& editorPath, const QString& file);

// Opens `path` with the desktop's default application; false when the file
// does not exist or nothing could open it.
bool OpenDocument(const QString& path);

} // namespace kelda::app
