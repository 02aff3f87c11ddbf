// Embedded objects in a QTextDocument: their size in the layout, how they are drawn, and that they
// survive copying within the document.
#include "richedit/document_bridge.h"
#include "richedit/format_properties.h"
#include "tests/richedit/bridge_fixtures.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>

using namespace bridgetest;

namespace {

// Builds a one-paragraph document whose only run refers to object index 0, then appends the object
// so that index resolves to it.
rtf::Document oneObject(const rtf::EmbeddedObject& object) {
    rtf::Document d = document({paragraph({objectRun(0)})});
    d.objects.push_back(object);
    return d;
}

// Zero margin puts the object at the image's top-left corner, and the fixed page size fixes the
// layout width. The white fill lets callers count everything that is not white as drawn.
QImage render(QTextDocument& doc) {
    doc.setDocumentMargin(0);
    doc.setPageSize(QSizeF(400, 400));
    QImage image(400, 400, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    doc.drawContents(&painter);
    painter.end();
    return image;
}

// Compares only the RGB bits; the mask drops alpha, so a pixel matches on colour whatever its
// opacity.
int countPixels(const QImage& image, QRgb rgb) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
    return n;
}

// Each row is checked twice: once by the free size function, and once by the layout's object
// handler, which must agree with it.
TEST(BridgeObjects, SizeComesFromTheObjectThePictureOrItsPixels) {
    rtf::EmbeddedObject natural = pngPicture(20, 10, Qt::red);
    // With the stored pixel size zeroed, only the decoded PNG itself can give 20 x 10.
    natural.picture.widthPixels = natural.picture.heightPixels = 0;
    rtf::EmbeddedObject goal = pngPicture(20, 10, Qt::red);
    // At 15 twips per pixel, 1500 x 750 twips is 100 x 50 px, and scaleY 200 doubles the height:
    // 100 x 100.
    goal.picture.goalWidthTwips = 1500; // 100 px
    goal.picture.goalHeightTwips = 750;
    goal.picture.scaleY = 200;
    rtf::EmbeddedObject ole;
    ole.objectClass = "text/plain";
    ole.widthTwips = 600;
    ole.heightTwips = 300;
    // The picture is the same as goal's, but the object's own extent wins: 600 x 300 twips gives
    // 40 x 20, not 100 x 100.
    ole.picture = goal.picture;
    // Three bytes of an unknown kind cannot be decoded, so the size falls back to the picture's
    // stored pixel size.
    rtf::EmbeddedObject undecodable;
    undecodable.picture.kind = rtf::PictureKind::Other;
    undecodable.picture.bytes = {1, 2, 3};
    undecodable.picture.widthPixels = 50;
    undecodable.picture.heightPixels = 40;

    const struct {
        const char* name;
        rtf::EmbeddedObject object;
        QSizeF size;
    } rows[] = {
        {"decoded pixels", natural, QSizeF(20, 10)},
        {"goal size scaled", goal, QSizeF(100, 100)},
        {"object extent", ole, QSizeF(40, 20)},
        {"picture pixels when undecodable", undecodable, QSizeF(50, 40)},
        {"nothing known", rtf::EmbeddedObject{}, QSizeF(32, 32)},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(richedit::objectSizePixels(row.object, richedit::decodePicture(row.object.picture)),
                  row.size)
            << row.name;
        QTextDocument doc;
        richedit::loadDocument(doc, oneObject(row.object));
        QTextCursor cursor(&doc);
        // The first fragment of the first block is the object character, so its format carries the
        // object.
        const QTextCharFormat f = doc.begin().begin().fragment().charFormat();
        // loadDocument must have registered a handler for the object type; the ASSERT ends the
        // test before a null handler is used.
        auto* handler = doc.documentLayout()->handlerForObject(richedit::kEmbeddedObjectType);
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(handler->intrinsicSize(&doc, 0, f), row.size) << row.name;
    }
}

TEST(BridgeObjects, PicturesAreDrawnAndOtherObjectsGetAFramedBox) {
    rtf::EmbeddedObject picture = pngPicture(20, 10, Qt::red);
    // 600 x 300 twips at 15 twips per pixel is 40 x 20 px, twice the PNG's own size, so the
    // picture is drawn scaled.
    picture.picture.goalWidthTwips = 600; // 40 x 20 px
    picture.picture.goalHeightTwips = 300;
    QTextDocument doc;
    richedit::loadDocument(doc, oneObject(picture));
    const QImage drawn = render(doc);
    // At least 90% of the 800 pixels (720) must be red, leaving room for edge pixels blended by
    // scaling.
    EXPECT_GE(countPixels(drawn, qRgb(255, 0, 0)), 40 * 20 * 9 / 10);

    rtf::EmbeddedObject ole;
    // An unknown class with no picture bytes has nothing to draw, so a framed box is expected
    // instead.
    ole.objectClass = "application/x-unknown-thing";
    ole.widthTwips = 900;
    ole.heightTwips = 900;
    QTextDocument other;
    richedit::loadDocument(other, oneObject(ole));
    const QImage box = render(other);
    // More than 200 non-white pixels shows that an outline was drawn around the 60 x 60 px box.
    EXPECT_GT(box.width() * box.height() - countPixels(box, qRgb(255, 255, 255)), 4 * 50);
}

TEST(BridgeObjects, SurviveCopyWithinTheDocumentAndExtraction) {
    rtf::Document model = document({paragraph({textRun("a"), objectRun(0), textRun("b")})});
    model.objects.push_back(pngPicture(3, 3, Qt::black));
    QTextDocument doc;
    richedit::loadDocument(doc, model);

    QTextCursor cursor(&doc);
    // Positions 1 to 2 select exactly the object character between "a" and "b".
    cursor.setPosition(1);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    const QTextDocumentFragment copied = cursor.selection();
    cursor.movePosition(QTextCursor::End);
    // Pasting at the end gives a, object, b, object.
    cursor.insertFragment(copied);

    const rtf::Document got = richedit::extractDocument(doc);
    // The copy adds no second object entry: both object characters must still refer to index 0.
    ASSERT_EQ(got.objects.size(), 1u);
    EXPECT_EQ(got.objects[0], model.objects[0]);
    ASSERT_EQ(got.paragraphs.size(), 1u);
    const auto& runs = got.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].object, 0);
    EXPECT_EQ(runs[3].object, 0);
    // Each object character shows in plain text as U+FFFC, three bytes in UTF-8.
    EXPECT_EQ(got.plainText(), "a\xEF\xBF\xBC"
                               "b\xEF\xBF\xBC");

    // Undoing and redoing the copy keeps the object too.
    doc.undo();
    // The undo removes the pasted object and the redo brings it back, so the extracted model must
    // match the one taken before.
    doc.redo();
    EXPECT_TRUE(sameModel(richedit::extractDocument(doc), got));
}

TEST(BridgeObjects, AdjacentObjectsStayApart) {
    // Runs 1 and 2 both use object 1, so two identical objects sit side by side.
    rtf::Document model = document({paragraph({objectRun(0), objectRun(1), objectRun(1)})});
    model.objects.push_back(pngPicture(3, 3, Qt::black));
    // Equal bytes must not merge this object with object 0 on load or extraction.
    model.objects.push_back(pngPicture(3, 3, Qt::black)); // equal content, another object
    QTextDocument doc;
    richedit::loadDocument(doc, model);
    // characterCount includes the final block separator, hence the -1; three object characters
    // must remain.
    EXPECT_EQ(doc.characterCount() - 1, 3);
    EXPECT_TRUE(sameModel(richedit::extractDocument(doc), model));
}

} // namespace
