// Saving from the editor window as a user does: files that are never damaged by a failed save (a
// full disk, a folder that takes no new files, a protected file, a folder gone), links kept, plain
// text written when plain text is chosen, a file another program changed not overwritten unasked,
// a save that worked never reported as a failure, and text files with byte-order marks.
#include "editor/rtf_editor.h"
#include "platform/error_manager.h"
#include "richtext/document_files.h"
#include "shell/windows.h"
#include "tests/e2e/e2e_support.h"

#include <QFocusEvent>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace e2e;
namespace Button = platform::Button;
namespace fs = std::filesystem;
using platform::ScriptedUser;
using platform::Window;

namespace {

using testsupport::AsNobody;

// A folder on a disk with no room left: a small tmpfs filled to the brim where the process may
// mount one, else the writer's stand-in for a full disk while `full()` is in force.
class FullDisk {
public:
    explicit FullDisk(const fs::path& folder) : m_folder(folder) {
        fs::create_directories(folder);
        m_mounted = ::geteuid() == 0 && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") == 0;
    }
    ~FullDisk() {
        richtext::ReplacingFileWriter::limitSpaceForTesting(-1);
        if (m_mounted) ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    // Takes up whatever room is left.
    void fill() {
        if (!m_mounted) return;
        std::ofstream filler(m_folder / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), std::streamsize(block.size())))
            filler.flush();
        filler.close();
        // The last partial block fits byte by byte.
        std::ofstream tail(m_folder / "filler", std::ios::binary | std::ios::app);
        while (tail.put('f') && tail.flush()) {
        }
    }
    void full(bool on) {
        if (!m_mounted) richtext::ReplacingFileWriter::limitSpaceForTesting(on ? 0 : -1);
    }
    bool mounted() const { return m_mounted; }

private:
    fs::path m_folder;
    bool m_mounted = false;
};

std::string rtfOfLines(const std::string& line, int count) {
    std::string rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < count; ++i)
        rtf += line + "\\par ";
    return rtf + "}";
}

std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The scripted user presses Escape (or closes the box).
constexpr int kEscape = Button::Escape;

} // namespace

// ---- a failed save never damages the file -------------------------------------------------------

TEST_F(EndToEndTest, ASaveOnAFullDiskLeavesTheFileByteForByte) {
    ScriptedUser& user = ScriptedUser::instance();
    struct Case {
        const char* name;
        bool folderTakesNewFiles; // false: only writing in place is possible
    };
    const Case cases[] = {{"writable folder", true}, {"folder that takes no new files", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user.reset();
        const fs::path folder = dir.path() / (c.folderTakesNewFiles ? "open" : "closed");
        FullDisk disk(folder);
        const std::string file = (folder / "letter.rtf").string();
        const std::string old = rtfOfLines("An old line of the letter", 1500);
        testsupport::writeFile(file, old);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
        disk.fill();
        fs::permissions(folder, c.folderTakesNewFiles
                                    ? fs::perms::all
                                    : fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
        const std::vector<std::string> before = entriesOf(folder);

        // The save runs when the window takes the click, after the step that clicks: the user and
        // the full disk stay so until the next step.
        std::optional<AsNobody> nobody;
        user.whenIdle([&](Window& w) {
            user.chooseFile(file, 1);
            click(w, "?RTFTOOLOPEN");
        });
        user.whenIdle([&](Window& w) {
            key(engineOf(w), Qt::Key_End, Qt::ControlModifier);
            type(engineOf(w), "New words that need room");
            user.answerMessage(Button::Ok);
            disk.full(true);
            nobody.emplace();
            click(w, "?RTFTOOLSAVE");
        });
        user.whenIdle([&](Window& w) {
            nobody.reset();
            disk.full(false);
            ASSERT_FALSE(user.requests().empty());
            const auto& told = user.requests().back();
            EXPECT_EQ(told.dialog, ScriptedUser::Dialog::Message);
            EXPECT_TRUE(contains(told.text, file)) << told.text;
            EXPECT_TRUE(contains(told.text, std::strerror(ENOSPC))) << told.text;
            EXPECT_EQ(testsupport::readFile(file), old);
            EXPECT_EQ(entriesOf(folder), before) << "no temporary file stays behind";
            EXPECT_TRUE(engineOf(w)->toPlainText().endsWith("New words that need room"));
            EXPECT_TRUE(hostOf(w)->GetEdit()->IsModified());
            click(w, "?SAVEBUTTON");
        });
        const std::string result = shell::RTFEditor("", "RTF text", shell::kRtfBufferSize);
        EXPECT_TRUE(contains(result, "New words that need room"));
        fs::permissions(folder, fs::perms::all);
    }
}

TEST_F(EndToEndTest, ASaveThatCannotBeMadeNamesTheFileAndTheReasonAndKeepsTheText) {
    ScriptedUser& user = ScriptedUser::instance();
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder, const std::string& file)> spoil;
        int error;
        bool fileStays;
    };
    const Case cases[] = {
        {"a protected file",
         [](const fs::path&, const std::string& file) { fs::permissions(file, fs::perms::owner_read); },
         EACCES, true},
        {"a folder in the file's place",
         [](const fs::path&, const std::string& file) {
             fs::remove(file);
             fs::create_directory(file);
         },
         EISDIR, false},
        {"the folder deleted after Open",
         [](const fs::path& folder, const std::string&) { fs::remove_all(folder); }, ENOENT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user.reset();
        const fs::path folder = dir.path() / "texts";
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::all);
        const std::string file = (folder / "kept.rtf").string();
        const std::string old = "{\\rtf1\\ansi Keep this}";
        testsupport::writeFile(file, old);
        std::optional<AsNobody> nobody;
        user.whenIdle([&](Window& w) {
            user.chooseFile(file, 1);
            click(w, "?RTFTOOLOPEN");
        });
        user.whenIdle([&](Window& w) {
            key(engineOf(w), Qt::Key_End, Qt::ControlModifier);
            type(engineOf(w), " and this");
            c.spoil(folder, file);
            // The file cannot be written: the Save dialog offers another place; the same one
            // fails again and is reported.
            user.chooseFile(file, 1);
            user.answerMessage(Button::Ok);
            nobody.emplace();
            click(w, "?RTFTOOLSAVE");
        });
        user.whenIdle([&](Window& w) {
            nobody.reset();
            ASSERT_EQ(user.requests().size(), 3u);
            EXPECT_EQ(user.requests()[1].dialog, ScriptedUser::Dialog::File);
            const auto& told = user.requests()[2];
            EXPECT_EQ(told.dialog, ScriptedUser::Dialog::Message);
            EXPECT_TRUE(contains(told.text, file)) << told.text;
            EXPECT_TRUE(contains(told.text, std::strerror(c.error))) << told.text;
            if (c.fileStays) {
                EXPECT_EQ(testsupport::readFile(file), old);
            }
            EXPECT_EQ(engineOf(w)->toPlainText(), "Keep this and this");
            EXPECT_TRUE(hostOf(w)->GetEdit()->IsModified());
            click(w, "?SAVEBUTTON");
        });
        EXPECT_TRUE(contains(shell::RTFEditor("", "RTF text", shell::kRtfBufferSize), "Keep this and this"));
        if (fs::exists(folder)) fs::permissions(folder, fs::perms::all);
        fs::remove_all(folder);
    }
}

TEST_F(EndToEndTest, SavingThroughLinksKeepsTheLinks) {
    ScriptedUser& user = ScriptedUser::instance();
    const fs::path target = dir.path() / "target.rtf";
    const fs::path symbolic = dir.path() / "symbolic.rtf";
    const fs::path second = dir.path() / "second name.rtf";
    testsupport::writeFile(target, "{\\rtf1\\ansi Linked}");
    fs::create_symlink(target, symbolic);
    fs::create_hard_link(target, second);
    const auto inode = [](const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_ino;
    };
    const auto before = inode(target);
    for (const fs::path& opened : {symbolic, second}) {
        SCOPED_TRACE(opened.string());
        user.reset();
        user.whenIdle([&](Window& w) {
            user.chooseFile(opened.string(), 1);
            click(w, "?RTFTOOLOPEN");
        });
        user.whenIdle([&](Window& w) {
            key(engineOf(w), Qt::Key_End, Qt::ControlModifier);
            type(engineOf(w), "!");
            click(w, "?RTFTOOLSAVE");
        });
        user.whenIdle([&](Window& w) {
            EXPECT_FALSE(hostOf(w)->GetEdit()->IsModified());
            click(w, "?SAVEBUTTON");
        });
        shell::RTFEditor("", "RTF text", shell::kRtfBufferSize);
        EXPECT_TRUE(user.requests().size() == 1u) << user.requests().back().text;
    }
    // The link still points at the file, and both names of the file still name one file, which
    // holds both saves.
    EXPECT_TRUE(fs::is_symlink(symbolic));
    EXPECT_EQ(fs::hard_link_count(target), 2u);
    EXPECT_EQ(inode(second), inode(target));
    EXPECT_EQ(inode(target), before);
    const std::string written = testsupport::readFile(target);
    EXPECT_TRUE(contains(written, "Linked!!")) << written;
    EXPECT_EQ(testsupport::readFile(second), written);
    for (const std::string& name : entriesOf(dir.path()))
        EXPECT_NE(name.front(), '.') << "a temporary file stayed behind: " << name;
}

// ---- plain text ---------------------------------------------------------------------------------

TEST_F(EndToEndTest, AnOpenedTextFileIsSavedAsTextAfterTheQuestion) {
    ScriptedUser& user = ScriptedUser::instance();
    const std::string file = (dir.path() / "notes.txt").string();
    testsupport::writeFile(file, "Hello\r\nworld");
    user.whenIdle([&](Window& w) {
        user.chooseFile(file, 2);
        click(w, "?RTFTOOLOPEN");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(engineOf(w)->toPlainText(), "Hello\nworld");
        key(engineOf(w), Qt::Key_End, Qt::ControlModifier);
        type(engineOf(w), " again");
        user.answerMessage(Button::Yes);
        click(w, "?RTFTOOLSAVE");
    });
    user.whenIdle([&](Window& w) {
        ASSERT_EQ(user.requests().size(), 2u);
        const auto& asked = user.requests()[1];
        EXPECT_EQ(asked.dialog, ScriptedUser::Dialog::Message);
        EXPECT_EQ(asked.text, editor::kPlainTextQuestion);
        EXPECT_EQ(asked.caption, editor::kPlainTextCaption);
        EXPECT_EQ(asked.buttons, Button::Yes | Button::No);
        EXPECT_EQ(testsupport::readFile(file), "Hello\r\nworld again");
        EXPECT_FALSE(hostOf(w)->GetEdit()->IsModified());
        click(w, "?SAVEBUTTON");
    });
    // The editor gives RTF back all the same: the question was about the file only.
    EXPECT_EQ(shell::RTFEditor("", "RTF text", shell::kRtfBufferSize).rfind("{\\rtf1", 0), 0u);
}

TEST_F(EndToEndTest, TheTextFilterWritesTextAndNoKeepsTheUserChoosing) {
    ScriptedUser& user = ScriptedUser::instance();
    const std::string chosen = (dir.path() / "plain").string();
    const std::string written = chosen + ".txt";
    const std::string byName = (dir.path() / "by name.txt").string();
    user.whenIdle([&](Window& w) {
        key(engineOf(w), Qt::Key_End, Qt::ControlModifier);
        type(engineOf(w), " lines");
        // No (or Escape) to the question: nothing is written, the dialog comes back, and
        // cancelling it leaves the text unsaved.
        user.chooseFile(chosen, 2);
        user.answerMessage(kEscape);
        user.cancelFileDialog();
        click(w, "?RTFTOOLSAVE");
    });
    user.whenIdle([&](Window& w) {
        ASSERT_EQ(user.requests().size(), 3u);
        EXPECT_EQ(user.requests()[1].text, editor::kPlainTextQuestion);
        EXPECT_EQ(user.requests()[2].dialog, ScriptedUser::Dialog::File);
        EXPECT_FALSE(fs::exists(written));
        EXPECT_TRUE(hostOf(w)->GetEdit()->IsModified());
        // Yes writes the text as it shows.
        user.chooseFile(chosen, 2);
        user.answerMessage(Button::Yes);
        click(w, "?RTFTOOLSAVE");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(testsupport::readFile(written), "Plain words\r\nin two lines");
        EXPECT_FALSE(hostOf(w)->GetEdit()->IsModified());
        // Saved again, it stays text: the file's format does not change behind the user's back.
        key(engineOf(w), Qt::Key_End, Qt::ControlModifier);
        type(engineOf(w), ".");
        user.answerMessage(Button::Yes);
        click(w, "?RTFTOOLSAVE");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(testsupport::readFile(written), "Plain words\r\nin two lines.");
        // With "All Documents", a name ending .txt is plain text too.
        user.chooseFile(byName, 3);
        user.answerMessage(Button::Yes);
        click(w, "?RTFTOOLNEW");
        // (New starts afresh: nothing to ask, the document was saved.)
    });
    user.whenIdle([&](Window& w) {
        type(engineOf(w), "Named");
        click(w, "?RTFTOOLSAVE");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(testsupport::readFile(byName), "Named");
        click(w, "?SAVEBUTTON");
    });
    shell::RTFEditor("{\\rtf1\\ansi Plain \\b words\\b0\\par in two}", "RTF text", shell::kRtfBufferSize);
}

// ---- files changed by another program -----------------------------------------------------------

TEST_F(EndToEndTest, AFileChangedByAnotherProgramIsOverwrittenOnlyWhenTheUserSaysSo) {
    ScriptedUser& user = ScriptedUser::instance();
    const std::string file = (dir.path() / "shared.rtf").string();
    testsupport::writeFile(file, "{\\rtf1\\ansi Mine}");
    const std::string theirs = "{\\rtf1\\ansi Theirs, longer}";
    user.whenIdle([&](Window& w) {
        user.chooseFile(file, 1);
        click(w, "?RTFTOOLOPEN");
    });
    user.whenIdle([&](Window& w) {
        key(engineOf(w), Qt::Key_End, Qt::ControlModifier);
        type(engineOf(w), " edited");
        testsupport::writeFile(file, theirs);
        user.answerMessage(Button::No);
        click(w, "?RTFTOOLSAVE");
    });
    user.whenIdle([&](Window& w) {
        ASSERT_EQ(user.requests().size(), 2u);
        const auto& asked = user.requests()[1];
        EXPECT_EQ(asked.dialog, ScriptedUser::Dialog::Message);
        EXPECT_EQ(asked.text, editor::changedOnDiskText(file));
        EXPECT_EQ(asked.caption, editor::kChangedOnDiskCaption);
        EXPECT_EQ(asked.buttons, Button::Yes | Button::No);
        EXPECT_EQ(asked.defaultButton, Button::No);
        EXPECT_EQ(testsupport::readFile(file), theirs);
        EXPECT_TRUE(hostOf(w)->GetEdit()->IsModified());
        // Escape is No as well.
        user.answerMessage(kEscape);
        click(w, "?RTFTOOLSAVE");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(user.requests().size(), 3u);
        EXPECT_EQ(testsupport::readFile(file), theirs);
        EXPECT_TRUE(hostOf(w)->GetEdit()->IsModified());
        user.answerMessage(Button::Yes);
        click(w, "?RTFTOOLSAVE");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(user.requests().size(), 4u);
        EXPECT_TRUE(contains(testsupport::readFile(file), "Mine edited"));
        EXPECT_FALSE(hostOf(w)->GetEdit()->IsModified());
        // What this program wrote itself is no change by another: saved again, nothing is asked.
        type(engineOf(w), "!");
        click(w, "?RTFTOOLSAVE");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(user.requests().size(), 4u);
        EXPECT_TRUE(contains(testsupport::readFile(file), "Mine edited!"));
        // A file deleted meanwhile is simply written anew.
        fs::remove(file);
        type(engineOf(w), "?");
        click(w, "?RTFTOOLSAVE");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(user.requests().size(), 4u);
        EXPECT_TRUE(contains(testsupport::readFile(file), "Mine edited!?"));
        click(w, "?SAVEBUTTON");
    });
    shell::RTFEditor("", "RTF text", shell::kRtfBufferSize);
}

// ---- a save that worked ---------------------------------------------------------------------------

TEST_F(EndToEndTest, ASaveThatWorkedReportsNoFailureWhenTheTextIsTooLongForTheEditor) {
    ScriptedUser& user = ScriptedUser::instance();
    const std::string file = (dir.path() / "long.rtf").string();
    user.whenIdle([&](Window& w) {
        QString text;
        for (int i = 0; i < 12000; ++i)
            text += QStringLiteral("Line %1\n").arg(i, 5, 10, QChar('0'));
        engineOf(w)->textCursor().insertText(text);
        ASSERT_GT(engineOf(w)->toPlainText().size(), 100000);
        // A real Save dialog takes the focus from the text while it is up; the text is then
        // written into the editor's variable, where it does not fit.
        QTextEdit* engine = engineOf(w);
        user.chooseFile(file, 1, [engine] {
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(engine, &out);
        });
        click(w, "?RTFTOOLSAVE");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(user.requests().size(), 1u) << user.requests().back().text;
        EXPECT_EQ(testsupport::readFile(file).rfind("{\\rtf1", 0), 0u);
        EXPECT_TRUE(contains(testsupport::readFile(file), "Line 11999"));
        EXPECT_FALSE(hostOf(w)->GetEdit()->IsModified());
        click(w, "?CANCEL");
    });
    EXPECT_EQ(shell::RTFEditor("{\\rtf1 old}", "RTF text", shell::kRtfBufferSize), "{\\rtf1 old}");
}

// ---- byte-order marks ---------------------------------------------------------------------------

TEST_F(EndToEndTest, AUtf16TextFileIsReadAndWrittenBackByteForByte) {
    ScriptedUser& user = ScriptedUser::instance();
    const std::string file = (dir.path() / "wide.txt").string();
    // "Hello" CR LF "wörld " and U+1F600 as a surrogate pair, little-endian after its mark.
    const std::u16string text = u"Hello\r\nw\u00F6rld \U0001F600";
    const auto bytesOf = [](const std::u16string& units) {
        std::string bytes = "\xFF\xFE";
        for (char16_t u : units) {
            bytes += char(u & 0xFF);
            bytes += char(u >> 8);
        }
        return bytes;
    };
    testsupport::writeFile(file, bytesOf(text));
    user.whenIdle([&](Window& w) {
        user.chooseFile(file, 2);
        click(w, "?RTFTOOLOPEN");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(engineOf(w)->toPlainText(), QString::fromStdU16String(u"Hello\nw\u00F6rld \U0001F600"));
        key(engineOf(w), Qt::Key_End, Qt::ControlModifier);
        type(engineOf(w), "!");
        user.answerMessage(Button::Yes);
        click(w, "?RTFTOOLSAVE");
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(testsupport::readFile(file), bytesOf(text + u"!"));
        click(w, "?SAVEBUTTON");
    });
    shell::RTFEditor("", "RTF text", shell::kRtfBufferSize);
}
