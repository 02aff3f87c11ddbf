// Printing from the editor: the Print button and Ctrl+P print the document as it is on the screen
// to the current printer (here the PDF printer, read back with poppler), the print command asks for
// a printer first and gives the previous one back, and a job that cannot start says why.
#include "editor/rtf_editor.h"
#include "shell/windows.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/printed_pdf.h"

#include <QPainter>

#include <cerrno>
#include <filesystem>
#include <optional>

#include <sys/stat.h>

using namespace e2e;
namespace Button = platform::Button;
using platform::ScriptedUser;
using platform::Window;
namespace fs = std::filesystem;

namespace {

// The editor window beside the first page of what it printed, for a reviewer to compare.
void saveSideBySide(Window& w, const fs::path& pdf, const char* name) {
    QApplication::processEvents();
    const QImage screen = w.widget()->grab().toImage();
    const QImage page = testsupport::pdfPageImage(pdf, 1, 72);
    ASSERT_FALSE(page.isNull());
    QImage both(screen.width() + page.width() + 20, std::max(screen.height(), page.height()),
                QImage::Format_RGB32);
    both.fill(Qt::darkGray);
    QPainter painter(&both);
    painter.drawImage(0, 0, screen);
    painter.drawImage(screen.width() + 20, 0, page);
    painter.end();
    EXPECT_TRUE(both.save(screenshotPath(QString::fromLatin1(name))));
}

} // namespace

TEST_F(EndToEndTest, ThePrintButtonAndCtrlPPrintTheDocumentAsShown) {
    ASSERT_TRUE(testsupport::popplerInstalled());
    testsupport::PdfPrinterFolder pdfs;
    ScriptedUser& user = ScriptedUser::instance();
    user.whenIdle([&](Window& w) {
        type(engineOf(w), "Printed from the editor\nSecond line");
        selectWord(engineOf(w), 2, 3);
        click(w, "?RTFTOOLBOLD");
        click(w, "?RTFTOOLPRINT");
    });
    user.whenIdle([&](Window& w) {
        // The window's title is the job: the PDF's title and, on the PDF printer, its name.
        ASSERT_EQ(pdfs.pdfs(), std::vector<std::string>{"RTF text.pdf"});
        const fs::path pdf = pdfs.documents() / "RTF text.pdf";
        EXPECT_EQ(testsupport::pdfInfo(pdf, "Title"), "RTF text");
        const std::string text = testsupport::pdfPageText(pdf, 1);
        EXPECT_NE(text.find("Printed from the editor"), std::string::npos) << text;
        EXPECT_LT(text.find("Printed from the editor"), text.find("Second line"));
        saveSideBySide(w, pdf, "editor_print");
        key(engineOf(w), Qt::Key_P, Qt::ControlModifier);
    });
    user.whenIdle([&](Window& w) {
        EXPECT_EQ(pdfs.pdfs(), (std::vector<std::string>{"RTF text (2).pdf", "RTF text.pdf"}));
        click(w, "?SAVEBUTTON");
    });
    const std::string result = shell::RTFEditor("", "RTF text", shell::kRtfBufferSize);
    EXPECT_NE(result.find("Second line"), std::string::npos);
    // Printing asked nobody anything.
    EXPECT_TRUE(user.requests().empty());
}

TEST_F(EndToEndTest, AJobThatCannotStartShowsThePrintingError) {
    ASSERT_TRUE(testsupport::popplerInstalled());
    testsupport::PdfPrinterFolder pdfs;
    ScriptedUser& user = ScriptedUser::instance();
    ::chmod(pdfs.documents().c_str(), 0555);
    // The button's job runs once the click's event is taken: the folder stays shut until then.
    std::optional<testsupport::AsNobody> nobody;
    user.whenIdle([&](Window& w) {
        type(engineOf(w), "Going nowhere");
        user.answerMessage(Button::Ok);
        nobody.emplace();
        click(w, "?RTFTOOLPRINT");
    });
    user.whenIdle([&](Window& w) {
        nobody.reset();
        ASSERT_EQ(user.requests().size(), 1u);
        EXPECT_EQ(user.requests()[0].text, "Printing error " + std::to_string(EACCES));
        EXPECT_EQ(user.requests()[0].caption, "Error");
        click(w, "?SAVEBUTTON");
    });
    shell::RTFEditor("", "RTF text", shell::kRtfBufferSize);
    ::chmod(pdfs.documents().c_str(), 0755);
    EXPECT_TRUE(pdfs.pdfs().empty());
}

// The editor object on a window of its own, for the command the program gives it.
namespace {

constexpr const char* kPrintWindow = R"({
  "title": "Print", "at": [10, 10, 300, 160], "font": { "name": "MS Sans Serif", "size": 10 },
  "controls": [
    { "kind": "button", "use": "?PRINT", "at": [5, 5, 12, 11], "icon": "Print.ico" },
    { "kind": "richtext", "use": "?TEXT", "at": [5, 20, 290, 130] }
  ]
})";

class PrintCommandTest : public EndToEndTest {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        auto desc = platform::parseWindowDescription(kPrintWindow);
        ASSERT_TRUE(desc);
        ASSERT_TRUE(window.open(*desc));
        editor.SetControl(editor::ToolIndex::ButtonPrint, window.controlNumber("?PRINT"));
        editor.Init(window.controlNumber("?TEXT"), 0, "");
        hostOf(window, "?TEXT")->ReplaceSelection("Text to print");
        run();
    }
    void TearDown() override {
        editor.Kill();
        window.close();
        EndToEndTest::TearDown();
    }
    void run() {
        QApplication::processEvents();
        while (window.pendingEvents() > 0 && window.nextEvent())
            editor.TakeEvent();
    }

    testsupport::PdfPrinterFolder pdfs;
    Window window;
    editor::RtfEditorClass editor;
};

} // namespace

TEST_F(PrintCommandTest, ThePrinterDialogComesFirstAndThePrinterIsGivenBack) {
    ScriptedUser& user = ScriptedUser::instance();
    const fs::path chosen = pdfs.root() / "chosen.pdf";
    for (const std::string& before : {std::string(), chosen.string()}) {
        SCOPED_TRACE(before);
        platform::setPrintToFileName(before);
        const std::size_t printed = pdfs.pdfs().size() + fs::exists(chosen);

        user.cancelPrinterDialog();
        editor.TakeCommand(editor::ToolIndex::ButtonPrint, "");
        EXPECT_EQ(user.requests().back().text, "Choose Printer");
        EXPECT_EQ(pdfs.pdfs().size() + fs::exists(chosen), printed) << "cancelled, nothing prints";
        EXPECT_EQ(platform::printerDeviceName(), before);

        user.confirmPrinterDialog();
        editor.TakeCommand(editor::ToolIndex::ButtonPrint, "");
        EXPECT_EQ(pdfs.pdfs().size() + fs::exists(chosen), printed + 1);
        EXPECT_EQ(platform::printerDeviceName(), before);
    }
    // The editor's own title named the job.
    EXPECT_EQ(pdfs.pdfs(), std::vector<std::string>{"CW RFT Document.pdf"});
    EXPECT_EQ(testsupport::pdfInfo(pdfs.documents() / "CW RFT Document.pdf", "Title"), "CW RFT Document");
}

TEST_F(PrintCommandTest, AQuietPrintReturnsTheErrorWithoutAWord) {
    ::chmod(pdfs.documents().c_str(), 0555);
    {
        testsupport::AsNobody nobody;
        EXPECT_EQ(editor.Print("Quiet", 1), EACCES);
    }
    ::chmod(pdfs.documents().c_str(), 0755);
    EXPECT_TRUE(ScriptedUser::instance().requests().empty());
    EXPECT_TRUE(pdfs.pdfs().empty());
    // PrintDocument hands the host's answer straight back.
    EXPECT_EQ(editor.PrintDocument("Doc", 2), 0);
    EXPECT_EQ(pdfs.pdfs(), std::vector<std::string>{"Doc.pdf"});
}
