// Loads the rich-edit engine once per process and tells which version it behaves as.
//
// The engine lives in this program, so loading cannot really fail; the loader keeps the host's
// once-per-process contract and lets tests pretend another engine file (5.0 answers as engine
// 2.0) or a failed load.
#pragma once

#include <mutex>

namespace richedit {

class EngineLoader {
public:
    static EngineLoader& instance();

    // Loads on the first call (later calls return the first result). Thread-safe.
    bool load();
    bool isLoaded() const;
    // kEngineVersion30 (0x300) or kEngineVersion20 (0x200); 0 before a successful load.
    int version() const;

    // Test seam: the file version the next load reads (major.minor), or a failed load. Forgets
    // a previous load.
    void setFileVersionForTesting(int major, int minor);
    void setLoadFailureForTesting(bool fail);
    void resetForTesting();

private:
    EngineLoader() = default;

    mutable std::mutex m_mutex;
    bool m_attempted = false;
    bool m_loaded = false;
    int m_version = 0;
    int m_fileMajor = 5;
    int m_fileMinor = 30;
    bool m_failLoad = false;
};

} // namespace richedit
