// Writing paragraphs into a QTextDocument through a QTextCursor: rtf formats converted to Qt formats
// once each, paragraphs started and formatted with their lists. Shared by the document sink (loads
// and inserts) and by applyParaFormat.
#pragma once

#include "richedit/direct_insertion.h"
#include "richedit/rtf/rtf_document.h"

#include <QPointer>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextList>
#include <QTextListFormat>

#include <array>
#include <string_view>
#include <unordered_map>

namespace richedit {

// The model's text as Qt text, appended to `out`: a line break inside a paragraph is U+000B in the
// model and U+2028 in Qt; CR, LF and U+2029 inside a run become line breaks too, so they never split
// a block behind the model's back (and every character still counts one position). The piece
// decodes as QString::fromUtf8 decodes it on its own.
void appendQtText(QString& out, std::string_view utf8);

struct CharFormatHash {
    std::size_t operator()(const rtf::CharFormat& c) const noexcept;
};
struct ParaFormatHash {
    std::size_t operator()(const rtf::ParaFormat& p) const noexcept;
};

class ParagraphWriter {
public:
    explicit ParagraphWriter(QTextCursor& cursor) : m_cursor(cursor) {}

    // A converted character format, with its index in the document's format collection when the
    // writer inserts directly (else -1).
    struct CharEntry {
        QTextCharFormat format;
        int index = -1;
    };

    // From now on, paragraphs go in by format index instead of through the cursor (see
    // direct_insertion.h). Only for loads, and a writer whose document is not cleared while it lives.
    void insertDirectly() { m_direct = true; }
    bool insertsDirectly() const { return m_direct; }

    // The cursor, standing after what was written. Direct insertion leaves it behind and this
    // moves it up, so everything else that uses the cursor takes it from here.
    QTextCursor& cursor();

    // Converting an rtf format costs more than looking it up, so each distinct one is converted once.
    const CharEntry& charFormat(const rtf::CharFormat& format);
    const QTextBlockFormat& blockFormat(const rtf::ParaFormat& format);
    const QTextListFormat& listFormat(const rtf::ParaFormat& format);
    // The last character format looked up, or the given one when there was none yet: what typing
    // into an empty paragraph after the text so far would use.
    const CharEntry& lastCharFormat(const rtf::CharFormat& fallback);

    // Starts a new paragraph after the cursor's, numbered into the running list when it fits. The
    // mark's index is used when inserting directly and it has one.
    void startBlock(const rtf::ParaFormat& format, const QTextCharFormat& mark, int markIndex = -1);
    // Inserts a run at the cursor, through the cursor: an object's run, or any run when not
    // inserting directly.
    void insertText(QStringView text, const QTextCharFormat& format);
    // Inserts the text at the cursor as these pieces, each by its format index. Only when inserting
    // directly.
    void insertPieces(QStringView text, std::span<const direct::Piece> pieces);
    // Gives the cursor's paragraph the format, moving it into or out of a list as the format says.
    void formatCurrentBlock(const rtf::ParaFormat& format);
    // Paragraphs numbered as `format` go on in `list` (one already in the document).
    void continueList(QTextList* list, const rtf::ParaFormat& format);
    // `count` new paragraphs with the cursor's paragraph format and this mark.
    void repeatBlock(qsizetype count, const QTextCharFormat& mark, int markIndex);

private:
    // Where direct insertion goes on.
    int directPosition();
    void beginList(const rtf::ParaFormat& format);
    void insertBlock(const QTextBlockFormat& format, const QTextCharFormat& mark, int markIndex);
    // A new paragraph that is the first item of a new list of the format's kind.
    QTextList* insertListBlock(const rtf::ParaFormat& format, const QTextCharFormat& mark, int markIndex);
    // A paragraph of a list table's list: the QTextList of its list and level that it continues,
    // or null when it starts one (a paragraph restarts the deeper levels of its list).
    QTextList* continuedLevel(const rtf::ParaFormat& format);
    void rememberLevel(QTextList* list, const rtf::ParaFormat& format);

    QTextCursor& m_cursor;
    bool m_direct = false;
    int m_at = -1; // where direct insertion got to, while the cursor lags behind
    std::unordered_map<rtf::CharFormat, CharEntry, CharFormatHash> m_charFormats;
    // Hashing a format (its face name above all) and comparing it in the map costs more than the
    // rest of a run's way in, and a document uses a few hundred formats over and over: a slot
    // chosen by a quick hash of the fields that tell formats apart is compared before the map.
    struct Slot {
        const rtf::CharFormat* key = nullptr;
        const CharEntry* entry = nullptr;
    };
    static constexpr unsigned kSlotBits = 10;
    std::array<Slot, std::size_t(1) << kSlotBits> m_slots{};
    const CharEntry* m_last = nullptr;
    std::unordered_map<rtf::ParaFormat, QTextBlockFormat, ParaFormatHash> m_blockFormats;
    const rtf::ParaFormat* m_lastParaKey = nullptr;
    const QTextBlockFormat* m_lastBlock = nullptr;
    std::unordered_map<rtf::ParaFormat, QTextListFormat, ParaFormatHash> m_listFormats;
    QTextList* m_list = nullptr;
    rtf::ParaFormat m_listFormat;
    // The open QTextList of each list and level (listId * 16 + level), with the format that made it.
    struct OpenLevel {
        QPointer<QTextList> list;
        rtf::ParaFormat format;
    };
    std::unordered_map<std::int64_t, OpenLevel> m_levels;
};

} // namespace richedit
