// Documents written by other programs go through the engine and come back stable: the text read
// back from our own output is the text we read, and a second trip gives the same bytes.
#include "engine_fixture.h"

#include "tests/support/test_support.h"

#include <filesystem>

namespace enginetest {
namespace {

TEST(EngineCorpus, RoundTripThroughTheEngineIsStable) {
    if (testsupport::corpusDir().empty()) GTEST_SKIP() << "no corpus";
    int documents = 0;
    for (const std::filesystem::path& file : testsupport::corpusRtfFiles()) {
        SCOPED_TRACE(file.string());
        RichEditWindow first;
        first.exLimitText(-1);
        streamInString(first, SF_RTF, testsupport::readFile(file));
        const std::string out = streamOutString(first, SF_RTF);
        RichEditWindow second;
        second.exLimitText(-1);
        streamInString(second, SF_RTF, out);
        EXPECT_EQ(second.getTextRange(0, -1), first.getTextRange(0, -1));
        EXPECT_EQ(second.getOleInterface()->getObjectCount(), first.getOleInterface()->getObjectCount());
        EXPECT_EQ(streamOutString(second, SF_RTF), out);
        ++documents;
    }
    EXPECT_GT(documents, 0);
}

} // namespace
} // namespace enginetest
