// Objects in the editor window: a picture and a file shown as an icon inserted through the Insert
// Object dialog, saved as RTF and opened again intact; the object dialogs as a user sees them.
#include "editor/rtf_editor.h"
#include "platform/object_dialogs.h"
#include "richedit/rich_edit_engine.h"
#include "richtext/object_commands.h"
#include "richtext/object_content.h"
#include "shell/windows.h"
#include "tests/e2e/e2e_support.h"

#include "platform/clipboard.h"

#include <QBuffer>
#include <QImage>
#include <QLayout>
#include <QPainter>

using namespace e2e;
using platform::ScriptedUser;
using platform::Window;

namespace {

// Draws a 120 by 80 white image with a cyan oval and returns its PNG bytes. It is called once to
// write the file and again to compare, so both calls must produce the same bytes.
std::string picturePng() {
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setBrush(Qt::darkCyan);
    painter.drawEllipse(10, 10, 100, 60);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toStdString();
}

// The layout is activated and events are processed so the grab shows the finished dialog. It is
// then hidden so the same dialog can be shot again after it is changed.
void shootDialog(QDialog& dialog, const char* name) {
    dialog.show();
    dialog.layout()->activate();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(screenshotPath(QString::fromLatin1(name)))) << name;
    dialog.hide();
}

// Reaches the OLE interface of the window's edit control through its host.
richedit::IRichEditOle& oleOf(Window& w) {
    return *hostOf(w)->GetEdit()->GetHwnd()->getOleInterface();
}

} // namespace

TEST_F(EndToEndTest, InsertedPictureAndIconObjectSurviveSaveAndOpen) {
    ScriptedUser& user = ScriptedUser::instance();
    const std::string picture = (dir.path() / "oval.png").string();
    const std::string table = (dir.path() / "prices.csv").string();
    const std::string file = (dir.path() / "with objects.rtf").string();
    testsupport::writeFile(picture, picturePng());
    testsupport::writeFile(table, "item,price\ntea,3\n");
    user.whenIdle([&](Window& w) {
        type(engineOf(w), "A picture: ");
        // The answer is queued before InsertObject opens its dialog; the extra true on the table's
        // answer asks for display as an icon.
        user.answerInsertObject(platform::InsertObjectChoice::FromFile, 0, picture);
        ASSERT_TRUE(hostOf(w)->GetEdit()->InsertObject());
        type(engineOf(w), " and a table shown as an icon: ");
        user.answerInsertObject(platform::InsertObjectChoice::FromFile, 0, table, true);
        ASSERT_TRUE(hostOf(w)->GetEdit()->InsertObject());
        saveShot(w, "objects_in_document");
        user.chooseFile(file, 1);
        click(w, "?RTFTOOLSAVE");
    });
    user.whenIdle([&](Window& w) {
        // New and then Open: the objects checked next come from the saved file, not from the
        // document they were inserted into.
        click(w, "?RTFTOOLNEW");
        user.chooseFile(file, 1);
        click(w, "?RTFTOOLOPEN");
    });
    user.whenIdle([&](Window& w) {
        richedit::IRichEditOle& ole = oleOf(w);
        ASSERT_EQ(ole.getObjectCount(), 2);
        rtf::EmbeddedObject first, second;
        ASSERT_TRUE(ole.getObjectData(0, first));
        ASSERT_TRUE(ole.getObjectData(1, second));
        EXPECT_EQ(first.objectClass, "image/png");
        // The picture's data must match the PNG byte for byte.
        EXPECT_EQ(std::string(first.data.begin(), first.data.end()), picturePng());
        EXPECT_EQ(first.aspect, 1u) << "shown by its content";
        EXPECT_EQ(first.picture.widthPixels, 120) << "a picture shows itself";
        // The class comes from the file's contents, not from its .csv name.
        EXPECT_EQ(second.objectClass, "text/plain") << "the content says what it is, not the name";
        EXPECT_EQ(std::string(second.data.begin(), second.data.end()), "item,price\ntea,3\n");
        EXPECT_EQ(second.aspect, rtf::kAspectIcon);
        saveShot(w, "objects_after_open");
        click(w, "?SAVEBUTTON");
    });
    shell::RTFEditor("", "RTF text", shell::kRtfBufferSize);
    EXPECT_TRUE(user.failures().empty()) << user.failures().front();
}

TEST_F(EndToEndTest, ObjectDialogsAsAUserSeesThem) {
    std::vector<platform::NewObjectType> types;
    // The dialog lists every new-object kind, by name and MIME type.
    for (const richtext::NewObjectKind& kind : richtext::newObjectKinds())
        types.push_back({kind.name, kind.mimeType});
    platform::InsertObjectDialog insert(types);
    shootDialog(insert, "insert_object_dialog");
    // This is the same choice as the table insert above, which valid() accepts.
    insert.set({platform::InsertObjectChoice::FromFile, 0, "/home/user/prices.csv", true});
    EXPECT_TRUE(insert.valid());
    shootDialog(insert, "insert_object_dialog_from_file");

    // With plain text on the clipboard, the Paste Special list offers only "Text".
    platform::setClipboardText("some words");
    platform::PasteSpecialDialog paste("Text", richtext::pasteSpecialEntries());
    EXPECT_EQ(paste.listedNames(), "Text");
    shootDialog(paste, "paste_special_dialog");
}
