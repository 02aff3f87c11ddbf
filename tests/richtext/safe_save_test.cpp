// Saving never damages the file it replaces: a file written where it is (hard links, a folder that
// takes no new files) keeps its old bytes when the disk has no room; temporary files left behind
// by a killed save are cleared by the next save of the same file, and only those.
#include "document_test_support.h"

#include "richtext/document_files.h"

#include <cerrno>
#include <optional>
#include <sys/mount.h>
#include <sys/wait.h>

using namespace richtexttest;
namespace fs = std::filesystem;

namespace {

// TearDown lifts the space limit (-1) even when a test fails midway, so the limit never reaches
// the next test.
class SafeSaveTest : public DocumentTest {
protected:
    void TearDown() override {
        ReplacingFileWriter::limitSpaceForTesting(-1);
        DocumentTest::TearDown();
    }
    static ino_t inodeOf(const std::string& path) {
        // The result of stat is ignored; for a missing file the zeroed struct gives inode 0.
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_ino;
    }
    // The number of a process that has ended.
    static pid_t endedProcess() {
        // The child exits at once and is reaped, so its number belongs to a process that has
        // ended.
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }
};

// Two files that must be written in place: one with a second hard link, and one whose folder lets
// nobody create a file. Each is tried with room for no bytes and for 5 bytes, so the longer text
// cannot be written whole.
TEST_F(SafeSaveTest, AFileWrittenInPlaceKeepsItsOldBytesWhenTheDiskIsFull) {
    const std::string old = "the old text, every byte of which must stay";
    const fs::path closed = dir.path() / "closed";
    fs::create_directory(closed);
    struct Case {
        const char* name;
        std::string file;
        std::function<void()> prepare;
        bool asNobody;
    };
    const std::string linked = file("linked.txt");
    const std::string walled = (closed / "walled.txt").string();
    const Case cases[] = {
        {"a file with a second name", linked,
         [&] { fs::create_hard_link(linked, dir.path() / "other name.txt"); }, false},
        {"a writable file in a folder that takes no new files", walled,
         [&] {
             // The file itself stays writable for everyone, while the folder gives others only
             // read and exec rights; run as nobody, the writer can change the file but cannot
             // create a temporary file beside it.
             fs::permissions(walled, fs::perms::all);
             fs::permissions(closed, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeFile(c.file, old);
        c.prepare();
        for (std::int64_t room : {0, 5}) {
            ReplacingFileWriter::limitSpaceForTesting(room);
            ReplacingFileWriter writer;
            {
                std::optional<AsNobody> nobody;
                // AsNobody lives only in this block, so the old bytes are read back as the test's
                // own user.
                if (c.asNobody) nobody.emplace();
                ASSERT_EQ(writer.open(c.file), 0);
                EXPECT_TRUE(writer.inPlace());
                const std::string longer = "a new text that is longer than the old one was, by far";
                EXPECT_EQ(writer.write(longer.data(), int(longer.size())), 0);
                // With the space limited, write still returns 0 and the lack of room shows up at
                // commit as ENOSPC.
                EXPECT_EQ(writer.commit(), ENOSPC);
            }
            EXPECT_EQ(testsupport::readFile(c.file), old);
        }
    }
    // The folder is opened again so the test folder can be removed afterwards.
    ReplacingFileWriter::limitSpaceForTesting(-1);
    fs::permissions(closed, fs::perms::all);
}

TEST_F(SafeSaveTest, AFileWrittenInPlaceTakesTheNewTextWhateverItsLength) {
    const std::string target = write("both.txt", "the first text, of middling length");
    fs::create_hard_link(target, dir.path() / "second.txt");
    const ino_t inode = inodeOf(target);
    // The texts alternate shorter and longer, including the empty one, so each write must also cut
    // off what the previous, longer text left. 100000 bytes go in 25 pieces; the empty text writes
    // no piece at all.
    for (const std::string& text :
         {std::string("short"), std::string(100000, 'L'), std::string(), std::string("middle length text")}) {
        ReplacingFileWriter writer;
        ASSERT_EQ(writer.open(file("second.txt")), 0);
        EXPECT_TRUE(writer.inPlace());
        // In pieces, as the engine hands them over.
        for (std::size_t at = 0; at < text.size(); at += 4096) {
            const std::string piece = text.substr(at, 4096);
            ASSERT_EQ(writer.write(piece.data(), int(piece.size())), 0);
        }
        ASSERT_EQ(writer.commit(), 0);
        EXPECT_EQ(read("both.txt"), text);
        // The same inode through the second name shows the file was written in place, not
        // replaced.
        EXPECT_EQ(inodeOf(target), inode);
        EXPECT_TRUE(writer.stamp() == FileStamp::of(target));
    }
    // Only the two names remain, so no temporary file outlived a commit.
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"both.txt", "second.txt"}));
}

TEST_F(SafeSaveTest, OnARealFullDiskNeitherWayOfSavingCutsTheFile) {
    const fs::path disk = dir.path() / "disk";
    fs::create_directory(disk);
    // Mounting needs root; anywhere else the test skips.
    if (::geteuid() != 0 || ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no small disk can be mounted here; the stand-in for a full disk covers this";
    const std::string target = (disk / "full.txt").string();
    const std::string old(60000, 'o');
    testsupport::writeFile(target, old);
    fs::permissions(target, fs::perms::all);
    // 262144 - 60000 - 8192 = 193952 bytes of filler leave about 8 KiB free, far too little for
    // the 120000-byte new text.
    testsupport::writeFile(disk / "filler", std::string(256 * 1024 - 60000 - 8192, 'f'));
    auto doc = variableDocument();
    doc->LoadFromString(std::string(120000, 'n'));
    for (bool folderTakesNewFiles : {true, false}) {
        SCOPED_TRACE(folderTakesNewFiles ? "beside" : "in place");
        // A writable folder allows saving beside the file; a closed one forces saving in place.
        fs::permissions(disk, folderTakesNewFiles
                                  ? fs::perms::all
                                  : fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        platform::clearError();
        {
            AsNobody nobody;
            EXPECT_EQ(doc->SaveToFile(target.c_str(), kTextFormat), 0);
        }
        // In both cases the save returns 0 and reports the ENOSPC text with the target as the
        // file.
        EXPECT_EQ(platform::errorCode(), 97);
        EXPECT_EQ(platform::errorMessage(), errorText(ENOSPC));
        EXPECT_EQ(platform::errorFile(), target);
        EXPECT_EQ(testsupport::readFile(target), old);
        // Neither way of saving leaves a temporary file on the full disk.
        EXPECT_EQ(entriesOf(disk), (std::vector<std::string>{"filler", "full.txt"}));
    }
    fs::permissions(disk, fs::perms::all);
    ::umount2(disk.c_str(), MNT_DETACH);
}

// A temporary name is the prefix, a process number, '-' and six characters. Only the name whose
// process has ended and that follows this pattern may go. Each kept name breaks one part of it: a
// running process, this process, another file's prefix, a longer tail, or a character before the
// number.
TEST_F(SafeSaveTest, TheNextSaveClearsOnlyTemporaryFilesThatAKilledSaveLeft) {
    const std::string target = write("letter.txt", "old");
    const std::string prefix = ReplacingFileWriter::temporaryPrefix(target);
    EXPECT_EQ(prefix, ".letter.txt.~scrivlet-");
    const std::string dead = std::to_string(endedProcess());
    const std::string stale = prefix + dead + "-a1b2c3";
    const std::vector<std::string> kept = {
        prefix + "1-a1b2c3",                                                        // its process still runs
        prefix + std::to_string(::getpid()) + "-zzzzzz",                            // this process's own
        ReplacingFileWriter::temporaryPrefix(file("other.txt")) + dead + "-a1b2c3", // another file's
        prefix + dead + "-longer-than-six",                                         // not a name of ours
        prefix + "x" + dead + "-a1b2c3",
    };
    testsupport::writeFile(dir.path() / stale, "left by a killed save");
    for (const std::string& name : kept)
        testsupport::writeFile(dir.path() / name, "not ours to remove");

    // While a save runs, its temporary file is named after the file and this process.
    ReplacingFileWriter writer;
    ASSERT_EQ(writer.open(target), 0);
    std::vector<std::string> during = entriesOf(dir.path());
    const std::string ours = prefix + std::to_string(::getpid()) + "-";
    // Exactly one name carries this process's prefix, not counting the kept one planted
    // beforehand: the writer's own temporary file.
    EXPECT_EQ(std::count_if(during.begin(), during.end(),
                            [&](const std::string& n) { return n.rfind(ours, 0) == 0 && n != kept[1]; }),
              1);
    ASSERT_EQ(writer.write("new", 3), 0);
    ASSERT_EQ(writer.commit(), 0);

    // entriesOf is compared with a sorted list; after commit the stale file is gone and the
    // temporary file has become letter.txt.
    std::vector<std::string> expected = kept;
    expected.push_back("letter.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entriesOf(dir.path()), expected);
    EXPECT_EQ(read("letter.txt"), "new");
}

TEST_F(SafeSaveTest, AFileReplacedByAnotherProgramIsNotTheFileTheDocumentRead) {
    const std::string target = write("stamped.txt", "first");
    const FileStamp read = FileStamp::of(target);
    EXPECT_TRUE(read.known);
    EXPECT_TRUE(FileStamp::of(target) == read);
    // Same length, new file (another editor saves by renaming a new file over the old one).
    testsupport::writeFile(dir.path() / "new.txt", "FIRST");
    fs::rename(dir.path() / "new.txt", target);
    EXPECT_FALSE(FileStamp::of(target) == read);
    EXPECT_FALSE(FileStamp::of(file("missing.txt")).known);
    EXPECT_FALSE(FileStamp::of(dir.path().string()).known) << "a folder is no file to compare";
}

TEST_F(SafeSaveTest, TheDocumentAsksBeforeOverwritingAFileChangedSinceItWasRead) {
    auto doc = variableDocument();
    const std::string target = write("shared.txt", "ours");
    doc->LoadFromFile(target.c_str(), false);
    host.type(" and more");
    testsupport::writeFile(target, "theirs");

    // Answering 0 refuses the overwrite: the save returns 0, the other program's text stays and no
    // error is set.
    host.sink.answers[QueryCode::FileChangedOnDisk] = 0;
    EXPECT_EQ(doc->SaveToFile(target.c_str(), kTextFormat), 0);
    EXPECT_EQ(read("shared.txt"), "theirs");
    EXPECT_EQ(platform::errorCode(), 0);
    EXPECT_EQ(host.sink.askedCount(QueryCode::FileChangedOnDisk), 1);
    // Another name is another file: nothing to ask.
    EXPECT_GT(doc->SaveToFile(file("copy.txt").c_str(), kTextFormat), 0);
    EXPECT_EQ(host.sink.askedCount(QueryCode::FileChangedOnDisk), 1);
    EXPECT_EQ(read("copy.txt"), "ours and more");
    // The copy is the document's file now; what this program wrote is no change by another.
    EXPECT_GT(doc->SaveToFile(file("copy.txt").c_str(), kTextFormat), 0);
    EXPECT_EQ(host.sink.askedCount(QueryCode::FileChangedOnDisk), 1);
    testsupport::writeFile(dir.path() / "copy.txt", "changed");
    // Once the copy is changed from outside, the question comes again, and answering 1 lets the
    // save overwrite it.
    host.sink.answers[QueryCode::FileChangedOnDisk] = 1;
    EXPECT_GT(doc->SaveToFile(file("copy.txt").c_str(), kTextFormat), 0);
    EXPECT_EQ(host.sink.askedCount(QueryCode::FileChangedOnDisk), 2);
    EXPECT_EQ(read("copy.txt"), "ours and more");
}

} // namespace
