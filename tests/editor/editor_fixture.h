// A window with the editor's toolbar (the editor window's own description) or with status displays,
// its rich-text control played by the fake host, and an editor object bound to both.
#pragma once

#include "editor/rtf_editor.h"
#include "editor/toolbar_tables.h"
#include "platform/scripted_user.h"
#include "platform/window.h"
#include "tests/fakes/fake_host.h"

#include <gtest/gtest.h>

namespace editortest {

// A window with the four status displays and the three document buttons.
inline constexpr const char* kStatusWindow = R"({
  "title": "Status", "at": [10, 10, 200, 120], "font": { "name": "MS Sans Serif", "size": 10 },
  "controls": [
    { "kind": "string", "use": "?FILE", "at": [5, 5, 80, 10] },
    { "kind": "string", "use": "?LINE", "at": [90, 5, 50, 10] },
    { "kind": "string", "use": "?COL", "at": [140, 5, 30, 10] },
    { "kind": "string", "use": "?DIRTY", "at": [175, 5, 10, 10] },
    { "kind": "button", "use": "?NEW", "at": [5, 20, 12, 11], "icon": "New.ico" },
    { "kind": "button", "use": "?OPEN", "at": [18, 20, 12, 11], "icon": "Open.ico" },
    { "kind": "button", "use": "?SAVE", "at": [31, 20, 12, 11], "icon": "Save.ico" },
    { "kind": "richtext", "use": "?TEXT", "at": [5, 35, 190, 80] }
  ]
})";

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ScriptedUser::instance().reset();
        platform::ScriptedUser::instance().setFailWhenIdle(true);
        host.fonts = {
            {"Arial", 0, 0x04}, {"Courier", 0, 0x01}, {"DejaVu Sans", 0, 0x14}, {"Printer", 0, 0x02}};
        host.scripts["Arial"] = {{"Western", 0}, {"Greek", 161}, {"Cyrillic", 204}};
        host.scripts["Courier"] = {{"Western", 0}};
        host.scripts["DejaVu Sans"] = {{"Western", 0}, {"Cyrillic", 204}};
    }
    void TearDown() override {
        editor.Kill();
        window.close();
        EXPECT_TRUE(platform::ScriptedUser::instance().failures().empty())
            << platform::ScriptedUser::instance().failures().front();
        platform::ScriptedUser::instance().reset();
        platform::ScriptedUser::instance().setFailWhenIdle(std::nullopt);
    }

    // Opens the editor window's description and binds its toolbar as the editor window does.
    void openToolbar(bool init = true) {
        ASSERT_TRUE(window.open(QStringLiteral("RTFEditor")));
        for (std::size_t i = 0; i < editor::kToolbarControls.size(); ++i)
            editor.SetControl(editor::kFirstToolbarIndex + int(i), n(editor::kToolbarControls[i]));
        if (init) editor.Init(n("?LOC:RTF"), 1, "");
        host.calls.clear();
    }
    void openStatus(bool fileMode) {
        host.fileMode = fileMode;
        std::string error;
        auto desc = platform::parseWindowDescription(kStatusWindow, &error);
        ASSERT_TRUE(desc) << error;
        ASSERT_TRUE(window.open(*desc));
        const char* uses[] = {"?FILE", "?LINE", "?COL", "?DIRTY", "?NEW", "?OPEN", "?SAVE"};
        for (int index = 1; index <= 7; ++index)
            editor.SetControl(index, n(uses[index - 1]));
        editor.Init(n("?TEXT"), 1, "");
        host.calls.clear();
    }
    int n(const char* use) const { return window.controlNumber(use); }
    platform::PropValue prop(const char* use, platform::PropId id) const {
        return window.property(n(use), id);
    }
    std::string text(const char* use) const { return prop(use, platform::PropId::Text).toText(); }
    int selected(const char* use) const { return prop(use, platform::PropId::Selected).toInt32(); }
    bool disabled(const char* use) const { return prop(use, platform::PropId::Disable).toBool(); }
    // Queues an event and lets the editor take every queued event, as the window procedure does.
    void deliver(int event, int control = 0) {
        if (event) window.post(event, control);
        while (window.pendingEvents() > 0 && window.nextEvent())
            editor.TakeEvent();
    }
    void accept(const char* use) { deliver(platform::Event::Accepted, n(use)); }
    // Chooses a list row as a user would: the row's value goes to the variable, then accepted.
    void choose(const char* use, int row) {
        window.setProperty(n(use), platform::PropId::Selected, row);
        window.update(n(use));
        accept(use);
    }
    // Ticks or clears a check box as a click would.
    void tick(const char* use, bool on) {
        window.change(n(use), on ? "1" : "0");
        accept(use);
    }

    FakeHost host;
    FakeRichTextKind kind{host};
    platform::Window window;
    editor::RtfEditorClass editor;
};

} // namespace editortest
