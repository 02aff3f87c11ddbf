// The shared corpus of RTF written by other programs: every file reads, and for the pandoc cases the
// text matches the text of pandoc's own reading (its native document tree).
#include "tests/rtf/reader_test_util.h"
#include "tests/support/test_support.h"

#include "richedit/rtf/rtf_builder.h"
#include "richedit/rtf/rtf_codepage.h"
#include "richedit/rtf/rtf_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

namespace {

namespace fs = std::filesystem;

// The text of a pandoc native tree: Str values (with \NNN decimal escapes), spaces and breaks as
// spaces, and a space between blocks.
std::string nativeText(const std::string& native) {
    std::string out;
    // The document's metadata (title, authors) is not body text: start after "Meta { ... }".
    std::size_t start = native.find("Meta");
    if (start != std::string::npos) {
        int depth = 0;
        bool inString = false;
        for (; start < native.size(); ++start) {
            const char c = native[start];
            if (inString) {
                if (c == '\\')
                    ++start;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '{') {
                ++depth;
            } else if (c == '}' && --depth == 0) {
                break;
            }
        }
    } else {
        start = 0;
    }
    for (std::size_t i = start; i < native.size(); ++i) {
        if (native.compare(i, 5, "Str \"") == 0) {
            i += 5;
            while (i < native.size() && native[i] != '"') {
                if (native[i] == '\\' && i + 1 < native.size()) {
                    ++i;
                    if (std::isdigit(static_cast<unsigned char>(native[i]))) {
                        char32_t code = 0;
                        while (i < native.size() && std::isdigit(static_cast<unsigned char>(native[i])))
                            code = code * 10 + char32_t(native[i++] - '0');
                        if (i < native.size() && native[i] == '&') // "\&" ends a number early
                            ++i;
                        rtf::appendUtf8(out, code);
                        continue;
                    }
                    out += native[i++];
                    continue;
                }
                out += native[i++];
            }
            continue;
        }
        for (const char* word : {"Space", "SoftBreak", "LineBreak", "Para", "Plain", "Header"})
            if (native.compare(i, std::strlen(word), word) == 0) {
                out += ' ';
                break;
            }
    }
    return rtftest::collapseSpace(out);
}

// testsupport::corpusDir(), or the folder this test executable was configured with (the support
// library itself is built without the corpus location).
fs::path corpusRoot() {
    fs::path dir = testsupport::corpusDir();
#ifdef SCRIVLET_CORPUS_DIR
    std::error_code ec;
    if (dir.empty() && fs::is_directory(SCRIVLET_CORPUS_DIR, ec))
        dir = fs::canonical(SCRIVLET_CORPUS_DIR, ec);
#endif
    return dir;
}

std::vector<fs::path> corpusFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().extension() == ".rtf") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(RtfCorpus, EveryFileReads) {
    const fs::path dir = corpusRoot();
    if (dir.empty()) GTEST_SKIP() << "the RTF corpus is not present";
    const auto files = corpusFiles(dir);
    EXPECT_GT(files.size(), 50u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::string bytes = testsupport::readFile(file);
        rtf::ReadStatus status;
        const rtf::Document doc = rtf::readRtf(bytes, &status);
        EXPECT_FALSE(status.fatal()) << status.message;
        // The same document fed in small pieces reads the same.
        rtf::DocumentBuilder builder;
        rtf::RtfReader reader(builder);
        for (std::size_t i = 0; i < bytes.size(); i += 7)
            reader.feed(std::string_view(bytes).substr(i, 7));
        reader.finish();
        EXPECT_TRUE(builder.document().paragraphs == doc.paragraphs);
        EXPECT_TRUE(builder.document().objects == doc.objects);
    }
}

TEST(RtfCorpus, PandocTextMatchesNative) {
    const fs::path dir = corpusRoot() / "pandoc";
    if (corpusRoot().empty() || !fs::exists(dir)) GTEST_SKIP() << "the RTF corpus is not present";
    // Cases where pandoc's tree holds text this reader leaves out by design:
    const std::set<std::string> excluded = {
        "footnote.rtf",   // footnotes are not shown (their text sits inline in pandoc's Note)
        "formatting.rtf", // pandoc upper-cases \caps text and drops \v text; both are formats here
        "image.rtf",      // pandoc gives the picture the description "image"; here it is an object
    };
    int compared = 0;
    for (const fs::path& file : corpusFiles(dir)) {
        if (excluded.count(file.filename().string())) continue;
        fs::path native = file;
        native.replace_extension(".native");
        if (!fs::exists(native)) continue;
        SCOPED_TRACE(file.filename().string());
        const rtf::Document doc = rtf::readRtf(testsupport::readFile(file));
        EXPECT_EQ(rtftest::collapseSpace(doc.plainText()), nativeText(testsupport::readFile(native)));
        ++compared;
    }
    EXPECT_GT(compared, 10);
}

} // namespace
