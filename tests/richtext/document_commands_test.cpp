/*
 * Tests the document commands (new document, load file, save file, switching kind and rebinding)
 * against the DocumentTest host, with documents bound to FixedText buffers either as the text
 * itself (variable kind) or as a file name (file kind). The host records the queries asked through
 * its sink, answers them from sink.answers, counts variable changes and logs a streaming flag in
 * streamingAtReset, while ScriptedUser answers the file dialogs. Each test checks the host's
 * visible text, the bound buffer and the modified flag after a command.
 */
#include "document_test_support.h"

#include "richtext/document_commands.h"

#include "platform/fixed_text.h"

using namespace richtexttest;
using platform::ScriptedUser;

namespace {

class DocumentCommandsTest : public DocumentTest {
protected:
    // Passes on an empty log too, so tests clear streamingAtReset right before the command whose
    // loads they check.
    bool everyLoadStreamed() const {
        return std::all_of(host.streamingAtReset.begin(), host.streamingAtReset.end(),
                           [](bool b) { return b; });
    }
};

TEST_F(DocumentCommandsTest, NewDocumentOffersToSaveThenStartsEmpty) {
    platform::FixedText var(2000);
    var.assign("old");
    auto doc = variableDocument(platform::BoundVariable::padded(var));
    // Without this the variable gets RTF back, as the file-loading test shows, and "old text"
    // would not match.
    doc->SetSaveFormat(kTextFormat); // the variable takes plain text back
    doc->Load();
    host.type(" text");
    host.streamingAtReset.clear();
    // An answer of 1 makes the command save before replacing; the modified text goes back into
    // var.
    host.sink.answers[QueryCode::SaveBeforeReplace] = 1;
    newDocument(*doc, host.streaming);
    EXPECT_EQ(host.sink.askedCount(QueryCode::SaveBeforeReplace), 1);
    EXPECT_EQ(var.value(), "old text");
    EXPECT_EQ(host.text(), "");
    EXPECT_FALSE(doc->IsModified());
    // A new document also resets the engine's limit and clears the streaming flag.
    EXPECT_EQ(host.engine()->getLimitText(), richedit::kExLimitTextZeroLimit);
    EXPECT_FALSE(host.streaming.isSet());
    EXPECT_TRUE(everyLoadStreamed());
}

TEST_F(DocumentCommandsTest, LoadFileInVariableModeFillsTheVariable) {
    platform::FixedText var(2000);
    auto doc = variableDocument(platform::BoundVariable::padded(var));
    const std::string rtf = write("a.rtf", kSampleRtf);
    host.sink.clear();
    // The result is the number of bytes read, the full size of the sample.
    EXPECT_EQ(loadFileCommand(host, *doc, rtf.c_str(), host.streaming), int(kSampleRtf.size()));
    EXPECT_EQ(host.text(), "Hello world");
    // In variable mode the loaded document is written back at once, as RTF by default.
    EXPECT_EQ(var.value().substr(0, 5), "{\\rtf");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(host.sink.askedCount(QueryCode::Loaded), 1);
    EXPECT_EQ(host.variableChanges, 1);
    EXPECT_TRUE(everyLoadStreamed());
    // An empty file is read too: the variable gets the empty document.
    EXPECT_EQ(loadFileCommand(host, *doc, write("empty.txt", "").c_str(), host.streaming), 0);
    EXPECT_EQ(host.text(), "");
    EXPECT_EQ(host.variableChanges, 2);
}

TEST_F(DocumentCommandsTest, LoadFileThatFailsOrIsCancelledKeepsTheDocument) {
    platform::FixedText var(2000);
    var.assign("mine");
    auto doc = variableDocument(platform::BoundVariable::padded(var));
    doc->Load();
    host.type(" unsaved");
    // An answer of 0 declines saving, so var keeps "mine" whatever the load does.
    host.sink.answers[QueryCode::SaveBeforeReplace] = 0;

    // Both a missing file and a cancelled dialog also return 0; the unchanged text and modified
    // flag show that neither replaced the document.
    EXPECT_EQ(loadFileCommand(host, *doc, file("missing.rtf").c_str(), host.streaming), 0);
    EXPECT_EQ(platform::errorCode(), 97);
    ScriptedUser::instance().cancelFileDialog();
    EXPECT_EQ(loadFileCommand(host, *doc, "", host.streaming), 0);

    EXPECT_EQ(host.text(), "mine unsaved");
    EXPECT_EQ(var.value(), "mine");
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocumentCommandsTest, LoadFileInFileModeNamesTheFileInTheVariable) {
    platform::FixedText name(260);
    name.assign(write("first.rtf", "{\\rtf1 first}"));
    auto doc = fileDocument(platform::BoundVariable::padded(name));
    doc->Load();
    const std::string second = write("second.rtf", kSampleRtf);
    EXPECT_EQ(loadFileCommand(host, *doc, second.c_str(), host.streaming), int(kSampleRtf.size()));
    EXPECT_EQ(host.text(), "Hello world");
    // In file mode the variable holds the path of the loaded file, not its contents.
    EXPECT_EQ(name.value(), second);
    EXPECT_FALSE(doc->IsModified());

    // A file that cannot be read leaves the name where it was.
    EXPECT_EQ(loadFileCommand(host, *doc, file("gone.rtf").c_str(), host.streaming), 0);
    EXPECT_EQ(platform::errorCode(), 97);
    EXPECT_EQ(name.value(), second);
    EXPECT_EQ(std::string(doc->FileName()), second);
    EXPECT_EQ(host.text(), "Hello world");
}

TEST_F(DocumentCommandsTest, SaveFileClearsTheModifiedFlagOnlyWhenItWrote) {
    auto doc = variableDocument();
    doc->LoadFromString("text");
    // A negative limit, set before typing so the typed text is accepted.
    doc->SetTextLimit(-1);
    host.type("!");
    ScriptedUser::instance().cancelFileDialog();
    // A cancelled dialog writes nothing and returns 0, so the flag stays set.
    EXPECT_EQ(saveFileCommand(host, *doc, "", kTextFormat), 0);
    EXPECT_TRUE(doc->IsModified());

    // The result is the bytes written: "text!" is 5.
    EXPECT_EQ(saveFileCommand(host, *doc, file("out.txt").c_str(), kTextFormat), 5);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(read("out.txt"), "text!");

    host.type("?");
    // A folder that does not exist makes the write fail with 0 and the flag stays set.
    EXPECT_EQ(saveFileCommand(host, *doc, file("no folder/out.txt").c_str(), kTextFormat), 0);
    EXPECT_TRUE(doc->IsModified());
    ScriptedUser::instance().reset(); // the dialog offered after the failure was not answered
}

TEST_F(DocumentCommandsTest, SaveFileInFileModeKeepsTheNameGivenNotTheOnePicked) {
    platform::FixedText name(260);
    name.assign(file("kept.txt"));
    auto doc = fileDocument(platform::BoundVariable::padded(name));
    doc->LoadFromString("abc");
    doc->SetFileName(file("kept.txt").c_str());
    host.Select(0, -1);
    host.ReplaceSelection("xyz");
    // A null name saves to the document's FileName; the bound name is already that path.
    EXPECT_EQ(saveFileCommand(host, *doc, nullptr, kTextFormat), 3);
    EXPECT_EQ(read("kept.txt"), "xyz");
    EXPECT_EQ(name.value(), file("kept.txt"));
    // An explicit name is written into the bound variable.
    EXPECT_EQ(saveFileCommand(host, *doc, file("given.txt").c_str(), kTextFormat), 3);
    EXPECT_EQ(name.value(), file("given.txt"));
}

TEST_F(DocumentCommandsTest, SwitchingKindsSavesTheOldDocumentAndLoadsTheNew) {
    platform::FixedText var(2000);
    var.assign(write("named.rtf", kSampleRtf));
    std::unique_ptr<IRichTextDocument> doc = variableDocument(platform::BoundVariable::padded(var));
    doc->Load();
    // The variable kind shows the variable's text as plain text, here a path.
    EXPECT_EQ(host.text(), var.value()); // the variable's text is the name, as plain text
    host.streamingAtReset.clear();

    switchDocumentKind(doc, DocumentKind::File, host, platform::BoundVariable::padded(var), host.engine(),
                       host.streaming);
    EXPECT_EQ(doc->Kind(), DocumentKind::File);
    EXPECT_EQ(host.text(), "Hello world");
    EXPECT_TRUE(everyLoadStreamed());

    IRichTextDocument* same = doc.get();
    // Switching to the kind already in use keeps the same document object.
    switchDocumentKind(doc, DocumentKind::File, host, platform::BoundVariable::padded(var), host.engine(),
                       host.streaming);
    EXPECT_EQ(doc.get(), same);

    // Back to the variable: a modified file is offered for saving first.
    host.type("!");
    host.sink.answers[QueryCode::SaveBeforeReplace] = 1;
    switchDocumentKind(doc, DocumentKind::Variable, host, platform::BoundVariable::padded(var), host.engine(),
                       host.streaming);
    EXPECT_EQ(doc->Kind(), DocumentKind::Variable);
    // The save before replacing wrote the typed "!" into the file, so it no longer equals the
    // sample.
    EXPECT_NE(read("named.rtf"), kSampleRtf);
    EXPECT_EQ(host.text(), var.value());
}

TEST_F(DocumentCommandsTest, RebindingSavesTheOldVariableAndLoadsTheNew) {
    platform::FixedText first(2000);
    first.assign("first");
    platform::FixedText second(2000);
    second.assign("second");
    std::unique_ptr<IRichTextDocument> doc = variableDocument(platform::BoundVariable::padded(first));
    doc->SetSaveFormat(kTextFormat); // the variable takes plain text back
    doc->Load();
    host.type(" changed");
    host.Select(2, 4);
    host.streamingAtReset.clear();
    // The old variable gets the edited text as plain text before the new one is loaded.
    rebindDocument(doc, host, platform::BoundVariable::padded(second), host.engine(), host.streaming);
    EXPECT_EQ(first.value(), "first changed");
    EXPECT_EQ(host.text(), "second");
    EXPECT_EQ(doc->Kind(), DocumentKind::Variable);
    EXPECT_FALSE(doc->IsModified());

    // Unbinding loads the empty document.
    rebindDocument(doc, host, platform::BoundVariable{}, host.engine(), host.streaming);
    EXPECT_EQ(host.text(), "");
    EXPECT_FALSE(host.streaming.isSet());
    EXPECT_TRUE(everyLoadStreamed());
}

} // namespace
