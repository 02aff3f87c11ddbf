// Shared pieces of the document tests: sample documents, a folder of files, and running a block
// as an unprivileged user (tests run as root in containers, where permissions would not bite).
#pragma once

#include "host_fakes.h"

#include "richtext/rich_text_document.h"
#include "tests/support/test_support.h"

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace richtexttest {

inline const std::string kSampleRtf =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\\tx720\\tx1440 Hello \\b world\\b0\\par}";

inline std::string errorText(int errnoValue) {
    return std::string("File System Error:") + std::strerror(errnoValue);
}

using testsupport::AsNobody;

// Whatever is left in a folder besides the files named.
inline std::vector<std::string> entriesOf(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class DocumentTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        host.initFormats();
        // The folder is open to everybody, so that an unprivileged user meets only the file's own
        // permissions.
        std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    }
    std::string file(const std::string& name) const { return (dir.path() / name).string(); }
    std::string write(const std::string& name, const std::string& bytes) {
        testsupport::writeFile(dir.path() / name, bytes);
        return file(name);
    }
    std::string read(const std::string& name) const { return testsupport::readFile(dir.path() / name); }
    std::unique_ptr<IRichTextDocument> variableDocument(const platform::BoundVariable& variable = {}) {
        return makeRichTextDocument(DocumentKind::Variable, host, variable, host.engine());
    }
    std::unique_ptr<IRichTextDocument> fileDocument(const platform::BoundVariable& variable) {
        return makeRichTextDocument(DocumentKind::File, host, variable, host.engine());
    }

    FakeHost host;
    testsupport::TempDir dir;
};

} // namespace richtexttest
