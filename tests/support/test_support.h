// Helpers shared by every test executable: temporary folders, the shared RTF corpus, and running
// as an unprivileged user.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace testsupport {

// A fresh empty folder under the system temp dir, removed when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The shared corpus folder, or an empty path when it is absent (tests then skip).
std::filesystem::path corpusDir();

std::string readFile(const std::filesystem::path& file);
// The corpus's RTF documents, every folder deep.
std::vector<std::filesystem::path> corpusRtfFiles();
void writeFile(const std::filesystem::path& file, const std::string& bytes);

// While it lives, file permissions are checked as for user and group "nobody" (tests run as root
// in containers, where permissions would not bite). Nothing happens when the process is not root:
// permissions bite anyway.
class AsNobody {
public:
    AsNobody() {
        if (::geteuid() != 0) return;
        m_switched = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    }
    ~AsNobody() {
        if (m_switched) {
            const int user = ::seteuid(0);
            const int group = ::setegid(0);
            (void)user;
            (void)group;
        }
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

private:
    bool m_switched = false;
};

} // namespace testsupport
