// Conversions between the engine's format records (CHARFORMAT2, PARAFORMAT2) and rtf formats.
#include "richedit/rich_edit_internal.h"

#include "base/utf8.h"

#include <algorithm>
#include <cstring>

namespace richedit {

// ---- character formats ----------------------------------------------------------------------

void toCharFormat2(const rtf::CharFormat& f, CharFormat2& to) {
    to.dwMask = CFM_ALL2;
    std::uint32_t e = 0;
    if (f.bold()) e |= CFE_BOLD;
    if (f.italic) e |= CFE_ITALIC;
    if (f.underline != rtf::Underline::None) e |= CFE_UNDERLINE;
    if (f.strikeout) e |= CFE_STRIKEOUT;
    if (f.protect) e |= CFE_PROTECTED;
    if (f.link) e |= CFE_LINK;
    if (f.smallCaps) e |= CFE_SMALLCAPS;
    if (f.caps) e |= CFE_ALLCAPS;
    if (f.hidden) e |= CFE_HIDDEN;
    if (f.vertical == rtf::VerticalPosition::Subscript) e |= CFE_SUBSCRIPT;
    if (f.vertical == rtf::VerticalPosition::Superscript) e |= CFE_SUPERSCRIPT;
    if (f.autoTextColor) e |= CFE_AUTOCOLOR;
    if (f.autoBackColor) e |= CFE_AUTOBACKCOLOR;
    to.dwEffects = e;
    to.yHeight = f.sizeTwips;
    to.yOffset = f.offsetTwips;
    to.crTextColor = f.textColor;
    to.bCharSet = f.charset;
    to.bPitchAndFamily = f.pitchAndFamily;
    std::memset(to.szFaceName, 0, sizeof to.szFaceName);
    // Cut at a character boundary so that the name stays valid UTF-8.
    const std::size_t n = base::utf8CutLength(f.face, sizeof to.szFaceName - 1);
    std::memcpy(to.szFaceName, f.face.data(), n);
    to.wWeight = f.weight;
    to.sSpacing = 0;
    to.crBackColor = f.backColor;
    to.lcid = f.lcid;
    to.sStyle = 0;
    to.wKerning = 0;
    to.bUnderlineType = std::uint8_t(f.underline);
    to.bAnimation = 0;
    to.bRevAuthor = 0;
}

void applyCharFormat2(const CharFormat2& from, rtf::CharFormat& t) {
    const std::uint32_t m = from.dwMask;
    const std::uint32_t e = from.dwEffects;
    if (m & CFM_BOLD) t.weight = (e & CFE_BOLD) ? 700 : 400;
    if ((m & CFM_WEIGHT) && from.wWeight != 0) t.weight = std::clamp<std::uint16_t>(from.wWeight, 1, 1000);
    if (m & CFM_ITALIC) t.italic = e & CFE_ITALIC;
    if (m & CFM_UNDERLINETYPE)
        t.underline = from.bUnderlineType <= 9 ? rtf::Underline(from.bUnderlineType) : rtf::Underline::Single;
    if (m & CFM_UNDERLINE) {
        if (!(e & CFE_UNDERLINE))
            t.underline = rtf::Underline::None;
        else if (t.underline == rtf::Underline::None)
            t.underline = rtf::Underline::Single;
    }
    if (m & CFM_STRIKEOUT) t.strikeout = e & CFE_STRIKEOUT;
    if (m & CFM_PROTECTED) t.protect = e & CFE_PROTECTED;
    if (m & CFM_LINK) t.link = e & CFE_LINK;
    if (m & CFM_SMALLCAPS) t.smallCaps = e & CFE_SMALLCAPS;
    if (m & CFM_ALLCAPS) t.caps = e & CFE_ALLCAPS;
    if (m & CFM_HIDDEN) t.hidden = e & CFE_HIDDEN;
    if (m & CFM_SUBSCRIPT) {
        if (e & CFE_SUPERSCRIPT)
            t.vertical = rtf::VerticalPosition::Superscript;
        else if (e & CFE_SUBSCRIPT)
            t.vertical = rtf::VerticalPosition::Subscript;
        else
            t.vertical = rtf::VerticalPosition::Baseline;
    }
    if (m & CFM_COLOR) {
        t.autoTextColor = e & CFE_AUTOCOLOR;
        if (!t.autoTextColor) t.textColor = from.crTextColor & 0x00FFFFFF;
    }
    if (m & CFM_BACKCOLOR) {
        t.autoBackColor = e & CFE_AUTOBACKCOLOR;
        if (!t.autoBackColor) t.backColor = from.crBackColor & 0x00FFFFFF;
    }
    if ((m & CFM_SIZE) && from.yHeight > 0) t.sizeTwips = std::min(from.yHeight, 1638 * 20);
    if (m & CFM_OFFSET) t.offsetTwips = from.yOffset;
    if (m & CFM_FACE) {
        const std::size_t n = strnlen(from.szFaceName, sizeof from.szFaceName);
        if (n > 0) {
            t.face.assign(from.szFaceName, n);
            t.pitchAndFamily = from.bPitchAndFamily;
        }
    }
    if (m & CFM_CHARSET) t.charset = from.bCharSet;
    if (m & CFM_LCID) t.lcid = std::uint16_t(from.lcid);
}

std::uint32_t uniformCharMask(const CharFormat2& a, const CharFormat2& b, std::uint32_t mask) {
    // Effect bits are compared one by one: their mask bits are the effect bits themselves.
    const std::uint32_t effectMasks = CFM_EFFECTS2 & ~(CFM_COLOR | CFM_BACKCOLOR);
    const std::uint32_t effectDiff = (a.dwEffects ^ b.dwEffects) & effectMasks;
    mask &= ~effectDiff;
    if ((a.dwEffects ^ b.dwEffects) & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT)) mask &= ~CFM_SUBSCRIPT;
    if (((a.dwEffects ^ b.dwEffects) & CFE_AUTOCOLOR) ||
        (!(a.dwEffects & CFE_AUTOCOLOR) && a.crTextColor != b.crTextColor))
        mask &= ~CFM_COLOR;
    if (((a.dwEffects ^ b.dwEffects) & CFE_AUTOBACKCOLOR) ||
        (!(a.dwEffects & CFE_AUTOBACKCOLOR) && a.crBackColor != b.crBackColor))
        mask &= ~CFM_BACKCOLOR;
    if (a.yHeight != b.yHeight) mask &= ~CFM_SIZE;
    if (a.yOffset != b.yOffset) mask &= ~CFM_OFFSET;
    if (std::strncmp(a.szFaceName, b.szFaceName, sizeof a.szFaceName) != 0) mask &= ~CFM_FACE;
    if (a.bCharSet != b.bCharSet) mask &= ~CFM_CHARSET;
    if (a.wWeight != b.wWeight) mask &= ~CFM_WEIGHT;
    if (a.lcid != b.lcid) mask &= ~CFM_LCID;
    if (a.bUnderlineType != b.bUnderlineType) mask &= ~CFM_UNDERLINETYPE;
    return mask;
}

// ---- paragraph formats ----------------------------------------------------------------------

namespace {

struct Spacing {
    std::uint8_t rule;
    std::int32_t dy;
};

Spacing spacingOf(const rtf::ParaFormat& f) {
    if (f.lineSpacing == 0) return {kLineSpacingSingle, 0};
    if (f.lineSpacingMultiple) {
        if (f.lineSpacing == 240) return {kLineSpacingSingle, 0};
        if (f.lineSpacing == 360) return {kLineSpacingOneAndHalf, 0};
        if (f.lineSpacing == 480) return {kLineSpacingDouble, 0};
        return {kLineSpacingMultiple, f.lineSpacing / 12};
    }
    if (f.lineSpacing > 0) return {kLineSpacingAtLeast, f.lineSpacing};
    return {kLineSpacingExactly, -f.lineSpacing};
}

void setSpacing(rtf::ParaFormat& f, std::uint8_t rule, std::int32_t dy) {
    switch (rule) {
    case kLineSpacingSingle:
        f.lineSpacing = 0;
        f.lineSpacingMultiple = false;
        break;
    case kLineSpacingOneAndHalf:
        f.lineSpacing = 360;
        f.lineSpacingMultiple = true;
        break;
    case kLineSpacingDouble:
        f.lineSpacing = 480;
        f.lineSpacingMultiple = true;
        break;
    case kLineSpacingAtLeast:
        f.lineSpacing = std::max(0, dy);
        f.lineSpacingMultiple = false;
        break;
    case kLineSpacingExactly:
        f.lineSpacing = -std::abs(dy);
        f.lineSpacingMultiple = false;
        break;
    case kLineSpacingMultiple:
        f.lineSpacing = std::max(0, dy) * 12;
        f.lineSpacingMultiple = true;
        break;
    default:
        break;
    }
}

} // namespace

void toParaFormat2(const rtf::ParaFormat& f, ParaFormat2& to) {
    to.dwMask = PFM_ALL2;
    to.wNumbering = std::uint16_t(f.numbering);
    to.wEffects = f.rightToLeft ? PFE_RTLPARA : 0;
    to.dxStartIndent = f.leftIndent + f.firstIndent;
    to.dxOffset = -f.firstIndent;
    to.dxRightIndent = f.rightIndent;
    to.wAlignment = std::uint16_t(f.alignment);
    const std::size_t count = std::min<std::size_t>(f.tabs.size(), MAX_TAB_STOPS);
    to.cTabCount = std::int16_t(count);
    for (int i = 0; i < MAX_TAB_STOPS; ++i)
        to.rgxTabs[i] = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const rtf::TabStop& t = f.tabs[i];
        to.rgxTabs[i] = (t.positionTwips & kTabPositionMask) |
                        (std::int32_t(t.alignment) & 0xF) << kTabAlignmentShift |
                        (std::int32_t(t.leader) & 0xF) << kTabLeaderShift;
    }
    to.dySpaceBefore = f.spaceBefore;
    to.dySpaceAfter = f.spaceAfter;
    const Spacing s = spacingOf(f);
    to.bLineSpacingRule = s.rule;
    to.dyLineSpacing = s.dy;
    to.sStyle = 0;
    to.bOutlineLevel = 0;
    to.wShadingWeight = to.wShadingStyle = 0;
    to.wNumberingStart = std::uint16_t(f.numberingStart);
    to.wNumberingStyle = std::uint16_t(f.numberingStyle);
    to.wNumberingTab = std::uint16_t(std::clamp(f.numberingTab, 0, 0xFFFF));
    to.wBorderSpace = to.wBorderWidth = to.wBorders = 0;
}

void applyParaFormat2(const ParaFormat2& from, rtf::ParaFormat& t) {
    const std::uint32_t m = from.dwMask;
    std::int32_t start = t.leftIndent + t.firstIndent;
    std::int32_t offset = -t.firstIndent;
    if (m & PFM_STARTINDENT)
        start = from.dxStartIndent;
    else if (m & PFM_OFFSETINDENT)
        start += from.dxStartIndent;
    if (m & PFM_OFFSET) offset = from.dxOffset;
    t.leftIndent = start + offset;
    t.firstIndent = -offset;
    if (m & PFM_RIGHTINDENT) t.rightIndent = from.dxRightIndent;
    if (m & PFM_ALIGNMENT) t.alignment = rtf::Alignment(from.wAlignment);
    if (m & PFM_TABSTOPS) {
        const int count = std::clamp<int>(from.cTabCount, 0, MAX_TAB_STOPS);
        t.tabs.clear();
        for (int i = 0; i < count; ++i) {
            const std::int32_t v = from.rgxTabs[i];
            rtf::TabStop stop;
            stop.positionTwips = v & kTabPositionMask;
            stop.alignment = rtf::TabAlignment(std::min((v >> kTabAlignmentShift) & 0xF, 4));
            stop.leader = rtf::TabLeader(std::min((v >> kTabLeaderShift) & 0xF, 5));
            t.tabs.push_back(stop);
        }
        std::stable_sort(t.tabs.begin(), t.tabs.end(), [](const rtf::TabStop& a, const rtf::TabStop& b) {
            return a.positionTwips < b.positionTwips;
        });
    }
    if (m & PFM_NUMBERING) t.numbering = rtf::Numbering(from.wNumbering);
    if (m & PFM_NUMBERINGSTART) t.numberingStart = from.wNumberingStart;
    if (m & PFM_NUMBERINGSTYLE) t.numberingStyle = rtf::NumberingStyle(from.wNumberingStyle & 0x0700);
    if (m & PFM_NUMBERINGTAB) t.numberingTab = from.wNumberingTab;
    if (m & PFM_SPACEBEFORE) t.spaceBefore = std::max(0, from.dySpaceBefore);
    if (m & PFM_SPACEAFTER) t.spaceAfter = std::max(0, from.dySpaceAfter);
    if (m & PFM_LINESPACING) setSpacing(t, from.bLineSpacingRule, from.dyLineSpacing);
    if (m & PFM_RTLPARA) t.rightToLeft = from.wEffects & PFE_RTLPARA;
}

std::uint32_t uniformParaMask(const ParaFormat2& a, const ParaFormat2& b, std::uint32_t mask) {
    if (a.dxStartIndent != b.dxStartIndent) mask &= ~(PFM_STARTINDENT | PFM_OFFSETINDENT);
    if (a.dxOffset != b.dxOffset) mask &= ~PFM_OFFSET;
    if (a.dxRightIndent != b.dxRightIndent) mask &= ~PFM_RIGHTINDENT;
    if (a.wAlignment != b.wAlignment) mask &= ~PFM_ALIGNMENT;
    if (a.cTabCount != b.cTabCount || !std::equal(a.rgxTabs, a.rgxTabs + a.cTabCount, b.rgxTabs))
        mask &= ~PFM_TABSTOPS;
    if (a.wNumbering != b.wNumbering) mask &= ~PFM_NUMBERING;
    if (a.wNumberingStart != b.wNumberingStart) mask &= ~PFM_NUMBERINGSTART;
    if (a.wNumberingStyle != b.wNumberingStyle) mask &= ~PFM_NUMBERINGSTYLE;
    if (a.wNumberingTab != b.wNumberingTab) mask &= ~PFM_NUMBERINGTAB;
    if (a.dySpaceBefore != b.dySpaceBefore) mask &= ~PFM_SPACEBEFORE;
    if (a.dySpaceAfter != b.dySpaceAfter) mask &= ~PFM_SPACEAFTER;
    if (a.bLineSpacingRule != b.bLineSpacingRule || a.dyLineSpacing != b.dyLineSpacing)
        mask &= ~PFM_LINESPACING;
    if ((a.wEffects ^ b.wEffects) & PFE_RTLPARA) mask &= ~PFM_RTLPARA;
    return mask;
}

} // namespace richedit
