// The control with its real documents, end to end: variables of each text kind shown as their RTF
// and written back when the focus leaves, a variable too small for the text, text limits growing
// as the user types, files loaded and saved through IRichTextControl with the dialog answered by
// the scripted user, and the runtime font following the default format.
#include "richtext_test_support.h"

#include "platform/error_manager.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

using namespace richtext;
using namespace richtexttest;
using platform::PropId;

namespace {

const std::string kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hello \\b world\\b0\\par}";

std::string readFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const QString& path, const std::string& bytes) {
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

class ControlDocumentTest : public RichTextTest {
protected:
    int rtfNumber() { return window.controlNumber("?RTF"); }
    void bind(const platform::BoundVariable& variable) {
        window.bind(rtfNumber(), variable);
        window.display(rtfNumber());
    }
    void appendText(const std::string& more) {
        rtf->SetCaret(1 << 30); // past the end: the engine puts the caret at the end
        rtf->ReplaceSelection(more);
    }
    // The focus leaves the engine window; returns whether the window got the accepted event.
    bool loseFocus() {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit->GetHwnd()->getWidget(), &out);
        processEvents();
        bool accepted = false;
        while (window.pendingEvents() > 0 && window.nextEvent())
            if (window.accepted() == rtfNumber()) accepted = true;
        return accepted;
    }
    std::string plain() {
        std::string body = text();
        while (!body.empty() && (body.back() == '\r' || body.back() == '\n'))
            body.pop_back();
        return body;
    }
};

struct KindCase {
    const char* name;
    platform::VarType type;
    std::size_t size; // bytes of the buffer
};

class VariableKinds : public ControlDocumentTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(VariableKinds, ShowTheirRtfAndTakeTheEditsBackWhenTheFocusLeaves) {
    const KindCase c = GetParam();
    std::vector<char> buffer(c.size, '\0');
    const platform::BoundVariable variable(c.type, buffer.data(), buffer.size());
    variable.setText(kRtf);
    bind(variable);
    EXPECT_EQ(plain(), "Hello world");
    EXPECT_FALSE(edit->IsModified());
    EXPECT_TRUE(rtf->GetControl()->document().IsRichText());

    appendText("!");
    EXPECT_TRUE(edit->IsModified());
    EXPECT_TRUE(loseFocus());
    EXPECT_FALSE(edit->IsModified());
    const std::string stored = variable.text();
    EXPECT_EQ(stored.rfind("{\\rtf", 0), 0u) << stored;
    EXPECT_NE(stored.find("world!"), std::string::npos) << stored;

    // What was written back shows again as it was typed.
    window.display(rtfNumber());
    EXPECT_EQ(plain(), "Hello world!");
}

INSTANTIATE_TEST_SUITE_P(Kinds, VariableKinds,
                         ::testing::Values(KindCase{"padded", platform::VarType::String, 400},
                                           KindCase{"terminated", platform::VarType::CString, 400},
                                           KindCase{"lengthPrefixed", platform::VarType::PString, 250}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlDocumentTest, AVariableOfAnotherKindIsNotUsed) {
    std::int32_t number = 42;
    bind(platform::BoundVariable::longInt(number));
    EXPECT_EQ(plain(), "");
    appendText("typed");
    loseFocus();
    EXPECT_EQ(number, 42);
}

TEST_F(ControlDocumentTest, AVariableTooSmallForTheRtfKeepsItsValueAndTheControlStaysModified) {
    char buffer[120] = {};
    const platform::BoundVariable variable = platform::BoundVariable::cstring(buffer, sizeof buffer);
    variable.setText(kRtf);
    bind(variable);
    const std::string before = variable.text();
    EXPECT_EQ(edit->GetHwnd()->getLimitText(), 119) << "the variable's capacity bounds the text";

    // The text fits the variable; its RTF does not.
    const std::string typed(90, 'x');
    appendText(typed);
    ASSERT_NE(plain().find(typed), std::string::npos);

    platform::clearError();
    loseFocus();
    EXPECT_EQ(variable.text(), before);
    EXPECT_EQ(platform::errorCode(), platform::kFileSystemError);
    EXPECT_TRUE(edit->IsModified()) << "the text that did not fit must still be offered for saving";
    EXPECT_NE(plain().find(typed), std::string::npos);
    platform::clearError();
}

TEST_F(ControlDocumentTest, AFullTextGrowsOnlyWhereNoVerticalBarShowsThatItIsFull) {
    struct Case {
        const char* use;
        bool grows;
    };
    for (const Case c : {Case{"?RTF", true}, Case{"?BARS", false}}) {
        SCOPED_TRACE(c.use);
        IRichTextControl* control = interfaceOf(c.use);
        control->NewDocument();
        control->GetEdit()->SetReadOnly(false);
        const std::int32_t limit = control->GetEdit()->GetHwnd()->getLimitText();
        control->SetCaret(0);
        control->ReplaceSelection(std::string(std::size_t(limit), 'a'));
        control->SetCaret(1 << 30);
        control->ReplaceSelection("b"); // refused: the text is full
        EXPECT_EQ(control->GetEdit()->GetHwnd()->getLimitText(), c.grows ? limit + 4096 : limit);
        control->ReplaceSelection("c");
        char last[2] = {};
        control->GetTextRangeZ(sizeof last, last, limit, limit + 1);
        EXPECT_STREQ(last, c.grows ? "c" : "");
    }
}

TEST_F(ControlDocumentTest, LoadFileAndSaveFileThroughTheDialogInVariableMode) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath("source.rtf");
    writeFile(source, kRtf);
    char buffer[400] = {};
    const platform::BoundVariable variable = platform::BoundVariable::cstring(buffer, sizeof buffer);
    bind(variable);

    // An empty name asks the user; the loaded text goes straight into the variable.
    platform::ScriptedUser::instance().chooseFile(source.toStdString());
    EXPECT_EQ(rtf->LoadFile(""), int(kRtf.size()));
    EXPECT_EQ(plain(), "Hello world");
    EXPECT_NE(variable.text().find("world"), std::string::npos);
    EXPECT_FALSE(edit->IsModified());

    // A cancelled dialog changes nothing.
    platform::ScriptedUser::instance().cancelFileDialog();
    rtf->LoadFile("");
    EXPECT_EQ(plain(), "Hello world");

    appendText(" again");
    const QString target = dir.filePath("target.rtf");
    EXPECT_GT(rtf->SaveFile(target.toStdString().c_str(), kRtfFormat), 0);
    EXPECT_FALSE(edit->IsModified());
    const std::string saved = readFile(target);
    EXPECT_EQ(saved.rfind("{\\rtf", 0), 0u);
    EXPECT_NE(saved.find("again"), std::string::npos);

    // A file that cannot be read: error 97, and the control keeps its text.
    platform::clearError();
    rtf->LoadFile(dir.filePath("missing.rtf").toStdString().c_str());
    EXPECT_EQ(platform::errorCode(), platform::kFileSystemError);
    EXPECT_EQ(plain(), "Hello world again");
    platform::clearError();
}

TEST_F(ControlDocumentTest, FileModeLoadsTheFileTheVariableNamesAndNewDocumentEmptiesIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("named.rtf");
    writeFile(path, kRtf);
    char name[260] = {};
    const platform::BoundVariable variable = platform::BoundVariable::cstring(name, sizeof name);
    variable.setText(path.toStdString());
    bind(variable);

    rtf->SetFileMode(true);
    EXPECT_TRUE(rtf->GetFileMode());
    EXPECT_EQ(plain(), "Hello world");
    EXPECT_STREQ(rtf->GetControl()->document().FileName(), path.toStdString().c_str());

    appendText(" more");
    EXPECT_GT(rtf->SaveFile(nullptr, 0), 0);
    EXPECT_NE(readFile(path).find("more"), std::string::npos);

    // A modified document is offered for saving before the new one replaces it.
    appendText(" last");
    sink.clear();
    rtf->NewDocument();
    EXPECT_EQ(plain(), "");
    EXPECT_EQ(sink.queried.front(), QueryCode::SaveBeforeReplace);
    EXPECT_NE(readFile(path).find("last"), std::string::npos);
    EXPECT_FALSE(edit->IsModified());

    rtf->SetFileMode(false);
    EXPECT_FALSE(rtf->GetFileMode());
}

TEST_F(ControlDocumentTest, TheRuntimeFontFollowsTheDefaultFormat) {
    ICharFormat* format = edit->GetCharFormat(true);
    ASSERT_NE(format, nullptr);
    format->SetFace("Liberation Mono");
    format->SetSize(16);
    const int n = rtfNumber();
    EXPECT_EQ(window.property(n, PropId::FontName).toText(), "Liberation Mono");
    EXPECT_EQ(window.property(n, PropId::FontSize).toInt(), 16);
    LogFont font;
    ASSERT_TRUE(rtf->GetFont(&font));
    EXPECT_STREQ(font.faceName, "Liberation Mono");
    EXPECT_EQ(font.height, 16);
}

} // namespace
