// Character and paragraph properties: the words that change the group's state, and the formats the
// sink receives, built from that state and the header tables.
#include "richedit/rtf/rtf_reader_impl.h"

#include <algorithm>

namespace rtf {

using namespace reader;

namespace {

// Character properties that are one switch each.
constexpr std::array<bool CharState::*, kKeywordCount> makeCharToggles() {
    // Entries left null mark keywords that are not one plain switch; charWord tests the pointer
    // before using it, so any keyword can index the table by its enum value.
    std::array<bool CharState::*, kKeywordCount> t{};
    t[std::size_t(Keyword::B)] = &CharState::bold;
    t[std::size_t(Keyword::I)] = &CharState::italic;
    t[std::size_t(Keyword::Strike)] = &CharState::strike;
    t[std::size_t(Keyword::Hidden)] = &CharState::hidden;
    t[std::size_t(Keyword::Caps)] = &CharState::caps;
    t[std::size_t(Keyword::SmallCaps)] = &CharState::smallCaps;
    t[std::size_t(Keyword::Protect)] = &CharState::protect;
    return t;
}
constexpr auto kCharToggles = makeCharToggles();

// The underline kind each underline word switches on (\ul0 and \ulnone switch any off).
constexpr std::array<Underline, kKeywordCount> makeUnderlines() {
    // Keywords not listed keep the value-initialized entry; charWord takes an entry that differs
    // from Underline::None as an underline word.
    std::array<Underline, kKeywordCount> t{};
    t[std::size_t(Keyword::Ul)] = Underline::Single;
    t[std::size_t(Keyword::UlDotted)] = Underline::Dotted;
    t[std::size_t(Keyword::UlDash)] = Underline::Dash;
    t[std::size_t(Keyword::UlDashDot)] = Underline::DashDot;
    t[std::size_t(Keyword::UlDashDotDot)] = Underline::DashDotDot;
    t[std::size_t(Keyword::UlDouble)] = Underline::Double;
    t[std::size_t(Keyword::UlWords)] = Underline::Words;
    t[std::size_t(Keyword::UlWave)] = Underline::Wave;
    t[std::size_t(Keyword::UlThick)] = Underline::Thick;
    return t;
}
constexpr auto kUnderlines = makeUnderlines();

// Paragraph lengths taken as given, in twips.
constexpr std::array<std::int32_t ParaState::*, kKeywordCount> makeParaLengths() {
    // A null member pointer marks a keyword that is not a plain length; paraWord stores the
    // parameter of a listed word unchanged, without clamping.
    std::array<std::int32_t ParaState::*, kKeywordCount> t{};
    t[std::size_t(Keyword::Li)] = &ParaState::leftIndent;
    t[std::size_t(Keyword::Ri)] = &ParaState::rightIndent;
    t[std::size_t(Keyword::Fi)] = &ParaState::firstIndent;
    t[std::size_t(Keyword::Sb)] = &ParaState::spaceBefore;
    t[std::size_t(Keyword::Sa)] = &ParaState::spaceAfter;
    t[std::size_t(Keyword::Sl)] = &ParaState::lineSpacing;
    return t;
}
constexpr auto kParaLengths = makeParaLengths();

// Keeps the first tabCount stops sorted by position. Example: with stops at 720 and 1440, adding
// 1080 finds 1440 by lower_bound, shifts it one place right and writes the new stop before it,
// giving 720, 1080, 1440.
void addTab(ParaState& para, std::int32_t position, TabAlignment alignment) {
    TabStop stop{position, alignment, para.nextTabLeader};
    // The leader was already copied into the stop, so resetting here makes \tqr, \tldot and the
    // like apply only to the next \tx or \tb.
    para.nextTabAlignment = TabAlignment::Left;
    para.nextTabLeader = TabLeader::None;
    auto* begin = para.tabs.data();
    auto* end = begin + para.tabCount;
    auto* it = std::lower_bound(begin, end, position,
                                [](const TabStop& s, std::int32_t pos) { return s.positionTwips < pos; });
    // A stop at a position already present replaces it, so the count does not grow and this works
    // even when the array is full.
    if (it != end && it->positionTwips == position) {
        *it = stop;
        return;
    }
    // This check comes before move_backward because writing to end + 1 needs a free slot; once the
    // array is full, new positions are dropped.
    if (para.tabCount >= kMaxTabStops) return;
    std::move_backward(it, end, end + 1);
    *it = stop;
    ++para.tabCount;
}

} // namespace

// Order matters: the toggle table, then the underline table, and only then the switch for words
// that take other values.
void ReaderImpl::charWord(const Word& w) {
    CharState& c = top().chars;
    const std::size_t k = std::size_t(w.keyword);
    if (kCharToggles[k]) {
        c.*kCharToggles[k] = w.on();
        return;
    }
    if (kUnderlines[k] != Underline::None) {
        c.underline = w.on() ? kUnderlines[k] : Underline::None;
        return;
    }
    const std::int32_t p = w.param;
    const bool has = w.hasParam;
    switch (w.keyword) {
    case Keyword::Plain: {
        // The link index survives \plain, so a formatting reset inside link text does not end the
        // link.
        const std::int32_t link = c.link;
        c = CharState{};
        c.link = link;
        break;
    }
    case Keyword::UlNone:
        c.underline = Underline::None;
        break;
    case Keyword::Super:
        c.vertical = VerticalPosition::Superscript;
        break;
    case Keyword::Sub:
        c.vertical = VerticalPosition::Subscript;
        break;
    case Keyword::NoSuperSub:
        c.vertical = VerticalPosition::Baseline;
        break;
    case Keyword::Up:
        c.offsetHalfPoints = std::clamp(has ? p : 6, -32767, 32767);
        break;
    case Keyword::Dn:
        c.offsetHalfPoints = -std::clamp(has ? p : 6, -32767, 32767);
        break;
    case Keyword::Fs:
        // A missing or non-positive size means 24 half-points. The cap of 3276 keeps buildFormat's
        // sizeTwips at or below 32760 (3276 * 10).
        c.halfPoints = (has && p > 0) ? std::min(p, 3276) : 24;
        break;
    // Index 0 means automatic whatever the table's first entry says, as word processors write it.
    case Keyword::Cf:
        // -1 stands for automatic; buildFormat skips negative indices and leaves the automatic
        // flag set.
        c.textColor = has && p > 0 ? p : -1;
        break;
    case Keyword::Cb:
    case Keyword::Highlight:
        c.backColor = has && p > 0 ? p : -1;
        break;
    case Keyword::Lang:
        // Clamped to 16 bits, so a negative parameter becomes 0 and a larger one becomes 0xFFFF.
        c.lang = std::uint16_t(std::clamp(p, 0, 0xFFFF));
        break;
    default:
        break;
    }
}

void ReaderImpl::paraWord(const Word& w) {
    // Inside a list level, only \li and \fi count, and they go to the level; every other paragraph
    // word is dropped there.
    if (top().dest == Dest::ListLevel) {
        listLevelIndent(w);
        return;
    }
    ParaState& para = top().para;
    const std::size_t k = std::size_t(w.keyword);
    if (kParaLengths[k]) {
        para.*kParaLengths[k] = w.param;
        // Bit 1 means the left indent was given and bit 2 the first-line indent; buildPara lets a
        // list level's indents fill only the ones not given here.
        if (w.keyword == Keyword::Li) para.indentsGiven |= 1;
        if (w.keyword == Keyword::Fi) para.indentsGiven |= 2;
        return;
    }
    switch (w.keyword) {
    case Keyword::Pard:
        // Resets every paragraph property, including tabs, the list reference and the in-table
        // flag.
        para = ParaState{};
        break;
    case Keyword::Ql:
        para.alignment = Alignment::Left;
        break;
    case Keyword::Qr:
        para.alignment = Alignment::Right;
        break;
    case Keyword::Qc:
        para.alignment = Alignment::Center;
        break;
    case Keyword::Qj:
        para.alignment = Alignment::Justify;
        break;
    case Keyword::SlMult:
        para.lineSpacingMultiple = w.on();
        break;
    case Keyword::Tx:
        addTab(para, w.param, para.nextTabAlignment);
        break;
    case Keyword::Tb:
        // Bar tabs go through addTab as well, so they also take the pending leader and clear the
        // pending alignment.
        addTab(para, w.param, TabAlignment::Bar);
        break;
    case Keyword::Tqr:
        para.nextTabAlignment = TabAlignment::Right;
        break;
    case Keyword::Tqc:
        para.nextTabAlignment = TabAlignment::Center;
        break;
    case Keyword::Tqdec:
        para.nextTabAlignment = TabAlignment::Decimal;
        break;
    case Keyword::TlDot:
        para.nextTabLeader = TabLeader::Dots;
        break;
    case Keyword::TlHyph:
        para.nextTabLeader = TabLeader::Dashes;
        break;
    case Keyword::TlUl:
        para.nextTabLeader = TabLeader::Underline;
        break;
    case Keyword::TlTh:
        para.nextTabLeader = TabLeader::Thick;
        break;
    case Keyword::TlEq:
        para.nextTabLeader = TabLeader::Equals;
        break;
    case Keyword::RtlPar:
        para.rightToLeft = true;
        break;
    case Keyword::LtrPar:
        para.rightToLeft = false;
        break;
    case Keyword::PageBB:
        para.pageBreakBefore = w.on();
        break;
    default:
        break;
    }
}

CharFormat ReaderImpl::buildFormat(const CharState& cs) const {
    CharFormat f;
    // An unknown font index leaves the format's default face, charset and family; an empty name
    // keeps the default face.
    if (const FontEntry* font = findFont(cs.font)) {
        if (!font->name.empty()) f.face = font->name;
        f.charset = font->charset;
        f.pitchAndFamily = font->pitchAndFamily;
    }
    f.sizeTwips = cs.halfPoints * 10;
    f.weight = cs.bold ? 700 : 400;
    f.italic = cs.italic;
    f.underline = cs.underline;
    f.strikeout = cs.strike;
    f.hidden = cs.hidden;
    f.caps = cs.caps;
    f.smallCaps = cs.smallCaps;
    f.protect = cs.protect;
    f.vertical = cs.vertical;
    f.offsetTwips = cs.offsetHalfPoints * 10;
    // A color is used only when its index lies inside the color table and the entry is not
    // automatic; otherwise autoTextColor keeps its default.
    if (cs.textColor >= 0 && std::size_t(cs.textColor) < m_colors.size() &&
        !m_colors[std::size_t(cs.textColor)].automatic) {
        f.autoTextColor = false;
        f.textColor = m_colors[std::size_t(cs.textColor)].color;
    }
    if (cs.backColor >= 0 && std::size_t(cs.backColor) < m_colors.size() &&
        !m_colors[std::size_t(cs.backColor)].automatic) {
        f.autoBackColor = false;
        f.backColor = m_colors[std::size_t(cs.backColor)].color;
    }
    f.lcid = cs.lang;
    // A negative or out-of-range link index leaves the text unlinked.
    if (cs.link >= 0 && std::size_t(cs.link) < m_links.size()) {
        f.link = true;
        f.linkTarget = m_links[std::size_t(cs.link)];
    }
    return f;
}

ParaFormat ReaderImpl::buildPara(const ParaState& p) const {
    ParaFormat f;
    f.alignment = p.alignment;
    f.leftIndent = p.leftIndent;
    f.rightIndent = p.rightIndent;
    f.firstIndent = p.firstIndent;
    f.spaceBefore = p.spaceBefore;
    f.spaceAfter = p.spaceAfter;
    f.lineSpacing = p.lineSpacing;
    f.lineSpacingMultiple = p.lineSpacingMultiple;
    // Only the first tabCount entries of the fixed array hold stops.
    f.tabs.assign(p.tabs.begin(), p.tabs.begin() + p.tabCount);
    f.numbering = p.numbering;
    f.numberingStyle = p.numberingStyle;
    f.numberingStart = p.numberingStart;
    f.numberingTab = p.numberingTab;
    f.bulletChar = p.bulletChar;
    f.rightToLeft = p.rightToLeft;
    f.pageBreakBefore = p.pageBreakBefore;
    // A list of the list table decides the numbering; \ls and list ids that name nothing are ignored,
    // and the paragraph keeps what its \pn said.
    if (p.listOverride != 0) {
        auto o = m_overrides.find(p.listOverride);
        if (o != m_overrides.end()) {
            auto l = m_lists.find(o->second);
            if (l != m_lists.end() && !l->second.empty()) {
                // An \ilvl above the list's last level falls back to that last level: \ilvl5 in a
                // list of three levels uses level 2.
                const std::size_t index =
                    std::min<std::size_t>(std::size_t(p.listLevel), l->second.size() - 1);
                const ListLevelInfo& level = l->second[index];
                f.numbering = level.numbering;
                f.numberingStyle = level.style;
                f.numberingStart = level.start;
                f.bulletChar = level.bulletChar;
                // Only a numbered level of a list that is not simple keeps its list identity and
                // level text; otherwise the paragraph gets the level's numbering without them.
                if (f.numbering != Numbering::None && !level.ofSimpleList) {
                    f.listId = p.listOverride;
                    f.listLevel = std::int32_t(index);
                    f.levelText = level.levelText;
                }
                // A level's indents apply only where the paragraph gave none of its own and the
                // level did give one.
                if (!(p.indentsGiven & 1) && (level.indentsGiven & 1)) f.leftIndent = level.leftIndent;
                if (!(p.indentsGiven & 2) && (level.indentsGiven & 2)) f.firstIndent = level.firstIndent;
            }
        }
    }
    return f;
}

} // namespace rtf
