#include "richedit/document_bridge.h"

#include "richedit/format_properties.h"

#include <QPointer>
#include <QTextBlock>
#include <QTextList>
#include <QTextOption>

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace richedit {
namespace {

std::size_t mix(std::size_t h, std::uint64_t v) {
    return h ^ (std::hash<std::uint64_t>()(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

struct CharFormatHash {
    std::size_t operator()(const rtf::CharFormat& c) const noexcept {
        std::size_t h = std::hash<std::string>()(c.face);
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
        if (!c.linkTarget.empty()) h = mix(h, std::hash<std::string>()(c.linkTarget));
        return h;
    }
};

// A line break inside a paragraph is U+000B in the model and U+2028 in Qt. Other break characters
// in a run's text become line breaks too, so they never split a block behind the model's back (and
// every character still counts one position).
QString qtText(const std::string& utf8) {
    QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    if (utf8.find_first_of("\x0B\r\n\xE2") == std::string::npos) return text;
    for (QChar& ch : text) {
        const char16_t u = ch.unicode();
        if (u == 0x0B || u == u'\r' || u == u'\n' || u == 0x2029) ch = QChar::LineSeparator;
    }
    return text;
}

// Writes model paragraphs through a QTextCursor. Qt interns formats itself, but converting an
// rtf format costs more than looking it up, so each distinct one is converted once.
class ParagraphWriter {
public:
    ParagraphWriter(QTextCursor& cursor, const rtf::Document* model) : m_cursor(cursor), m_model(model) {
        if (model) m_objects.resize(model->objects.size());
    }

    const QTextCharFormat& charFormat(const rtf::CharFormat& format) {
        if (m_last && *m_lastKey == format) return *m_last;
        auto it = m_charFormats.find(format);
        if (it == m_charFormats.end()) it = m_charFormats.emplace(format, toQtCharFormat(format)).first;
        m_lastKey = &it->first;
        m_last = &it->second;
        return it->second;
    }

    const QTextBlockFormat& blockFormat(const rtf::ParaFormat& format) {
        if (!m_haveBlockFormat || !(m_lastParaFormat == format)) {
            m_lastParaFormat = format;
            m_lastBlockFormat = toQtBlockFormat(format);
            m_haveBlockFormat = true;
        }
        return m_lastBlockFormat;
    }

    // The format a paragraph's mark gets: the one typing into the empty paragraph would use.
    QTextCharFormat markFormat(const rtf::Paragraph& p) {
        if (!p.runs.empty()) return charFormat(p.runs.front().format);
        return m_last ? *m_last : charFormat(m_model ? m_model->defaultFormat : rtf::CharFormat());
    }

    void insertRuns(const rtf::Paragraph& p) {
        for (const rtf::Run& run : p.runs) {
            if (run.object >= 0 && m_model && std::size_t(run.object) < m_objects.size()) {
                m_cursor.insertText(QString(QChar::ObjectReplacementCharacter), objectFormat(run));
            } else if (!run.text.empty()) {
                m_cursor.insertText(qtText(run.text), charFormat(run.format));
            }
        }
    }

    // Starts a new paragraph after the cursor's, numbered into the running list when it fits.
    void startBlock(const rtf::ParaFormat& format, const QTextCharFormat& mark) {
        const bool numbered = format.numbering != rtf::Numbering::None;
        const bool join = numbered && m_list && sameList(m_listFormat, format);
        if (join) {
            QTextBlockFormat bf = blockFormat(format);
            bf.setObjectIndex(m_list->objectIndex());
            m_cursor.insertBlock(bf, mark);
            return;
        }
        m_cursor.insertBlock(blockFormat(format), mark);
        beginList(format);
    }

    // Gives the cursor's paragraph the format, moving it into or out of a list as the format says.
    void formatCurrentBlock(const rtf::ParaFormat& format) {
        const QTextBlock block = m_cursor.block();
        QTextList* list = block.textList();
        const bool numbered = format.numbering != rtf::Numbering::None;
        // setBlockFormat sets the list membership too (none unless the format names a list).
        QTextBlockFormat bf = blockFormat(format);
        if (list && numbered && sameList(fromQtBlockFormat(block), format)) {
            bf.setObjectIndex(list->objectIndex());
            m_cursor.setBlockFormat(bf);
            m_list = list;
            m_listFormat = format;
            return;
        }
        const QTextBlock previous = block.previous();
        QTextList* previousList = previous.isValid() ? previous.textList() : nullptr;
        if (numbered && previousList && sameList(fromQtBlockFormat(previous), format)) {
            bf.setObjectIndex(previousList->objectIndex());
            m_cursor.setBlockFormat(bf);
            m_list = previousList;
            m_listFormat = format;
            return;
        }
        m_cursor.setBlockFormat(bf);
        beginList(format);
    }

private:
    void beginList(const rtf::ParaFormat& format) {
        if (format.numbering == rtf::Numbering::None) {
            m_list = nullptr;
            return;
        }
        m_list = m_cursor.createList(toQtListFormat(format));
        m_listFormat = format;
    }

    QTextCharFormat objectFormat(const rtf::Run& run) {
        EmbeddedObjectPtr& object = m_objects[std::size_t(run.object)];
        if (!object)
            object = std::make_shared<const rtf::EmbeddedObject>(m_model->objects[std::size_t(run.object)]);
        return makeObjectFormat(charFormat(run.format), object);
    }

    QTextCursor& m_cursor;
    const rtf::Document* m_model;
    std::vector<EmbeddedObjectPtr> m_objects; // one shared object per model object index
    std::unordered_map<rtf::CharFormat, QTextCharFormat, CharFormatHash> m_charFormats;
    const rtf::CharFormat* m_lastKey = nullptr;
    const QTextCharFormat* m_last = nullptr;
    bool m_haveBlockFormat = false;
    rtf::ParaFormat m_lastParaFormat;
    QTextBlockFormat m_lastBlockFormat;
    QTextList* m_list = nullptr;
    rtf::ParaFormat m_listFormat;
};

void storeDocumentFacts(QTextDocument& doc, const rtf::Document& model) {
    doc.setProperty(kDocCodePage, uint(model.codePage));
    doc.setProperty(kDocDefaultLanguage, uint(model.defaultLanguage));
    doc.setProperty(kDocDefaultFormat, QVariant(QTextFormat(toQtCharFormat(model.defaultFormat))));
    QTextOption option = doc.defaultTextOption();
    if (model.defaultTabTwips > 0) option.setTabStopDistance(twipsToPixels(model.defaultTabTwips));
    doc.setDefaultTextOption(option);
}

void readDocumentFacts(const QTextDocument& doc, rtf::Document& out) {
    const QVariant codePage = doc.property(kDocCodePage);
    if (codePage.isValid()) out.codePage = codePage.toUInt();
    const QVariant language = doc.property(kDocDefaultLanguage);
    if (language.isValid()) out.defaultLanguage = std::uint16_t(language.toUInt());
    const QVariant defaultFormat = doc.property(kDocDefaultFormat);
    if (defaultFormat.isValid())
        out.defaultFormat = fromQtCharFormat(defaultFormat.value<QTextFormat>().toCharFormat());
    const qreal tab = doc.defaultTextOption().tabStopDistance();
    if (tab > 0) out.defaultTabTwips = pixelsToTwips(tab);
}

// Reads fragments into runs, converting each format index of the document once.
class RunReader {
public:
    explicit RunReader(rtf::Document& out) : m_out(out) {}

    void read(const QTextFragment& fragment, int from, int to, rtf::Paragraph& paragraph) {
        const int start = std::max(fragment.position(), from);
        const int end = std::min(fragment.position() + fragment.length(), to);
        if (start >= end) return;
        const Info& info = infoFor(fragment);
        QString text = fragment.text();
        if (start != fragment.position() || end != fragment.position() + fragment.length())
            text = text.mid(start - fragment.position(), end - start);
        if (text.contains(QChar::LineSeparator)) text.replace(QChar::LineSeparator, QChar(0x0B));
        if (info.object) {
            for (int i = 0; i < text.size(); ++i) {
                rtf::Run run;
                run.text = "\xEF\xBF\xBC";
                run.format = info.format;
                run.object = objectIndex(info.object);
                paragraph.runs.push_back(std::move(run));
            }
            m_lastIndex = -1;
            return;
        }
        if (!paragraph.runs.empty() && paragraph.runs.back().object < 0 &&
            (m_lastIndex == fragment.charFormatIndex() || paragraph.runs.back().format == info.format)) {
            paragraph.runs.back().text += text.toStdString();
        } else {
            paragraph.runs.push_back(rtf::Run{text.toStdString(), info.format, -1});
        }
        m_lastIndex = fragment.charFormatIndex();
    }

    void endParagraph() { m_lastIndex = -1; }

private:
    struct Info {
        rtf::CharFormat format;
        EmbeddedObjectPtr object;
    };

    const Info& infoFor(const QTextFragment& fragment) {
        const int index = fragment.charFormatIndex();
        auto it = m_infos.find(index);
        if (it == m_infos.end()) {
            const QTextCharFormat f = fragment.charFormat();
            it = m_infos.emplace(index, Info{fromQtCharFormat(f), embeddedObjectOf(f)}).first;
        }
        return it->second;
    }

    int objectIndex(const EmbeddedObjectPtr& object) {
        auto [it, added] = m_objectIndexes.emplace(object.get(), int(m_out.objects.size()));
        if (added) m_out.objects.push_back(*object);
        return it->second;
    }

    rtf::Document& m_out;
    std::unordered_map<int, Info> m_infos;
    std::unordered_map<const rtf::EmbeddedObject*, int> m_objectIndexes;
    int m_lastIndex = -1;
};

} // namespace

void loadDocument(QTextDocument& doc, const rtf::Document& model) {
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    registerObjectHandler(doc);
    storeDocumentFacts(doc, model);

    // Cleared inside the edit block, the whole load reaches the layout as one change covering the
    // whole document, which Qt lays out lazily (a step now, the rest from its timer) instead of
    // at once.
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    doc.clear();
    ParagraphWriter writer(cursor, &model);
    for (std::size_t i = 0; i < model.paragraphs.size(); ++i) {
        const rtf::Paragraph& p = model.paragraphs[i];
        if (i == 0) {
            writer.formatCurrentBlock(p.format);
            cursor.setBlockCharFormat(writer.markFormat(p));
        } else {
            writer.startBlock(p.format, writer.markFormat(p));
        }
        writer.insertRuns(p);
    }
    cursor.endEditBlock();
    doc.setUndoRedoEnabled(undo);
}

void insertDocument(QTextCursor& cursor, const rtf::Document& model) {
    if (cursor.isNull() || !cursor.document() || model.paragraphs.empty()) return;
    registerObjectHandler(*cursor.document());
    cursor.beginEditBlock();
    if (cursor.hasSelection()) cursor.removeSelectedText();
    ParagraphWriter writer(cursor, &model);
    const auto& paragraphs = model.paragraphs;
    if (paragraphs.size() == 1) {
        writer.insertRuns(paragraphs.front());
        cursor.endEditBlock();
        return;
    }

    // The text after the cursor ends up in the last paragraph, which keeps this paragraph's format
    // and list.
    const QTextBlockFormat ownFormat = cursor.blockFormat();
    const QTextCharFormat ownMark = cursor.block().charFormat();
    const QPointer<QTextList> ownList = cursor.currentList();
    const bool hadList = ownList;
    const QTextListFormat ownListFormat = ownList ? ownList->format() : QTextListFormat();

    writer.insertRuns(paragraphs.front());
    writer.formatCurrentBlock(paragraphs.front().format);
    for (std::size_t i = 1; i + 1 < paragraphs.size(); ++i) {
        writer.startBlock(paragraphs[i].format, writer.markFormat(paragraphs[i]));
        writer.insertRuns(paragraphs[i]);
    }
    if (hadList && !ownList) {
        // Its list emptied and went away when the first paragraph left it: start it again.
        QTextBlockFormat bf = ownFormat;
        bf.clearProperty(QTextFormat::ObjectIndex);
        cursor.insertBlock(bf, ownMark);
        cursor.createList(ownListFormat);
    } else {
        cursor.insertBlock(ownFormat, ownMark);
    }
    writer.insertRuns(paragraphs.back());
    cursor.endEditBlock();
}

rtf::Document extractDocument(const QTextDocument& doc, int from, int to) {
    rtf::Document out;
    readDocumentFacts(doc, out);
    const int end = std::max(0, doc.characterCount() - 1);
    if (to < 0 || to > end) to = end;
    from = std::clamp(from, 0, end);
    if (from > to) std::swap(from, to);

    out.paragraphs.clear();
    RunReader reader(out);
    std::unordered_map<int, rtf::ParaFormat> paraFormats; // by block format index (which names the list)
    const QTextBlock last = doc.findBlock(to);
    for (QTextBlock block = doc.findBlock(from); block.isValid(); block = block.next()) {
        rtf::Paragraph paragraph;
        const int formatIndex = block.blockFormatIndex();
        auto it = paraFormats.find(formatIndex);
        if (it == paraFormats.end()) it = paraFormats.emplace(formatIndex, fromQtBlockFormat(block)).first;
        paragraph.format = it->second;
        for (QTextBlock::iterator f = block.begin(); !f.atEnd(); ++f)
            reader.read(f.fragment(), from, to, paragraph);
        reader.endParagraph();
        out.paragraphs.push_back(std::move(paragraph));
        if (block == last) break;
    }
    if (out.paragraphs.empty()) out.paragraphs.emplace_back();
    return out;
}

void applyParaFormat(QTextCursor& cursor, const rtf::ParaFormat& format) {
    if (cursor.isNull() || !cursor.document()) return;
    QTextDocument& doc = *cursor.document();
    const QTextBlock first = doc.findBlock(cursor.selectionStart());
    const QTextBlock last = doc.findBlock(cursor.selectionEnd());
    QTextCursor c(first);
    c.beginEditBlock();
    ParagraphWriter writer(c, nullptr);
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        c.setPosition(block.position());
        writer.formatCurrentBlock(format);
        if (block == last) break;
    }
    c.endEditBlock();
}

} // namespace richedit
