/*
 * Builds the ordered list of places the engine library may be found, from the program's own folder
 * and from folders fixed when the program was built, and picks the one to load: the environment
 * setting first, then the first candidate that exists as a file, otherwise the first candidate.
 */
#include "run/engine_library.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace kelda::run {

QStringList EngineLibraryCandidates() {
    const QString fileName = QStringLiteral(KELDA_ENGINE_FILE_NAME);
    QStringList candidates;
    // The two candidates taken from the program's folder are only added when an application object
    // exists; without one, the list holds just the two build-time folders.
    if (QCoreApplication::instance() != nullptr) {
        const QString programDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        candidates << programDir + fileName;
        // An installed program finds the engine of its own installation
        // first, wherever the prefix (or a staging DESTDIR) put it.
        candidates << programDir + QStringLiteral(KELDA_ENGINE_RELATIVE_INSTALL_DIR "/") + fileName;
    }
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
