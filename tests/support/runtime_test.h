// The base of tests that run real windows: an empty script that fails when a window asks something
// no test answered, a settings file in a fresh folder and the classic look, all undone afterwards.
// For test executables that link the runtime.
#pragma once

#include "platform/ini_manager.h"
#include "platform/scripted_user.h"
#include "platform/theme_manager.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace testsupport {

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ScriptedUser::instance().reset();
        platform::ScriptedUser::instance().setFailWhenIdle(true);
        platform::iniManager().init((dir.path() / "Scrivlet.INI").string());
        platform::themeManager().setVisualStylesActive(false);
    }
    void TearDown() override {
        EXPECT_TRUE(platform::ScriptedUser::instance().failures().empty())
            << platform::ScriptedUser::instance().failures().front();
        platform::ScriptedUser::instance().reset();
        platform::ScriptedUser::instance().setFailWhenIdle(std::nullopt);
        platform::themeManager().setVisualStylesActive(std::nullopt);
        platform::iniManager().shutdown();
    }

    TempDir dir;
};

} // namespace testsupport
