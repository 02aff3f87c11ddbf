// Lines and positions of a window that was never shown, the single-object clipboard formats, and
// EN_LINK for clicks on links.
#include "engine_fixture.h"

#include "richedit/rich_edit_clipboard.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

namespace enginetest {
namespace {

// Words "word0 ", "word1 " and so on, with no line breaks, so every line after the first comes
// from wrapping.
std::string longParagraph(int words) {
    std::string text;
    for (int i = 0; i < words; ++i)
        text += "word" + std::to_string(i) + " ";
    return text;
}

struct LayoutFacts {
    int lines = 0;
    int secondLineStart = 0;
    QPoint secondLinePos;
    int charAtPos = 0;
    bool operator==(const LayoutFacts&) const = default;
};

// posFromChar and charFromPos must agree: a point (1, 2) inside a character's position maps back
// to that character.
LayoutFacts layoutFacts(RichEditWindow& w) {
    LayoutFacts f;
    f.lines = w.getLineCount();
    f.secondLineStart = w.lineIndex(1);
    w.posFromChar(f.secondLineStart + 1, &f.secondLinePos);
    f.charAtPos = w.charFromPos(f.secondLinePos + QPoint(1, 2));
    return f;
}

// Each case lays out a window that has never been shown. It then shows the window and expects the
// same lines and positions, and a wrap width equal to the viewport width.
TEST(EngineHiddenLayout, HiddenWindowWrapsAtTheWidthItWillBeShownWith) {
    struct Case {
        const char* name;
        int words;
        Qt::ScrollBarPolicy vertical;
        int margins;   // left and right, pixels
        bool asChild;  // inside a hidden window rather than a window of its own
        bool needsBar; // whether the text overflows 100 px
    };
    const std::vector<Case> cases = {
        {"fits without a scroll bar", 12, Qt::ScrollBarAsNeeded, 0, false, false},
        {"needs the scroll bar", 120, Qt::ScrollBarAsNeeded, 0, false, true},
        {"scroll bar always off", 120, Qt::ScrollBarAlwaysOff, 0, false, true},
        {"scroll bar always on", 12, Qt::ScrollBarAlwaysOn, 0, false, false},
        {"with margins", 12, Qt::ScrollBarAsNeeded, 12, false, false},
        {"child of a hidden window", 120, Qt::ScrollBarAsNeeded, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        // A child is deleted by its parent, so owned holds the window only when it is top level.
        auto* w = new RichEditWindow(c.asChild ? &parent : nullptr, ES_MULTILINE);
        std::unique_ptr<RichEditWindow> owned(c.asChild ? nullptr : w);
        w->setVerticalScrollBarPolicy(c.vertical);
        if (c.margins) w->setMargins(EC_LEFTMARGIN | EC_RIGHTMARGIN, c.margins, c.margins);
        if (c.asChild) {
            parent.resize(300, 200);
            w->setGeometry(10, 10, 200, 100);
        } else {
            w->resize(200, 100);
        }
        streamInString(*w, SF_TEXT, longParagraph(c.words));
        w->setSel(0, 0);
        // All the layout queries that follow run while the window is still hidden.
        ASSERT_FALSE(w->isVisible());

        const LayoutFacts hidden = layoutFacts(*w);
        EXPECT_GT(hidden.lines, 1);
        EXPECT_GT(hidden.secondLineStart, 0);
        EXPECT_GT(hidden.secondLinePos.y(), 0);
        EXPECT_EQ(w->exLineFromChar(hidden.secondLineStart + 1), 1);
        EXPECT_EQ(hidden.charAtPos, hidden.secondLineStart + 1);
        // The document must exceed 100 px exactly when the case expects overflow. With
        // ScrollBarAsNeeded that decides whether a bar takes width, and the check at the end
        // requires the hidden wrap width to already match it.
        EXPECT_EQ(w->document()->size().height() > 100, c.needsBar);
        const qreal hiddenWidth = w->document()->textWidth();

        // Showing the parent shows the child with it.
        if (c.asChild)
            parent.show();
        else
            w->show();
        ASSERT_TRUE(w->isVisible());
        EXPECT_EQ(layoutFacts(*w), hidden);
        EXPECT_EQ(hiddenWidth, w->viewport()->width());
    }
}

// At 400 and 150 px the paragraph wraps into fewer and more lines. The counts are taken again
// after show, hide and resizes while hidden, so each size change must rewrap.
TEST(EngineHiddenLayout, ResizingAHiddenWindowRewraps) {
    RichEditWindow w(nullptr, ES_MULTILINE);
    streamInString(w, SF_TEXT, longParagraph(12));
    w.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w.resize(400, 100);
    const int wide = w.getLineCount();
    w.resize(150, 100);
    const int narrow = w.getLineCount();
    EXPECT_GT(narrow, wide);
    // Shown, hidden, resized back while hidden and shown again: the layout follows every time.
    w.show();
    w.hide();
    w.resize(400, 100);
    EXPECT_EQ(w.getLineCount(), wide);
    w.resize(150, 100);
    w.show();
    EXPECT_EQ(w.getLineCount(), narrow);
    // Wrapping at a fixed width or not at all ignores the window's size.
    w.hide();
    // After setTargetDevice(nullptr, 1) the twelve words form one line, whatever the width.
    w.setTargetDevice(nullptr, 1);
    EXPECT_EQ(w.getLineCount(), 1);
}

// ---- "Embedded Object" and "Link Source" ----------------------------------------------------

QByteArray pngBytes() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// An object of a made-up class with eight raw data bytes, later compared byte for byte, sized 600
// by 450 twips. With a picture, it carries the PNG above with a goal size of 60 by 45 twips.
rtf::EmbeddedObject fileObject(bool withPicture) {
    rtf::EmbeddedObject o;
    o.objectClass = "application/x-test-sheet";
    o.data = {0x00, 0x01, 0x7B, 0x7D, 0x5C, 0xFF, 0x80, 0x0A};
    o.widthTwips = 600;
    o.heightTwips = 450;
    if (withPicture) {
        const QByteArray png = pngBytes();
        o.picture.kind = rtf::PictureKind::Png;
        o.picture.bytes.assign(png.begin(), png.end());
        o.picture.widthPixels = 4;
        o.picture.heightPixels = 3;
        o.picture.goalWidthTwips = 60;
        o.picture.goalHeightTwips = 45;
    }
    return o;
}

// The same picture as a bare picture object: no class, no data and no object size.
rtf::EmbeddedObject bareImage() {
    rtf::EmbeddedObject o = fileObject(true);
    o.isPicture = true;
    o.objectClass.clear();
    o.data.clear();
    o.widthTwips = 0;
    o.heightTwips = 0;
    return o;
}

// Records the class it is asked about and refuses every insertion. It accepts data and handles no
// context menu.
class RefusingCallback : public IRichEditOleCallback {
public:
    bool queryInsertObject(const std::string& objectClass) override {
        asked = objectClass;
        return false;
    }
    bool queryAcceptData(std::uint32_t, bool) override { return true; }
    bool contextMenu(std::uint16_t, int, const CharRange&, const QPoint&) override { return false; }
    std::string asked;
};

// Each kind of object is copied alone from one window and pasted into another under the
// embedded-object format. Link Source is not offered, so pasting under it fails and leaves the
// target empty.
TEST(EngineObjectClipboard, EmbeddedObjectTravelsBetweenWindows) {
    const std::uint32_t cfObject = registerClipboardFormat(base::kFormatEmbeddedObject);
    const std::uint32_t cfLink = registerClipboardFormat(base::kFormatLinkSource);
    struct Case {
        const char* name;
        rtf::EmbeddedObject object;
    };
    const std::vector<Case> cases = {
        {"object with its picture", fileObject(true)},
        {"object without a picture", fileObject(false)},
        {"bare picture", bareImage()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichEditWindow source(nullptr, ES_MULTILINE);
        RichEditWindow target(nullptr, ES_MULTILINE);
        streamInString(source, SF_TEXT, "ab");
        source.setSel(1, 1);
        // Inserted at 1, the object takes one character position, so 1..2 selects exactly it.
        ASSERT_TRUE(source.getOleInterface()->insertObject(c.object));
        source.setSel(1, 2);
        source.copy();
        EXPECT_TRUE(target.canPaste(cfObject));
        EXPECT_FALSE(target.canPaste(cfLink));
        EXPECT_FALSE(target.pasteSpecial(cfLink, DVASPECT_CONTENT));
        EXPECT_EQ(target.getTextLengthEx(GTL_NUMCHARS, 0), 0);

        // Pasted between "x" and "y", the object makes three characters and takes the paste undo
        // name. It must keep its class, data, picture kind and picture bytes.
        streamInString(target, SF_TEXT, "xy");
        target.setSel(1, 1);
        ASSERT_TRUE(target.pasteSpecial(cfObject, DVASPECT_CONTENT));
        EXPECT_EQ(target.getTextLengthEx(GTL_NUMCHARS, 0), 3);
        EXPECT_EQ(target.getUndoName(), UID_PASTE);
        ASSERT_EQ(target.getOleInterface()->getObjectCount(), 1);
        rtf::EmbeddedObject pasted;
        ASSERT_TRUE(target.getOleInterface()->getObjectData(0, pasted));
        EXPECT_EQ(pasted.isPicture, c.object.isPicture);
        EXPECT_EQ(pasted.objectClass, c.object.objectClass);
        EXPECT_EQ(pasted.data, c.object.data);
        EXPECT_EQ(pasted.picture.kind, c.object.picture.kind);
        EXPECT_EQ(pasted.picture.bytes, c.object.picture.bytes);
        ObjectInfo info;
        ASSERT_TRUE(target.getOleInterface()->getObject(0, info));
        EXPECT_EQ(info.cp, 1);
    }
}

// The object format is offered and taken only when the copied selection is exactly one object.
// Text, alone or with the object, is not offered.
TEST(EngineObjectClipboard, OnlyASingleObjectIsOfferedAndTaken) {
    const std::uint32_t cfObject = registerClipboardFormat(base::kFormatEmbeddedObject);
    RichEditWindow source(nullptr, ES_MULTILINE);
    streamInString(source, SF_TEXT, "ab");
    source.setSel(1, 1);
    ASSERT_TRUE(source.getOleInterface()->insertObject(fileObject(true)));

    struct Case {
        const char* name;
        CharRange copied;
        bool offered;
    };
    const std::vector<Case> cases = {
        {"the object alone", {1, 2}, true},
        {"text and the object", {0, 2}, false},
        {"the object and text", {1, 3}, false},
        {"text only", {0, 1}, false},
    };
    RichEditWindow target(nullptr, ES_MULTILINE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source.exSetSel(c.copied);
        source.copy();
        EXPECT_EQ(target.canPaste(cfObject), c.offered);
        EXPECT_EQ(target.pasteSpecial(cfObject, DVASPECT_CONTENT), c.offered);
        // Undoing each accepted paste empties the target again for the next case.
        if (c.offered) target.undo();
        EXPECT_EQ(target.getTextLengthEx(GTL_NUMCHARS, 0), 0);
    }

    // Data under the object's type that is not one object is refused, not pasted as text.
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(base::kMimeEmbeddedObject), "{\\rtf1 two words\\par more}");
    QApplication::clipboard()->setMimeData(mime);
    EXPECT_TRUE(target.canPaste(cfObject));
    EXPECT_FALSE(target.pasteSpecial(cfObject, DVASPECT_CONTENT));
    EXPECT_EQ(target.getTextLengthEx(GTL_NUMCHARS, 0), 0);

    // The host's callback and read-only still have their say.
    source.setSel(1, 2);
    source.copy();
    RefusingCallback refusing;
    target.setOleCallback(&refusing);
    EXPECT_FALSE(target.pasteSpecial(cfObject, DVASPECT_CONTENT));
    EXPECT_EQ(refusing.asked, "application/x-test-sheet");
    target.setOleCallback(nullptr);
    target.setReadOnly(true);
    EXPECT_FALSE(target.pasteSpecial(cfObject, DVASPECT_CONTENT));
    EXPECT_EQ(target.getTextLengthEx(GTL_NUMCHARS, 0), 0);
}

// ---- EN_LINK --------------------------------------------------------------------------------

void click(RichEditWindow& w, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), w.viewport()->mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), w.viewport()->mapToGlobal(QPointF(at)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.viewport(), &release);
}

// formattedLink is marked with CFE_LINK by hand. expected is the range that both EN_LINK
// notifications must carry.
TEST(EngineLinks, ClickOnLinkTextSendsEnLink) {
    struct Case {
        const char* name;
        const char* text;
        bool detectUrls;
        CharRange formattedLink; // given CFE_LINK; empty for none
        std::uint32_t mask;
        int clickedChar;
        CharRange expected; // {0, 0}: no EN_LINK
        bool wrapToWindow;  // else no wrapping
    };
    const std::uint32_t mask = ENM_CHANGE | ENM_SELCHANGE | ENM_LINK;
    const std::vector<Case> cases = {
        {"detected address", "go to http://example.com/page now", true, {}, mask, 12, {6, 29}, true},
        {"first character of an address",
         "go to http://example.com/page now",
         true,
         {},
         mask,
         6,
         {6, 29},
         false},
        {"detected address on a wrapped line",
         "some words before www.example.org.",
         true,
         {},
         mask,
         22,
         {18, 33},
         true},
        {"text formatted as a link", "click here please", false, {6, 10}, mask, 8, {6, 10}, true},
        {"text next to a link", "click here please", false, {6, 10}, mask, 12, {}, true},
        {"address without detection", "go to http://example.com/page now", false, {}, mask, 12, {}, true},
        {"mask without ENM_LINK",
         "go to http://example.com/page now",
         true,
         {},
         ENM_CHANGE | ENM_SELCHANGE,
         12,
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichEditWindow w(nullptr, ES_MULTILINE);
        Recorder rec;
        w.setListener(&rec);
        // At 140 px the text wraps; otherwise wrapping is turned off at a 60 px width.
        w.resize(c.wrapToWindow ? 140 : 60, 200);
        if (!c.wrapToWindow) w.setTargetDevice(nullptr, 1);
        w.autoUrlDetect(c.detectUrls);
        streamInString(w, SF_TEXT, c.text);
        // Only a non-empty range gets CFE_LINK, applied through the selection.
        if (c.formattedLink.cpMax > c.formattedLink.cpMin) {
            w.exSetSel(c.formattedLink);
            CharFormat2 cf;
            cf.dwMask = CFM_LINK;
            cf.dwEffects = CFE_LINK;
            ASSERT_TRUE(w.setCharFormat(SCF_SELECTION, cf));
        }
        w.setSel(0, 0);
        // The mask is set after loading and formatting, so only the click is judged against it.
        w.setEventMask(c.mask);
        QPoint at;
        w.posFromChar(c.clickedChar, &at);
        rec.seen.clear();
        // The click lands 2 px right and 3 px below the character's position.
        click(w, at + QPoint(2, 3));
        std::vector<Notification> links;
        for (const Notification& n : rec.seen)
            if (n.code == EN_LINK) links.push_back(n);
        // An expected cpMax of 0 marks the cases that must send no EN_LINK.
        if (c.expected.cpMax == 0) {
            EXPECT_TRUE(links.empty());
            continue;
        }
        // A link click gives exactly two EN_LINK: one for the press as WM_LBUTTONDOWN and one for
        // the release as WM_LBUTTONUP, both with the link's range.
        ASSERT_EQ(links.size(), 2u);
        EXPECT_EQ(links[0].msg, WM_LBUTTONDOWN);
        EXPECT_EQ(links[1].msg, WM_LBUTTONUP);
        EXPECT_EQ(links[0].link, c.expected);
        EXPECT_EQ(links[1].link, c.expected);
    }
}

// Clicks right of the address's end, right of the next line's text and far below all text send no
// EN_LINK, even with detection and ENM_LINK on.
TEST(EngineLinks, ClicksBesideTheTextSendNothing) {
    RichEditWindow w(nullptr, ES_MULTILINE);
    Recorder rec;
    w.setListener(&rec);
    w.resize(300, 200);
    w.autoUrlDetect(true);
    streamInString(w, SF_TEXT, "http://example.com\r\nx");
    w.setEventMask(ENM_LINK);
    QPoint end;
    // Offset 18 is just past the 18-character address.
    w.posFromChar(18, &end); // after the address, on its line
    QPoint below;
    w.posFromChar(20, &below); // "x" on the next line
    const std::vector<QPoint> points = {end + QPoint(40, 3), below + QPoint(30, 3), QPoint(5, 150)};
    for (const QPoint& p : points)
        click(w, p);
    EXPECT_EQ(rec.count(EN_LINK), 0);
    // The same window does send it for the address itself.
    click(w, QPoint(3, 3));
    // The press and the release each send one, two in all.
    EXPECT_EQ(rec.count(EN_LINK), 2);
}

} // namespace
} // namespace enginetest
