#include "shell/main_window.h"

#include "platform/dialogs.h"
#include "platform/fixed_text.h"
#include "platform/window.h"
#include "shell/code_text.h"
#include "shell/editor_window.h"
#include "shell/window_frame.h"
#include "util/kx_shell.h"
#include "util/kx_string.h"

#include <QPlainTextEdit>

#include <cstdio>
#include <cstdlib>

namespace shell {

using platform::Anchor;
using platform::Level;
using platform::PosX;
using platform::PosY;
using platform::SizeX;
using platform::SizeY;

namespace {

EditorProcedure& editorProcedure() {
    static EditorProcedure procedure;
    return procedure;
}

constexpr std::size_t kHeaderSize = 255;

class MainWindowFrame : public WindowFrame {
public:
    MainWindowFrame(platform::Window& window, platform::Resizer& resizer)
        : WindowFrame(window, resizer,
                      {"MainWindow", "MainWindow", "?CLOSE", platform::Response::Completed, 388, 275}) {}

    platform::FixedText header{kHeaderSize};
    platform::FixedText rtf{kRtfBufferSize};
    platform::FixedText text{kTextBufferSize};
    platform::FixedText code{kCodeBufferSize};
    KXStringClass strings;
    KXShellClass launcher;

protected:
    void fillWindow() override {
        platform::Window& w = window();
        w.bind("?KXC:LOC:HEADERSTRING", platform::BoundVariable::padded(header));
        w.bind("?LOC:RTF", platform::BoundVariable::padded(rtf));
        w.bind("?LOC:TEXT", platform::BoundVariable::padded(text));
        w.bind("?LOC:CLARIONCODE", platform::BoundVariable::padded(code));
        m_bottomSheet = ThemePanel(number("?BOTTOMPANEL"));
        // The code views are for reading and copying: selectable by mouse and keyboard.
        for (const char* use : {"?LOC:TEXT", "?LOC:CLARIONCODE"})
            if (auto* view = qobject_cast<QPlainTextEdit*>(w.control(number(use))->widget()))
                view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        platform::setApplicationIcon("RO-Mx1_notebook-pen.ico");
        header.assign("Click the Edit button to open/create RTF text.");
        w.display();
    }

    void setAnchors() override {
        platform::Resizer& r = resizer();
        const Anchor bottomBand{PosX::FixLeft, PosY::FixBottom, SizeX::LockToRight, SizeY::Fix};
        r.setStrategy(number("?BOTTOMPANEL"), bottomBand);
        // The themed surface that replaced the bottom panel keeps to the panel's rule.
        r.setStrategy(m_bottomSheet, bottomBand);
        for (const char* use : {"?EDITBUTTON", "?URLREGION", "?URLSTRING"})
            r.setStrategy(number(use), Anchor{PosX::FixLeft, PosY::FixBottom, SizeX::Fix, SizeY::Fix});
        r.setStrategy(number("?CLOSE"), Anchor{PosX::FixRight, PosY::FixBottom, SizeX::Fix, SizeY::Fix});
        for (const char* use : {"?SHEET1", "?LOC:RTF", "?LOC:TEXT", "?LOC:CLARIONCODE"})
            r.setStrategy(number(use),
                          Anchor{PosX::FixLeft, PosY::FixTop, SizeX::LockToRight, SizeY::LockToBottom});
        for (const char* use :
             {"?KXCHEADERPANEL", "?KXCHEADERSTRING", "?KXCHEADERIMAGEBOX", "?KXC:LOC:HEADERSTRING"})
            r.setStrategy(number(use), Anchor{PosX::FixLeft, PosY::FixTop, SizeX::LockToRight, SizeY::Fix});
        r.setStrategy(number("?KXCHEADERIMAGE"),
                      Anchor{PosX::FixRight, PosY::FixTop, SizeX::Fix, SizeY::Fix});
    }

    void initComponent() override {
        // The keyboard starts where reading starts: in the text, not on a button.
        window().select(number("?LOC:RTF"));
        // Test runs of the whole program wait for this line before they signal it.
        if (!qEnvironmentVariableIsEmpty("SCRIVLET_TEST_READY")) {
            std::fputs("scrivlet: main window open\n", stderr);
            std::fflush(stderr);
        }
    }

    Level takeAccepted() override {
        Level result = WindowFrame::takeAccepted();
        int control = window().accepted();
        if (control == number("?EDITBUTTON"))
            edit();
        else if (control == number("?URLREGION"))
            launcher.Open(kIconSiteAddress);
        return result;
    }

private:
    void edit() {
        std::string edited = editorProcedure() ? editorProcedure()(rtf.value(), "RTF text")
                                               : RTFEditor(rtf.value(), "RTF text", kRtfBufferSize);
        // A cut RTF is a broken document: keep the old text rather than store part of the new one.
        if (platform::trimTrailingBlanks(edited).size() > rtf.size()) {
            platform::message(tooLongMessage(platform::trimTrailingBlanks(edited).size(), rtf.size()),
                              kTooLongCaption, platform::MessageIcon::Exclamation, platform::Button::Ok);
            return;
        }
        rtf.assign(edited);
        RefreshCodeViews(rtf, text, code);
        window().display();
    }

    int m_bottomSheet = 0;
};

} // namespace

void setEditorProcedure(EditorProcedure procedure) {
    editorProcedure() = std::move(procedure);
}

void MainWindow() {
    platform::Window window;
    platform::Resizer resizer;
    MainWindowFrame frame(window, resizer);
    frame.strings.Init();
    frame.launcher.Init();
    frame.run();
    frame.launcher.Kill();
    frame.strings.Kill();
}

} // namespace shell
