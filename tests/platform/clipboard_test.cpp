// The runtime's clipboard: data going on and off the desktop clipboard in each format (the numbers
// and MIME types themselves are the registry's, tested in tests/base).
#include "platform/clipboard.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <thread>

using namespace platform;

namespace {

// Encodes the image as PNG in memory, the form the Bitmap clipboard format is given in and read
// back as.
QByteArray pngOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Emptying the clipboard before and after each test keeps data from one test from being seen by
// the next.
class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { emptyClipboard(); }
    void TearDown() override { emptyClipboard(); }
};

} // namespace

TEST_F(ClipboardTest, TextGoesOnAndOffAsUtf8) {
    // The text holds multi-byte UTF-8 sequences, so it must come back byte for byte and agree with
    // Qt's own UTF-8 decoding.
    const std::string text = "Gr\xC3\xBC\xC3\x9F"
                             "e \xE2\x80\x93 \xC2\xBD";
    ASSERT_TRUE(setClipboardText(text));
    EXPECT_EQ(clipboardText(), text);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(text.c_str()));
    EXPECT_TRUE(isClipboardFormatAvailable(ClipboardFormat::Text));
    EXPECT_TRUE(isClipboardFormatAvailable(ClipboardFormat::UnicodeText));
    // Putting text on the clipboard offers no RTF.
    EXPECT_FALSE(isClipboardFormatAvailable(registerClipboardFormat(kFormatRtf)));
    // The UnicodeText format's data is the same UTF-8 bytes, not a wider encoding.
    EXPECT_EQ(clipboardData(ClipboardFormat::UnicodeText), QByteArray::fromStdString(text));
    // Text another program put there as bare text/plain.
    QApplication::clipboard()->setText("from elsewhere");
    EXPECT_EQ(clipboardText(), "from elsewhere");
}

TEST_F(ClipboardTest, DataByNameOrNumberAndSeveralFormatsAtOnce) {
    const QByteArray rtf = "{\\rtf1\\ansi hello}";
    ASSERT_TRUE(setClipboardData(kFormatRtf, rtf));
    const std::uint32_t rtfFormat = registerClipboardFormat(kFormatRtf);
    EXPECT_EQ(clipboardData(rtfFormat), rtf);
    // A format name spelled in another case finds the same data.
    EXPECT_EQ(clipboardData("RICH TEXT FORMAT"), rtf);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat("text/rtf"));
    EXPECT_FALSE(isClipboardFormatAvailable(ClipboardFormat::Text));

    // The item whose number setClipboardData refuses is dropped, but the call still succeeds and
    // the other two items go on together.
    ASSERT_TRUE(setClipboardItems({{rtfFormat, rtf}, {ClipboardFormat::Text, "hello"}, {0x1234, "dropped"}}));
    EXPECT_EQ(clipboardData(rtfFormat), rtf);
    EXPECT_EQ(clipboardText(), "hello");

    // A private format, visible to other programs under its MIME type.
    ASSERT_TRUE(setClipboardData(kFormatEmbeddedObject, QByteArray("\x01\x02\x00\x03", 4)));
    EXPECT_EQ(clipboardData(kFormatEmbeddedObject), QByteArray("\x01\x02\x00\x03", 4));
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat("application/x-scrivlet-embedded-object"));
    // Each setClipboardData replaces the whole clipboard, so the RTF put there earlier is gone.
    EXPECT_FALSE(isClipboardFormatAvailable(rtfFormat));
}

TEST_F(ClipboardTest, RtfFromAnotherProgramIsReadFromEitherType) {
    auto* mime = new QMimeData;
    // RTF under the text/richtext type counts as the RTF format, as text/rtf does.
    mime->setData("text/richtext", "{\\rtf1 other}");
    QApplication::clipboard()->setMimeData(mime);
    const std::uint32_t rtfFormat = registerClipboardFormat(kFormatRtf);
    EXPECT_TRUE(isClipboardFormatAvailable(rtfFormat));
    EXPECT_EQ(clipboardData(rtfFormat), QByteArray("{\\rtf1 other}"));
}

TEST_F(ClipboardTest, BitmapsTravelAsPng) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(setClipboardData(ClipboardFormat::Bitmap, pngOf(image)));
    EXPECT_TRUE(isClipboardFormatAvailable(ClipboardFormat::Bitmap));
    EXPECT_EQ(QImage::fromData(clipboardData(ClipboardFormat::Bitmap)).size(), QSize(4, 3));
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasImage());

    // A picture put there as an image object comes back as PNG too.
    QImage other(5, 2, QImage::Format_RGB32);
    other.fill(Qt::blue);
    // An image set directly through Qt, with no PNG bytes, is still offered as Bitmap.
    QApplication::clipboard()->setImage(other);
    EXPECT_TRUE(isClipboardFormatAvailable(ClipboardFormat::Bitmap));
    QImage back = QImage::fromData(clipboardData(ClipboardFormat::Bitmap));
    EXPECT_EQ(back.size(), QSize(5, 2));
    EXPECT_EQ(back.pixelColor(1, 1), QColor(Qt::blue));
}

TEST_F(ClipboardTest, RefusalsLeaveTheClipboardAlone) {
    ASSERT_TRUE(setClipboardText("kept"));
    // An unknown number, a format the clipboard refuses and an empty name each return false
    // without touching the text already there.
    EXPECT_FALSE(setClipboardData(0x1234, "x"));
    EXPECT_FALSE(setClipboardData(ClipboardFormat::MetafilePict, "x"));
    EXPECT_FALSE(setClipboardData("", "x"));
    EXPECT_EQ(clipboardData(""), QByteArray());
    EXPECT_EQ(clipboardText(), "kept");
    // Off the GUI thread nothing happens and nothing is read.
    bool set = true;
    std::string read = "?";
    // The worker thread's set must report failure and its read must come back empty, and the GUI
    // thread still sees the earlier text.
    std::thread([&] {
        set = setClipboardText("other");
        read = clipboardText();
    }).join();
    EXPECT_FALSE(set);
    EXPECT_EQ(read, "");
    EXPECT_EQ(clipboardText(), "kept");
    emptyClipboard();
    EXPECT_FALSE(isClipboardFormatAvailable(ClipboardFormat::Text));
    EXPECT_EQ(clipboardText(), "");
}
