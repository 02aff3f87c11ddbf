#include "shell/editor_window.h"

#include "base/utf8.h"
#include "editor/rtf_editor.h"
#include "editor/toolbar_tables.h"
#include "platform/dialogs.h"
#include "platform/error_manager.h"
#include "platform/fixed_text.h"
#include "platform/theme_manager.h"
#include "platform/window.h"
#include "shell/hover_messages.h"
#include "shell/window_frame.h"

#include <algorithm>
#include <cctype>

namespace shell {

using platform::Anchor;
using platform::Level;
using platform::PosX;
using platform::PosY;
using platform::PropId;
using platform::SizeX;
using platform::SizeY;

namespace {

constexpr std::size_t kHeaderSize = 255;
constexpr std::size_t kTitleSize = 50;

// The status line under editor indexes 1 to 4: file name, caret line, caret column, modified mark.
constexpr const char* kStatus[] = {"?SHOWFILENAME", "?SHOWLINENO", "?SHOWPOSINLINE", "?SHOWDIRTY"};
constexpr int kFirstStatusIndex = 1;

constexpr const char* kDropLists[] = {"?RTFTOOLBULLETSTYLE", "?RTFTOOLFONTNAME",  "?RTFTOOLFONTSIZE",
                                      "?RTFTOOLFONTSCRIPT",  "?RTFTOOLFONTCOLOR", "?RTFTOOLFONTBKCOLOR"};
// Line colour of the themed drop-down lists: red 198, green 199, blue 181 (0x00BBGGRR).
constexpr int kThemedListLine = (181 << 16) | (199 << 8) | 198;

class EditorWindowFrame : public WindowFrame {
public:
    EditorWindowFrame(platform::Window& window, platform::Resizer& resizer, std::string_view rtf,
                      std::string_view title, std::size_t capacity)
        : WindowFrame(window, resizer,
                      {"RTFEditor", "RTFEditor", "?CANCEL", platform::Response::Cancelled, 317, 215}),
          m_argument(platform::trimTrailingBlanks(rtf)), m_title(title), m_capacity(capacity) {}

    std::string result() const { return std::string(m_result.value()); }

protected:
    void fillWindow() override {
        platform::Window& w = window();
        m_rtf.assign(m_argument);
        w.bind("?KXC:LOC:HEADERSTRING", platform::BoundVariable::padded(m_header));
        w.bind("?LOC:RTF", platform::BoundVariable::padded(m_rtf));
        m_mainSheet = ThemePanel(number("?MAINPANEL"));
        m_bottomSheet = ThemePanel(number("?BOTTOMPANEL"));
        m_header.assign(kEditorHeader);
        m_editor.setDocumentTitle(base::utf8Cut(m_title, kTitleSize));
        for (int index = kFirstStatusIndex; index < kFirstStatusIndex + int(std::size(kStatus)); ++index)
            m_editor.SetControl(index, number(kStatus[index - kFirstStatusIndex]));
        for (std::size_t i = 0; i < editor::kToolbarControls.size(); ++i)
            m_editor.SetControl(editor::kFirstToolbarIndex + int(i), number(editor::kToolbarControls[i]));
        if (platform::themeManager().visualStylesActive())
            for (const char* use : kDropLists)
                w.setProperty(number(use), PropId::LineColor, kThemedListLine);
        HoverMessages::install(w, [this](std::string_view message) {
            m_header.assign(message.empty() ? std::string_view(kEditorHeader) : message);
            window().display(number("?KXC:LOC:HEADERSTRING"));
        });
        w.display();
    }

    void setAnchors() override {
        platform::Resizer& r = resizer();
        const Anchor stretch{PosX::FixLeft, PosY::FixTop, SizeX::LockToRight, SizeY::LockToBottom};
        for (int control : {number("?MAINPANEL"), m_mainSheet, number("?LOC:RTF")})
            r.setStrategy(control, stretch);
        const Anchor bottomBand{PosX::FixLeft, PosY::FixBottom, SizeX::LockToRight, SizeY::Fix};
        r.setStrategy(number("?BOTTOMPANEL"), bottomBand);
        r.setStrategy(m_bottomSheet, bottomBand);
        // The status line sits in the bottom band: the file name takes what the window gains in
        // width, the caret's place and the modified mark stay beside the buttons.
        r.setStrategy(number("?SHOWFILENAME"), bottomBand);
        for (const char* use : {"?SHOWLINENO", "?SHOWPOSINLINE", "?SHOWDIRTY"})
            r.setStrategy(number(use), Anchor{PosX::FixRight, PosY::FixBottom, SizeX::Fix, SizeY::Fix});
        const Anchor fixed{PosX::FixLeft, PosY::FixTop, SizeX::Fix, SizeY::Fix};
        r.setStrategy(number("?RTFTOOLFIND"), number("?RTFTOOLFONTBKCOLOR"), fixed);
        for (const char* use :
             {"?KXCHEADERPANEL", "?KXCHEADERSTRING", "?KXCHEADERIMAGEBOX", "?KXC:LOC:HEADERSTRING"})
            r.setStrategy(number(use), Anchor{PosX::FixLeft, PosY::FixTop, SizeX::LockToRight, SizeY::Fix});
        r.setStrategy(number("?KXCHEADERIMAGE"),
                      Anchor{PosX::FixRight, PosY::FixTop, SizeX::Fix, SizeY::Fix});
    }

    void initComponent() override {
        m_editor.Init(number("?LOC:RTF"), 1, "");
        // Whatever is typed the moment the window opens belongs in the text, not on a toolbar button
        // (a Space on New would replace the document).
        window().select(number("?LOC:RTF"));
    }
    void killComponent() override { m_editor.Kill(); }

    Level takeEvent() override {
        // New and Open (by button or key, both arrive as the button's acceptance) put another
        // document in place of the one LOC:RTF was loaded from: what shows must be what goes back.
        if (window().event() == platform::Event::Accepted &&
            (window().field() == number("?RTFTOOLNEW") || window().field() == number("?RTFTOOLOPEN")))
            m_replaced = true;
        m_editor.TakeEvent();
        return WindowFrame::takeEvent();
    }

    Level takeAccepted() override {
        Level result = WindowFrame::takeAccepted();
        if (window().accepted() == number("?SAVEBUTTON")) {
            // Nothing goes back that the caller would have to cut.
            if (std::optional<std::string> text = finalText()) {
                setResponse(platform::Response::Completed);
                m_result.assign(*text);
                postClose();
            }
        }
        return result;
    }

    Level takeCloseEvent() override {
        Level result = WindowFrame::takeCloseEvent();
        if (response() == platform::Response::Completed) return result;
        const bool committed = commit();
        if (committed && sameRtf(m_rtf.value(), m_argument)) {
            m_result.assign(m_argument);
            return result;
        }
        // Only "No" throws the edits away; Escape and the close button bring them back with "Yes".
        const int answer = platform::message(
            kChangedQuestion, kChangedCaption, platform::MessageIcon::Exclamation,
            platform::Button::Yes | platform::Button::No, platform::Button::Yes, platform::Button::Yes);
        if (answer == platform::Button::No) {
            m_result.assign(m_argument);
            return result;
        }
        if (std::optional<std::string> text = finalText()) {
            m_result.assign(*text);
            return result;
        }
        // The text could not be given back whole: the editor stays open with it.
        window().cancelClose();
        setResponse(platform::Response::None);
        return result;
    }

private:
    // Makes the host write a changed document into LOC:RTF, as it does when the text loses the
    // focus. False when the document does not fit there (the host then leaves LOC:RTF as it was).
    bool commit() {
        richtext::IRichTextEdit* edit = m_editor.PROPS;
        if (!edit || (!edit->IsModified() && !m_replaced)) return true;
        platform::clearError();
        edit->SaveDocument();
        return platform::errorCode() != platform::kFileSystemError;
    }

    // The text to give back, or nothing (and the user told why) when it is longer than what the
    // editor or the caller can hold.
    std::optional<std::string> finalText() {
        const std::size_t room = std::min(m_capacity, m_rtf.size());
        std::size_t length = 0;
        if (!commit()) {
            length = m_editor.PROPS ? m_editor.PROPS->GetTextAsString(richtext::kChosenFormat).size() : 0;
            length = std::max(length, m_rtf.size() + 1);
        } else {
            length = m_rtf.value().size();
        }
        if (length <= room) return std::string(m_rtf.value());
        platform::message(tooLongMessage(length, room), kTooLongCaption, platform::MessageIcon::Exclamation,
                          platform::Button::Ok);
        m_editor.Activate();
        return std::nullopt;
    }

    std::string m_argument;
    std::string m_title;
    std::size_t m_capacity;
    platform::FixedText m_header{kHeaderSize};
    platform::FixedText m_rtf{kEditorBufferSize};
    platform::FixedText m_result{kEditorBufferSize};
    editor::RtfEditorClass m_editor;
    int m_mainSheet = 0;
    int m_bottomSheet = 0;
    bool m_replaced = false;
};

} // namespace

std::string tooLongMessage(std::size_t length, std::size_t room) {
    return "The RTF is " + std::to_string(length) + " characters long, but only " + std::to_string(room) +
           " characters can be brought back to the main window.|Shorten the text, or save it to a file with "
           "the toolbar's Save button.";
}

bool sameRtf(std::string_view a, std::string_view b) {
    a = platform::trimTrailingBlanks(a);
    b = platform::trimTrailingBlanks(b);
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string RTFEditor(std::string_view rtf, std::string_view title, std::size_t capacity) {
    platform::Window window;
    platform::Resizer resizer;
    EditorWindowFrame frame(window, resizer, rtf, title, capacity);
    frame.run();
    return frame.result();
}

} // namespace shell
