// Find and Find and Replace. The search itself (range, direction, selecting the match, undo) is the
// control's; the dialogs keep the texts and options, say when nothing is found, and make sure a
// Replace press replaces the very match the user sees selected, or else looks for the next one.
#include "editor/search_dialogs.h"

#include "base/utf8.h"
#include "platform/beep.h"
#include "platform/dialogs.h"
#include "platform/threads.h"
#include "platform/window.h"
#include "richtext/rich_text_control.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace editor {

namespace {

namespace Event = platform::Event;
using platform::Window;
namespace SearchFlag = richtext::SearchFlag;

// Room of the texts' variables: 255 bytes and the terminator.
constexpr int kTextRoom = 256;

class SearchDialog {
public:
    SearchDialog(bool replacing, richtext::IRichTextControl* control)
        : m_replacing(replacing), m_control(control) {
        if (m_control) m_owner = m_control->GetOwner();
        if (!m_owner) m_owner = platform::launcherWindow(platform::currentThread());
    }

    void run(std::string_view text) {
        Window w;
        if (m_owner) w.setOwner(m_owner);
        if (!w.open(QString::fromLatin1(m_replacing ? kReplaceWindow : kFindWindow))) {
            postToOwner(EventSearchEnded);
            return;
        }
        m_window = &w;
        w.bind("?STEXT", platform::BoundVariable::cstring(m_search, sizeof m_search));
        if (m_replacing) w.bind("?RTEXT", platform::BoundVariable::cstring(m_replace, sizeof m_replace));
        w.bind("?WHOLEWORD", platform::BoundVariable::byte(m_wholeWord));
        w.bind("?DOWN", platform::BoundVariable::byte(m_direction));
        w.bind("?MATCHCASE", platform::BoundVariable::byte(m_matchCase));
        startTexts(text);
        w.display();
        w.select(w.controlNumber("?STEXT"));

        const int find = w.controlNumber("?FIND");
        const int replace = w.controlNumber("?REPLACE");
        const int replaceAll = w.controlNumber("?REPLACEALL");
        const int cancel = w.controlNumber("?CANCEL");
        while (w.nextEvent()) {
            const int accepted = w.accepted();
            if (!accepted) continue;
            if (accepted == cancel) {
                if (m_replacing) postToOwner(m_found ? EventSearchFound : EventSearchEnded);
                w.post(Event::CloseWindow);
                continue;
            }
            if (accepted != find && accepted != replace && accepted != replaceAll) continue;
            // Texts typed but not yet accepted (Enter pressed the button) count as they stand.
            w.update();
            if (accepted == find)
                findNext();
            else if (accepted == replace)
                replaceOne();
            else
                replaceEvery();
        }
        m_window = nullptr;
        w.close();
        postToOwner(m_replacing || m_found ? EventSearchFound : EventSearchEnded);
    }

private:
    // The control, while the window that owns it is open: a dialog never calls a control that
    // is gone.
    richtext::IRichTextControl* control() const {
        if (!m_control || !m_owner) return m_control;
        const auto& open = Window::openWindows();
        return std::find(open.begin(), open.end(), m_owner) != open.end() ? m_control : nullptr;
    }

    void startTexts(std::string_view text) {
        std::string given(text);
        while (!given.empty() && given.back() == ' ')
            given.pop_back();
        richtext::IRichTextControl* c = control();
        richtext::ISelection* selection = c && c->GetEdit() ? c->GetEdit()->GetSelection() : nullptr;
        if (!given.empty()) {
            copyText(m_search, given);
        } else if (selection) {
            selection->GetSelectedText(kTextRoom, m_search);
            if (m_search[0] == '\0') c->GetFindText(kTextRoom, m_search);
        }
        if (m_replacing && c) c->GetReplaceText(kTextRoom, m_replace);
    }

    static void copyText(char (&to)[kTextRoom], const std::string& text) {
        // Cut at a character's start: the variable never holds half a character.
        const std::size_t n = base::utf8CutLength(text, std::size_t(kTextRoom - 1));
        std::memcpy(to, text.data(), n);
        to[n] = '\0';
    }

    int searchFlags() const {
        int flags = 0;
        if (m_direction == 0) flags |= SearchFlag::Up;
        if (m_matchCase) flags |= SearchFlag::MatchCase;
        if (m_wholeWord) flags |= SearchFlag::WholeWord;
        return flags;
    }

    // Searches from the selection; true when a match is selected now.
    bool search() {
        richtext::IRichTextControl* c = control();
        const int flags = searchFlags();
        const int position = c ? c->Find(m_search, flags, -1) : -1;
        if (position < 0) {
            notFound();
            return false;
        }
        m_found = true;
        m_position = position;
        m_lastFlags = flags;
        m_matchText = m_search;
        m_match = currentSelection();
        return true;
    }

    void findNext() {
        if (search() && m_window) m_window->display();
    }

    // The first press after a Find Next replaces the match it selected, when that is still the
    // selection and still what is searched for; any other press finds the next match and replaces it.
    void replaceOne() {
        if (!m_found || !stillTheMatch()) {
            m_found = false;
            if (!search()) return;
        }
        richtext::IRichTextControl* c = control();
        if (!c || c->GetEdit()->IsReadOnly()) {
            m_found = false;
            notFound();
            return;
        }
        // The match starts at the position: searched for downwards from there, it is the match
        // itself, whichever way the search that found it went.
        c->Replace(m_search, m_replace, (m_lastFlags & ~SearchFlag::Up) | SearchFlag::DontRemember,
                   m_position);
        if (m_window) m_window->display();
        m_found = false;
    }

    void replaceEvery() {
        richtext::IRichTextControl* c = control();
        const int result =
            c ? c->Replace(m_search, m_replace, SearchFlag::ReplaceAll | searchFlags(), -1) : -1;
        if (result < 0) {
            notFound();
            return;
        }
        m_found = true;
        m_match = {-1, -1}; // a Replace press after this one searches afresh
        if (m_window) m_window->display();
    }

    bool stillTheMatch() {
        return m_position >= 0 && m_matchText == m_search && m_lastFlags == searchFlags() &&
               currentSelection() == m_match && m_match.first == m_position;
    }

    std::pair<std::int32_t, std::int32_t> currentSelection() {
        std::int32_t start = -1, end = -1;
        richtext::IRichTextControl* c = control();
        if (c && c->GetEdit() && c->GetEdit()->GetSelection())
            c->GetEdit()->GetSelection()->Get(&start, &end);
        return {start, end};
    }

    void notFound() {
        platform::beep();
        platform::message("\"" + std::string(m_search) + "\" not found.", kSearchCaption,
                          platform::MessageIcon::Exclamation, platform::Button::Ok);
    }

    // The launcher ends its wait at the first end event: a second one would stay queued on the
    // editor's window and end the wait of the next dialog the moment it began.
    void postToOwner(int event) {
        if (m_endPosted) return;
        m_endPosted = true;
        const auto& open = Window::openWindows();
        if (m_owner && std::find(open.begin(), open.end(), m_owner) != open.end())
            platform::post(event, 0, m_owner->property(0, platform::PropId::Thread).toInt32());
    }

    const bool m_replacing;
    richtext::IRichTextControl* const m_control;
    Window* m_owner = nullptr;
    Window* m_window = nullptr;
    char m_search[kTextRoom] = {};
    char m_replace[kTextRoom] = {};
    std::uint8_t m_wholeWord = 0;
    std::uint8_t m_direction = 1; // 0 up, 1 down
    std::uint8_t m_matchCase = 0;
    bool m_found = false;
    bool m_endPosted = false;
    std::int32_t m_position = -1;                          // start of the last match found
    int m_lastFlags = 0;                                   // the flags it was found with
    std::string m_matchText;                               // the text it was found as
    std::pair<std::int32_t, std::int32_t> m_match{-1, -1}; // the selection it left
};

} // namespace

void FindDialog(std::string_view text, richtext::IRichTextControl* control) {
    SearchDialog(false, control).run(text);
}

void ReplaceDialog(std::string_view text, richtext::IRichTextControl* control) {
    SearchDialog(true, control).run(text);
}

} // namespace editor
