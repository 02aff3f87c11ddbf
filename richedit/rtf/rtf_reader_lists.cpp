// Numbered and bulleted paragraphs: the list table and its overrides (\ls, \ilvl), and the older \pn
// groups, which describe the paragraph of the group around them.
#include "richedit/rtf/rtf_list_table.h"
#include "richedit/rtf/rtf_reader_impl.h"

#include "base/utf8.h"

#include <algorithm>

namespace rtf {

using namespace reader;

namespace {

// Bullets that only make sense in a symbol font stand for the ordinary bullet.
std::uint32_t bulletFrom(char32_t ch) {
    if (ch < 0x20 || ch == 0xB7 || (ch >= 0xE000 && ch <= 0xF8FF) || ch > 0x10FFFF) return 0x2022;
    return ch;
}

NumberingStyle styleFromAffixes(std::u32string_view before, std::u32string_view after) {
    const bool open = !before.empty() && before.back() == U'(';
    const bool close = !after.empty() && after.front() == U')';
    if (open && close) return NumberingStyle::Parens;
    if (close) return NumberingStyle::Paren;
    if (!after.empty() && after.front() == U'.') return NumberingStyle::Period;
    return NumberingStyle::Plain;
}

// The numbering kind each legacy \pn word sets.
constexpr std::array<Numbering, kKeywordCount> makePnKinds() {
    std::array<Numbering, kKeywordCount> t{};
    t[std::size_t(Keyword::PnBullet)] = Numbering::Bullet;
    t[std::size_t(Keyword::PnDec)] = Numbering::Arabic;
    t[std::size_t(Keyword::PnLcltr)] = Numbering::LowerLetter;
    t[std::size_t(Keyword::PnUcltr)] = Numbering::UpperLetter;
    t[std::size_t(Keyword::PnLcrm)] = Numbering::LowerRoman;
    t[std::size_t(Keyword::PnUcrm)] = Numbering::UpperRoman;
    return t;
}
constexpr auto kPnKinds = makePnKinds();

} // namespace

// ---- \listtable, \listoverridetable, and \ls / \ilvl in paragraphs ----

void ReaderImpl::listWord(const Word& w) {
    Group& g = top();
    const std::int32_t p = w.param;
    switch (w.keyword) {
    case Keyword::ListTable:
        g.dest = Dest::ListTable;
        break;
    case Keyword::List:
        if (g.dest == Dest::ListTable) {
            g.dest = Dest::List;
            m_listId = 0;
            m_listSimple = false;
            m_listLevels.clear();
        }
        break;
    case Keyword::ListLevel:
        if (g.dest == Dest::List) {
            g.dest = Dest::ListLevel;
            m_level = ListLevelInfo{};
        }
        break;
    case Keyword::LevelText:
        if (g.dest == Dest::ListLevel) {
            g.dest = Dest::LevelText;
            m_levelText.clear();
        } else {
            skipGroup();
        }
        break;
    case Keyword::ListOverrideTable:
        g.dest = Dest::ListOverrideTable;
        break;
    case Keyword::ListOverride:
        if (g.dest == Dest::ListOverrideTable) {
            g.dest = Dest::ListOverride;
            m_overrideLs = 0;
            m_overrideListId = 0;
        }
        break;
    case Keyword::ListId:
        if (g.dest == Dest::List)
            m_listId = p;
        else if (g.dest == Dest::ListOverride)
            m_overrideListId = p;
        break;
    case Keyword::ListSimple:
        if (g.dest == Dest::List) m_listSimple = w.on();
        break;
    case Keyword::LevelNfc:
        if (g.dest == Dest::ListLevel) m_level.numbering = numberingFromNfc(p);
        break;
    case Keyword::LevelStartAt:
        // Word processors number from 0 to 32767; a start beyond that is no number they show.
        if (g.dest == Dest::ListLevel) m_level.start = std::clamp(p, 0, 32767);
        break;
    case Keyword::Ls:
        if (g.dest == Dest::ListOverride)
            m_overrideLs = p;
        else
            g.para.listOverride = p;
        break;
    case Keyword::Ilvl:
        g.para.listLevel = std::clamp(p, 0, 8);
        break;
    default:
        break;
    }
}

void ReaderImpl::levelTextEnded() {
    // The text is a length, then literal characters with the level placeholders \'00-\'08.
    std::u32string_view text(m_levelText);
    if (!text.empty()) {
        const std::size_t length = text.front();
        text.remove_prefix(1);
        if (length < text.size())
            text = text.substr(0, length);
        else if (!text.empty() && text.back() == U';')
            text.remove_suffix(1);
    }
    m_level.text.assign(text.substr(0, kMaxLevelText));
    std::size_t first = std::u32string_view::npos;
    std::size_t last = std::u32string_view::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] < 9) {
            if (first == std::u32string_view::npos) first = i;
            last = i;
        }
    }
    // The bullet is read in the level's font once the level is complete (its \f may follow, and so
    // may its \levelnfc).
    for (char32_t ch : text)
        if (ch >= 0x20) {
            m_level.bulletCode = ch;
            break;
        }
    m_level.numberless = first == std::u32string_view::npos;
    if (first != std::u32string_view::npos) {
        std::u32string_view after = text.substr(last + 1);
        if (!after.empty() && after.back() == U';') after.remove_suffix(1);
        m_level.style = styleFromAffixes(text.substr(0, first), after);
    }
}

void ReaderImpl::listLevelEnded() {
    if (m_level.numberless && m_level.numbering != Numbering::Bullet)
        m_level.style = NumberingStyle::NoNumber;
    // A level text its style cannot say ("%1.%2.", "Step %1:") is kept as it is.
    if (m_level.numbering != Numbering::Bullet && !m_level.numberless) {
        const int index = int(m_listLevels.size());
        std::string text;
        for (char32_t ch : m_level.text) {
            if (ch <= char32_t(kMaxListLevel))
                text += char(ch);
            else if (ch >= 0x20)
                base::appendUtf8(text, ch);
        }
        if (text != styleLevelText(m_level.style, index)) m_level.levelText = std::move(text);
    }
    if (m_level.numbering == Numbering::Bullet && m_level.bulletCode != 0) {
        const FontEntry* font = findFont(m_level.font);
        m_level.bulletChar =
            bulletFromFontCode(font ? std::string_view(font->name) : std::string_view(), m_level.bulletCode);
    }
    if (m_listLevels.size() < kMaxListLevels) m_listLevels.push_back(m_level);
}

// \li and \fi inside a level are the level's indents; other paragraph words there mean nothing.
void ReaderImpl::listLevelIndent(const Word& w) {
    if (w.keyword == Keyword::Li) {
        m_level.leftIndent = w.param;
        m_level.indentsGiven |= 1;
    } else if (w.keyword == Keyword::Fi) {
        m_level.firstIndent = w.param;
        m_level.indentsGiven |= 2;
    }
}

// ---- legacy numbering: describes the paragraph of the group around \pn ----

void ReaderImpl::pnWord(const Word& w) {
    Group& g = top();
    switch (w.keyword) {
    case Keyword::Pn:
        if (isTextDest(g.dest) && m_stack.size() >= 2) {
            g.dest = Dest::Pn;
            g.pnTarget = std::int32_t(m_stack.size() - 2);
            m_pnBefore.clear();
            m_pnAfter.clear();
        } else {
            skipGroup();
        }
        return;
    case Keyword::PnTxtA:
    case Keyword::PnTxtB:
        if (g.dest == Dest::Pn)
            g.dest = w.keyword == Keyword::PnTxtA ? Dest::PnTextAfter : Dest::PnTextBefore;
        else
            skipGroup();
        return;
    case Keyword::PnF:
        // The number's font: its text (a symbol font's bullet byte) is read in that font's code page.
        if (g.dest == Dest::Pn && w.hasParam) g.chars.font = w.param;
        return;
    default:
        break;
    }
    ParaState& para = pnPara();
    switch (w.keyword) {
    case Keyword::PnBody:
        if (para.numbering == Numbering::None || para.numbering == Numbering::Bullet)
            para.numbering = Numbering::Arabic;
        break;
    case Keyword::PnCont:
        para.numberingStyle = NumberingStyle::NoNumber;
        break;
    case Keyword::PnStart:
        para.numberingStart = w.param;
        break;
    case Keyword::PnIndent:
        para.numberingTab = w.param;
        break;
    default: // the kind words
        para.numbering = kPnKinds[std::size_t(w.keyword)];
        break;
    }
}

ParaState& ReaderImpl::pnPara() {
    const std::int32_t target = top().pnTarget;
    if (top().dest == Dest::Pn && target >= 0 && std::size_t(target) < m_stack.size())
        return m_stack[std::size_t(target)].para;
    return m_scratchPara;
}

void ReaderImpl::pnEnded(ParaState& para) {
    if (para.numbering == Numbering::Bullet) {
        const std::u32string before = toU32(m_pnBefore);
        if (before.size() == 1) para.bulletChar = bulletFrom(before[0]);
    } else if (para.numberingStyle != NumberingStyle::NoNumber) {
        para.numberingStyle = styleFromAffixes(toU32(m_pnBefore), toU32(m_pnAfter));
    }
}

} // namespace rtf
