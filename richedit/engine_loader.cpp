/*
 * Keeps one loader per process whose load decides once, under one mutex, whether the engine loaded
 * and which version it answers as. Later calls replay that outcome. The testing setters change the
 * pretended file version or the failure flag and clear the outcome, so the next load decides
 * again.
 */
#include "richedit/engine_loader.h"

#include "richedit/richedit_constants.h"

namespace richedit {

EngineLoader& EngineLoader::instance() {
    static EngineLoader loader;
    return loader;
}

bool EngineLoader::load() {
    std::lock_guard lock(m_mutex);
    // Every call after the first returns the first outcome, success or failure, without
    // recomputing it.
    if (m_attempted) return m_loaded;
    m_attempted = true;
    if (m_failLoad) return m_loaded = false;
    m_loaded = true;
    // A file version later than 5.0 is the 3.0 engine; 5.0 itself and earlier behave as 2.0.
    const bool later = m_fileMajor > 5 || (m_fileMajor == 5 && m_fileMinor > 0);
    // With the default file version 5.30 this gives the 3.0 engine, while 5.0 gives 2.0.
    m_version = later ? kEngineVersion30 : kEngineVersion20;
    return true;
}

bool EngineLoader::isLoaded() const {
    std::lock_guard lock(m_mutex);
    return m_loaded;
}

int EngineLoader::version() const {
    std::lock_guard lock(m_mutex);
    return m_loaded ? m_version : 0;
}

void EngineLoader::setFileVersionForTesting(int major, int minor) {
    std::lock_guard lock(m_mutex);
    m_fileMajor = major;
    m_fileMinor = minor;
    m_attempted = m_loaded = false;
    m_version = 0;
}

void EngineLoader::setLoadFailureForTesting(bool fail) {
    std::lock_guard lock(m_mutex);
    m_failLoad = fail;
    m_attempted = m_loaded = false;
    m_version = 0;
}

void EngineLoader::resetForTesting() {
    std::lock_guard lock(m_mutex);
    m_fileMajor = 5;
    m_fileMinor = 30;
    m_failLoad = false;
    m_attempted = m_loaded = false;
    m_version = 0;
}

} // namespace richedit
