/*
 * Tests the file side of the rich text document: loading by content rather than by extension,
 * reporting failures through the platform error state, saving over files without losing them, and
 * the load and save dialogs. Each test works in the fixture's temporary folder, which is open to
 * all users, and AsNobody runs a step as an unprivileged user so that file permissions apply.
 * Dialog answers are queued on the ScriptedUser ahead of the call, in the order the document opens
 * its dialogs. Sink answers are set per QueryCode.
 */
#include "document_test_support.h"
#include "watching_engine.h"

#include "platform/fixed_text.h"

#include <csignal>
#include <sys/resource.h>

using namespace richtexttest;
using platform::ScriptedUser;

namespace {

class FileDocumentTest : public DocumentTest {};

// Loading returns the number of bytes read and sets the engine's text limit to that size plus
// 4096. kSampleRtf holds \tx720 and \tx1440, two tab stops, and the second reads 1440 twips.
TEST_F(FileDocumentTest, LoadsRtfAndEverythingElseAsText) {
    auto doc = variableDocument();
    const std::string rtf = write("letter.rtf", kSampleRtf);
    EXPECT_EQ(doc->LoadFromFile(rtf.c_str(), false), int(kSampleRtf.size()));
    EXPECT_EQ(host.text(), "Hello world");
    EXPECT_STREQ(doc->FileName(), rtf.c_str());
    EXPECT_EQ(host.engine()->getLimitText(), int(kSampleRtf.size()) + 4096);
    // The edit object's tab stops are those of the document now.
    EXPECT_EQ(host.GetTabStops()->Count(), 2);
    EXPECT_EQ(host.GetTabStops()->Get(2, kTwips), 1440);

    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // The format comes from the bytes, not the name. An ".rtf" file without the full "{\rtf"
    // signature loads as plain text, and an empty file loads as an empty text and returns 0.
    const Case cases[] = {
        {"plain.txt", "plain text, not {\\rtf1}", "plain text, not {\\rtf1}"},
        {"fifth byte differs.rtf", "{\\rtX1 hello}", "{\\rtX1 hello}"},
        {"four signature bytes.rtf", "{\\rt", "{\\rt"},
        {"empty.rtf", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(doc->LoadFromFile(write(c.name, c.bytes).c_str(), false), int(c.bytes.size())) << c.name;
        EXPECT_EQ(host.text(), c.text) << c.name;
    }
}

// The file stops inside "world". The load returns all its bytes, keeps "Hello " and sets no error.
TEST_F(FileDocumentTest, AnRtfFileCutShortLoadsWhatItHolds) {
    auto doc = variableDocument();
    const std::string cut = kSampleRtf.substr(0, kSampleRtf.find("world") + 3);
    EXPECT_EQ(doc->LoadFromFile(write("cut.rtf", cut).c_str(), false), int(cut.size()));
    EXPECT_EQ(host.text().substr(0, 6), "Hello ");
    EXPECT_EQ(platform::errorCode(), 0);
}

TEST_F(FileDocumentTest, AFileThatCannotBeReadChangesNothing) {
    auto doc = variableDocument();
    doc->LoadFromFile(write("first.rtf", kSampleRtf).c_str(), false);
    // The typed "!" makes the document modified. Each failure can then be checked to leave the
    // text, name, limit, flag and sink as they were.
    host.type("!");
    const int limit = host.engine()->getLimitText();
    const std::string unreadable = write("secret.rtf", "{\\rtf1 secret}");
    ::chmod(unreadable.c_str(), 0);
    ::mkdir(file("folder.rtf").c_str(), 0755);

    struct Case {
        std::string name;
        int error;
    };
    // Each path fails with its own errno: a missing file, a folder, a path through a file, and a
    // mode-0 file.
    const Case cases[] = {
        {file("missing.rtf"), ENOENT},
        {file("folder.rtf"), EISDIR},
        {file("first.rtf/inside"), ENOTDIR},
        {unreadable, EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::clearError();
        host.sink.clear();
        {
            // The mode-0 case fails only for an unprivileged user, because root would read the
            // file anyway.
            AsNobody nobody;
            EXPECT_EQ(doc->LoadFromFile(c.name.c_str(), false), 0);
        }
        // Each failure reports code 97 with "File System Error:" and the errno text, and it names
        // the file.
        EXPECT_EQ(platform::errorCode(), 97);
        EXPECT_EQ(platform::errorMessage(), errorText(c.error));
        EXPECT_EQ(platform::errorFile(), c.name);
        EXPECT_EQ(host.text(), "Hello world!");
        EXPECT_STREQ(doc->FileName(), file("first.rtf").c_str());
        EXPECT_EQ(host.engine()->getLimitText(), limit);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_TRUE(host.sink.notified.empty());
    }
}

// The bound variable is a 260-character padded text holding the name. Load reads that file and
// replaces the typed text, clears the modified flag and the undo list, tells the sink Everything
// once and asks Loaded once.
TEST_F(FileDocumentTest, FileDocumentsTakeTheirNameFromTheVariable) {
    platform::FixedText name(260);
    name.assign(write("doc.rtf", kSampleRtf));
    auto doc = fileDocument(platform::BoundVariable::padded(name));
    EXPECT_EQ(std::string(doc->FileName()), file("doc.rtf"));
    host.type("typed before");
    host.sink.clear();
    EXPECT_EQ(doc->Load(), int(kSampleRtf.size()));
    EXPECT_EQ(host.text(), "Hello world");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(host.CanUndo());
    EXPECT_EQ(host.sink.count(NotifyFlag::Everything), 1);
    EXPECT_EQ(host.sink.askedCount(QueryCode::Loaded), 1);

    // Setting a name sets the variable too; null reads it back from there.
    doc->SetFileName("/somewhere/else.rtf");
    EXPECT_EQ(name.value(), "/somewhere/else.rtf");
    name.assign(file("doc.rtf"));
    doc->SetFileName(nullptr);
    EXPECT_EQ(std::string(doc->FileName()), file("doc.rtf"));
}

// With an empty name, Load returns 0 but still resets the modified flag and notifies Everything,
// and the text stays. A missing file instead sets error 97 and leaves the text, the flag and the
// sink untouched.
TEST_F(FileDocumentTest, LoadingWithoutANameStillStartsAfreshButAFailedLoadDoesNot) {
    platform::FixedText name(260);
    auto doc = fileDocument(platform::BoundVariable::padded(name));
    host.type("kept");
    host.sink.clear();
    EXPECT_EQ(doc->Load(), 0);
    EXPECT_EQ(host.text(), "kept");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(host.sink.count(NotifyFlag::Everything), 1);

    host.type(" more");
    name.assign(file("missing.rtf"));
    doc->SetFileName(nullptr);
    host.sink.clear();
    EXPECT_EQ(doc->Load(), 0);
    EXPECT_EQ(platform::errorCode(), 97);
    EXPECT_EQ(host.text(), "kept more");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(host.sink.count(NotifyFlag::Everything), 0);
}

// LoadFromString leaves the name empty, so the name is set before Save. Save returns the bytes
// written, equal to the file's size, and the folder holds only new.rtf afterwards.
TEST_F(FileDocumentTest, SavingWritesTheFileAndClearsTheModifiedFlag) {
    platform::FixedText name(260);
    name.assign(file("new.rtf"));
    auto doc = fileDocument(platform::BoundVariable::padded(name));
    doc->LoadFromString(kSampleRtf); // a text from memory has no file name
    EXPECT_STREQ(doc->FileName(), "");
    doc->SetFileName(file("new.rtf").c_str());
    host.type("!");
    const int n = doc->Save();
    EXPECT_GT(n, 0);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(int(read("new.rtf").size()), n);
    EXPECT_EQ(read("new.rtf").substr(0, 5), "{\\rtf");
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"new.rtf"});
    // It loads back as it was.
    doc->Load();
    EXPECT_EQ(host.text(), "Hello world!");
}

// Saving through link.txt writes "new text", 8 bytes, into target.txt. The link stays a link, the
// target keeps mode 0640 and no other entry appears.
TEST_F(FileDocumentTest, SavingOverAFileKeepsItsPermissionsAndItsLinks) {
    auto doc = variableDocument();
    doc->LoadFromString("new text");
    const std::string target = write("target.txt", "old text");
    ::chmod(target.c_str(), 0640);
    std::filesystem::create_symlink(target, dir.path() / "link.txt");
    EXPECT_EQ(doc->SaveToFile(file("link.txt").c_str(), kTextFormat), 8);
    EXPECT_EQ(read("target.txt"), "new text");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.txt"));
    struct stat st {};
    ::stat(target.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"link.txt", "target.txt"}));
    // In variable mode the document takes the name saved to.
    EXPECT_STREQ(doc->FileName(), file("link.txt").c_str());
}

// 20000 bytes exceed the 4096-byte limit. SIGXFSZ is ignored so that the process survives and the
// write fails with EFBIG instead. Both the limit and the handler are restored before the checks.
TEST_F(FileDocumentTest, ASaveThatFailsHalfwayLeavesTheOldFileWhole) {
    auto doc = variableDocument();
    doc->LoadFromString(std::string(20000, 'x'));
    const std::string target = write("precious.txt", "old contents");
    // A file size limit makes the write fail after a few bytes, as a full disk would.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit was{};
    ::getrlimit(RLIMIT_FSIZE, &was);
    rlimit small = was;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const int n = doc->SaveToFile(target.c_str(), kTextFormat);
    ::setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, previous);

    // On failure the old file keeps its contents, nothing else is left in the folder and the
    // document's name stays empty.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(platform::errorCode(), 97);
    EXPECT_EQ(platform::errorMessage(), errorText(EFBIG));
    EXPECT_EQ(read("precious.txt"), "old contents");
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"precious.txt"});
    EXPECT_STREQ(doc->FileName(), "");
}

// Each unwritable path first opens the save dialog, and cancelling it returns 0 with no error. The
// second attempt chooses the same name with filter 3, which keeps the text format and adds no
// extension. That attempt then reports code 97 with the path's errno.
TEST_F(FileDocumentTest, AFileThatCannotBeWrittenOffersTheDialogOnceThenReports) {
    auto doc = variableDocument();
    doc->LoadFromString("text");
    const std::string locked = write("locked.txt", "locked contents");
    ::chmod(locked.c_str(), 0444);
    ::mkdir(file("folder.txt").c_str(), 0755);
    ScriptedUser& user = ScriptedUser::instance();

    struct Case {
        std::string name;
        int error;
    };
    const Case cases[] = {
        {locked, EACCES},
        {file("folder.txt"), EISDIR},
        {file("no such folder/a.txt"), ENOENT},
        {file("locked.txt/a.txt"), ENOTDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cancelling the dialog ends the save quietly.
        platform::clearError();
        user.cancelFileDialog();
        {
            AsNobody nobody;
            EXPECT_EQ(doc->SaveToFile(c.name.c_str(), kTextFormat), 0);
        }
        EXPECT_EQ(platform::errorCode(), 0);
        // The same name again from the dialog: reported.
        user.chooseFile(c.name, 3);
        {
            AsNobody nobody;
            EXPECT_EQ(doc->SaveToFile(c.name.c_str(), kTextFormat), 0);
        }
        EXPECT_EQ(platform::errorCode(), 97);
        EXPECT_EQ(platform::errorMessage(), errorText(c.error));
        EXPECT_EQ(platform::errorFile(), c.name);
    }
    EXPECT_EQ(read("locked.txt"), "locked contents");
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"folder.txt", "locked.txt"}));
    // Four cases with two dialogs each make 8 requests, all of them Save.
    EXPECT_EQ(user.requests().size(), 8u);
    EXPECT_EQ(user.requests()[0].text, "Save");
}

// The folder lets others read and enter but not write, while the file itself is open to all. The
// save as nobody writes the file in place, 3 bytes, and creates nothing beside it.
TEST_F(FileDocumentTest, AWritableFileInAClosedFolderIsWrittenWhereItIs) {
    auto doc = variableDocument();
    doc->LoadFromString("new");
    const std::filesystem::path closed = dir.path() / "closed";
    std::filesystem::create_directory(closed);
    testsupport::writeFile(closed / "open.txt", "old");
    std::filesystem::permissions(closed / "open.txt", std::filesystem::perms::all);
    std::filesystem::permissions(
        closed, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                    std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                    std::filesystem::perms::others_exec);
    {
        AsNobody nobody;
        EXPECT_EQ(doc->SaveToFile((closed / "open.txt").c_str(), kTextFormat), 3);
    }
    EXPECT_EQ(platform::errorCode(), 0);
    EXPECT_EQ(testsupport::readFile(closed / "open.txt"), "new");
    EXPECT_EQ(entriesOf(closed), std::vector<std::string>{"open.txt"});
}

TEST_F(FileDocumentTest, SavingWithoutANameAsksForOneWithItsFormat) {
    auto doc = variableDocument();
    doc->LoadFromString(kSampleRtf);
    ScriptedUser& user = ScriptedUser::instance();

    user.chooseFile(file("letter"), 1);
    // Filter 1 turns the chosen "letter" into "letter.rtf", written as RTF.
    EXPECT_GT(doc->SaveToFile("", 0), 0);
    EXPECT_EQ(read("letter.rtf").substr(0, 5), "{\\rtf");

    // The text filter writes text when the sink agrees to lose the formatting...
    doc->SetFileName("");
    user.chooseFile(file("plain"), 2);
    // The sink agrees by default, so filter 2 writes the 11 plain characters "Hello world".
    EXPECT_EQ(doc->SaveToFile(nullptr, 0), 11);
    EXPECT_EQ(read("plain.txt"), "Hello world");
    // ...and when it does not, the dialog comes back with RTF chosen: the user's choice is never
    // turned into another format behind the user's back.
    doc->SetFileName("");
    host.sink.answers[QueryCode::SaveRichAsText] = 0;
    user.chooseFile(file("refused"), 2);
    user.chooseFile(file("refused"), 1);
    EXPECT_GT(doc->SaveToFile(nullptr, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "refused.txt"));
    EXPECT_EQ(read("refused.rtf").substr(0, 5), "{\\rtf");
    // SaveRichAsText was asked once for "plain" and once for "refused", 2 times in all.
    EXPECT_EQ(host.sink.askedCount(QueryCode::SaveRichAsText), 2);
    // Refused, then cancelled: nothing is written at all.
    doc->SetFileName("");
    user.chooseFile(file("never"), 2);
    user.cancelFileDialog();
    // A cancel after the refusal returns 0 and sets no error.
    EXPECT_EQ(doc->SaveToFile(nullptr, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "never.txt"));
    EXPECT_EQ(platform::errorCode(), 0);
}

TEST_F(FileDocumentTest, SavingInAnotherFormatThanLoadedConfirmsTheName) {
    auto doc = variableDocument();
    const std::string txt = write("notes.txt", "notes");
    // The file is loaded as text, but the save asks for format 0. With SaveRichAsText refused, the
    // one dialog confirms a name, and choosing notes.rtf leaves notes.txt untouched.
    doc->LoadFromFile(txt.c_str(), false);
    host.Select(0, -1);
    host.sink.answers[QueryCode::SaveRichAsText] = 0; // the formatting must not be lost
    ScriptedUser::instance().chooseFile(file("notes.rtf"), 1);
    EXPECT_GT(doc->SaveToFile(txt.c_str(), 0), 0);
    EXPECT_EQ(read("notes.txt"), "notes");
    EXPECT_EQ(read("notes.rtf").substr(0, 5), "{\\rtf");
    EXPECT_EQ(ScriptedUser::instance().requests().size(), 1u);
}

// Without leave to show a dialog, an empty name loads nothing. With it, the chosen file loads, and
// a cancelled dialog keeps the text already loaded.
TEST_F(FileDocumentTest, LoadingWithTheDialog) {
    auto doc = variableDocument();
    const std::string rtf = write("picked.rtf", kSampleRtf);
    EXPECT_EQ(doc->LoadFromFile("", false), 0); // no dialog allowed: nothing
    ScriptedUser::instance().chooseFile(rtf, 1);
    EXPECT_GT(doc->LoadFromFile("", true), 0);
    EXPECT_EQ(host.text(), "Hello world");
    ScriptedUser::instance().cancelFileDialog();
    EXPECT_EQ(doc->LoadFromFile(nullptr, true), 0);
    EXPECT_EQ(host.text(), "Hello world");
    EXPECT_EQ(ScriptedUser::instance().requests()[0].text, "Load");
}

// WatchingEngine records the override cursor at each stream. The file load and the file save run
// under the wait cursor, and the string load runs under none (-1). No override is left afterwards,
// and the first stream in is RTF.
TEST_F(FileDocumentTest, FilesStreamUnderTheWaitCursor) {
    WatchingEngine watching(*host.engine());
    auto doc = makeRichTextDocument(DocumentKind::Variable, host, {}, &watching);
    const std::string rtf = write("a.rtf", kSampleRtf);
    doc->LoadFromFile(rtf.c_str(), false);
    doc->SaveToFile(file("b.rtf").c_str(), 0);
    doc->LoadFromString("memory");
    ASSERT_EQ(watching.cursors.size(), 3u);
    EXPECT_EQ(watching.cursors[0], int(Qt::WaitCursor));
    EXPECT_EQ(watching.cursors[1], int(Qt::WaitCursor));
    EXPECT_EQ(watching.cursors[2], -1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(watching.streamedIn[0], kRtfFormat);
}

// An answer of 1 to FileLosesFocus makes the commit return false and write nothing. An answer of 0
// lets it save "abcd" and clears the modified flag.
TEST_F(FileDocumentTest, CommitOnFocusLossAsksBeforeSavingTheFile) {
    platform::FixedText name(260);
    name.assign(file("focus.txt"));
    auto doc = fileDocument(platform::BoundVariable::padded(name));
    doc->LoadFromString("abc");
    doc->SetFileName(file("focus.txt").c_str());
    doc->SetSaveFormat(kTextFormat);
    doc->SetTextLimit(-1); // a text from memory is limited to its length
    host.type("d");
    host.sink.answers[QueryCode::FileLosesFocus] = 1;
    EXPECT_FALSE(doc->CommitOnFocusLoss());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "focus.txt"));
    host.sink.answers[QueryCode::FileLosesFocus] = 0;
    EXPECT_TRUE(doc->CommitOnFocusLoss());
    EXPECT_EQ(read("focus.txt"), "abcd");
    EXPECT_FALSE(doc->IsModified());
    // A file document grows its text limit when the engine runs out of room.
    doc->SetTextLimit(100);
    // GrowTextLimit adds its amount to the current limit: 100 + 4096 = 4196.
    doc->GrowTextLimit(4096);
    EXPECT_EQ(host.engine()->getLimitText(), 4196);
}

} // namespace
