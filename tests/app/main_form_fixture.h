// A main window for one test, set up as the program starts it: a temporary
// folder of its own as the current directory and as the settings store (so no
// test sees another's recent files), a scripted prompter installed before the
// window exists, and the examples copied in as writable files.
#pragma once

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "mainwindow/main_form.h"
#include "scripted_prompter.h"

namespace kelda::app::testing {

inline QString ExamplesFolder() {
    return QStringLiteral(KELDA_SOURCE_DIR "/examples/");
}

// Copies examples/NAME into `dir` (as `as` when given) and returns its path.
inline QString CopyExample(const QTemporaryDir& dir, const QString& name, const QString& as = QString()) {
    const QString target = dir.filePath(as.isEmpty() ? name : as);
    QFile::remove(target);
    if (!QFile::copy(ExamplesFolder() + name, target)) qFatal("cannot copy %s", qPrintable(name));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return target;
}

// Called from a test's init(): fills the three, in this order.
inline void StartMainForm(std::unique_ptr<QTemporaryDir>& dir, std::unique_ptr<ScriptedPrompter>& prompter,
                          std::unique_ptr<TMainForm>& form) {
    dir = std::make_unique<QTemporaryDir>();
    QDir::setCurrent(dir->path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       dir->filePath(QStringLiteral("config")));
    prompter = std::make_unique<ScriptedPrompter>();
    form = std::make_unique<TMainForm>();
    form->startUp();
}

} // namespace kelda::app::testing
