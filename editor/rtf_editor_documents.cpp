// The document commands of the editor object: New, Open and Save through the host, printing, and the
// status displays (file name, caret line and column). A host file operation that fails leaves the
// runtime's error 97; the object then shows the runtime's message, so that no failure goes unseen,
// and in file mode it never lets a document be replaced before its changes are safely saved.
#include "editor/rtf_editor.h"

#include "platform/beep.h"
#include "platform/dialogs.h"
#include "platform/error_manager.h"
#include "platform/printer.h"
#include "platform/progress.h"
#include "platform/window.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstring>

namespace editor {

using platform::PropId;

namespace {

// The longest text (in characters) whose lines the line display counts.
constexpr int kCountedLinesLimit = 1 << 20;

// Work shorter than this shows no progress; longer, the window paints and the status line counts
// at about this often, for about as long each time.
constexpr qint64 kProgressAfterMs = 500;
constexpr qint64 kProgressEveryMs = 50;
constexpr int kProgressEventsMs = 20;

// The part of a file name after its last folder separator or drive colon.
std::string_view shortFileName(std::string_view name) {
    const std::size_t cut = name.find_last_of("\\:/");
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

} // namespace

std::string progressText(std::string_view verb, std::int64_t done, std::int64_t total, bool cancellable) {
    std::string text(verb);
    if (total > 0)
        text += " " + std::to_string(std::min<std::int64_t>(100, done * 100 / total)) + "%";
    else
        text += " " + std::to_string(done >> 20) + " MB";
    if (cancellable) text += " (Esc: stop)";
    return text;
}

bool RtfEditorClass::withProgress(std::string_view verb, bool cancellable,
                                  const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    qint64 shownAt = -1;
    bool stopped = false;
    platform::ProgressScope scope([&](std::int64_t done, std::int64_t total) {
        const qint64 now = clock.elapsed();
        if (now < kProgressAfterMs || (shownAt >= 0 && now - shownAt < kProgressEveryMs))
            return platform::ProgressAnswer::Continue;
        shownAt = now;
        if (CTLSHOWFILENAME) setText(CTLSHOWFILENAME, progressText(verb, done, total, cancellable));
        {
            // Only while the events run: a dialog of the work between two reports takes input.
            platform::InputHold hold;
            QCoreApplication::processEvents(QEventLoop::AllEvents, kProgressEventsMs);
            if (cancellable && hold.cancelRequested()) stopped = true;
        }
        return stopped ? platform::ProgressAnswer::Cancel : platform::ProgressAnswer::Continue;
    });
    work();
    return stopped;
}

std::string tooLongText(std::size_t length, std::size_t room) {
    return "The text is too long to keep: its RTF has " + std::to_string(length) + " characters, but only " +
           std::to_string(room) + " fit.";
}

bool RtfEditorClass::reportFileError() {
    if (platform::errorCode() != platform::kFileSystemError) return false;
    const std::string file = platform::errorFile();
    platform::message(file.empty() ? platform::errorMessage() : file + "\n\n" + platform::errorMessage(),
                      kFileErrorCaption, platform::MessageIcon::Exclamation, platform::Button::Ok);
    return true;
}

std::string changedOnDiskText(std::string_view fileName) {
    return std::string(fileName) +
           "|has been changed by another program since it was opened or saved.||Overwrite it?";
}

std::string RtfEditorClass::documentFileName() {
    char name[sizeof FILENAME] = {};
    if (PROPS) PROPS->GetFileName(int(sizeof name), name);
    name[sizeof name - 1] = '\0';
    return name;
}

int RtfEditorClass::confirmOverwriteChanged() {
    // No is the default and what leaving the box means: the other program's text stays.
    return platform::message(changedOnDiskText(documentFileName()), kChangedOnDiskCaption,
                             platform::MessageIcon::Exclamation, platform::Button::Yes | platform::Button::No,
                             platform::Button::No, platform::Button::No) == platform::Button::Yes
               ? 1
               : 0;
}

bool RtfEditorClass::commitToVariable(bool tellUser) {
    platform::clearError();
    PROPS->SaveDocument();
    if (platform::errorCode() != platform::kFileSystemError) return true;
    // The host keeps the variable as it was when the text does not fit it.
    if (tellUser) reportTooLong();
    return false;
}

void RtfEditorClass::reportTooLong() {
    const std::size_t length = PROPS->GetTextAsString(richtext::kChosenFormat).size();
    const platform::Control* control = m_window ? m_window->control(CTLRTF) : nullptr;
    const std::size_t room = control ? control->variable().size() : 0;
    platform::message(tooLongText(length, room), kFileErrorCaption, platform::MessageIcon::Exclamation,
                      platform::Button::Ok);
}

void RtfEditorClass::restoreFromVariable() {
    if (!m_window || !CTLRTF) return;
    const int code = platform::errorCode();
    const std::string message = platform::errorMessage();
    const std::string file = platform::errorFile();
    m_window->display(CTLRTF);
    platform::setError(code, message, file);
}

bool RtfEditorClass::hasUnsavedChanges() {
    if (!PROPS) return false;
    // A file document is written only to its file, so its modified flag says it all.
    if (RTFFROMFILE) return PROPS->IsModified();
    if (PROPS->IsModified()) m_changedSinceSaved = true;
    return m_changedSinceSaved;
}

bool RtfEditorClass::settleBeforeReplace() {
    if (!PROPS) return false;
    if (!askBeforeReplace()) return false;
    if (RTFFROMFILE) return true;
    // In variable mode the document goes into the variable first, so that a load that fails or is
    // cancelled (after which the host empties the control) can bring it back from there. A document
    // too long for the variable stays unless it is unmodified: then it came from a file that still
    // holds it (its length was reported when it loaded), or the user chose to drop its changes.
    const bool modified = PROPS->IsModified();
    return commitToVariable(/*tellUser=*/modified) || !modified;
}

bool RtfEditorClass::askBeforeReplace() {
    if (!hasUnsavedChanges()) return true;
    // The host would ask too, but it replaces the document even when saving failed, and in
    // variable mode it would only save into the variable that the new document overwrites.
    const int answer = platform::message(
        kSaveQuestion, kSaveQuestionCaption, platform::MessageIcon::Asterisk,
        platform::Button::Yes | platform::Button::No | platform::Button::Cancel, platform::Button::Yes);
    if (answer == platform::Button::No) {
        PROPS->SetModified(false);
        m_changedSinceSaved = false;
        return true;
    }
    if (answer != platform::Button::Yes) return false;
    platform::clearError();
    const int written = RTF->SaveFile(nullptr, richtext::kChosenFormat);
    ShowFileName();
    if (reportFileError()) return false;
    // A cancelled Save dialog writes nothing: the document stays.
    if (written <= 0 || PROPS->IsModified()) return false;
    m_changedSinceSaved = false;
    return true;
}

void RtfEditorClass::newDocument(bool clearName) {
    if (!RTF) return;
    if (settleBeforeReplace()) {
        platform::clearError();
        RTF->NewDocument();
        if (clearName) FILENAME[0] = '\0';
        ShowFileName();
        reportFileError();
    }
    RTF->Activate();
}

void RtfEditorClass::OpenDocument(const char* name) {
    if (!RTF) return;
    if (settleBeforeReplace()) {
        if (name && RTFFROMFILE) {
            FILENAME[0] = '\0';
            if (m_window) m_window->setProperty(CTLRTF, PropId::Use, "");
        }
        platform::clearError();
        int read = 0;
        // Stopped by the user, the load left the document as it was: nothing to bring back.
        if (withProgress("Opening", true, [&] { read = RTF->LoadFile(name); })) {
            ShowFileName();
            RTF->Activate();
            return;
        }
        if (read <= 0 && !RTFFROMFILE) restoreFromVariable();
        ShowFileName();
        if (read > 0 && !RTFFROMFILE && platform::errorCode() == platform::kFileSystemError) {
            // The file loaded, but its text did not fit the variable it goes into: say that, rather
            // than the stream's own error.
            platform::clearError();
            reportTooLong();
        } else {
            reportFileError();
        }
    }
    RTF->Activate();
}

void RtfEditorClass::SaveDocument(const char* name) {
    saveToFile(name, richtext::kChosenFormat);
}

void RtfEditorClass::SaveDocumentAs() {
    saveToFile(nullptr, richtext::kChosenFormat | richtext::kAskFileName);
}

void RtfEditorClass::saveToFile(const char* name, std::uint32_t format) {
    if (!RTF) return;
    platform::clearError();
    int written = 0;
    withProgress("Saving", false, [&] { written = RTF->SaveFile(name, format); });
    ShowFileName();
    // The host leaves error 97 only when the file was not written; a cancelled or refused save
    // writes nothing. Otherwise the changes are safe in the file.
    if (!reportFileError() && written > 0) m_changedSinceSaved = false;
    showModifiedMark();
    RTF->Activate();
}

std::uint8_t RtfEditorClass::Print(std::string_view jobName, std::uint8_t quiet) {
    if (!RTF || !PROPS || PROPS->TextLength() < 1) return 0;
    const int result = RTF->Print(std::string(jobName), false, richtext::kPrinterDevice);
    if (quiet == 0 && result != 0) {
        platform::beep();
        platform::message("Printing error " + std::to_string(result), "Error",
                          platform::MessageIcon::Question, platform::Button::Ok);
    }
    return std::uint8_t(result);
}

void RtfEditorClass::printWithDialog() {
    const std::string device = platform::printerDeviceName().substr(0, 250);
    if (!platform::printerDialog("Choose Printer")) return;
    Print(std::string_view(DOCUMENTTITLE, sizeof DOCUMENTTITLE), 0);
    platform::setPrinterDeviceName(device);
}

std::uint8_t RtfEditorClass::PrintDocument(std::string_view jobName, std::uint8_t device) {
    if (!RTF) return 0;
    return std::uint8_t(RTF->Print(std::string(jobName), false, device));
}

void RtfEditorClass::ShowFileName() {
    if (!PROPS) return;
    PROPS->GetFileName(int(sizeof FILENAME), FILENAME);
    FILENAME[sizeof FILENAME - 1] = '\0';
    showStatusLine(FILENAME);
}

void RtfEditorClass::showStatusLine(std::string_view fileName) {
    if (!PROPS) return;
    if (CTLSHOWFILENAME)
        setText(CTLSHOWFILENAME,
                fileName.empty() ? std::string_view(kUnknownFileName) : shortFileName(fileName));
    ShowPosition();
    // New, Open and Save change what is saved without a notification of their own.
    showModifiedMark();
}

void RtfEditorClass::showModifiedMark() {
    if (CTLSHOWDIRTY && PROPS) setText(CTLSHOWDIRTY, hasUnsavedChanges() ? "*" : "");
}

void RtfEditorClass::ShowPosition() {
    if (!PROPS) return;
    if (CTLSHOWLINENO) {
        std::string line = "Line: " + std::to_string(PROPS->CaretLine());
        // Counting the lines lays the whole document out. Up to about a million characters that
        // stays well within a keystroke; past it the display leaves the count out rather than
        // hold up every key, or an Open, until a document laid out a part at a time is all done.
        if (PROPS->TextLength() <= kCountedLinesLimit) line += " of " + std::to_string(PROPS->LineCount());
        setText(CTLSHOWLINENO, line);
    }
    if (CTLSHOWPOSINLINE) setText(CTLSHOWPOSINLINE, "Col: " + std::to_string(PROPS->CaretColumn()));
}

} // namespace editor
