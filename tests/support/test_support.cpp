/*
 * Helpers shared by the tests: a temporary folder that is removed with its contents, the optional
 * RTF corpus, and whole-file reads and writes.
 */
#include "tests/support/test_support.h"

#include <fstream>
#include <random>
#include <sstream>

namespace testsupport {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    // Picks random names until create_directory succeeds, because it returns false when the name
    // already exists.
    for (;;) {
        auto candidate = base / ("scrivlet-test-" + std::to_string(rd()));
        if (std::filesystem::create_directory(candidate)) {
            m_path = candidate;
            break;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // Takes an error_code so the destructor never throws.
    std::filesystem::remove_all(m_path, ec);
}

// Returns an empty path when the corpus macro is not defined or does not name a directory.
std::filesystem::path corpusDir() {
#ifdef SCRIVLET_CORPUS_DIR
    std::filesystem::path dir(SCRIVLET_CORPUS_DIR);
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec))
        return std::filesystem::canonical(dir, ec);
#endif
    return {};
}

std::vector<std::filesystem::path> corpusRtfFiles() {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path dir = corpusDir();
    if (dir.empty()) return files;
    // This iterator is built without an error_code, so errors while walking the corpus throw.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.path().extension() == ".rtf") files.push_back(entry.path());
    return files;
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    // The binary mode writes "\r\n" exactly as given, and trunc replaces any earlier contents.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace testsupport
