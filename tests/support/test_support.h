// Helpers shared by every test executable: temporary folders and the shared RTF corpus.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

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

} // namespace testsupport
