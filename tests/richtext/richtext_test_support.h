// A small window with rich-text controls, a fixture that opens it with the host as the runtime's
// rich-text kind, and a sink that records what the host tells and asks it.
#pragma once

#include "richtext/host_control.h"
#include "richtext/rich_text_control.h"

#include "platform/control_factory.h"
#include "platform/scripted_user.h"
#include "platform/window.h"
#include "platform/window_description.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>
#include <vector>

namespace richtexttest {

// ?RTF is the control the fixture drives. ?BARS carries the scroll-bar, read-only and transparent
// options, and ?OTHER is a plain entry control beside them.
inline const char* kRichTextWindow = R"({
  "title": "Rich text", "at": [10, 10, 240, 160], "font": { "name": "Arial", "size": 10 },
  "controls": [
    { "kind": "entry", "use": "?OTHER", "at": [5, 5, 60, 12] },
    { "kind": "richtext", "use": "?RTF", "at": [5, 20, 220, 90] },
    { "kind": "richtext", "use": "?BARS", "at": [5, 115, 110, 40], "vscroll": true, "hscroll": true,
      "readOnly": true, "transparent": true }
  ]
})";

// EXPECT is used because ASSERT cannot return from a function that returns a value; on a parse
// failure the test fails and an empty description is returned for open() to reject.
inline platform::WindowDesc richTextWindow() {
    std::string error;
    auto desc = platform::parseWindowDescription(kRichTextWindow, &error);
    EXPECT_TRUE(desc) << error;
    return desc ? *desc : platform::WindowDesc();
}

// Records every call; Query answers from `answers` by code (1 when not given).
class RecordingSink : public richtext::IRichTextSink {
public:
    void Notify(std::uint32_t flags) override { notified.push_back(flags); }
    // Codes outside answers, whether negative or 6 and over, are answered with 1, as is every code
    // by default.
    int Query(int code) override {
        queried.push_back(code);
        return code >= 0 && code < int(answers.size()) ? answers[code] : 1;
    }
    std::string GetText() override { return menuText; }
    void Command(int index) override { commands.push_back(index); }
    // The brackets let a test see that a text went through the mapping.
    std::string MapText(const std::string& text) override { return "[" + text + "]"; }

    // Compares the whole flags value, not single bits: a call with two flags set does not match a
    // check for one of them.
    bool wasNotified(std::uint32_t flags) const {
        for (std::uint32_t f : notified)
            if (f == flags) return true;
        return false;
    }
    // Clears the records but keeps answers and menuText, which tests set up beforehand.
    void clear() {
        notified.clear();
        queried.clear();
        commands.clear();
    }

    std::vector<std::uint32_t> notified;
    std::vector<int> queried;
    std::vector<int> commands;
    std::vector<int> answers = {1, 1, 1, 1, 1, 1};
    std::string menuText;
};

// Three rounds, so that events posted while earlier ones are handled are handled too.
inline void processEvents() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Opens the test window with the host registered; `rtf` is ?RTF's interface.
class RichTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scripted user is reset before the window opens and again after it closes, so no
        // script leaks between tests.
        platform::ScriptedUser::instance().reset();
        ASSERT_TRUE(window.open(richTextWindow()));
        rtf = interfaceOf("?RTF");
        ASSERT_NE(rtf, nullptr);
        edit = rtf->GetEdit();
        ASSERT_NE(edit, nullptr);
        // The sink is attached last; TearDown detaches it before the window closes.
        rtf->SetSink(&sink);
    }
    void TearDown() override {
        if (rtf) rtf->SetSink(nullptr);
        window.close();
        platform::ScriptedUser::instance().reset();
    }

    richtext::IRichTextControl* interfaceOf(const char* use) {
        const std::int64_t address =
            window.property(window.controlNumber(use), platform::PropId::Interface).toInt();
        return reinterpret_cast<richtext::IRichTextControl*>(static_cast<std::intptr_t>(address));
    }
    // Replaces the whole text (as typing would), then marks the control unmodified.
    void setText(const std::string& text) {
        // Start 0 and end -1 select the whole text.
        rtf->Select(0, -1);
        rtf->ReplaceSelection(text);
        edit->SetModified(false);
        // Clearing the sink drops the notifications caused by setting the text, so a test sees
        // only its own.
        sink.clear();
    }
    std::string text() {
        char buffer[4096];
        // Reads the whole text (0 to -1) into a 4096-byte buffer, which suits the short texts the
        // tests use.
        rtf->GetTextRangeZ(sizeof buffer, buffer, 0, -1);
        return buffer;
    }
    std::pair<int, int> selection() {
        // Both start at -1, so a value the selection does not fill shows up as -1.
        std::int32_t start = -1, end = -1;
        edit->GetSelection()->Get(&start, &end);
        return {start, end};
    }

    // The kind is registered before the window member is built, so open() creates ?RTF and ?BARS
    // with the host.
    platform::ScopedControlKind kind{platform::ControlKind::RichText, richtext::makeRichTextControl};
    platform::Window window;
    richtext::IRichTextControl* rtf = nullptr;
    richtext::IRichTextEdit* edit = nullptr;
    RecordingSink sink;
};

} // namespace richtexttest
