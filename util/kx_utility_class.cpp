/*
 * Implements the base layer. Init stores the program path, its folder and the command-line tail in
 * fixed char fields and creates both window lists, which Kill frees. Descendants wrap their own
 * lists around these calls. The path helpers split on either separator after trimming trailing
 * blanks, and Execute forwards trimmed arguments to the platform shell.
 */
#include "util/kx_utility_class.h"

#include "base/utf8.h"
#include "platform/dialog_units.h"
#include "platform/fixed_text.h"

#include <cerrno>
#include <filesystem>

namespace {

// The longest path any field of the family holds; longer paths are taken as they are, never cut
// into a different name.
constexpr std::size_t kPathMax = 10240;

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

std::string_view trimBlanks(std::string_view text) {
    return platform::trimTrailingBlanks(text);
}

} // namespace

KXUtilityClass::~KXUtilityClass() = default;

void KXUtilityClass::Init() {
    platform::assignCString(EXENAME, sizeof EXENAME, platform::programPath());
    // This must follow the EXENAME assignment, since PROGPATH is the drive and folder of that
    // field.
    platform::assignCString(PROGPATH, sizeof PROGPATH, GetFilePart(EXENAME, KXPartPath));
    platform::assignCString(PROGRAMCOMMANDLINE, sizeof PROGRAMCOMMANDLINE, platform::commandLineTail());
    CHILDWINDOWS = std::make_unique<KXWindowList>();
    TOPWINDOWS = std::make_unique<KXWindowList>();
}

void KXUtilityClass::Kill() {
    CHILDWINDOWS.reset();
    TOPWINDOWS.reset();
}

void KXUtilityClass::Trace(std::string_view text, bool quiet) {
    if (!quiet) DebugOut(text);
}

// Trailing blanks go first, then the text is cut to at most 2047 bytes.
void KXUtilityClass::DebugOut(std::string_view text) {
    platform::debugOutput(std::string(base::utf8Cut(trimBlanks(text), 2047)));
}

// The base layer stays silent; KXShellClass overrides this to report.
void KXUtilityClass::ReportError(std::string_view) {}

std::string KXUtilityClass::GetFilePart(std::string_view path, int mask) const {
    path = base::utf8Cut(trimBlanks(path), kPathMax);
    if (path.empty()) return {};
    // Any first byte followed by ':' counts as a drive, so "C:" alone gives the drive "C:" and
    // nothing else.
    std::string_view drive = path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string_view();
    std::string_view rest = path.substr(drive.size());
    // The last separator of either kind ends the folder, which keeps that separator. For
    // "C:/mixed\style/file.rtf" the folder is "/mixed\style/".
    std::size_t lastSeparator = rest.find_last_of("\\/");
    std::string_view directory =
        lastSeparator == std::string_view::npos ? std::string_view() : rest.substr(0, lastSeparator + 1);
    std::string_view file = rest.substr(directory.size());
    // Only the file part is searched, so a dot in a folder name gives no extension.
    // "archive.tar.gz" gives ".gz" and the name "archive.tar".
    std::size_t dot = file.rfind('.');
    std::string_view extension = dot == std::string_view::npos ? std::string_view() : file.substr(dot);
    std::string_view name = file.substr(0, file.size() - extension.size());
    std::string_view bareDirectory = directory;
    // One trailing separator is dropped. For "/scrivlet" the folder "/" becomes empty, so
    // KXPartPath returns nothing.
    if (!bareDirectory.empty() && isSeparator(bareDirectory.back())) bareDirectory.remove_suffix(1);

    std::string result;
    // Masks are matched as exact values, not as combined bits, so 5 or 0 returns an empty string.
    switch (mask) {
    case KXPartDrive:
        result = drive;
        break;
    case KXPartDirectory:
        result = bareDirectory;
        break;
    case KXPartPath:
        result = std::string(drive) + std::string(bareDirectory);
        break;
    case KXPartName:
        result = name;
        break;
    case KXPartPathAndName:
        result = std::string(drive) + std::string(directory) + std::string(name);
        break;
    case KXPartExtension:
        result = extension;
        break;
    case KXPartNameAndExtension:
        result = file;
        break;
    default:
        break;
    }
    return std::string(trimBlanks(result));
}

std::string KXUtilityClass::StripBackslash(std::string_view text, bool trailing) const {
    if (trailing) {
        std::string_view value = trimBlanks(text);
        if (!value.empty() && isSeparator(value.back()))
            return std::string(value.substr(0, value.size() - 1));
        return std::string(text);
    }
    // Only a separator at the very first byte is removed; " \Tools" stays as it is.
    if (!text.empty() && isSeparator(text.front())) return std::string(trimBlanks(text.substr(1)));
    return std::string(text);
}

std::string KXUtilityClass::GetOSVersion() {
    platform::OsVersion version = platform::osVersion();
    MAJORVERSION = version.major;
    MINORVERSION = version.minor;
    VERSIONBUILDNR = version.build;
    VERSIONPLATFORMID = version.platformId;
    platform::assignPadded(VERSIONINFORMATION, sizeof VERSIONINFORMATION, version.servicePack);
    return std::to_string(MAJORVERSION) + "." + std::to_string(MINORVERSION);
}

int KXUtilityClass::DialogBaseUnit(bool horizontal) const {
    platform::DialogBaseUnits units = platform::systemDialogBaseUnits();
    // Only the low 16 bits are kept, read as unsigned, so the result lies in 0 to 65535.
    return static_cast<std::uint16_t>(horizontal ? units.x : units.y);
}

bool KXUtilityClass::LargeFonts() const {
    // 16 is the vertical unit at the standard font size.
    return DialogBaseUnit(false) > 16;
}

int KXUtilityClass::Execute(std::string_view operation, std::string_view file, std::string_view parameters,
                            std::string_view directory, platform::WindowHandle /*owner*/,
                            bool parametersOmitted, bool useCurrentDirectory, int showCommand) {
    platform::ShellRequest request;
    request.operation = trimBlanks(operation);
    request.file = trimBlanks(file);
    if (!parametersOmitted) request.parameters = trimBlanks(parameters);
    if (useCurrentDirectory) {
        std::error_code ec;
        // The error_code overload does not throw; on failure the directory is empty.
        request.directory = std::filesystem::current_path(ec).string();
    } else {
        request.directory = trimBlanks(directory);
    }
    request.showCommand = showCommand;
    return platform::shellExecute(request);
}

std::string KXUtilityClass::LastErrorText(int* code) const {
    // errno is copied before the text lookup, and the text is then cut to 255 bytes.
    int error = errno;
    if (code) *code = error;
    return std::string(base::utf8Cut(platform::lastErrorText(error), 255));
}
