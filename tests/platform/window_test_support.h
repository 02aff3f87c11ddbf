// A small window used by the platform's window tests, and a fixture that resets the scripted user.
#pragma once

#include "platform/scripted_user.h"
#include "platform/window_description.h"

#include <gtest/gtest.h>

namespace platformtest {

// The 200 by 100 test window. ?SHEET holds two tabs with one control each, ?OPTION holds two
// radios whose values are 1 and 3, and both drop lists take their rows from | separated from
// strings. Depth-first numbering gives 13 controls, running from ?NAME as 1 to ?STYLES as 13.
inline const char* kTestWindow = R"({
  "title": "Test", "at": [10, 10, 200, 100], "font": { "name": "MS Sans Serif", "size": 10 }, "resizable": true,
  "controls": [
    { "kind": "string", "use": "?NAME", "at": [5, 5, 50, 10], "text": "Name" },
    { "kind": "entry", "use": "?ENTRY", "at": [60, 5, 80, 12] },
    { "kind": "sheet", "use": "?SHEET", "at": [5, 20, 110, 60], "controls": [
      { "kind": "tab", "use": "?TABA", "text": "A", "controls": [
        { "kind": "text", "use": "?TEXTA", "at": [10, 35, 100, 30], "vscroll": true } ] },
      { "kind": "tab", "use": "?TABB", "text": "B", "controls": [
        { "kind": "check", "use": "?CHECK", "at": [10, 35, 50, 10], "text": "Check" } ] } ] },
    { "kind": "option", "use": "?OPTION", "at": [120, 35, 60, 14], "controls": [
      { "kind": "radio", "use": "?R1", "at": [122, 36, 12, 11], "icon": "JUSTLFT.ICO", "value": "1" },
      { "kind": "radio", "use": "?R2", "at": [134, 36, 12, 11], "icon": "JUSTCTR.ICO", "value": "3" } ] },
    { "kind": "droplist", "use": "?COLORS", "at": [5, 85, 40, 10], "from": "Black|1|Red|10", "format": "20L(2)J@S10@" },
    { "kind": "button", "use": "?OK", "at": [150, 85, 40, 12], "text": "OK", "font": { "style": "bold" } },
    { "kind": "droplist", "use": "?STYLES", "at": [50, 85, 40, 10], "from": "Bullets|#1|Arabic numbers|#2" }
  ]
})";

// Parses the test window afresh on each call. A parse fault fails the current test but still
// returns an empty WindowDesc, so the caller can go on.
inline platform::WindowDesc testWindow() {
    std::string error;
    auto desc = platform::parseWindowDescription(kTestWindow, &error);
    EXPECT_TRUE(desc) << error;
    return desc ? *desc : platform::WindowDesc();
}

// Every test starts and ends with an empty script and checks nothing asked unanswered.
class ScriptedTest : public ::testing::Test {
protected:
    // Clears the script and turns on failing when a window waits idle with nothing scripted, so a
    // test that leaves a wait unscripted is reported.
    void SetUp() override {
        platform::ScriptedUser::instance().reset();
        platform::ScriptedUser::instance().setFailWhenIdle(true);
    }
    // Any failure the scripted user logged fails the test, and the first one is shown. The script
    // is then cleared and the idle setting reset to nullopt.
    void TearDown() override {
        EXPECT_TRUE(platform::ScriptedUser::instance().failures().empty())
            << platform::ScriptedUser::instance().failures().front();
        platform::ScriptedUser::instance().reset();
        platform::ScriptedUser::instance().setFailWhenIdle(std::nullopt);
    }
};

} // namespace platformtest
