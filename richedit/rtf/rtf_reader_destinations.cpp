// Destinations that become something other than plain text: fields (HYPERLINK results become links),
// pictures, embedded objects, and \upr with its Unicode \ud half.
#include "richedit/rtf/rtf_reader_impl.h"

#include <algorithm>

namespace rtf {

using namespace reader;

namespace {

constexpr std::array<std::int8_t, 256> makeHexTable() {
    std::array<std::int8_t, 256> t{};
    for (auto& v : t)
        v = -1;
    for (int c = '0'; c <= '9'; ++c)
        t[c] = std::int8_t(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        t[c] = std::int8_t(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c)
        t[c] = std::int8_t(c - 'A' + 10);
    return t;
}
constexpr std::array<std::int8_t, 256> kHex = makeHexTable();

// The target of a HYPERLINK field instruction, or empty when the field is not a link.
std::string hyperlinkTarget(std::string_view instruction) {
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < instruction.size() && (instruction[i] == ' ' || instruction[i] == '\t'))
            ++i;
    };
    auto readArgument = [&]() -> std::string {
        skipSpace();
        std::string arg;
        if (i < instruction.size() && instruction[i] == '"') {
            // Inside quotes a backslash takes the next character as it is (\" and \\ in paths).
            ++i;
            while (i < instruction.size() && instruction[i] != '"') {
                if (instruction[i] == '\\' && i + 1 < instruction.size()) ++i;
                arg.push_back(instruction[i++]);
            }
            ++i;
        } else {
            while (i < instruction.size() && instruction[i] != ' ' && instruction[i] != '\t')
                arg.push_back(instruction[i++]);
        }
        return arg;
    };
    std::string word = readArgument();
    std::transform(word.begin(), word.end(), word.begin(), [](char c) { return char(c & ~0x20); });
    if (word != "HYPERLINK") return {};
    std::string target;
    std::string anchor;
    while (i < instruction.size()) {
        std::string arg = readArgument();
        if (arg.size() == 2 && arg[0] == '\\') {
            const char sw = char(arg[1] | 0x20);
            std::string value = readArgument();
            if (sw == 'l') anchor = value;
            continue; // \o tooltip, \t frame, \m, \n: not part of the address
        }
        if (target.empty()) target = arg;
    }
    if (!anchor.empty()) target += "#" + anchor;
    return target;
}

} // namespace

// ---- fields ----

void ReaderImpl::fieldWord(const Word& w) {
    Group& g = top();
    switch (w.keyword) {
    case Keyword::Field:
        m_fields.emplace_back();
        g.field = std::int32_t(m_fields.size() - 1);
        break;
    case Keyword::FldInst:
        // An instruction after the field's first result would change what is already shown.
        if (g.field >= 0 && isTextDest(g.dest) && !m_fields[std::size_t(g.field)].resolved) {
            g.dest = Dest::FieldInst;
            m_fieldDecoder.setCodePage(fontCodePage(g.chars.font));
        } else {
            skipGroup();
        }
        break;
    case Keyword::FldRslt:
        if (g.field >= 0 && g.field < std::int32_t(m_fields.size())) {
            // A field may have any number of results; its instruction is parsed for the first.
            FieldInfo& field = m_fields[std::size_t(g.field)];
            if (!field.resolved) {
                field.resolved = true;
                std::string target = hyperlinkTarget(field.instruction);
                truncateUtf8(target, kMaxLinkTarget);
                std::string().swap(field.instruction);
                if (!target.empty()) {
                    target.shrink_to_fit(); // a cut copy would keep the whole allocation
                    m_links.push_back(std::move(target));
                    field.link = std::int32_t(m_links.size() - 1);
                }
            }
            if (field.link >= 0) g.chars.link = field.link;
        }
        break;
    default:
        break;
    }
}

// ---- pictures ----

void ReaderImpl::pictureWord(const Word& w) {
    Group& g = top();
    const bool inPicture = g.dest == Dest::Picture;
    switch (w.keyword) {
    case Keyword::Pict:
        if (isTextDest(g.dest)) {
            g.dest = Dest::Picture;
            m_picture = Picture{};
            m_hexHalf = -1;
        } else {
            skipGroup();
        }
        break;
    case Keyword::PngBlip:
        if (inPicture) m_picture.kind = PictureKind::Png, m_picture.blipTag.clear();
        break;
    case Keyword::JpegBlip:
        if (inPicture) m_picture.kind = PictureKind::Jpeg, m_picture.blipTag.clear();
        break;
    case Keyword::OtherBlip:
        if (inPicture && m_picture.kind == PictureKind::None) {
            m_picture.kind = PictureKind::Other;
            m_picture.blipTag = std::string(w.name) + (w.hasParam ? std::to_string(w.param) : std::string());
        }
        break;
    // A size outside a picture is harmless: \pict starts every picture afresh.
    case Keyword::PicW:
        m_picture.widthPixels = w.param;
        break;
    case Keyword::PicH:
        m_picture.heightPixels = w.param;
        break;
    case Keyword::PicWGoal:
        m_picture.goalWidthTwips = w.param;
        break;
    case Keyword::PicHGoal:
        m_picture.goalHeightTwips = w.param;
        break;
    case Keyword::PicScaleX:
        m_picture.scaleX = w.param;
        break;
    case Keyword::PicScaleY:
        m_picture.scaleY = w.param;
        break;
    default:
        break;
    }
}

void ReaderImpl::hexData(std::string_view bytes, std::vector<std::uint8_t>& out) {
    for (char ch : bytes) {
        const int v = kHex[static_cast<unsigned char>(ch)];
        if (v < 0) continue;
        if (m_hexHalf < 0) {
            m_hexHalf = v;
        } else {
            out.push_back(std::uint8_t(m_hexHalf << 4 | v));
            m_hexHalf = -1;
        }
    }
}

void ReaderImpl::pictureEnded(Dest parent) {
    if (parent == Dest::Object || parent == Dest::ObjResult) {
        if (m_picture.kind != PictureKind::None) m_object.picture = std::move(m_picture);
        return;
    }
    if (!isTextDest(parent) || m_picture.kind == PictureKind::None) return;
    EmbeddedObject object;
    object.isPicture = true;
    object.picture = std::move(m_picture);
    emitObject(std::move(object));
}

// ---- objects ----

void ReaderImpl::objectWord(const Word& w) {
    Group& g = top();
    switch (w.keyword) {
    case Keyword::Object:
        if (isTextDest(g.dest)) {
            g.dest = Dest::Object;
            m_object = EmbeddedObject{};
            m_objectResultText = false;
        } else {
            skipGroup();
        }
        break;
    case Keyword::ObjClass:
        if (g.dest == Dest::Object) {
            g.dest = Dest::ObjClass;
            m_object.objectClass.clear();
        } else {
            skipGroup();
        }
        break;
    case Keyword::ObjData:
        if (g.dest == Dest::Object) {
            g.dest = Dest::ObjData;
            m_hexHalf = -1;
        } else {
            skipGroup();
        }
        break;
    case Keyword::Result:
        if (g.dest == Dest::Object) g.dest = Dest::ObjResult;
        break;
    case Keyword::ObjW:
        if (g.dest == Dest::Object) m_object.widthTwips = w.param;
        break;
    case Keyword::ObjH:
        if (g.dest == Dest::Object) m_object.heightTwips = w.param;
        break;
    default:
        break;
    }
}

// An object is shown by its result picture; an object whose result is only text has been shown
// as that text already, and one with data but no result keeps its data.
void ReaderImpl::objectEnded() {
    if (m_object.picture.kind == PictureKind::None &&
        ((m_object.data.empty() && m_object.objectClass.empty()) || m_objectResultText))
        return;
    emitObject(std::move(m_object));
    m_object = EmbeddedObject{};
}

void ReaderImpl::emitObject(EmbeddedObject&& object) {
    prepareText();
    flushText();
    m_sink.object(std::move(object), m_textFormat);
}

// ---- \upr{ansi text}{\*\ud{unicode text}} ----

void ReaderImpl::uprWord(const Word& w) {
    Group& g = top();
    if (w.keyword == Keyword::Upr) {
        // Its first group (the ANSI text) is dropped when opened (see openGroup); \ud is read.
        g.uprDest = g.dest;
        g.dest = Dest::Upr;
    } else if (g.dest == Dest::Ignore && m_stack.size() >= 2 &&
               m_stack[m_stack.size() - 2].dest == Dest::Upr) {
        g.dest = m_stack[m_stack.size() - 2].uprDest;
    }
}

} // namespace rtf
