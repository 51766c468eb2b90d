#include "run/dynamic_library.h"

#include <QFileInfo>
#include <QLibrary>

namespace kelda::run {

TDynamicLibrary::TDynamicLibrary() = default;

TDynamicLibrary::TDynamicLibrary(const QString& path) : m_path(path) {}

TDynamicLibrary::~TDynamicLibrary() {
    Unload();
}

void TDynamicLibrary::SetLibraryName(const QString& path) {
    Unload();
    m_path = path;
}

void TDynamicLibrary::Load() {
    if (isLoaded()) return;
    m_error.clear();
    // Checked here rather than read from the loader's message: QLibrary would
    // otherwise try other prefixes and suffixes, and the reason would be lost
    // in a text meant for people.
    if (m_path.isEmpty() || !QFileInfo(m_path).isFile()) {
        m_error = m_path;
        throw EFileNotFoundError();
    }
    auto library = std::make_unique<QLibrary>(m_path);
    if (!library->load()) {
        m_error = library->errorString();
        throw EInitError();
    }
    m_library = std::move(library);
}

bool TDynamicLibrary::isLoaded() const {
    return m_library != nullptr && m_library->isLoaded();
}

QFunctionPointer TDynamicLibrary::Entry(const char* name) {
    if (!isLoaded()) throw EDLLNotOpenError();
    return m_library->resolve(name);
}

void TDynamicLibrary::Unload() {
    if (m_library == nullptr) return;
    m_library->unload();
    m_library.reset();
}

} // namespace kelda::run
