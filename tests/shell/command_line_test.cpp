// The command line, from the arguments to what the main window shows: --help and --version answer
// and end, and a file named becomes the main window's text as the editor would bring it back, or
// is reported with the editor's or the window's message and leaves the text empty.
#include "platform/control_factory.h"
#include "platform/dialogs.h"
#include "platform/scripted_user.h"
#include "platform/window.h"
#include "richtext/host_control.h"
#include "shell/startup.h"
#include "shell/windows.h"
#include "tests/support/runtime_test.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

using namespace platform;
using shell::CommandLine;

namespace {

class CommandLineTest : public testsupport::RuntimeTest {
protected:
    platform::ScopedControlKind richText{platform::ControlKind::RichText, richtext::makeRichTextControl};
};

std::string viewText(Window& w, const char* use) {
    auto* edit = qobject_cast<QPlainTextEdit*>(w.control(w.controlNumber(use))->widget());
    return edit ? edit->toPlainText().toStdString() : "<no text view>";
}

// What the main window shows once it has opened with the command line's file.
struct Shown {
    std::string rtf;
    std::string code;
    std::vector<ScriptedUser::Request> messages;
};

Shown runMainWindow(const std::string& file, bool answerAMessage) {
    ScriptedUser& user = ScriptedUser::instance();
    if (answerAMessage) user.answerMessage(Button::Ok);
    Shown shown;
    user.whenIdle([&](Window& w) {
        shown.rtf = viewText(w, "?LOC:TEXT");
        shown.code = viewText(w, "?LOC:CLARIONCODE");
        w.post(Event::CloseWindow);
    });
    shell::MainWindow(file);
    for (const ScriptedUser::Request& request : user.requests())
        if (request.dialog == ScriptedUser::Dialog::Message) shown.messages.push_back(request);
    return shown;
}

} // namespace

TEST_F(CommandLineTest, EachCommandLineGivesItsAnswerOrItsDocument) {
    const std::filesystem::path rtfFile = dir.path() / "notes.rtf";
    testsupport::writeFile(rtfFile, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Plain {\\b bold} words\\par}");
    const std::filesystem::path textFile = dir.path() / "notes.txt";
    testsupport::writeFile(textFile, "first line\nsecond {line}\n");
    // RTF that the main window's 50000 bytes cannot hold, though the editor could open it.
    const std::filesystem::path bigFile = dir.path() / "big.rtf";
    testsupport::writeFile(bigFile, "{\\rtf1\\ansi " + std::string(60000, 'x') + "}");
    const std::string missing = (dir.path() / "gone.rtf").string();

    const struct Row {
        const char* name;
        std::vector<std::string> arguments; // after the program's own name
        bool qtOptionsRemoved;
        // Print: what is printed and the exit code. Run: the file, the message caption (empty: no
        // message) and what the RTF view holds.
        CommandLine::Action action;
        int exitCode;
        const char* output; // a regular expression over what is printed
        std::string file;
        const char* caption;
        const char* rtfView; // a regular expression over the RTF view
    } rows[] = {
        {"no argument", {}, true, CommandLine::Action::Run, 0, "", "", "", ""},
        {"--help",
         {"--help"},
         true,
         CommandLine::Action::Print,
         0,
         "Usage: [^\\n]* \\[options\\] \\[file\\]\\n[\\s\\S]*--version[\\s\\S]*An RTF or text file[\\s\\S]*",
         "",
         "",
         ""},
        {"-h, even before the runtime took its options",
         {"-platform", "offscreen", "-h"},
         false,
         CommandLine::Action::Print,
         0,
         "Usage: [\\s\\S]*",
         "",
         "",
         ""},
        {"--version",
         {"--version"},
         true,
         CommandLine::Action::Print,
         0,
         "scrivlet [0-9]+\\.[0-9]+\\.[0-9]+\\n",
         "",
         "",
         ""},
        {"Qt's own options before the runtime took them",
         {"-platform", "offscreen"},
         false,
         CommandLine::Action::Run,
         0,
         "",
         "",
         "",
         ""},
        {"an unknown option",
         {"--frobnicate"},
         true,
         CommandLine::Action::Print,
         1,
         "scrivlet: Unknown option 'frobnicate'.\\nTry 'scrivlet --help' for more information.\\n",
         "",
         "",
         ""},
        {"two files",
         {"a.rtf", "b.rtf"},
         true,
         CommandLine::Action::Print,
         1,
         "scrivlet: give one file at most\\n[\\s\\S]*",
         "",
         "",
         ""},
        {"an RTF file",
         {rtfFile.string()},
         true,
         CommandLine::Action::Run,
         0,
         "",
         rtfFile.string(),
         "",
         "\\{\\\\rtf1[\\s\\S]*Plain [\\s\\S]*\\\\b bold[\\s\\S]*words[\\s\\S]*\\}\\s*"},
        // A text file is read as text and comes back as RTF, its braces escaped.
        {"a text file",
         {textFile.string()},
         true,
         CommandLine::Action::Run,
         0,
         "",
         textFile.string(),
         "",
         "\\{\\\\rtf1[\\s\\S]*first line\\\\par[\\s\\S]*second \\\\\\{line\\\\\\}[\\s\\S]*"},
        {"a missing file", {missing}, true, CommandLine::Action::Run, 0, "", missing, "Error", ""},
        {"a directory",
         {dir.path().string()},
         true,
         CommandLine::Action::Run,
         0,
         "",
         dir.path().string(),
         "Error",
         ""},
        {"a file over the main window's limit",
         {bigFile.string()},
         true,
         CommandLine::Action::Run,
         0,
         "",
         bigFile.string(),
         "RTF too long",
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList arguments{QStringLiteral("scrivlet")};
        for (const std::string& argument : row.arguments)
            arguments << QString::fromStdString(argument);
        const CommandLine line = shell::parseCommandLine(arguments, row.qtOptionsRemoved);
        ASSERT_EQ(line.action, row.action);
        EXPECT_EQ(line.exitCode, row.exitCode);
        EXPECT_TRUE(std::regex_match(line.output, std::regex(row.output))) << line.output;
        if (line.action != CommandLine::Action::Run) continue;
        EXPECT_EQ(line.file, row.file);

        const Shown shown = runMainWindow(line.file, *row.caption != '\0');
        EXPECT_TRUE(std::regex_match(shown.rtf, std::regex(row.rtfView))) << shown.rtf;
        // The code view follows the RTF view, every "{" doubled.
        EXPECT_EQ(shown.code.size(), shown.rtf.size() + std::count(shown.rtf.begin(), shown.rtf.end(), '{'));
        if (*row.caption == '\0') {
            EXPECT_TRUE(shown.messages.empty()) << shown.messages.front().text;
        } else {
            ASSERT_EQ(shown.messages.size(), 1u);
            EXPECT_EQ(shown.messages.front().caption, row.caption);
            // A file that cannot be read is named, with the reason; one too long says how long.
            const std::string& text = shown.messages.front().text;
            if (std::string(row.caption) == "Error")
                EXPECT_TRUE(text.starts_with(row.file + "\n\n")) << text;
            else
                EXPECT_TRUE(text.starts_with("The RTF is ")) << text;
        }
        EXPECT_TRUE(ScriptedUser::instance().failures().empty())
            << ScriptedUser::instance().failures().front();
        ScriptedUser::instance().reset();
    }
}

// The program itself answers --help and --version on standard output without a display to open
// windows on, as from a terminal over ssh or in a package's post-install check.
TEST(CommandLineProgram, HelpAndVersionNeedNoDisplay) {
    const QString program = QCoreApplication::applicationDirPath() + "/../scrivlet";
    if (!QFileInfo::exists(program)) GTEST_SKIP() << "program not built: " << program.toStdString();
    for (const char* option : {"--version", "--help"}) {
        SCOPED_TRACE(option);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        process.setProcessEnvironment(env);
        process.start(program, {option});
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        const std::string out = process.readAllStandardOutput().toStdString();
        EXPECT_TRUE(out.starts_with(std::string(option) == "--version" ? "scrivlet " : "Usage: ")) << out;
        EXPECT_EQ(process.readAllStandardError().toStdString(), "");
    }
}
