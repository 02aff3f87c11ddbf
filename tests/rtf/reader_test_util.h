// Compact text pictures of read documents, so that tables of cases can state what they expect.
#pragma once

#include "richedit/rtf/rtf_document.h"
#include "richedit/rtf/rtf_reader.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace rtftest {

// Whitespace runs as one space, none at either end: how corpus texts are compared.
inline std::string collapseSpace(std::string_view s) {
    // Whitespace here means space, tab, carriage return, line feed and vertical tab; any other
    // byte, form feed included, is kept as text. A run of whitespace only sets a flag. The single
    // space is written just before the next kept character, and only once output has begun, so
    // leading and trailing runs disappear. For example, "  a \t b\n" becomes "a b".
    std::string out;
    bool space = false;
    for (char c : s) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v') {
            space = true;
            continue;
        }
        if (space && !out.empty()) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

inline std::string hexColor(rtf::ColorRef c) {
    char buf[8];
    // Bytes are printed from the lowest to the highest, two upper-case hex digits each, so the
    // value 0x0000FF gives "FF0000". The buffer holds the six digits and the terminator.
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return buf;
}

// The ways a format differs from the default one, e.g. "b i ul1 fs20 Arial fg=FF0000".
inline std::string describeFormat(const rtf::CharFormat& f, const rtf::CharFormat& base = {}) {
    // Only size, face and charset are measured against base. Every other attribute is listed
    // whenever it is set, whatever base holds, so a base that is bold still yields "b".
    std::string out;
    auto add = [&](const std::string& s) {
        if (!out.empty()) out += ' ';
        out += s;
    };
    if (f.bold()) add("b");
    if (f.italic) add("i");
    // The underline kind is printed as its enum's integer value, so the expected strings follow
    // the order of that enumeration.
    if (f.underline != rtf::Underline::None) add("ul" + std::to_string(int(f.underline)));
    if (f.strikeout) add("strike");
    if (f.hidden) add("v");
    if (f.caps) add("caps");
    if (f.smallCaps) add("scaps");
    if (f.protect) add("protect");
    if (f.vertical == rtf::VerticalPosition::Superscript) add("super");
    if (f.vertical == rtf::VerticalPosition::Subscript) add("sub");
    if (f.offsetTwips) add("offset" + std::to_string(f.offsetTwips));
    // Twips are divided by ten, which gives half-points as RTF's \fs counts them: 480 twips prints
    // "fs48". Any remainder below ten twips is dropped.
    if (f.sizeTwips != base.sizeTwips) add("fs" + std::to_string(f.sizeTwips / 10));
    if (f.face != base.face) add(f.face);
    if (f.charset != base.charset) add("cs" + std::to_string(f.charset));
    // Colours are listed only when they are not automatic. The stored colour is ignored while the
    // automatic flag is set.
    if (!f.autoTextColor) add("fg=" + hexColor(f.textColor));
    if (!f.autoBackColor) add("bg=" + hexColor(f.backColor));
    if (f.lcid) add("lang" + std::to_string(f.lcid));
    if (f.link) add("link=" + f.linkTarget);
    return out;
}

inline std::string describeParagraph(const rtf::ParaFormat& p) {
    std::string out;
    auto add = [&](const std::string& s) {
        if (!out.empty()) out += ' ';
        out += s;
    };
    // The table is indexed by the Alignment value's integer, so its order must follow that
    // enumeration. Left is filtered out by the check below and never looks its entry up.
    static const char* const kAlign[] = {"", "", "qr", "qc", "qj"};
    if (p.alignment != rtf::Alignment::Left) add(kAlign[int(p.alignment)]);
    if (p.leftIndent) add("li" + std::to_string(p.leftIndent));
    if (p.rightIndent) add("ri" + std::to_string(p.rightIndent));
    if (p.firstIndent) add("fi" + std::to_string(p.firstIndent));
    if (p.spaceBefore) add("sb" + std::to_string(p.spaceBefore));
    if (p.spaceAfter) add("sa" + std::to_string(p.spaceAfter));
    // The suffix "m" marks spacing taken as a multiple. Without it the number is an exact value.
    if (p.lineSpacing) add("sl" + std::to_string(p.lineSpacing) + (p.lineSpacingMultiple ? "m" : ""));
    // Each stop prints its position. It adds "/a" and the alignment's integer only when the
    // alignment is not Left, and "/l" and the leader's integer only when there is a leader: a left
    // stop at 720 with no leader is just "tab720".
    for (const rtf::TabStop& t : p.tabs)
        add("tab" + std::to_string(t.positionTwips) +
            (t.alignment != rtf::TabAlignment::Left ? "/a" + std::to_string(int(t.alignment)) : "") +
            (t.leader != rtf::TabLeader::None ? "/l" + std::to_string(int(t.leader)) : ""));
    if (p.numbering != rtf::Numbering::None) {
        // The style's integer is shifted right by eight bits before printing, so only its upper
        // bits appear in the text.
        add("num" + std::to_string(int(p.numbering)) + "/" + std::to_string(int(p.numberingStyle) >> 8));
        if (p.numberingStart != 1) add("start" + std::to_string(p.numberingStart));
        // A bullet's character is printed as a decimal code point, and only when it differs from
        // U+2022.
        if (p.numbering == rtf::Numbering::Bullet && p.bulletChar != 0x2022)
            add("bullet" + std::to_string(p.bulletChar));
        if (p.listId) add("ls" + std::to_string(p.listId) + " lvl" + std::to_string(p.listLevel));
    }
    if (p.rightToLeft) add("rtl");
    if (p.pageBreakBefore) add("pagebb");
    if (p.afterPageBreak) add("page");
    return out;
}

// Paragraphs joined by " | " (a cell's end by a tab, a row's by " |row| "); each run as its text, followed by
// its format in [] when it differs from the document's default format; a paragraph's format in <> before its
// runs.
inline std::string describe(const rtf::Document& doc) {
    std::string out;
    for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
        if (i) {
            // The separator comes from the end of the paragraph before, so the last paragraph's
            // own end is never shown. A row followed by an empty paragraph therefore ends in "
            // |row| ".
            const rtf::ParagraphEnd end = doc.paragraphs[i - 1].end;
            out += end == rtf::ParagraphEnd::Cell ? "\t" : end == rtf::ParagraphEnd::Row ? " |row| " : " | ";
        }
        const std::string para = describeParagraph(doc.paragraphs[i].format);
        if (!para.empty()) out += "<" + para + ">";
        for (const rtf::Run& run : doc.paragraphs[i].runs) {
            // Runs that refer to an object show "{obj}" in place of their text.
            out += run.object >= 0 ? std::string("{obj}") : run.text;
            const std::string fmt = describeFormat(run.format, doc.defaultFormat);
            if (!fmt.empty()) out += "[" + fmt + "]";
        }
    }
    return out;
}

inline std::string describeRtf(std::string_view rtf) {
    // The read status is not collected, so a reading error shows only through the text it
    // produces.
    return describe(rtf::readRtf(rtf));
}

} // namespace rtftest
