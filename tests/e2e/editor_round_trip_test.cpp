// The whole round trip through the real windows: the main window, Edit, typing and formatting in
// the editor window, Save or Cancel, and the three views afterwards.
#include "shell/windows.h"
#include "tests/e2e/e2e_support.h"

#include <QPlainTextEdit>

using namespace e2e;
using platform::Window;

namespace {

std::string viewText(Window& w, const char* use) {
    auto* edit = qobject_cast<QPlainTextEdit*>(widgetOf(w, use));
    return edit ? edit->toPlainText().toStdString() : "<no text view>";
}

} // namespace

TEST_F(EndToEndTest, EditorWindowOnItsOwnGivesBackWhatWasTyped) {
    platform::ScriptedUser& user = platform::ScriptedUser::instance();
    user.whenIdle([](Window& w) {
        QTextEdit* engine = engineOf(w);
        ASSERT_NE(engine, nullptr);
        type(engine, "Hello world");
    });
    user.whenIdle([](Window& w) { click(w, "?SAVEBUTTON"); });
    std::string result = shell::RTFEditor("", "RTF text", shell::kRtfBufferSize);
    EXPECT_NE(result.find("Hello world"), std::string::npos) << result;
    EXPECT_EQ(result.rfind("{\\rtf", 0), 0u) << result;
}
