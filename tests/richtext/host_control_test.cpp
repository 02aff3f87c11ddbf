// The control kind: construction for every rich-text control of a window, the `Interface`
// property, engine loading once per process, clipboard formats, runtime properties by number,
// standard edit actions, the sink operations and the text and selection operations.
#include "richtext_test_support.h"

#include "richtext/process_state.h"

#include "platform/clipboard.h"
#include "richedit/engine_loader.h"
#include "richedit/rich_edit_clipboard.h"

#include <QWidget>

#include <atomic>
#include <chrono>
#include <thread>

using namespace richtext;
using namespace richtexttest;
using platform::PropId;

namespace {

// Null-tolerant, so a failed interfaceOf can be passed straight through.
RichTextControl* hostOf(IRichTextControl* api) {
    return api ? api->GetControl() : nullptr;
}

} // namespace

// Each rich-text control has its own interface, and asking again returns the same address. A
// control of another kind gives null, and control number 0 reads 0 for Interface.
TEST_F(RichTextTest, InterfaceIsTheSameAddressEveryTimeAndEveryRichTextControlHasOne) {
    EXPECT_EQ(interfaceOf("?RTF"), rtf);
    IRichTextControl* bars = interfaceOf("?BARS");
    ASSERT_NE(bars, nullptr);
    EXPECT_NE(bars, rtf);
    EXPECT_EQ(interfaceOf("?OTHER"), nullptr);
    EXPECT_EQ(window.property(0, PropId::Interface).toInt(), 0);
    EXPECT_STREQ(hostOf(rtf)->typeName(), "RTF");
    EXPECT_EQ(rtf->GetOwner(), &window);
    EXPECT_TRUE(rtf->HasWindow());
    EXPECT_TRUE(rtf->GetControl()->widget()->isVisible());
}

TEST_F(RichTextTest, AFreshControlIsNotModifiedThoughItsSetUpCounted) {
    EXPECT_FALSE(edit->IsModified());
    EXPECT_FALSE(interfaceOf("?BARS")->GetEdit()->IsModified());
}

// setRuntimeFont fills the record GetFont returns with face, height, weight and character set. The
// colour has no field in the record and is read back through fontDesc instead.
TEST_F(RichTextTest, TheRuntimeFontCanBeSetWithoutReachingTheDefaultFormat) {
    platform::FontDesc font;
    font.name = "Liberation Mono";
    font.size = 14;
    font.style = 700;
    font.color = 0x0000FF;
    font.charset = 0;
    hostOf(rtf)->setRuntimeFont(font);
    LogFont record;
    ASSERT_TRUE(rtf->GetFont(&record));
    EXPECT_STREQ(record.faceName, "Liberation Mono");
    EXPECT_EQ(record.height, 14);
    EXPECT_EQ(record.weight, 700);
    EXPECT_EQ(record.charSet, 0);
    EXPECT_EQ(hostOf(rtf)->fontDesc().color, 0x0000FF);
}

// The clone is destroyed only after SetEdit(nullptr) has put the control back on its own edit
// object.
TEST_F(RichTextTest, SetEditSwapsTheEditObjectAndNullRestoresTheOwnOne) {
    IRichTextEdit* own = rtf->GetEdit();
    IRichTextEdit* other = own->Clone();
    rtf->SetEdit(other);
    EXPECT_EQ(rtf->GetEdit(), other);
    rtf->SetEdit(nullptr);
    EXPECT_EQ(rtf->GetEdit(), own);
    other->Destroy();
}

TEST_F(RichTextTest, RuntimePropertiesByNumber) {
    setText("one\rtwo\rthree");
    const int n = window.controlNumber("?RTF");
    window.setProperty(n, PropId::SelStart, 3);
    EXPECT_EQ(selection(), std::make_pair(2, 2));
    EXPECT_EQ(window.property(n, PropId::SelStart).toInt(), 3);
    EXPECT_EQ(window.property(n, PropId::SelEnd).toInt(), 0) << "an empty selection has no end";
    window.setProperty(n, PropId::SelEnd, 5);
    EXPECT_EQ(selection(), std::make_pair(2, 4));
    EXPECT_EQ(window.property(n, PropId::SelEnd).toInt(), 4);
    window.setProperty(n, PropId::SelStart, 1);
    EXPECT_EQ(selection(), std::make_pair(0, 0)) << "SelStart 1 is before the first character";

    EXPECT_EQ(window.property(n, PropId::LineCount).toInt(), 3);
    EXPECT_EQ(window.property(n, PropId::Single).toInt(), 0);
    EXPECT_EQ(window.control(n)->getIndexedProperty(PropId::Line, 2).toText(), "two");

    EXPECT_FALSE(window.property(n, PropId::Touched).toBool());
    window.setProperty(n, PropId::Touched, 1);
    EXPECT_TRUE(edit->IsModified());
    EXPECT_TRUE(window.property(n, PropId::Touched).toBool());

    // The alignment properties exclude each other: Center true makes Left read false. Left false
    // is ignored, so the alignment stays 3, and clearing Center makes Left true again.
    window.setProperty(n, PropId::Center, true);
    EXPECT_TRUE(window.property(n, PropId::Center).toBool());
    EXPECT_FALSE(window.property(n, PropId::Left).toBool());
    window.setProperty(n, PropId::Left, false); // false on Left does nothing
    EXPECT_EQ(edit->GetAlignment(), 3);
    window.setProperty(n, PropId::Center, false);
    EXPECT_TRUE(window.property(n, PropId::Left).toBool());
    window.setProperty(n, PropId::Right, true);
    EXPECT_TRUE(window.property(n, PropId::Right).toBool());

    // "?BARS" reads true for scroll bars, ReadOnly and Trn, while "?RTF" reads false for VScroll
    // and ReadOnly.
    const int bars = window.controlNumber("?BARS");
    EXPECT_TRUE(window.property(bars, PropId::HScroll).toBool());
    EXPECT_TRUE(window.property(bars, PropId::VScroll).toBool());
    EXPECT_TRUE(window.property(bars, PropId::ReadOnly).toBool());
    EXPECT_TRUE(window.property(bars, PropId::Trn).toBool());
    EXPECT_FALSE(window.property(n, PropId::VScroll).toBool());
    EXPECT_FALSE(window.property(n, PropId::ReadOnly).toBool());

    window.setProperty(n, PropId::ReadOnly, true);
    EXPECT_TRUE(edit->IsReadOnly());
    window.setProperty(n, PropId::Boxed, true);
    EXPECT_TRUE(window.property(n, PropId::Boxed).toBool());
    window.setProperty(n, PropId::Flat, true);
    EXPECT_TRUE(edit->GetFlat());
}

// Copy and Cut need a non-empty selection, and an unknown action number is never available.
// Read-only keeps Copy but removes Cut and Undo.
TEST_F(RichTextTest, StandardEditActionsFollowTheSelectionAndReadOnly) {
    setText("hello");
    platform::Control* control = window.control(window.controlNumber("?RTF"));
    rtf->SetCaret(2);
    EXPECT_FALSE(control->editActionAvailable(platform::EditAction::Copy));
    EXPECT_FALSE(control->editActionAvailable(platform::EditAction::Cut));
    rtf->Select(1, 3);
    EXPECT_TRUE(control->editActionAvailable(platform::EditAction::Copy));
    EXPECT_TRUE(control->editActionAvailable(platform::EditAction::Cut));
    EXPECT_TRUE(control->editActionAvailable(platform::EditAction::Clear));
    EXPECT_TRUE(control->editActionAvailable(platform::EditAction::Undo));
    EXPECT_FALSE(control->editActionAvailable(99));
    edit->SetReadOnly(true);
    EXPECT_TRUE(control->editActionAvailable(platform::EditAction::Copy));
    EXPECT_FALSE(control->editActionAvailable(platform::EditAction::Cut));
    EXPECT_FALSE(control->editActionAvailable(platform::EditAction::Undo));
}

// With the fake sink, answers[3] = 0 makes QuerySink(3) return 0, and mapping wraps a non-empty
// text in brackets. Menu command 0x8001 + 3 arrives as sink command 3, while 0x8000 and 0xC000 are
// not passed on. Without a sink, QuerySink answers 1, mapping returns the text unchanged, GetText
// gives "", and notifications and commands reach nothing.
TEST_F(RichTextTest, SinkOperationsAndTheirAnswersWithoutASink) {
    sink.answers[3] = 0;
    EXPECT_EQ(rtf->QuerySink(3), 0);
    std::string mapped;
    rtf->SinkMapText("Cut", mapped);
    EXPECT_EQ(mapped, "[Cut]");
    rtf->SinkMapText("", mapped);
    EXPECT_EQ(mapped, "");
    sink.menuText = "Extra";
    std::string text;
    rtf->SinkGetText(text);
    EXPECT_EQ(text, "Extra");
    hostOf(rtf)->menuCommand(0x8001 + 3);
    hostOf(rtf)->menuCommand(0x8000); // not a sink command
    hostOf(rtf)->menuCommand(0xC000);
    EXPECT_EQ(sink.commands, std::vector<int>{3});

    rtf->SetSink(nullptr);
    EXPECT_EQ(rtf->GetSink(), nullptr);
    EXPECT_EQ(rtf->QuerySink(3), 1);
    rtf->SinkMapText("Cut", mapped);
    EXPECT_EQ(mapped, "Cut");
    rtf->SinkGetText(text);
    EXPECT_EQ(text, "");
    rtf->NotifySink(1);
    rtf->SinkCommand(1);
    EXPECT_TRUE(sink.notified.empty());
}

// The sink is cleared between steps, so each check sees only the notification from its own step.
TEST_F(RichTextTest, EnablingAndHidingTellTheSink) {
    const int n = window.controlNumber("?RTF");
    window.disable(n);
    EXPECT_TRUE(sink.wasNotified(NotifyFlag::Enabled));
    sink.clear();
    window.hide(n);
    EXPECT_TRUE(sink.wasNotified(NotifyFlag::Hidden));
    sink.clear();
    window.unhide(n);
    EXPECT_TRUE(sink.wasNotified(NotifyFlag::Hidden));
}

// GetTextRange fills the whole buffer, pads with spaces without a terminator, and returns the
// characters copied; end -1 means the text's end. GetTextRangeZ copies at most size - 1 plus a
// terminator but returns the whole range's length: 11 for "hello world" into 6 bytes, which holds
// "hello".
TEST_F(RichTextTest, TextRangesIntoPaddedAndTerminatedBuffers) {
    setText("hello world");
    char padded[8];
    EXPECT_EQ(rtf->GetTextRange(sizeof padded, padded, 0, 5), 5);
    EXPECT_EQ(std::string(padded, sizeof padded), "hello   ");
    EXPECT_EQ(rtf->GetTextRange(sizeof padded, padded, 0, -1), 8) << "cut at the buffer's size";
    EXPECT_EQ(std::string(padded, sizeof padded), "hello wo");
    EXPECT_EQ(rtf->GetTextRange(sizeof padded, padded, 3, 3), 0);
    EXPECT_EQ(rtf->GetTextRange(0, padded, 0, 5), 0);
    EXPECT_EQ(rtf->GetTextRange(8, nullptr, 0, 5), 0);

    char z[6];
    EXPECT_EQ(rtf->GetTextRangeZ(sizeof z, z, 6, -1), 5);
    EXPECT_STREQ(z, "world");
    EXPECT_EQ(rtf->GetTextRangeZ(sizeof z, z, 0, -1), 11) << "the whole range's length";
    EXPECT_STREQ(z, "hello");

    rtf->Select(0, 5);
    // A null replacement changes nothing.
    rtf->ReplaceSelectionZ(nullptr);
    EXPECT_EQ(text(), "hello world");
    rtf->ReplaceSelectionZ("HELLO");
    EXPECT_EQ(text(), "HELLO world");
    EXPECT_TRUE(edit->CanUndo()) << "replacing the selection is undoable";
}

// "aéz" is 4 bytes. A 3-byte buffer could hold "a" and half of "é", so only "a" is copied, while
// the full length 4 is still returned. With 2 bytes, the padded copy takes "a" and a space and
// returns 1.
TEST_F(RichTextTest, AUtf8TextIsNeverCutInsideACharacter) {
    setText("a\xC3\xA9z"); // "aéz"
    char z[3];
    EXPECT_EQ(rtf->GetTextRangeZ(sizeof z, z, 0, -1), 4);
    EXPECT_STREQ(z, "a");
    char padded[2];
    EXPECT_EQ(rtf->GetTextRange(sizeof padded, padded, 0, -1), 1);
    EXPECT_EQ(std::string(padded, 2), "a ");
}

// GetFont rejects a null record. The default record has a face name, a positive height and the
// default character set.
TEST_F(RichTextTest, TheRuntimeFontAsARecord) {
    LogFont font;
    EXPECT_FALSE(rtf->GetFont(nullptr));
    ASSERT_TRUE(rtf->GetFont(&font));
    EXPECT_GT(font.height, 0);
    EXPECT_NE(font.faceName[0], '\0');
    EXPECT_EQ(font.charSet, kDefaultCharset);
}

// Format 0 means nothing to paste and 1 plain text. The clipboard is emptied at the end so later
// tests do not paste this text.
TEST_F(RichTextTest, BestPasteFormatFollowsWhatTheClipboardHolds) {
    platform::emptyClipboard();
    EXPECT_EQ(rtf->BestPasteFormat(), 0u);
    platform::setClipboardText("plain");
    EXPECT_EQ(rtf->BestPasteFormat(), 1u);
    EXPECT_TRUE(edit->Paste());
    EXPECT_EQ(text(), "plain");
    EXPECT_TRUE(sink.wasNotified(NotifyFlag::Everything));
    platform::emptyClipboard();
}

TEST(ClipboardFormats, RegisteredOnceInOrderUnderTheirNames) {
    ensureClipboardFormats();
    const char* names[] = {"Rich Text Format", "Rich Text Format Without Objects",
                           "RichEdit Text and Objects", "Embedded Object", "Link Source"};
    // The formats are registered in the order of the names array, so format i must carry names[i]
    // and a number of at least 0xC000.
    for (int i = 0; i < kHostFormatCount; ++i) {
        const std::uint32_t number = hostClipboardFormat(HostFormat(i));
        EXPECT_GE(number, 0xC000u) << names[i];
        EXPECT_EQ(richedit::clipboardFormatName(number), names[i]);
    }
    const std::uint32_t first = hostClipboardFormat(HostFormat::Rtf);
    // A second call registers nothing new, so the Rtf number is unchanged.
    ensureClipboardFormats();
    EXPECT_EQ(hostClipboardFormat(HostFormat::Rtf), first);
}

TEST(OnceWord, TheWorkRunsOnceAndALaterCallerWaitsUntilItIsDone) {
    OnceWord word;
    std::atomic<int> runs{0};
    std::atomic<bool> finished{false};
    std::atomic<bool> sawUnfinished{false};
    auto work = [&] {
        ++runs;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
    };
    std::thread first([&] { word.run(work, [] { std::this_thread::yield(); }); });
    // Waiting until the work has started means the second caller arrives during the 50 ms sleep,
    // not after it.
    while (runs.load() == 0)
        std::this_thread::yield();
    std::thread second([&] {
        word.run(work, [] { std::this_thread::yield(); });
        // If run returned before the first caller's work was finished, this records it.
        if (!finished) sawUnfinished = true;
    });
    first.join();
    second.join();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_FALSE(sawUnfinished.load());
    EXPECT_TRUE(word.done());
}

// Opens the test window after making the engine load as `major.minor` (or fail).
class EngineLoading : public ::testing::Test {
protected:
    // Resetting the loader and the process state lets the next load pick its version again and
    // load the engine anew. The fatal-stop hook is cleared for the tests after this one.
    void TearDown() override {
        window.close();
        richedit::EngineLoader::instance().resetForTesting();
        resetProcessStateForTesting();
        setFatalStopForTesting(nullptr);
    }
    // The Interface property carries the control's address as an integer, which is cast back to
    // the interface pointer.
    void load(int major, int minor) {
        richedit::EngineLoader::instance().setFileVersionForTesting(major, minor);
        resetProcessStateForTesting();
        ASSERT_TRUE(window.open(richTextWindow()));
        const auto address = window.property(window.controlNumber("?RTF"), PropId::Interface).toInt();
        rtf = reinterpret_cast<IRichTextControl*>(static_cast<std::intptr_t>(address));
        ASSERT_NE(rtf, nullptr);
    }

    platform::ScopedControlKind kind{platform::ControlKind::RichText, makeRichTextControl};
    platform::Window window;
    IRichTextControl* rtf = nullptr;
};

TEST_F(EngineLoading, FileVersionFiveZeroIsEngine512AndAnyLaterIs768) {
    struct Row {
        int major, minor, version;
    };
    // File version 5.0 maps to 512, while 5.1, 5.30 and 6.0 all map to 768. The window closes
    // after each row so the next load starts from a closed window.
    for (Row row : {Row{5, 0, 512}, Row{5, 1, 768}, Row{5, 30, 768}, Row{6, 0, 768}}) {
        load(row.major, row.minor);
        EXPECT_EQ(rtf->EngineVersion(), row.version) << row.major << "." << row.minor;
        window.close();
    }
}

TEST_F(EngineLoading, NumberingFollowsTheEngineVersion) {
    load(5, 0);
    IRichTextEdit* edit = rtf->GetEdit();
    // On engine 512 numbering 3 reads back as 1, and 0 clears it.
    edit->SetNumbering(3);
    EXPECT_EQ(edit->GetNumbering(), 1) << "engine 2.0 knows bullets only";
    edit->SetNumbering(0);
    EXPECT_EQ(edit->GetNumbering(), 0);
    window.close();

    load(5, 30);
    edit = rtf->GetEdit();
    edit->SetNumbering(3);
    EXPECT_EQ(edit->GetNumbering(), 3);
    // On engine 768 numbering 2 leaves a numbering start of 1 in the paragraph format.
    edit->SetNumbering(2);
    richedit::ParaFormat2 pf;
    pf.dwMask = richedit::PFM_NUMBERINGSTART;
    edit->GetHwnd()->getParaFormat(pf);
    EXPECT_EQ(pf.wNumberingStart, 1);
}

TEST_F(EngineLoading, AnEngineThatCannotLoadStopsTheProgramOnceWithItsMessage) {
    std::vector<std::string> stops;
    // The hook collects the stop messages instead of ending the program, so the test can count
    // them.
    setFatalStopForTesting([&stops](const std::string& message) { stops.push_back(message); });
    richedit::EngineLoader::instance().setLoadFailureForTesting(true);
    resetProcessStateForTesting();
    ASSERT_TRUE(window.open(richTextWindow()));
    // The window has two rich-text controls, yet the failed load is reported once.
    EXPECT_EQ(stops, std::vector<std::string>{"RichEdit DLL can't be loaded"}) << "two controls, one load";
    const auto address = window.property(window.controlNumber("?RTF"), PropId::Interface).toInt();
    auto* api = reinterpret_cast<IRichTextControl*>(static_cast<std::intptr_t>(address));
    ASSERT_NE(api, nullptr);
    // The control still exists after the failure, with no window and version 0, and Find and
    // TextLength return -1 and 0.
    EXPECT_FALSE(api->HasWindow());
    EXPECT_EQ(api->EngineVersion(), 0);
    EXPECT_EQ(api->Find("x", 0, 0), -1);
    EXPECT_EQ(api->GetEdit()->TextLength(), 0);
}
