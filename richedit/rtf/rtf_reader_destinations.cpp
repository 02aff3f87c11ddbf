// Destinations that become something other than plain text: pictures, embedded objects, pictures of
// shapes (\shp), the text boxes of old drawing objects (\do), and \upr with its Unicode \ud half.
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

} // namespace

// ---- pictures ----

void ReaderImpl::pictureWord(const Word& w) {
    Group& g = top();
    const bool inPicture = g.dest == Dest::Picture;
    switch (w.keyword) {
    case Keyword::Pict:
        if (isTextDest(g.dest) || (g.dest == Dest::ShapePropValue && m_shapePropName == "pib")) {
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
    if (parent == Dest::ShapePropValue) {
        if (m_picture.kind != PictureKind::None) m_shapePicture = std::move(m_picture);
        return;
    }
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
    case Keyword::ObjIcEmb:
        if (g.dest == Dest::Object) m_object.aspect = kAspectIcon;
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
    m_paragraphHasContent = true;
}

// ---- shapes: {\shp{\*\shpinst ...{\sp{\sn pib}{\sv {\pict ...}}}}{\shprslt ...}} ----
//
// A shape shows as its picture (the pib property) when it has one; its result, the same drawing for
// readers that know no shapes, is then skipped. Without a picture the result is read as text, as
// before. A shape inside a shape's instance (group shapes) is skipped: only the outermost counts, so
// nesting costs nothing.

void ReaderImpl::shapeWord(const Word& w) {
    Group& g = top();
    switch (w.keyword) {
    case Keyword::ShpInst:
        if (!isTextDest(g.dest)) {
            skipGroup();
            return;
        }
        g.dest = Dest::ShapeInst;
        m_shapePicture = Picture{};
        m_shapePictureShown = false;
        break;
    case Keyword::ShpRslt:
        if (m_shapePictureShown) {
            m_shapePictureShown = false;
            skipGroup();
        }
        break;
    case Keyword::Sp:
        if (g.dest != Dest::ShapeInst) {
            skipGroup();
            return;
        }
        g.dest = Dest::ShapeProp;
        m_shapePropName.clear();
        break;
    case Keyword::Sn:
    case Keyword::Sv:
        if (g.dest != Dest::ShapeProp) {
            skipGroup();
            return;
        }
        g.dest = w.keyword == Keyword::Sn ? Dest::ShapePropName : Dest::ShapePropValue;
        if (w.keyword == Keyword::Sn) m_shapePropName.clear();
        break;
    default:
        break;
    }
}

void ReaderImpl::shapeInstanceEnded() {
    if (m_shapePicture.kind == PictureKind::None) return;
    EmbeddedObject object;
    object.isPicture = true;
    object.picture = std::move(m_shapePicture);
    m_shapePicture = Picture{};
    emitObject(std::move(object));
    m_shapePictureShown = true;
}

// ---- old drawing objects: {\*\do ... {\dptxbx {\dptxbxtext text}}} ----
//
// Only the text of a text box shows; it becomes paragraphs of the document where the object stands.

void ReaderImpl::drawingObjectWord(const Word& w) {
    Group& g = top();
    if (w.keyword == Keyword::Do) {
        if (isTextDest(g.dest) || g.dest == Dest::DrawingObject)
            g.dest = Dest::DrawingObject;
        else
            skipGroup();
    } else if (g.dest == Dest::DrawingObject) {
        g.dest = Dest::Text; // elsewhere \dptxbxtext changes nothing: its text shows where it stands
    }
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
