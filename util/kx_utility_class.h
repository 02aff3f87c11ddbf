// The base of the utility class family: facts about the running program and the operating system,
// file-name parts, the shell call, a debug-output channel and the window-information diagnostics.
#pragma once

#include "platform/os_facts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One top-level window as the window search lists it.
struct KXWindowRecord {
    platform::WindowHandle CWHWND = 0;
    std::int32_t STYLE = 0;   // the window's kind and decoration flags
    std::int32_t EXSTYLE = 0; // its states (minimised, maximised, active)
    char TEXT[1025] = {};
    char UPPERTEXT[1025] = {};
};

using KXWindowList = std::vector<KXWindowRecord>;

// File-name part masks of GetFilePart.
enum KXFilePart : int {
    KXPartDrive = 1,
    KXPartDirectory = 2,
    KXPartPath = 3, // drive and directory
    KXPartName = 4,
    KXPartPathAndName = 7,
    KXPartExtension = 8,
    KXPartNameAndExtension = 12,
};

inline constexpr int KXShowNormal = 1; // show command of a normally shown window

class KXUtilityClass {
public:
    KXUtilityClass() = default;
    KXUtilityClass(const KXUtilityClass&) = delete;
    KXUtilityClass& operator=(const KXUtilityClass&) = delete;

    // Virtual operations, in slot order.
    virtual void Trace(std::string_view text, bool quiet = false);
    virtual void DebugOut(std::string_view text);
    virtual void ReportError(std::string_view context);
    virtual platform::WindowHandle FindTopWindow(std::string_view fragment);
    virtual void ShowWindowInfo(std::string_view title);
    virtual ~KXUtilityClass();

    void Init();
    void Kill();

    std::string GetFilePart(std::string_view path, int mask) const;
    std::string StripBackslash(std::string_view text, bool trailing) const;
    // Fills the version fields; returns "major.minor".
    std::string GetOSVersion();
    bool LargeFonts() const;
    int DialogBaseUnit(bool horizontal) const;
    // Hands the file or address to the desktop shell; results above 32 mean success.
    int Execute(std::string_view operation, std::string_view file, std::string_view parameters,
                std::string_view directory, platform::WindowHandle owner, bool parametersOmitted,
                bool useCurrentDirectory, int showCommand);
    // The system's text for the calling thread's last error; its number goes to `code`.
    std::string LastErrorText(int* code = nullptr) const;
    // Refills TOPWINDOWS; the number of windows.
    int EnumTopWindows();

    struct FileParts {
        char P_DRIVE[260] = {};
        char P_DIR[260] = {};
        char P_FILE[260] = {};
        char P_EXT[260] = {};
    };

    FileParts FILEPARTS;
    char PROGRAMCOMMANDLINE[10241] = {};
    char EXENAME[1025] = {};
    char PROGPATH[10241] = {};
    std::int32_t MAJORVERSION = 0;
    std::int32_t MINORVERSION = 0;
    std::int32_t VERSIONBUILDNR = 0;
    std::int16_t W95HIBUILDNR = 0;
    std::int16_t W95LOBUILDNR = 0;
    std::int32_t VERSIONPLATFORMID = 0;
    std::uint8_t ISWINDOWONTOP = 0;
    char VERSIONINFORMATION[128] = {}; // blank-padded service-pack text
    std::unique_ptr<KXWindowList> CHILDWINDOWS;
    std::unique_ptr<KXWindowList> TOPWINDOWS;
    std::int32_t WINDOWSTYLE = 0;
};
