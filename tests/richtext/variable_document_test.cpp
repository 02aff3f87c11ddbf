/*
 * Tests documents of the Variable kind, which load a program variable into the host's control and
 * save the control's text back into it. The variable can be padded fixed-length text, a
 * zero-terminated C string, a length-prefixed string, some other kind, or nothing at all. Each
 * test makes its document through make() on a FakeHost. It calls Load or a LoadFrom variant first,
 * so that the engine's text limit and the modified flag are set, and then calls Save,
 * SaveToString, SaveToBuffer or CommitOnFocusLoss. A save that does not fit returns 0 and leaves
 * the error that expectFileError checks in platform::errorCode and platform::errorMessage.
 */
#include "host_fakes.h"

#include "richtext/rich_text_document.h"

#include "platform/fixed_text.h"

#include <climits>
#include <cstring>

using namespace richtexttest;

namespace {

// A bold "world" gives the control real formatting, and the visible text is "Hello world" (11
// characters). LoadFromString uses the byte length of this string, not the text length, as the
// text limit.
const std::string kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hello \\b world\\b0\\par}";

class VariableDocumentTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        host.initFormats();
    }
    // Every document shares the fixture's host and its engine; only WithoutAWindowNothingMoves
    // builds one with its own windowless host and a null engine.
    std::unique_ptr<IRichTextDocument> make(const platform::BoundVariable& variable) {
        return makeRichTextDocument(DocumentKind::Variable, host, variable, host.engine());
    }
    // This is the error state that every save too long for its target must leave behind: error
    // code 97 and the file-system prefix followed by the ENOBUFS message.
    void expectFileError() {
        EXPECT_EQ(platform::errorCode(), 97);
        EXPECT_EQ(platform::errorMessage(), std::string("File System Error:") + std::strerror(ENOBUFS));
    }

    FakeHost host;
};

TEST_F(VariableDocumentTest, FixedLengthTextLoadsWithoutItsPaddingAndSavesPadded) {
    platform::FixedText var(20);
    var.assign("abc");
    auto doc = make(platform::BoundVariable::padded(var));
    // Clearing the sink makes the notification counts below cover only Load.
    host.sink.clear();
    // Load returns 3, the length of the text without the 17 padding spaces.
    EXPECT_EQ(doc->Load(), 3);
    EXPECT_EQ(host.text(), "abc");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(host.sink.count(NotifyFlag::Everything), 1);
    EXPECT_EQ(host.sink.askedCount(QueryCode::Loaded), 1);
    EXPECT_FALSE(host.CanUndo());
    // The limit is the variable's capacity of 20, not the 3 characters loaded.
    EXPECT_EQ(host.engine()->getLimitText(), 20);

    // Plain text comes back as plain text when the program prefers it.
    doc->SetSaveFormat(kTextFormat);
    host.Select(0, -1);
    host.ReplaceSelection("ab");
    EXPECT_TRUE(doc->IsModified());
    // Save returns the text length 2, yet the variable gets the full width of 20: "ab" plus 18
    // spaces.
    EXPECT_EQ(doc->Save(), 2);
    EXPECT_EQ(var.bytes(), "ab" + std::string(18, ' '));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(host.variableChanges, 1);
}

TEST_F(VariableDocumentTest, ZeroTerminatedRtfRoundTrips) {
    // Zero-filling the array puts a terminator right after the copied RTF.
    char var[200] = {};
    std::memcpy(var, kRtf.data(), kRtf.size());
    auto doc = make(platform::BoundVariable::cstring(var, sizeof var));
    EXPECT_EQ(doc->Load(), int(kRtf.size()));
    EXPECT_EQ(host.text(), "Hello world");
    EXPECT_TRUE(doc->IsRichText());
    host.type("!");
    const int n = doc->Save();
    ASSERT_GT(n, 0);
    // strlen equal to the return value shows that a terminator follows the saved bytes and that
    // the count leaves it out.
    EXPECT_EQ(std::strlen(var), std::size_t(n));
    EXPECT_EQ(std::string(var, 5), "{\\rtf");
    // What was saved loads back to the same text.
    doc->Load();
    EXPECT_EQ(host.text(), "Hello world!");
}

TEST_F(VariableDocumentTest, LengthPrefixedTextKeepsItsLengthByte) {
    char var[10] = {};
    // The bytes are written after the document is made, so Load reads the variable as it is at
    // load time. A 10-byte array holds one length byte and 9 characters.
    auto doc = make(platform::BoundVariable::pstring(var, sizeof var));
    var[0] = 5;
    std::memcpy(var + 1, "hello", 5);
    doc->SetSaveFormat(kTextFormat);
    EXPECT_EQ(doc->Load(), 5);
    EXPECT_EQ(host.text(), "hello");
    host.Select(0, -1);
    host.ReplaceSelection("123456789");
    EXPECT_EQ(doc->Save(), 9);
    EXPECT_EQ(var[0], 9);
    EXPECT_EQ(std::string(var + 1, 9), "123456789");
    // A tenth byte does not fit the capacity of 9.
    host.engine()->exLimitText(-1);
    host.type("0");
    EXPECT_EQ(doc->Save(), 0);
    expectFileError();
    // A failed save leaves the old bytes and the modified flag as they were.
    EXPECT_EQ(std::string(var + 1, 9), "123456789");
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(VariableDocumentTest, LengthPrefixedCapacityNeverExceedsWhatTheLengthByteCounts) {
    std::vector<char> var(1000, '\0');
    auto doc = make(platform::BoundVariable::pstring(var.data(), var.size()));
    doc->Load();
    // The capacity is 255 and not 999, because a single length byte cannot count beyond 255.
    EXPECT_EQ(host.engine()->getLimitText(), 255);
    host.engine()->exLimitText(-1);
    host.type(std::string(300, 'x'));
    EXPECT_EQ(doc->Save(), 0);
    expectFileError();
    // 300 characters exceed the 255 the length byte can count, so the save fails with the length
    // byte still 0.
    EXPECT_EQ(var[0], 0);
}

TEST_F(VariableDocumentTest, RtfTooLongForTheVariableLeavesItAndTheModifiedFlag) {
    platform::FixedText var(30);
    var.assign("old value");
    auto doc = make(platform::BoundVariable::padded(var));
    doc->Load();
    host.Select(0, -1);
    host.ReplaceSelection("new");
    host.engine()->setCharFormat(richedit::SCF_SELECTION, [] {
        richedit::CharFormat2 cf;
        cf.dwMask = richedit::CFM_BOLD;
        cf.dwEffects = richedit::CFE_BOLD;
        return cf;
    }());
    // Saved as RTF, the bold "new" is more than the 30 bytes of the variable, although as plain
    // text it would fit.
    doc->SetSaveFormat(kRtfFormat);
    EXPECT_EQ(doc->Save(), 0);
    expectFileError();
    EXPECT_EQ(var.value(), "old value");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(host.variableChanges, 0);
    // A later save that fits clears the stale error and writes.
    platform::FixedText big(4000);
    auto bigDoc = make(platform::BoundVariable::padded(big));
    host.type("x");
    EXPECT_GT(bigDoc->Save(), 0);
    EXPECT_EQ(platform::errorCode(), 0);
}

TEST_F(VariableDocumentTest, VariablesOfOtherKindsAreNotUsed) {
    std::int32_t number = 1234;
    auto doc = make(platform::BoundVariable::longInt(number));
    host.type("text");
    // A number variable gives no text: Load returns 0 and leaves the control empty, even though
    // "text" was typed before it.
    EXPECT_EQ(doc->Load(), 0);
    EXPECT_EQ(host.text(), "");
    host.type("more");
    EXPECT_EQ(doc->Save(), 0);
    // Typing after that still leaves the document unmodified and the variable untouched, since
    // there is nothing to write back to.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->CommitOnFocusLoss());
    EXPECT_EQ(number, 1234);
    // Unbound: the same.
    auto unbound = make(platform::BoundVariable{});
    EXPECT_FALSE(unbound->CommitOnFocusLoss());
}

TEST_F(VariableDocumentTest, CommitOnFocusLossWritesABoundVariable) {
    platform::FixedText var(100);
    var.assign("typed");
    auto doc = make(platform::BoundVariable::padded(var));
    doc->SetSaveFormat(kTextFormat);
    doc->Load();
    host.type(" more");
    // Losing focus writes the typed text into a bound text variable.
    EXPECT_TRUE(doc->CommitOnFocusLoss());
    EXPECT_EQ(var.value(), "typed more");
}

TEST_F(VariableDocumentTest, ARichControlKeepsRtfInItsVariableWithoutAsking) {
    // Plain text in the variable, but the control is rich: what goes back keeps any formatting
    // the user gave it, and the question about losing it belongs to files, never to the variable.
    platform::FixedText var(2000);
    var.assign("plain words");
    auto doc = make(platform::BoundVariable::padded(var));
    doc->Load();
    // The answer 1 would accept plain text if the question came; the count of 0 at the end shows
    // it never does.
    host.sink.answers[QueryCode::SaveRichAsText] = 1;
    host.type("!");
    EXPECT_TRUE(doc->CommitOnFocusLoss());
    // The value went in as plain words but comes back as RTF; the next Load shows that the text
    // survives the round trip.
    EXPECT_EQ(var.value().substr(0, 5), "{\\rtf");
    doc->Load();
    EXPECT_EQ(host.text(), "plain words!");
    host.type("?");
    doc->Save();
    EXPECT_EQ(var.value().substr(0, 5), "{\\rtf");
    EXPECT_EQ(host.sink.askedCount(QueryCode::SaveRichAsText), 0);
}

TEST_F(VariableDocumentTest, SaveIfModifiedAsksTheSinkFirst) {
    platform::FixedText var(100);
    var.assign("x");
    auto doc = make(platform::BoundVariable::padded(var));
    doc->SetSaveFormat(kTextFormat);
    doc->Load();
    // With nothing modified, nobody is asked and nothing is written.
    doc->SaveIfModified();
    EXPECT_EQ(host.sink.askedCount(QueryCode::SaveBeforeReplace), 0);
    host.type("abc");
    host.sink.answers[QueryCode::SaveBeforeReplace] = 0;
    // Answer 0 declines, so the variable keeps "x".
    doc->SaveIfModified();
    EXPECT_EQ(var.value(), "x");
    host.sink.answers[QueryCode::SaveBeforeReplace] = 1;
    doc->SaveIfModified();
    // Answer 1 saves "x" followed by the typed "abc".
    EXPECT_EQ(var.value(), "xabc");
    EXPECT_EQ(host.sink.askedCount(QueryCode::SaveBeforeReplace), 2);
}

TEST_F(VariableDocumentTest, StringsAndBuffers) {
    auto doc = make(platform::BoundVariable{});
    EXPECT_EQ(doc->LoadFromString(kRtf), int(kRtf.size()));
    EXPECT_EQ(host.text(), "Hello world");
    // The limit becomes the byte length of kRtf.
    EXPECT_EQ(host.engine()->getLimitText(), int(kRtf.size()));

    std::string out;
    EXPECT_GT(doc->SaveToString(kRtfFormat, out), 0);
    EXPECT_EQ(out.substr(0, 5), "{\\rtf");
    EXPECT_EQ(doc->SaveToString(kTextFormat, out), 11);
    EXPECT_EQ(out, "Hello world");

    char buffer[8];
    // Only 8 of the 11 characters fit. The buffer is filled, 8 is returned, and the file error is
    // still set.
    EXPECT_EQ(doc->SaveToBuffer(sizeof buffer, buffer, kTextFormat), 8);
    EXPECT_EQ(std::string(buffer, 8), "Hello wo");
    expectFileError();
    // Clearing the error lets the next checks see only what the zero size and the null buffer do:
    // both return 0 and set no error.
    platform::clearError();
    EXPECT_EQ(doc->SaveToBuffer(0, buffer, kTextFormat), 0);
    EXPECT_EQ(doc->SaveToBuffer(8, nullptr, kTextFormat), 0);
    EXPECT_EQ(platform::errorCode(), 0);
}

TEST_F(VariableDocumentTest, ABufferCutNeverSplitsACharacter) {
    auto doc = make(platform::BoundVariable{});
    doc->LoadFromString("ab\xC3\xA9z"); // "abéz"
    char buffer[3];
    // The é takes 2 bytes, at offsets 2 and 3. A 3-byte buffer would end on the first of them, so
    // the cut falls back to 2 and leaves "ab".
    EXPECT_EQ(doc->SaveToBuffer(sizeof buffer, buffer, kTextFormat), 2);
    EXPECT_EQ(std::string(buffer, 2), "ab");
}

TEST_F(VariableDocumentTest, TheProgramReadsTheFormatItAsksForWithoutAQuestion) {
    // Reading the text loses nothing (the control keeps its formatting), so nobody is asked; the
    // question about plain text is for saving to a file.
    auto doc = make(platform::BoundVariable{});
    doc->LoadFromString(kRtf);
    std::string out;
    // The answer 0 would refuse if the question came; the count of 0 proves that the plain text
    // was produced without it.
    host.sink.answers[QueryCode::SaveRichAsText] = 0;
    doc->SaveToString(kTextFormat, out);
    EXPECT_EQ(out, "Hello world");
    // Without a format: the preferred one, then the control's own.
    doc->SaveToString(0, out);
    EXPECT_EQ(out.substr(0, 5), "{\\rtf");
    EXPECT_EQ(host.sink.askedCount(QueryCode::SaveRichAsText), 0);
    doc->SetSaveFormat(kTextFormat);
    EXPECT_EQ(doc->GetSaveFormat(), kTextFormat);
    doc->SaveToString(0, out);
    EXPECT_EQ(out, "Hello world");
    EXPECT_EQ(host.sink.askedCount(QueryCode::SaveRichAsText), 0);
}

TEST_F(VariableDocumentTest, TextLimits) {
    auto unbound = make(platform::BoundVariable{});
    unbound->LoadEmpty();
    // LoadEmpty on an unbound document starts from the engine's zero-limit value.
    EXPECT_EQ(host.engine()->getLimitText(), richedit::kExLimitTextZeroLimit);
    // Growing starts from the limit in force, never below it.
    unbound->GrowTextLimit(4096);
    EXPECT_EQ(host.engine()->getLimitText(), richedit::kExLimitTextZeroLimit + 4096);
    unbound->GrowTextLimit(4096);
    // Each GrowTextLimit adds 4096 to the current limit, so two calls give the zero-limit value
    // plus 8192.
    EXPECT_EQ(host.engine()->getLimitText(), richedit::kExLimitTextZeroLimit + 8192);
    unbound->SetTextLimit(-1);
    EXPECT_EQ(host.engine()->getLimitText(), INT_MAX);
    unbound->GrowTextLimit(4096);
    // Growing from INT_MAX stays at INT_MAX instead of going past it.
    EXPECT_EQ(host.engine()->getLimitText(), INT_MAX);

    // A bound variable's capacity stays the limit.
    platform::FixedText var(50);
    auto bound = make(platform::BoundVariable::padded(var));
    bound->Load();
    bound->GrowTextLimit(4096);
    // A bound document keeps the variable's capacity of 50, whatever GrowTextLimit asks for.
    EXPECT_EQ(host.engine()->getLimitText(), 50);
}

TEST_F(VariableDocumentTest, LoadingTakesTheControlsFontWhileStreaming) {
    platform::FixedText var(50);
    var.assign("plain");
    auto doc = make(platform::BoundVariable::padded(var));
    // The host's font is set before Load, so the streamed plain text takes this face and size.
    host.font.name = "Liberation Mono";
    host.font.size = 16;
    doc->Load();
    char face[32];
    host.GetCharFormat(false)->GetFace(sizeof face, face);
    EXPECT_STREQ(face, "Liberation Mono");
    EXPECT_EQ(host.GetCharFormat(false)->GetSize(), 16);
}

TEST_F(VariableDocumentTest, EmbeddedObjectsLearnTheDocumentName) {
    host.controlText = "Notes";
    auto doc = make(platform::BoundVariable{});
    richedit::IRichEditOle* ole = host.engine()->getOleInterface();
    ASSERT_NE(ole, nullptr);
    // Embedded objects get the application name and, with no file name set, the control's text as
    // the document name.
    EXPECT_EQ(ole->hostApplication(), "Scrivlet");
    EXPECT_EQ(ole->hostDocument(), "Notes");
    host.controlText.clear();
    doc->SetFileName("/tmp/letter.rtf");
    // Once a file name is set, it becomes the document name.
    EXPECT_EQ(ole->hostDocument(), "/tmp/letter.rtf");
    EXPECT_STREQ(doc->FileName(), "/tmp/letter.rtf");
    doc->LoadEmpty();
    // LoadEmpty replaces the name with the untitled default.
    EXPECT_EQ(ole->hostDocument(), "Untitled RTF Control");
}

TEST_F(VariableDocumentTest, WithoutAWindowNothingMoves) {
    // The host without a window and the null engine make every load and save return 0.
    FakeHost bare(false);
    platform::FixedText var(20);
    var.assign("keep");
    auto doc =
        makeRichTextDocument(DocumentKind::Variable, bare, platform::BoundVariable::padded(var), nullptr);
    EXPECT_EQ(doc->Load(), 0);
    std::string out = "x";
    EXPECT_EQ(doc->SaveToString(kRtfFormat, out), 0);
    // Even on failure, SaveToString empties the output string it was given.
    EXPECT_EQ(out, "");
    char buffer[4];
    EXPECT_EQ(doc->SaveToBuffer(4, buffer, 0), 0);
    EXPECT_EQ(doc->SaveToFile("/tmp/never-written.rtf", 0), 0);
    EXPECT_EQ(doc->LoadFromFile("/etc/hostname", false), 0);
    EXPECT_FALSE(doc->IsRichText());
    // Neither a load nor a save reaches the variable.
    EXPECT_EQ(var.value(), "keep");
}

} // namespace
