#include "run/engine_library.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace kelda::run {

QStringList EngineLibraryCandidates() {
    const QString fileName = QStringLiteral(KELDA_ENGINE_FILE_NAME);
    QStringList candidates;
    if (QCoreApplication::instance() != nullptr)
        candidates << QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName;
    candidates << QStringLiteral(KELDA_ENGINE_BUILD_DIR) + QLatin1Char('/') + fileName;
    candidates << QStringLiteral(KELDA_ENGINE_INSTALL_DIR) + QLatin1Char('/') + fileName;
    return candidates;
}

QString EngineLibraryPath() {
    const QString chosen = qEnvironmentVariable("KELDA_ENGINE_LIBRARY");
    if (!chosen.isEmpty()) return chosen;
    const QStringList candidates = EngineLibraryCandidates();
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile()) return candidate;
    return candidates.constFirst();
}

} // namespace kelda::run
