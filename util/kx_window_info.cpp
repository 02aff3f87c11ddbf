// The window-information diagnostics of the utility family: top-level window search and the
// current window's position report, both written to the debug-output channel.
#include "util/kx_utility_class.h"

#include "base/utf8.h"
#include "platform/fixed_text.h"

#include <QString>

namespace {

// QString's toUpper is Unicode-aware, not limited to ASCII letters.
std::string upper(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size())).toUpper().toStdString();
}

} // namespace

// Returns 0 before Init, when TOPWINDOWS is null. Otherwise the list is emptied and refilled, so
// it is a snapshot taken at the moment of the call.
int KXUtilityClass::EnumTopWindows() {
    if (!TOPWINDOWS) return 0;
    TOPWINDOWS->clear();
    for (const platform::TopWindowInfo& info : platform::topLevelWindows()) {
        KXWindowRecord record;
        record.CWHWND = info.handle;
        record.STYLE = info.flags;
        record.EXSTYLE = info.states;
        std::string title = info.title.toStdString();
        platform::assignCString(record.TEXT, sizeof record.TEXT, title);
        // The upper-cased text is taken from TEXT after the copy, so UPPERTEXT matches the title
        // as stored.
        platform::assignCString(record.UPPERTEXT, sizeof record.UPPERTEXT,
                                upper(platform::cstringValue(record.TEXT, sizeof record.TEXT)));
        TOPWINDOWS->push_back(record);
    }
    return int(TOPWINDOWS->size());
}

platform::WindowHandle KXUtilityClass::FindTopWindow(std::string_view fragment) {
    // The fragment loses its trailing blanks and is cut to 1024 bytes before upper-casing.
    std::string wanted = upper(base::utf8Cut(platform::trimTrailingBlanks(fragment), 1024));
    EnumTopWindows();
    // An empty fragment would name every window; it names none.
    if (wanted.empty() || !TOPWINDOWS) return 0;
    // The first record in list order that contains the fragment wins, and only a hit writes a
    // debug line.
    for (const KXWindowRecord& record : *TOPWINDOWS) {
        std::string_view title = platform::cstringValue(record.UPPERTEXT, sizeof record.UPPERTEXT);
        if (title.find(wanted) != std::string_view::npos) {
            DebugOut("Window found: " + std::to_string(record.CWHWND) + " \"" +
                     std::string(platform::cstringValue(record.TEXT, sizeof record.TEXT)) + "\"");
            return record.CWHWND;
        }
    }
    return 0;
}

// With no current window, every figure reads 0.
void KXUtilityClass::ShowWindowInfo(std::string_view title) {
    platform::WindowPositionAccess* window = platform::currentWindowPosition();
    auto report = [&] {
        DebugOut("   X Position:        " + std::to_string(window ? window->x() : 0));
        DebugOut("   Y Position:        " + std::to_string(window ? window->y() : 0));
        DebugOut("   Width:             " + std::to_string(window ? window->width() : 0));
        DebugOut("   Height:            " + std::to_string(window ? window->height() : 0));
    };
    const std::string rule(80, '-');
    DebugOut("");
    DebugOut(rule);
    DebugOut("Window Information from " + std::string(title));
    DebugOut(" Position Information, Dialog units:");
    report(); // in the window's present unit: the mode is read, not forced
    DebugOut(" Position Information, Pixels:");
    // Pixel mode is forced only for the second block and then switched off, not restored. A window
    // that started in pixels therefore ends in dialog units.
    if (window) window->setPixelMode(true);
    report();
    if (window) window->setPixelMode(false);
    DebugOut(rule);
}
