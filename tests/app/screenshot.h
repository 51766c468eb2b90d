// Screenshots of windows as the tests see them, written as PNG artefacts for a
// person to look at: KELDA_SCREENSHOT_DIR/NAME.png (NAME@2x.png in the run at
// twice the scale). Nothing is written when the variable is not set.
#pragma once

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace kelda::app::testing {

inline QString saveScreenshot(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("KELDA_SCREENSHOT_DIR");
    if (dir.isEmpty() || widget == nullptr) return {};
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + qEnvironmentVariable("KELDA_SCREENSHOT_SUFFIX") +
                         QStringLiteral(".png");
    widget->grab().save(path);
    return path;
}

} // namespace kelda::app::testing
