// Object verbs: the desktop's applications for a type (read from XDG files), the command lines
// their entries give, and a verb run on an object: a private copy opened, read back when the
// application changes it (one undo step), kept when the application crashes, gone with the control.
#include "richtext_test_support.h"

#include "richtext/object_verbs.h"

#include "platform/desktop_apps.h"

#include "richedit/rich_edit_engine.h"

#include "tests/support/test_support.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <filesystem>
#include <functional>

using namespace richtext;
using namespace richtexttest;
using platform::DesktopApp;

namespace {

namespace fs = std::filesystem;

// isMimeTypeName accepts only a type and a subtype, each non-empty, joined by one slash. Paths, a
// second slash, blanks and shell characters fail, so a name is checked before any lookup uses it.
TEST(DesktopApps, MimeTypeNamesAreCheckedBeforeAnyLookUp) {
    for (const char* good : {"text/plain", "image/svg+xml", "application/vnd.oasis.opendocument.text"})
        EXPECT_TRUE(platform::isMimeTypeName(good)) << good;
    for (const char* bad : {"", "text", "/plain", "text/", "../../bin/sh", "text/plain; rm -rf ~", "a/b/c",
                            "text/pla in", "text/$(reboot)x"})
        EXPECT_FALSE(platform::isMimeTypeName(bad)) << bad;
}

// commandLine splits an Exec line into arguments for one file. %f and %F give the path, %U gives a
// file URL, and a line with no field code gets the path appended. Quotes group words and honour
// backslash escapes; %i, %c and %k drop out; %% gives one percent sign. An unclosed quote or a
// blank line gives no arguments at all.
TEST(DesktopApps, CommandLinesFromExecLines) {
    struct Case {
        std::string exec;
        std::vector<std::string> args;
    };
    const std::string f = "/tmp/d/object-1.txt";
    for (const Case& c : std::vector<Case>{
             {"viewer %f", {"viewer", f}},
             {"viewer %F --new", {"viewer", f, "--new"}},
             {"viewer %U", {"viewer", "file:///tmp/d/object-1.txt"}},
             {"viewer", {"viewer", f}},
             {"\"/opt/My App/run\" --title \"a \\\"b\\\"\" %f", {"/opt/My App/run", "--title", "a \"b\"", f}},
             {"viewer %i %c %k --x=100%% %f", {"viewer", "--x=100%", f}},
             {"viewer \"unclosed %f", {}},
             {"  ", {}},
         })
        EXPECT_EQ(platform::commandLine(c.exec, f), c.args) << c.exec;
}

// XdgTree builds a config folder and a data/applications folder with a sub folder inside one
// temporary directory.
class XdgTree {
public:
    XdgTree() {
        fs::create_directories(config());
        fs::create_directories(apps());
        fs::create_directories(apps() / "sub");
    }
    fs::path config() const { return dir.path() / "config"; }
    fs::path apps() const { return dir.path() / "data" / "applications"; }
    // desktop writes a minimal application entry whose Exec runs its own name with %f; more is
    // appended as extra key lines, such as Hidden=true.
    void desktop(const fs::path& file, const std::string& name, const std::string& types,
                 const std::string& more = "") {
        testsupport::writeFile(file, "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + name +
                                         " %f\nMimeType=" + types + "\n" + more);
    }
    // dirs points the lookup at this tree's config and data folders only, so entries installed on
    // the machine play no part.
    platform::XdgDirs dirs() const { return {{config().string()}, {(dir.path() / "data").string()}}; }
    testsupport::TempDir dir;
};

// For text/csv the default list's existing entries come first (missing.desktop is skipped), then
// the added associations, then the other entries naming the type. Hidden entries and removed
// associations drop out. gamma lists only text/plain and is reached as sub-gamma.desktop, its
// folder and name joined by a dash.
TEST(DesktopApps, DefaultFirstThenAddedThenTheOthersLessTheRemoved) {
    XdgTree tree;
    tree.desktop(tree.apps() / "alpha.desktop", "Alpha", "text/csv;");
    tree.desktop(tree.apps() / "beta.desktop", "Beta", "text/csv;text/plain;");
    tree.desktop(tree.apps() / "sub" / "gamma.desktop", "Gamma", "text/plain;");
    tree.desktop(tree.apps() / "hidden.desktop", "Hidden", "text/csv;", "Hidden=true\n");
    tree.desktop(tree.apps() / "gone.desktop", "Gone", "text/csv;");
    testsupport::writeFile(tree.config() / "mimeapps.list",
                           "[Default Applications]\ntext/csv=missing.desktop;beta.desktop;\n"
                           "[Added Associations]\ntext/csv=sub-gamma.desktop;\n"
                           "[Removed Associations]\ntext/csv=gone.desktop;\n");
    const platform::XdgDesktopApps apps(tree.dirs());
    std::vector<std::string> names;
    for (const DesktopApp& app : apps.applicationsFor("text/csv"))
        names.push_back(app.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Beta", "Gamma", "Alpha"}));
    // A name that is no MIME type gets nothing, even though it leads to an existing file, and an
    // unknown type gets nothing too.
    EXPECT_TRUE(apps.applicationsFor("../applications/alpha").empty());
    EXPECT_TRUE(apps.applicationsFor("image/png").empty());
}

// Hands out its apps for text/csv and starts nothing: it records the file instead.
class FakeApps : public platform::DesktopApps {
public:
    // Every type asked about is recorded, so a test can show that no lookup happened; only
    // text/csv yields apps, Sheet before Pad.
    std::vector<DesktopApp> applicationsFor(std::string_view type) const override {
        asked.emplace_back(type);
        return type == "text/csv" ? std::vector<DesktopApp>{{"sheet.desktop", "Sheet", "sheet %f"},
                                                            {"pad.desktop", "Pad", "pad %f"}}
                                  : std::vector<DesktopApp>{};
    }
    // Records the app id and file and reports success without running anything.
    bool start(const DesktopApp& app, const std::string& file) const override {
        started.push_back({app.id, file});
        return true;
    }
    // Mutable because both overrides that fill them are const.
    mutable std::vector<std::string> asked;
    mutable std::vector<std::pair<std::string, std::string>> started;
};

// Polls done and runs the Qt event loop for up to 20 ms between checks, so that watch and process
// events get handled. Returns false once more than 10 s have passed.
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 10000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class ObjectVerbTest : public RichTextTest {
protected:
    // The fake becomes the platform's desktop apps service after the base set-up and is removed
    // before the base tear-down, so each test in this fixture uses it unless the test installs
    // another.
    void SetUp() override {
        RichTextTest::SetUp();
        platform::setDesktopApps(fake);
    }
    void TearDown() override {
        platform::setDesktopApps(nullptr);
        RichTextTest::TearDown();
    }
    // Reaches the engine's object interface through the window, so it needs the window to exist.
    richedit::IRichEditOle& ole() { return *edit->GetHwnd()->getOleInterface(); }
    // Answers "(none)" when no object sits at index, which keeps the failure message after a
    // timed-out wait readable.
    std::string dataOf(int index) {
        rtf::EmbeddedObject o;
        if (!ole().getObjectData(index, o)) return "(none)";
        return std::string(o.data.begin(), o.data.end());
    }
    // Puts the three-byte object "1,2" between a and b, then empties undo and clears the modified
    // flag so later checks see only what the verb does. It ends with the object alone selected, 1
    // to 2.
    void insertSheet(const std::string& objectClass = "text/csv") {
        setText("ab");
        rtf->Select(1, 1);
        rtf::EmbeddedObject o;
        o.objectClass = objectClass;
        o.data = {'1', ',', '2'};
        ASSERT_TRUE(ole().insertObject(o));
        edit->EmptyUndo();
        edit->SetModified(false);
        rtf->Select(1, 2);
    }
    std::shared_ptr<FakeApps> fake = std::make_shared<FakeApps>();
};

} // namespace

// Verbs are offered only while the selection is exactly one object. With text selected, running a
// verb fails with one code; an index past the end, or a negative one, fails with another. Nothing
// is started in any case.
TEST_F(ObjectVerbTest, VerbsOfTheSelectedObjectOnly) {
    insertSheet();
    EXPECT_EQ(selectedObjectVerbs(*rtf), (std::vector<std::string>{"Open with Sheet", "Open with Pad"}));
    rtf->Select(0, 1);
    EXPECT_TRUE(selectedObjectVerbs(*rtf).empty()) << "text selected";
    EXPECT_EQ(runSelectedObjectVerb(*rtf, 0), std::int32_t(0x80004005u));
    rtf->Select(1, 2);
    EXPECT_EQ(runSelectedObjectVerb(*rtf, 2), std::int32_t(0x80040181u)) << "no third verb";
    EXPECT_EQ(runSelectedObjectVerb(*rtf, -1), std::int32_t(0x80040181u));
    EXPECT_TRUE(fake->started.empty());
}

// The class is no MIME type name, so no verbs are offered and running one fails like a missing
// verb. asked is cleared after the insert, so it shows that these calls made no lookup.
TEST_F(ObjectVerbTest, AClassThatIsNoMimeTypeIsNeverLookedUpOrOpened) {
    insertSheet("../../../usr/bin/xterm -e sh");
    fake->asked.clear();
    EXPECT_TRUE(selectedObjectVerbs(*rtf).empty());
    EXPECT_EQ(runSelectedObjectVerb(*rtf, 0), std::int32_t(0x80040181u));
    EXPECT_TRUE(fake->asked.empty());
    EXPECT_TRUE(fake->started.empty());
}

// The second verb starts Pad on a private copy of the object's data with the type's suffix, in a
// folder only the owner may use; starting it leaves the document unmodified.
TEST_F(ObjectVerbTest, APrivateCopyIsReadBackAsOneUndoableChangeAndGoesWithTheControl) {
    insertSheet();
    ASSERT_EQ(runSelectedObjectVerb(*rtf, 1), 0);
    ASSERT_EQ(fake->started.size(), 1u);
    EXPECT_EQ(fake->started[0].first, "pad.desktop");
    const fs::path copy = fake->started[0].second;
    EXPECT_EQ(copy.extension(), ".csv") << "the type's suffix, from the MIME database";
    EXPECT_EQ(testsupport::readFile(copy), "1,2");
    EXPECT_EQ(fs::status(copy.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(edit->IsModified());

    // Saved the way many applications save: a new file renamed over the old one.
    testsupport::writeFile(copy.string() + ".new", "1,2,3");
    fs::rename(copy.string() + ".new", copy);
    // The change is read back asynchronously: the object becomes "1,2,3" and the document
    // modified, while the text stays a, object, b (length 3) and the selection stays on the
    // object.
    ASSERT_TRUE(waitFor([&] { return dataOf(0) == "1,2,3"; })) << dataOf(0);
    EXPECT_TRUE(edit->IsModified());
    EXPECT_EQ(edit->TextLength(), 3);
    EXPECT_EQ(selection(), std::make_pair(1, 2)) << "the selection stays";

    // Saved again in place: still watched.
    testsupport::writeFile(copy, "9");
    // A save by rename did not end the watching: a later write in place to the same path is also
    // read back.
    ASSERT_TRUE(waitFor([&] { return dataOf(0) == "9"; })) << dataOf(0);
    // Undo restores "1,2,3", not the original "1,2", so each change read back is its own undo
    // step.
    ASSERT_TRUE(edit->Undo());
    EXPECT_EQ(dataOf(0), "1,2,3") << "one undo step per change read back";
    EXPECT_EQ(edit->TextLength(), 3);

    // Closing the window and running the deferred deletes destroys the control, after which the
    // private copy and its folder must be gone.
    window.close();
    rtf = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    processEvents();
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(copy.parent_path()));
}

// A real entry runs a script from a path with a space in it; the script writes the file it is
// given and then kills itself. The write must still be read back and mark the document modified.
TEST_F(ObjectVerbTest, ARealApplicationThatCrashesAfterSavingLosesNothing) {
    XdgTree tree;
    const fs::path script = tree.dir.path() / "edit tool.sh";
    testsupport::writeFile(script, "#!/bin/sh\nprintf 'saved,then,crashed' > \"$1\"\nkill -9 $$\n");
    fs::permissions(script, fs::perms::owner_all);
    testsupport::writeFile(tree.apps() / "tool.desktop",
                           "[Desktop Entry]\nType=Application\nName=Tool\nExec=\"" + script.string() +
                               "\" %f\nMimeType=text/csv;\n");
    // Replaces the fake with a real XDG lookup over this tree; TearDown still resets the service
    // afterwards.
    platform::setDesktopApps(std::make_shared<platform::XdgDesktopApps>(tree.dirs()));
    insertSheet();
    ASSERT_EQ(selectedObjectVerbs(*rtf), std::vector<std::string>{"Open with Tool"});
    ASSERT_EQ(runSelectedObjectVerb(*rtf, 0), 0);
    ASSERT_TRUE(waitFor([&] { return dataOf(0) == "saved,then,crashed"; })) << dataOf(0);
    EXPECT_TRUE(edit->IsModified());
}
