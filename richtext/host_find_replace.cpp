// Find and Replace of the control: the search range from a start position, the rule that a search
// from the edge of the match already selected skips that match, and replace-all as one edit that
// never searches what it inserted.
#include "richtext/host_control.h"

namespace richtext {

namespace {

struct SearchRange {
    std::int32_t from = 0; // where the search starts
    std::int32_t to = 0;   // where it ends: the text's end (down) or its start (up)
};

std::uint32_t engineSearchFlags(int flags) {
    std::uint32_t wParam = (flags & SearchFlag::Up) ? 0 : richedit::FR_DOWN;
    if (flags & SearchFlag::MatchCase) wParam |= richedit::FR_MATCHCASE;
    if (flags & SearchFlag::WholeWord) wParam |= richedit::FR_WHOLEWORD;
    return wParam;
}

} // namespace

int RichTextControl::Find(const char* text, int flags, std::int32_t start) {
    if (!HasWindow() || !text || !*text) return -1;
    if (!(flags & SearchFlag::DontRemember)) m_findText = text;
    const bool up = flags & SearchFlag::Up;
    const std::int32_t length = m_edit->TextLength();
    if (start == -1) start = m_filter.exGetSel().cpMax;
    SearchRange range = up ? SearchRange{start == 0 ? length : start, 0} : SearchRange{start, length};
    const std::uint32_t wParam = engineSearchFlags(flags);
    const richedit::CharRange selected = m_filter.exGetSel();
    richedit::CharRange found;
    int match = m_filter.findTextEx(wParam, range.from, range.to, text, &found);
    // A match at the search's own edge that is the one already found (selected) is looked past;
    // any other match there, such as one at the very start of the text, is a match.
    const bool atEdge = up ? found.cpMax == range.from : found.cpMin == range.from;
    if (match >= 0 && atEdge && found == selected) {
        range.from = up ? found.cpMin : found.cpMax;
        match = m_filter.findTextEx(wParam, range.from, range.to, text, &found);
    }
    if (match < 0) return -1;
    m_edit->GetSelection()->Set(found.cpMin, found.cpMax);
    m_edit->ScrollCaret();
    return found.cpMin;
}

int RichTextControl::Replace(const char* findText, const char* replaceText, int flags, std::int32_t start) {
    if (!HasWindow() || m_edit->IsReadOnly() || !findText || !*findText) return -1;
    if (!(flags & SearchFlag::DontRemember)) {
        m_findText = findText;
        m_replaceText = replaceText ? std::optional<std::string>(replaceText) : std::nullopt;
    }
    const std::string replacement = replaceText ? replaceText : "";
    const bool up = flags & SearchFlag::Up;
    const bool all = flags & SearchFlag::ReplaceAll;
    const std::int32_t length = m_edit->TextLength();
    if (start == -1) start = m_filter.exGetSel().cpMax;
    const SearchRange range = up ? SearchRange{start == 0 ? length : start, 0} : SearchRange{start, length};
    const std::uint32_t wParam = engineSearchFlags(flags);
    if (all) {
        // One pass over the span and one edit: undoable as a whole, and one change for the sink.
        richedit::CharRange last;
        const int replaced = m_filter.replaceAll(wParam, range.from, range.to, findText, replacement, &last);
        return replaced > 0 ? last.cpMin : -1;
    }
    richedit::CharRange found;
    if (m_filter.findTextEx(wParam, range.from, range.to, findText, &found) < 0) return -1;
    m_filter.exSetSel(found);
    m_filter.replaceSel(replacement, true);
    return -1;
}

} // namespace richtext
