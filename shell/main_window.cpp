#include "shell/main_window.h"

#include "editor/rtf_editor.h"
#include "platform/dialogs.h"
#include "platform/error_manager.h"
#include "platform/fixed_text.h"
#include "platform/window.h"
#include "richtext/rich_text_control.h"
#include "shell/code_text.h"
#include "shell/editor_window.h"
#include "shell/window_frame.h"
#include "util/kx_shell.h"
#include "util/kx_string.h"

#include <QDir>
#include <QPlainTextEdit>

#include <cstdint>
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
    MainWindowFrame(platform::Window& window, platform::Resizer& resizer, std::string_view documentFile)
        : WindowFrame(window, resizer,
                      {"MainWindow", "MainWindow", "?CLOSE", platform::Response::Completed, 388, 275}),
          m_documentFile(documentFile) {}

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
        if (!m_documentFile.empty()) openDocument(m_documentFile);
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

    // The command line's document, loaded by the RTF view's host as the editor's Open loads it (an
    // RTF or a text file, by its content), and kept only whole, as the editor's result would be.
    // The messages are the editor's for a file that cannot be read and the window's own for a text
    // that does not fit; either way the text stays empty.
    void openDocument(const std::string& name) {
        const int view = number("?LOC:RTF");
        const std::int64_t address = window().property(view, platform::PropId::Interface).toInt();
        auto* host = reinterpret_cast<richtext::IRichTextControl*>(static_cast<std::intptr_t>(address));
        if (!host) return;
        // The name as the editor's Open dialog gives it: a whole path, which the message names. An
        // empty name is the current folder, which cannot be read either, rather than the Open dialog.
        const std::string path = QDir::current().absoluteFilePath(QString::fromStdString(name)).toStdString();
        platform::clearError();
        host->LoadFile(path.c_str());
        if (platform::errorCode() == platform::kFileSystemError) {
            richtext::IRichTextEdit* edit = host->GetEdit();
            const std::size_t length = edit ? edit->GetTextAsString(richtext::kChosenFormat).size() : 0;
            // Read whole but too long for LOC:RTF, or not read: the host has not touched the variable.
            if (length > rtf.size()) {
                platform::message(tooLongMessage(length, rtf.size()), kTooLongCaption,
                                  platform::MessageIcon::Exclamation, platform::Button::Ok);
            } else {
                const std::string file = platform::errorFile();
                platform::message(
                    file.empty() ? platform::errorMessage() : file + "\n\n" + platform::errorMessage(),
                    editor::kFileErrorCaption, platform::MessageIcon::Exclamation, platform::Button::Ok);
            }
            platform::clearError();
        }
        RefreshCodeViews(rtf, text, code);
        window().display();
    }

    std::string m_documentFile;
    int m_bottomSheet = 0;
};

} // namespace

void setEditorProcedure(EditorProcedure procedure) {
    editorProcedure() = std::move(procedure);
}

void MainWindow(std::string_view documentFile) {
    platform::Window window;
    platform::Resizer resizer;
    MainWindowFrame frame(window, resizer, documentFile);
    frame.strings.Init();
    frame.launcher.Init();
    frame.run();
    frame.launcher.Kill();
    frame.strings.Kill();
}

} // namespace shell
