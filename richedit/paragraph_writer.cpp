/*
 * Builds paragraphs in a QTextDocument from parsed RTF formats and text. Each rtf format is
 * converted to its Qt format once, held in hash maps keyed by the rtf format. Char lookups go
 * through a small slot table and a last-used pointer first. Text goes in through a QTextCursor, or
 * in direct mode through direct:: calls on positions; m_at holds a pending direct position that
 * cursor() applies lazily, so the two paths can alternate. m_list is the list that numbered
 * paragraphs outside the list table join, and m_levels maps each list-table id and level to its
 * open list.
 */
#include "richedit/paragraph_writer.h"

#include "richedit/direct_insertion.h"
#include "richedit/format_conversion.h"
#include "richedit/rtf/byte_scan.h"

#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <cstring>
#include <functional>

namespace richedit {
namespace {

// Folds one value into the running hash; the shifts of h make the result depend on the order
// values are mixed in.
std::size_t mix(std::size_t h, std::uint64_t v) {
    return h ^ (std::hash<std::uint64_t>()(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

} // namespace

std::size_t CharFormatHash::operator()(const rtf::CharFormat& c) const noexcept {
    std::size_t h = std::hash<std::string>()(c.face);
    // The uint32 cast keeps a negative size from filling the upper bits with ones; the size sits
    // from bit 16 up, the weight below it.
    h = mix(h, std::uint64_t(std::uint32_t(c.sizeTwips)) << 16 | c.weight);
    const std::uint64_t flags = std::uint64_t(c.italic) | std::uint64_t(c.strikeout) << 1 |
                                std::uint64_t(c.hidden) << 2 | std::uint64_t(c.caps) << 3 |
                                std::uint64_t(c.smallCaps) << 4 | std::uint64_t(c.protect) << 5 |
                                std::uint64_t(c.link) << 6 | std::uint64_t(c.autoTextColor) << 7 |
                                std::uint64_t(c.autoBackColor) << 8 | std::uint64_t(c.underline) << 16 |
                                std::uint64_t(c.vertical) << 24;
    h = mix(h, flags);
    h = mix(h, std::uint64_t(c.textColor) << 32 | c.backColor);
    h = mix(h, std::uint64_t(c.lcid) << 16 | std::uint64_t(c.charset) << 8 | c.pitchAndFamily);
    h = mix(h, std::uint32_t(c.offsetTwips));
    // An empty link target mixes in nothing, leaving the hash as it was.
    if (!c.linkTarget.empty()) h = mix(h, std::hash<std::string>()(c.linkTarget));
    return h;
}

std::size_t ParaFormatHash::operator()(const rtf::ParaFormat& p) const noexcept {
    std::size_t h =
        std::hash<std::uint64_t>()(std::uint64_t(p.alignment) | std::uint64_t(p.numbering) << 8 |
                                   std::uint64_t(p.numberingStyle) << 16 | std::uint64_t(p.bulletChar) << 32);
    h = mix(h, std::uint64_t(std::uint32_t(p.leftIndent)) << 32 | std::uint32_t(p.rightIndent));
    h = mix(h, std::uint64_t(std::uint32_t(p.firstIndent)) << 32 | std::uint32_t(p.spaceBefore));
    h = mix(h, std::uint64_t(std::uint32_t(p.spaceAfter)) << 32 | std::uint32_t(p.lineSpacing));
    h = mix(h, std::uint64_t(std::uint32_t(p.numberingStart)) << 32 | std::uint32_t(p.numberingTab));
    h = mix(h, std::uint64_t(std::uint32_t(p.listId)) << 32 | std::uint32_t(p.listLevel));
    if (!p.levelText.empty()) h = mix(h, std::hash<std::string>()(p.levelText));
    // Tab stops are mixed in order, so the same stops listed differently hash differently.
    for (const rtf::TabStop& t : p.tabs)
        h = mix(h, std::uint64_t(std::uint32_t(t.positionTwips)) << 16 | std::uint64_t(t.alignment) << 8 |
                       std::uint64_t(t.leader));
    return h;
}

namespace {

// Vertical tab, carriage return, line feed and the paragraph separator all count as breaks inside
// a run.
bool isBreak(char16_t u) {
    return u == 0x0B || u == u'\r' || u == u'\n' || u == 0x2029;
}

} // namespace

void appendQtText(QString& out, std::string_view utf8) {
    // Decoded straight into the paragraph's text: no string of its own for every run. Each piece
    // decodes on its own, as fromUtf8 decodes it (a byte order mark opening it is dropped).
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    const qsizetype start = out.size();
    // Resizing to n is an upper bound: the ASCII path fills exactly n units, and the decoder path
    // truncates to what it wrote. For example, "é" (C3 A9) becomes one unit, so `out` shrinks by
    // one.
    out.resize(start + qsizetype(n)); // UTF-16 never takes more units than UTF-8 bytes
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data()) + start;
    // findNonAscii returns n when no byte is non-ASCII, so this branch is the all-ASCII case.
    if (rtf::findNonAscii(bytes, 0, n) == n) {
        // Mostly it is ASCII, which widens as it is.
        for (std::size_t i = 0; i < n; ++i)
            begin[i] = bytes[i];
    } else {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QChar* end = decoder.appendToBuffer(reinterpret_cast<QChar*>(begin),
                                                  QByteArrayView(utf8.data(), qsizetype(n)));
        out.truncate(start + (end - reinterpret_cast<const QChar*>(begin)));
    }
    // Breaks are control bytes, or U+2029 (E2 80 A9): text with neither needs no second look.
    if (rtf::findControl(bytes, 0, n) == n && !std::memchr(bytes, 0xE2, n)) return;
    char16_t* data = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = start; i < out.size(); ++i)
        if (isBreak(data[i])) data[i] = QChar::LineSeparator;
}

namespace {

// Formats that differ mostly differ in these; comparing them first spares comparing the face names.
bool sameFormat(const rtf::CharFormat& a, const rtf::CharFormat& b) {
    // The final a == b makes this equal to full equality; the earlier fields only let a mismatch
    // fail sooner.
    return a.sizeTwips == b.sizeTwips && a.weight == b.weight && a.italic == b.italic &&
           a.underline == b.underline && a.textColor == b.textColor && a.backColor == b.backColor && a == b;
}

// No string is hashed: the face name counts by its length and first letter. A product's top bits
// depend on all of its factor's bits, so the slot is taken from there. (Not "slots": Qt defines
// that word away.)
std::size_t quickSlot(const rtf::CharFormat& c, unsigned slotBits) {
    std::uint64_t h = std::uint64_t(std::uint32_t(c.sizeTwips)) << 32 | std::uint64_t(c.weight) << 16 |
                      std::uint64_t(c.underline) << 8 | std::uint64_t(c.vertical) << 5 |
                      std::uint64_t(c.italic) << 4 | std::uint64_t(c.strikeout) << 3 |
                      std::uint64_t(c.hidden || c.caps || c.smallCaps || c.protect) << 2 |
                      std::uint64_t(c.autoTextColor) << 1 | std::uint64_t(c.autoBackColor);
    h = (h ^ (std::uint64_t(c.textColor) << 32 | c.backColor)) * 0x9E3779B97F4A7C15ULL;
    const std::uint64_t face =
        c.face.size() << 8 | (c.face.empty() ? 0U : unsigned(static_cast<unsigned char>(c.face[0])));
    h = (h ^ face ^ std::uint64_t(std::uint32_t(c.offsetTwips)) << 16 ^ std::uint64_t(c.lcid) << 32 ^
         std::uint64_t(c.charset) << 48 ^ std::uint64_t(c.link) << 56) *
        0xC2B2AE3D27D4EB4FULL;
    // Taking the top slotBits bits keeps the slot below 1 << slotBits.
    return std::size_t(h >> (64 - slotBits));
}

} // namespace

const ParagraphWriter::CharEntry& ParagraphWriter::charFormat(const rtf::CharFormat& format) {
    // A slot hit needs sameFormat, so two formats sharing a slot cost only a map lookup; each miss
    // writes the latest format into the slot.
    Slot& slot = m_slots[quickSlot(format, kSlotBits)];
    if (slot.key && sameFormat(*slot.key, format)) return *(m_last = slot.entry);
    auto it = m_charFormats.find(format);
    if (it == m_charFormats.end()) {
        it = m_charFormats.emplace(format, CharEntry{toQtCharFormat(format)}).first;
        CharEntry& entry = it->second;
        // In direct mode the document's index for the format is looked up once and stored with the
        // entry, for the direct:: insertion calls.
        if (m_direct && m_cursor.document()) {
            entry.index = direct::charFormatIndex(*m_cursor.document(), entry.format);
        } else {
            // Every cursor insertion hands Qt a copy of this format, which it hashes to find the
            // document's index for it; comparing it once with another format hashes it here, and
            // the copies inherit that hash instead of computing it again for every run.
            QTextCharFormat probe;
            probe.setProperty(QTextFormat::UserProperty, true);
            (void)(entry.format == probe);
        }
    }
    // Keys and values of an unordered_map keep their addresses across rehashing, so these pointers
    // stay valid while the map grows.
    slot = Slot{&it->first, &it->second};
    m_last = &it->second;
    return it->second;
}

const ParagraphWriter::CharEntry& ParagraphWriter::lastCharFormat(const rtf::CharFormat& fallback) {
    // Before any char format has been asked for, this converts `fallback` instead.
    return m_last ? *m_last : charFormat(fallback);
}

const QTextBlockFormat& ParagraphWriter::blockFormat(const rtf::ParaFormat& format) {
    // Compares the whole format against the last one used, then falls back to the map;
    // m_lastParaKey points at the map's key, which stays in place.
    if (m_lastBlock && *m_lastParaKey == format) return *m_lastBlock;
    auto it = m_blockFormats.find(format);
    if (it == m_blockFormats.end()) it = m_blockFormats.emplace(format, toQtBlockFormat(format)).first;
    m_lastParaKey = &it->first;
    m_lastBlock = &it->second;
    return it->second;
}

const QTextListFormat& ParagraphWriter::listFormat(const rtf::ParaFormat& format) {
    auto it = m_listFormats.find(format);
    if (it == m_listFormats.end()) it = m_listFormats.emplace(format, toQtListFormat(format)).first;
    return it->second;
}

namespace {

// The level takes the low four bits: list 3, level 2 gives 50. Levels 0 to 8 fit.
std::int64_t levelKey(std::int32_t listId, std::int32_t level) {
    return std::int64_t(listId) * 16 + level;
}

bool inListTable(const rtf::ParaFormat& format) {
    return format.numbering != rtf::Numbering::None && format.listId != 0;
}

} // namespace

QTextList* ParagraphWriter::continuedLevel(const rtf::ParaFormat& format) {
    // Returning to a level closes the deeper levels of the same list. With items at levels 0, 1,
    // 0, 1, the second level-1 item starts a new list instead of going on from the first.
    for (std::int32_t deeper = format.listLevel + 1; deeper <= 8; ++deeper)
        m_levels.erase(levelKey(format.listId, deeper));
    auto it = m_levels.find(levelKey(format.listId, format.listLevel));
    // Gives null when the level is not open, its list is gone, or the open list differs by
    // sameList.
    if (it == m_levels.end() || !it->second.list || !sameList(it->second.format, format)) return nullptr;
    return it->second.list;
}

void ParagraphWriter::rememberLevel(QTextList* list, const rtf::ParaFormat& format) {
    m_levels[levelKey(format.listId, format.listLevel)] = OpenLevel{list, format};
    m_list = list;
    m_listFormat = format;
}

void ParagraphWriter::continueList(QTextList* list, const rtf::ParaFormat& format) {
    if (!list || format.numbering == rtf::Numbering::None) return;
    // Only list-table paragraphs are remembered by level; all numbered paragraphs become current.
    if (inListTable(format)) rememberLevel(list, format);
    m_list = list;
    m_listFormat = format;
}

QTextCursor& ParagraphWriter::cursor() {
    // m_at of -1 means the cursor already stands where writing goes on; otherwise the pending
    // direct position is applied first.
    if (m_at >= 0) {
        m_cursor.setPosition(m_at);
        m_at = -1;
    }
    return m_cursor;
}

int ParagraphWriter::directPosition() {
    if (m_at < 0) {
        // A selection is removed before the position is taken, so direct insertion replaces it as
        // a cursor insertion would.
        if (m_cursor.hasSelection()) m_cursor.removeSelectedText();
        m_at = m_cursor.position();
    }
    return m_at;
}

void ParagraphWriter::insertText(QStringView text, const QTextCharFormat& format) {
    cursor().insertText(text.toString(), format);
}

void ParagraphWriter::insertPieces(QStringView text, std::span<const direct::Piece> pieces) {
    Q_ASSERT(m_direct);
    // direct::insertPieces returns the position after the inserted text, which becomes the pending
    // position.
    m_at = direct::insertPieces(*m_cursor.document(), directPosition(), text, pieces);
}

void ParagraphWriter::insertBlock(const QTextBlockFormat& format, const QTextCharFormat& mark,
                                  int markIndex) {
    // The direct path needs the mark's stored index; without one the cursor inserts the block with
    // the mark format.
    if (m_direct && markIndex >= 0) {
        QTextDocument& document = *m_cursor.document();
        m_at = direct::insertBlock(document, directPosition(), direct::blockFormatIndex(document, format),
                                   markIndex);
    } else {
        cursor().insertBlock(format, mark);
    }
}

QTextList* ParagraphWriter::insertListBlock(const rtf::ParaFormat& format, const QTextCharFormat& mark,
                                            int markIndex) {
    // On the cursor path, createList makes the just-inserted block the list's first item.
    if (!(m_direct && markIndex >= 0)) {
        insertBlock(blockFormat(format), mark, markIndex);
        return cursor().createList(listFormat(format));
    }
    // Made first, the list takes the paragraph as it goes in: no format change after it.
    QTextList* list = direct::createList(*m_cursor.document(), listFormat(format));
    QTextBlockFormat bf = blockFormat(format);
    bf.setObjectIndex(list->objectIndex());
    insertBlock(bf, mark, markIndex);
    return list;
}

void ParagraphWriter::repeatBlock(qsizetype count, const QTextCharFormat& mark, int markIndex) {
    if (count <= 0) return;
    if (!(m_direct && markIndex >= 0)) {
        // Each paragraph separator inserted as text starts a new block in the current block's
        // format.
        cursor().insertText(QString(count, QChar::ParagraphSeparator), mark);
        return;
    }
    QTextDocument& document = *m_cursor.document();
    // cursor() applies and clears m_at, so directPosition below takes the position from the cursor
    // again.
    const int blockFormat = direct::blockFormatIndex(document, cursor().blockFormat());
    int at = directPosition();
    for (qsizetype i = 0; i < count; ++i)
        at = direct::insertBlock(document, at, blockFormat, markIndex);
    m_at = at;
}

void ParagraphWriter::startBlock(const rtf::ParaFormat& format, const QTextCharFormat& mark, int markIndex) {
    // List-table paragraphs continue their open level if it is the same list, else start a new
    // list at that level.
    if (inListTable(format)) {
        // Other paragraphs may stand between the items of one level: the level goes on after them.
        if (QTextList* list = continuedLevel(format)) {
            QTextBlockFormat bf = blockFormat(format);
            bf.setObjectIndex(list->objectIndex());
            insertBlock(bf, mark, markIndex);
            rememberLevel(list, format);
            return;
        }
        rememberLevel(insertListBlock(format, mark, markIndex), format);
        return;
    }
    const bool numbered = format.numbering != rtf::Numbering::None;
    // Numbered paragraphs outside the list table join the current list only when sameList matches
    // its format.
    const bool join = numbered && m_list && sameList(m_listFormat, format);
    if (join) {
        QTextBlockFormat bf = blockFormat(format);
        bf.setObjectIndex(m_list->objectIndex());
        insertBlock(bf, mark, markIndex);
        return;
    }
    if (!numbered) {
        insertBlock(blockFormat(format), mark, markIndex);
        // A plain paragraph ends the current list, but m_levels stays, so list-table levels go on
        // after it.
        m_list = nullptr;
        return;
    }
    m_list = insertListBlock(format, mark, markIndex);
    m_listFormat = format;
}

// Reformats the block under the cursor instead of inserting one. It tries the open level, then the
// block's own list, then the previous block's list, and otherwise starts a new list.
void ParagraphWriter::formatCurrentBlock(const rtf::ParaFormat& format) {
    QTextCursor& c = cursor();
    const QTextBlock block = c.block();
    QTextList* list = block.textList();
    const bool numbered = format.numbering != rtf::Numbering::None;
    // setBlockFormat sets the list membership too (none unless the format names a list).
    QTextBlockFormat bf = blockFormat(format);
    if (inListTable(format)) {
        if (QTextList* open = continuedLevel(format)) {
            bf.setObjectIndex(open->objectIndex());
            c.setBlockFormat(bf);
            rememberLevel(open, format);
            return;
        }
    }
    if (list && numbered && sameList(fromQtBlockFormat(block), format)) {
        bf.setObjectIndex(list->objectIndex());
        c.setBlockFormat(bf);
        if (inListTable(format)) rememberLevel(list, format);
        m_list = list;
        m_listFormat = format;
        return;
    }
    const QTextBlock previous = block.previous();
    QTextList* previousList = previous.isValid() ? previous.textList() : nullptr;
    if (numbered && previousList && sameList(fromQtBlockFormat(previous), format)) {
        bf.setObjectIndex(previousList->objectIndex());
        c.setBlockFormat(bf);
        if (inListTable(format)) rememberLevel(previousList, format);
        m_list = previousList;
        m_listFormat = format;
        return;
    }
    c.setBlockFormat(bf);
    // For an unnumbered format this clears m_list. For a list-table format numbering is set, so
    // m_list is the new list that rememberLevel stores.
    beginList(format);
    if (inListTable(format)) rememberLevel(m_list, format);
}

void ParagraphWriter::beginList(const rtf::ParaFormat& format) {
    if (format.numbering == rtf::Numbering::None) {
        m_list = nullptr;
        return;
    }
    // createList makes the cursor's current block the new list's first item.
    m_list = cursor().createList(listFormat(format));
    m_listFormat = format;
}

} // namespace richedit
