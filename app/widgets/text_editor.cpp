/*
 * Turns the editor setting into a program and argument list and starts it detached, falling back
 * to the desktop's default application when no editor is set.
 */
#include "widgets/text_editor.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace kelda::app {

EditorCommand TextEditorCommand(const QString& editorPath, const QString& file) {
    EditorCommand command;
    const QString editor = editorPath.trimmed();
    if (editor.isEmpty()) return command;
    // An existing file is taken whole, so blanks in its path need no quotes.
    if (QFileInfo(editor).isFile()) {
        command.program = editor;
    } else {
        QStringList parts = QProcess::splitCommand(editor);
        if (parts.isEmpty()) return command;
        command.program = parts.takeFirst();
        command.arguments = parts;
    }
    // Appended unsplit, so a file name with blanks stays one argument.
    command.arguments << file;
    return command;
}

bool StartTextEditor(const QString& editorPath, const QString& file) {
    if (editorPath.trimmed().isEmpty()) return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    const EditorCommand command = TextEditorCommand(editorPath, file);
    if (command.program.isEmpty()) return false;
    return QProcess::startDetached(command.program, command.arguments);
}

bool OpenDocument(const QString& path) {
    if (!QFileInfo(path).isFile()) return false;
    // Made absolute so a relative path resolves against the current folder before becoming a file
    // URL.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

} // namespace kelda::app
