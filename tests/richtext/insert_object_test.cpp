// Insert Object through the runtime's dialog: new objects, objects from files and links, shown as
// content or as an icon, their round trip through RTF, and the files that must insert nothing.
#include "richtext_test_support.h"

#include "richtext/object_content.h"

#include "platform/dialogs.h"

#include "richedit/rich_edit_engine.h"
#include "richedit/rtf/rtf_reader.h"

#include "tests/support/test_support.h"

#include <QBuffer>
#include <QImage>

#include <filesystem>

using namespace richtext;
using namespace richtexttest;
using platform::ScriptedUser;

namespace {

// Source choices passed to answerInsertObject: a new object, an object from a file, or a link to a
// file.
constexpr int kNew = 0, kFromFile = 1, kLink = 2;

// Encodes a solid blue w-by-h image as PNG bytes in memory, for files and object data whose pixel
// size the tests check.
QByteArray pngBytes(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

std::string streamOutRtf(richedit::IRichEditEngine& engine) {
    std::string out;
    richedit::EditStream stream;
    // Appends each chunk the engine hands over and reports all of it consumed; returning 0 lets
    // streaming go on.
    stream.callback = [&](char* buffer, std::int32_t size, std::int32_t* done) {
        out.append(buffer, std::size_t(size));
        *done = size;
        return 0u;
    };
    engine.streamOut(richedit::SF_RTF, stream);
    return out;
}

void streamInRtf(richedit::IRichEditEngine& engine, const std::string& rtf) {
    std::size_t at = 0;
    richedit::EditStream stream;
    stream.callback = [&](char* buffer, std::int32_t size, std::int32_t* done) {
        // Copies at most size bytes of what is left; for a 10-byte string read in calls of 4 the
        // calls give 4, 4, 2 and then 0, and the zero count ends the stream.
        const std::size_t n = std::min(std::size_t(size), rtf.size() - at);
        std::copy_n(rtf.data() + at, n, buffer);
        at += n;
        *done = std::int32_t(n);
        return 0u;
    };
    engine.streamIn(richedit::SF_RTF, stream);
}

class InsertObjectTest : public RichTextTest {
protected:
    // Reaches the engine's OLE interface through GetHwnd, so the edit object must have a window.
    richedit::IRichEditOle& ole() { return *edit->GetHwnd()->getOleInterface(); }
    rtf::EmbeddedObject object(int index) {
        rtf::EmbeddedObject o;
        // An EXPECT rather than an ASSERT: on failure the test goes on with a default-constructed
        // object, so the later checks report what is missing.
        EXPECT_TRUE(ole().getObjectData(index, o));
        return o;
    }
    ScriptedUser& user = ScriptedUser::instance();
    testsupport::TempDir dir;
};

} // namespace

TEST_F(InsertObjectTest, FromFileGoesInAtTheSelectionAndRoundTripsWithClassDataAndIconAspect) {
    setText("before after");
    // Braces and backslashes are RTF syntax, so the round trip shows that the file's bytes survive
    // escaping.
    const std::string bytes = "plain words\n{braces} and \\backslashes\\\n";
    testsupport::writeFile(dir.path() / "notes.txt", bytes);
    // Puts the caret at 7, just after "before ", where the object must land.
    rtf->Select(7, 7);
    // The final true goes with the icon aspect checked below.
    user.answerInsertObject(kFromFile, 0, (dir.path() / "notes.txt").string(), true);
    ASSERT_TRUE(edit->InsertObject());
    EXPECT_TRUE(user.failures().empty());
    ASSERT_EQ(ole().getObjectCount(), 1);
    richedit::ObjectInfo info;
    ASSERT_TRUE(ole().getObject(0, info));
    EXPECT_EQ(info.cp, 7);
    EXPECT_EQ(info.objectClass, "text/plain") << "the content gives the class";
    EXPECT_EQ(info.aspect, richedit::DVASPECT_ICON);
    EXPECT_EQ(info.flags, richedit::REO_RESIZABLE) << "a file-based object is not blank";
    EXPECT_TRUE(edit->IsModified());

    // Saves, clears and reloads through RTF, then checks that class, bytes, aspect and picture
    // survived and that the text on both sides of the object is intact.
    const std::string saved = streamOutRtf(*edit->GetHwnd());
    EXPECT_NE(saved.find("\\objicemb"), std::string::npos);
    setText("");
    streamInRtf(*edit->GetHwnd(), saved);
    ASSERT_EQ(ole().getObjectCount(), 1);
    const rtf::EmbeddedObject back = object(0);
    EXPECT_EQ(back.objectClass, "text/plain");
    EXPECT_EQ(std::string(back.data.begin(), back.data.end()), bytes);
    EXPECT_EQ(back.aspect, rtf::kAspectIcon);
    EXPECT_EQ(back.picture.kind, rtf::PictureKind::Png) << "the icon is the result picture";
    const std::string all = text();
    // rfind from position 0 tests only for a prefix: the text must still start with "before " and
    // end with "after", with the object between them.
    EXPECT_EQ(all.rfind("before ", 0), 0u) << all;
    EXPECT_EQ(all.substr(all.size() - 5), "after") << all;
}

TEST_F(InsertObjectTest, NewObjectsAreBlankAndLinksAreMarked) {
    struct Case {
        int source, item;
        bool fromFile;
        std::string objectClass;
        std::uint32_t flags;
    };
    testsupport::writeFile(dir.path() / "shot.png", pngBytes(8, 6).toStdString());
    // Items 0 and 1 of a new object give text and image, matching the "Text document|Image"
    // caption checked after the loop; the link case needs the PNG file.
    for (const Case& c : {Case{kNew, 0, false, "text/plain", richedit::REO_RESIZABLE | richedit::REO_BLANK},
                          Case{kNew, 1, false, "image/png", richedit::REO_RESIZABLE | richedit::REO_BLANK},
                          Case{kLink, 0, true, "image/png", richedit::REO_RESIZABLE | richedit::REO_LINK}}) {
        // Each case starts from empty text, so its object is at index 0.
        setText("");
        user.answerInsertObject(c.source, c.item, c.fromFile ? (dir.path() / "shot.png").string() : "");
        ASSERT_TRUE(edit->InsertObject()) << c.objectClass;
        richedit::ObjectInfo info;
        ASSERT_TRUE(ole().getObject(0, info));
        EXPECT_EQ(info.objectClass, c.objectClass);
        EXPECT_EQ(info.flags, c.flags) << c.objectClass;
        EXPECT_EQ(info.aspect, richedit::DVASPECT_CONTENT);
        EXPECT_NE(object(0).picture.kind, rtf::PictureKind::None) << "every object has a picture to show";
    }
    // back() is the last dialog request, made in the link case.
    EXPECT_EQ(user.requests().back().caption, "Text document|Image") << "the types offered";
    // A picture shows itself.
    EXPECT_EQ(object(0).picture.widthPixels, 8);
}

TEST_F(InsertObjectTest, CancelReadOnlyAndABadChoiceInsertNothing) {
    setText("text");
    user.cancelObjectDialog(ScriptedUser::Dialog::InsertObject);
    EXPECT_FALSE(edit->InsertObject());
    EXPECT_EQ(ole().getObjectCount(), 0);

    user.answerInsertObject(kFromFile, 0, ""); // OK cannot be pressed without a file
    EXPECT_FALSE(edit->InsertObject());
    // The scripted user logs one failure for an answer that OK could not accept; the reset below
    // clears it so that TearDown passes.
    EXPECT_EQ(user.failures().size(), 1u);

    user.reset();
    edit->SetReadOnly(true);
    EXPECT_FALSE(edit->InsertObject());
    // The read-only check comes before any dialog, so none is requested and the text stays.
    EXPECT_TRUE(user.requests().empty()) << "no dialog on a read-only control";
    EXPECT_EQ(text(), "text");
}

TEST_F(InsertObjectTest, FilesThatCannotBeInsertedAreToldAndInsertNothing) {
    const auto folder = dir.path() / "folder";
    std::filesystem::create_directory(folder);
    // A symlink to a file that is never created, so it dangles.
    std::filesystem::create_symlink(dir.path() / "missing.bin", dir.path() / "dangling");
    testsupport::writeFile(dir.path() / "secret.txt", "hidden");
    // With all permissions removed, the file cannot be read by an ordinary user.
    std::filesystem::permissions(dir.path() / "secret.txt", std::filesystem::perms::none);
    struct Case {
        std::filesystem::path file;
        std::string said;
    };
    for (const Case& c : {Case{folder, "is a folder"}, Case{dir.path() / "dangling", "does not exist"},
                          Case{dir.path() / "nowhere.txt", "does not exist"},
                          Case{dir.path() / "secret.txt", "cannot be read"}}) {
        setText("keep");
        user.reset();
        user.answerInsertObject(kFromFile, 0, c.file.string());
        // Answers the message that reports why the file was refused.
        user.answerMessage(platform::Button::Ok);
        {
            testsupport::AsNobody nobody; // root reads anything
            EXPECT_FALSE(edit->InsertObject()) << c.file;
        }
        EXPECT_EQ(ole().getObjectCount(), 0) << c.file;
        EXPECT_EQ(text(), "keep");
        // Exactly two requests: the insert dialog, then the message giving the reason.
        ASSERT_EQ(user.requests().size(), 2u) << c.file;
        EXPECT_EQ(user.requests()[1].dialog, ScriptedUser::Dialog::Message);
        EXPECT_NE(user.requests()[1].text.find(c.said), std::string::npos) << user.requests()[1].text;
        EXPECT_TRUE(user.failures().empty());
    }
}

TEST_F(InsertObjectTest, EmptyAndLargeFilesGoInWhole) {
    testsupport::writeFile(dir.path() / "empty.txt", "");
    // 20 MiB of zeros with a marker byte every 4096 bytes, set to i/4096 and wrapped by the char
    // cast; offset 8192 holds 2, so missing or reordered blocks show as a mismatch.
    std::string large(20 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < large.size(); i += 4096)
        large[i] = char(i / 4096);
    testsupport::writeFile(dir.path() / "large.bin", large);

    setText("");
    user.answerInsertObject(kFromFile, 0, (dir.path() / "empty.txt").string());
    ASSERT_TRUE(edit->InsertObject());
    // With no bytes to inspect, the class comes from the .txt name.
    EXPECT_EQ(object(0).objectClass, "text/plain") << "an empty file's name gives its type";
    EXPECT_TRUE(object(0).data.empty());

    setText("");
    user.answerInsertObject(kFromFile, 0, (dir.path() / "large.bin").string(), true);
    ASSERT_TRUE(edit->InsertObject());
    const rtf::EmbeddedObject big = object(0);
    EXPECT_EQ(big.data.size(), large.size());
    // The comparison uses == inside EXPECT_TRUE so that a mismatch does not print 20 MiB.
    EXPECT_TRUE(std::string(big.data.begin(), big.data.end()) == large);
    const std::string saved = streamOutRtf(*edit->GetHwnd());
    // Parses the saved RTF with the standalone reader rather than the engine, so the written data
    // is checked apart from streamIn.
    const rtf::Document model = rtf::readRtf(saved);
    ASSERT_EQ(model.objects.size(), 1u);
    EXPECT_EQ(model.objects[0].data, big.data);
}

TEST(ObjectContent, IconsAndPreviews) {
    rtf::EmbeddedObject png;
    png.objectClass = "image/png";
    const QByteArray bytes = pngBytes(40, 30);
    png.data.assign(bytes.begin(), bytes.end());
    setContentPicture(png);
    EXPECT_EQ(png.picture.kind, rtf::PictureKind::Png);
    EXPECT_EQ(png.picture.widthPixels, 40);
    // 40 pixels give 600 twips, 15 twips per pixel, which is 96 pixels per inch at 1440 twips per
    // inch.
    EXPECT_EQ(png.picture.goalWidthTwips, 600);
    EXPECT_EQ(png.widthTwips, 600);

    rtf::EmbeddedObject broken = png;
    broken.data.resize(10); // not a picture any more: its type's icon shows it
    setContentPicture(broken);
    EXPECT_EQ(broken.picture.kind, rtf::PictureKind::Png);
    // The type's icon replaces the picture, and it is wider than the 40-pixel image.
    EXPECT_GT(broken.picture.widthPixels, 40);

    // showAsIcon changes the aspect and the picture but keeps the data.
    showAsIcon(png, "photo.png");
    EXPECT_EQ(png.aspect, rtf::kAspectIcon);
    EXPECT_EQ(std::string(png.data.begin(), png.data.end()), bytes.toStdString()) << "the data stays";
    // The icon differs in size from the 40 by 30 content picture.
    EXPECT_NE(QImage::fromData(png.picture.bytes.data(), int(png.picture.bytes.size())).size(),
              QSize(40, 30));
}
