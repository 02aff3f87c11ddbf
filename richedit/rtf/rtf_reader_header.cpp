// The reader's header: the document's code page, default font, language and tab width, the font table
// (names decoded in each font's own code page) and the colour table. The style sheet is not read: its
// styles only repeat properties that every paragraph and run also states (it is skipped with the
// other hidden destinations in rtf_keywords.cpp).
#include "richedit/rtf/rtf_reader_impl.h"

#include <algorithm>

namespace rtf {

using namespace reader;

void ReaderImpl::documentWord(const Word& w) {
    const std::int32_t p = w.param;
    switch (w.keyword) {
    case Keyword::Ansi:
        m_codePage = 1252;
        break;
    case Keyword::Mac:
        m_codePage = 10000;
        break;
    case Keyword::Pc:
        m_codePage = 437;
        break;
    case Keyword::Pca:
        m_codePage = 850;
        break;
    case Keyword::AnsiCpg:
        if (w.hasParam && p > 0 && isKnownCodePage(std::uint32_t(p))) m_codePage = std::uint32_t(p);
        break;
    case Keyword::Deff:
        if (w.hasParam) m_defaultFont = p;
        break;
    case Keyword::DefLang:
        if (w.hasParam && p > 0 && p <= 0xFFFF) m_defaultLanguage = std::uint16_t(p);
        break;
    case Keyword::DefTab:
        if (w.hasParam && p > 0) m_defaultTab = p;
        break;
    default:
        break;
    }
}

namespace {

// The family nibble (FF_ values) each font family word gives.
std::uint8_t familyOf(Keyword k) {
    switch (k) {
    case Keyword::FRoman:
        return 0x10;
    case Keyword::FSwiss:
        return 0x20;
    case Keyword::FModern:
        return 0x30;
    case Keyword::FScript:
        return 0x40;
    case Keyword::FDecor:
    case Keyword::FTech:
        return 0x50;
    default: // \fnil, \fbidi
        return 0x00;
    }
}

} // namespace

void ReaderImpl::fontTableWord(const Word& w) {
    Group& g = top();
    const bool inEntry = g.dest == Dest::FontTable && m_fontPending;
    const std::int32_t p = w.param;
    switch (w.keyword) {
    case Keyword::FontTable:
        g.dest = Dest::FontTable;
        m_fontPending = false;
        break;
    case Keyword::F:
        // In the table \f starts an entry; in the text it selects the font.
        if (g.dest == Dest::FontTable) {
            commitFont();
            m_font = FontEntry{};
            m_fontNumber = p;
            m_fontPending = true;
            m_fontGroupDepth = m_stack.size();
            m_fontDecoder.setCodePage(m_codePage);
        } else if (w.hasParam) {
            g.chars.font = p;
            if (g.dest == Dest::ListLevel) m_level.font = p;
        }
        break;
    case Keyword::FCharset:
        if (inEntry) {
            m_font.charset = std::uint8_t(std::clamp(p, 0, 255));
            m_fontDecoder.setCodePage(fontEntryCodePage(m_font));
        }
        break;
    case Keyword::FPrq:
        if (inEntry)
            m_font.pitchAndFamily = std::uint8_t((m_font.pitchAndFamily & 0xF0) | (std::clamp(p, 0, 2)));
        break;
    case Keyword::Cpg:
        if (inEntry && p > 0 && isKnownCodePage(std::uint32_t(p))) {
            m_font.codePage = std::uint32_t(p);
            m_fontDecoder.setCodePage(m_font.codePage);
        }
        break;
    default: // the family words
        if (inEntry)
            m_font.pitchAndFamily = std::uint8_t((m_font.pitchAndFamily & 0x0F) | familyOf(w.keyword));
        break;
    }
}

void ReaderImpl::colorTableWord(const Word& w) {
    Group& g = top();
    if (w.keyword == Keyword::ColorTable) {
        g.dest = Dest::ColorTable;
        m_colorGiven = false;
        m_colorPending = {};
        return;
    }
    if (g.dest != Dest::ColorTable) return;
    const int shift = w.keyword == Keyword::Red ? 0 : w.keyword == Keyword::Green ? 8 : 16;
    m_colorPending =
        (m_colorPending & ~(ColorRef(0xFF) << shift)) | (ColorRef(std::clamp(w.param, 0, 255)) << shift);
    m_colorGiven = true;
}

void ReaderImpl::fontNameBytes(std::string_view bytes) {
    if (!m_fontPending) return;
    while (!bytes.empty()) {
        const std::size_t semi = bytes.find(';');
        m_fontDecoder.decode(bytes.substr(0, semi), m_font.name);
        if (semi == std::string_view::npos) return;
        commitFont();
        bytes.remove_prefix(semi + 1);
        if (!m_fontPending) return;
    }
}

namespace {

// Without blanks at either end.
void trimBlanks(std::string& name) {
    const auto first = name.find_first_not_of(' ');
    const auto last = name.find_last_not_of(' ');
    name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
}

} // namespace

namespace reader {

void normalizeFaceName(std::string& name) {
    // Control characters (a \'00 in the name) would be written in a form the next reading drops,
    // and a name cut short may end in a blank, which the next reading would trim.
    std::erase_if(name, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    trimBlanks(name);
    utf8Truncate(name, kMaxFaceBytes);
    trimBlanks(name);
}

} // namespace reader

void ReaderImpl::commitFont() {
    if (!m_fontPending) return;
    m_fontPending = false;
    m_fontDecoder.flush(m_font.name);
    normalizeFaceName(m_font.name);
    if (!m_font.name.empty()) m_fontsByName.insert_or_assign(m_font.name, m_fontNumber);
    m_fonts[m_fontNumber] = std::move(m_font);
    m_font = FontEntry{};
}

void ReaderImpl::commitColor() {
    m_colors.push_back(ColorEntry{!m_colorGiven, m_colorPending});
    m_colorGiven = false;
    m_colorPending = 0;
}

const FontEntry* ReaderImpl::findFont(std::int32_t number) const {
    // Text switches between a few fonts, and each switch looks its font up twice.
    if (m_lastFound.valid && m_lastFound.number == number && m_lastFound.defaultFont == m_defaultFont &&
        m_lastFound.fontCount == m_fonts.size())
        return m_lastFound.entry;
    auto it = m_fonts.find(number < 0 ? m_defaultFont : number);
    if (it == m_fonts.end() && number >= 0) it = m_fonts.find(m_defaultFont);
    const FontEntry* found = it == m_fonts.end() ? nullptr : &it->second;
    m_lastFound = LastFound{true, number, m_defaultFont, m_fonts.size(), found};
    return found;
}

std::uint32_t ReaderImpl::fontEntryCodePage(const FontEntry& f) const {
    return f.codePage ? f.codePage : charsetToCodePage(f.charset, m_codePage);
}

std::uint32_t ReaderImpl::fontCodePage(std::int32_t number) const {
    const FontEntry* f = findFont(number);
    return f ? fontEntryCodePage(*f) : m_codePage;
}

} // namespace rtf
