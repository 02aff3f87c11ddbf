// The font lists of the editor's toolbar: the installed faces with their technology, and the
// scripts (character sets) one face supports. Faces and writing systems come from Qt's font
// database; the font format (TrueType, CFF, Type 1, bitmap) and character coverage come from
// fontconfig, which that database is built on.
#include "richtext/font_families.h"
#include "richtext/format_interfaces.h"
#include "richtext/rich_text_control.h"

#include "base/ascii.h"
#include "base/utf8.h"
#include "platform/fixed_text.h"
#include "platform/font_map.h"

#include <QFontDatabase>
#include <QList>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace richtext {

namespace {

constexpr std::size_t kFaceNameBytes = kLogFontFaceSize - 1;

// Character sets, as documents and fonts number them.
namespace Charset {
constexpr std::uint8_t Ansi = 0;
constexpr std::uint8_t Symbol = 2;
constexpr std::uint8_t ShiftJis = 128;
constexpr std::uint8_t Hangul = 129;
constexpr std::uint8_t Gb2312 = 134;
constexpr std::uint8_t Big5 = 136;
constexpr std::uint8_t Greek = 161;
constexpr std::uint8_t Turkish = 162;
constexpr std::uint8_t Vietnamese = 163;
constexpr std::uint8_t Hebrew = 177;
constexpr std::uint8_t Arabic = 178;
constexpr std::uint8_t Baltic = 186;
constexpr std::uint8_t Russian = 204;
constexpr std::uint8_t Thai = 222;
constexpr std::uint8_t EastEurope = 238;
constexpr std::uint8_t Oem = 255;
} // namespace Charset

std::string lowerKey(std::string_view s) {
    std::string key(s);
    for (char& c : key)
        c = base::lowerAscii(c);
    return key;
}

std::string faceNameOf(std::string_view family) {
    return std::string(base::utf8Cut(family, kFaceNameBytes));
}

// Every technology each installed family comes in, by lower-case family name.
std::map<std::string, std::set<std::uint8_t>> familyTypes() {
    std::map<std::string, std::set<std::uint8_t>> types;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, FC_CAPABILITY, FC_OUTLINE, nullptr);
    FcFontSet* fonts = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcChar8* format = nullptr;
        FcChar8* capability = nullptr;
        FcBool outline = FcTrue;
        FcPatternGetString(font, FC_FONTFORMAT, 0, &format);
        FcPatternGetString(font, FC_CAPABILITY, 0, &capability);
        FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
        const std::uint8_t type =
            fontTechnology(format ? reinterpret_cast<const char*>(format) : "",
                           capability ? reinterpret_cast<const char*>(capability) : "", outline != FcFalse);
        FcChar8* family = nullptr;
        for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &family) == FcResultMatch; ++n)
            types[lowerKey(reinterpret_cast<const char*>(family))].insert(type);
    }
    if (fonts) FcFontSetDestroy(fonts);
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    return types;
}

// Whether any font of the family has every one of the characters.
class Coverage {
public:
    explicit Coverage(const std::string& family) {
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_CHARSET, nullptr);
        if (pattern && objects) {
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
            m_fonts = FcFontList(nullptr, pattern, objects);
        }
        if (objects) FcObjectSetDestroy(objects);
        if (pattern) FcPatternDestroy(pattern);
    }
    ~Coverage() {
        if (m_fonts) FcFontSetDestroy(m_fonts);
    }
    Coverage(const Coverage&) = delete;
    Coverage& operator=(const Coverage&) = delete;

    bool has(std::initializer_list<char32_t> characters) const {
        for (int i = 0; m_fonts && i < m_fonts->nfont; ++i) {
            FcCharSet* set = nullptr;
            if (FcPatternGetCharSet(m_fonts->fonts[i], FC_CHARSET, 0, &set) != FcResultMatch || !set)
                continue;
            if (std::all_of(characters.begin(), characters.end(),
                            [&](char32_t c) { return FcCharSetHasChar(set, FcChar32(c)) != FcFalse; }))
                return true;
        }
        return false;
    }

private:
    FcFontSet* m_fonts = nullptr;
};

void addScript(FontScriptQueue& queue, std::uint8_t charSet, const char* name) {
    auto at = std::lower_bound(queue.begin(), queue.end(), charSet,
                               [](const FontScriptRow& row, std::uint8_t c) { return row.charSet < c; });
    if (at != queue.end() && at->charSet == charSet) return;
    queue.insert(at, FontScriptRow{name, charSet});
}

// A face that documents from other systems name is listed under that name when a family with its
// character widths stands in for it: the face the user's document asks for shows as available (with
// its scripts) instead of greyed, and text set in it keeps its line breaks.
bool listedThroughSubstitute(const platform::FaceSubstitute& substitute) {
    return substitute.sameMetrics;
}

// The family (without its foundry) listed under `faceName`; empty when none is.
QString installedFamilyNamed(std::string_view faceName, const QStringList& families) {
    for (const QString& family : families) {
        const std::string name = familyWithoutFoundry(family.toStdString());
        if (base::equalNoCase(faceNameOf(name), faceName)) return QString::fromStdString(name);
    }
    return {};
}

// The installed family a face name (cut as the font list cuts it) stands for, directly or through
// its substitute; empty when none.
QString installedFamily(std::string_view faceName) {
    const QStringList families = QFontDatabase::families();
    if (QString family = installedFamilyNamed(faceName, families); !family.isEmpty()) return family;
    for (const platform::FaceSubstitute& substitute : platform::faceSubstitutes())
        if (listedThroughSubstitute(substitute) && base::equalNoCase(substitute.face, faceName))
            return installedFamilyNamed(substitute.families[0], families);
    return {};
}

} // namespace

void enumFontFamilies(IRichTextControl&, FontFamilyQueue& queue) {
    const auto types = familyTypes();
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        if (QFontDatabase::isPrivateFamily(family)) continue;
        const std::string familyName = familyWithoutFoundry(family.toStdString());
        const std::string name = faceNameOf(familyName);
        if (name.empty()) continue;
        auto found = types.find(lowerKey(familyName));
        if (found != types.end() && !found->second.empty()) {
            for (std::uint8_t type : found->second)
                addFace(queue, name, type);
        } else {
            addFace(queue, name,
                    QFontDatabase::isSmoothlyScalable(family) ? kTrueTypeFontType : kRasterFontType);
        }
    }
    // A substitute is listed with its family's technology, and only where the face itself is missing.
    for (const platform::FaceSubstitute& substitute : platform::faceSubstitutes()) {
        if (!listedThroughSubstitute(substitute)) continue;
        if (!installedFamilyNamed(substitute.face, families).isEmpty()) continue;
        auto found = types.find(lowerKey(substitute.families[0]));
        if (found == types.end()) continue;
        for (std::uint8_t type : found->second)
            addFace(queue, substitute.face, type);
    }
}

void enumFontScripts(IRichTextControl&, FontScriptQueue& queue, const char* faceName) {
    if (!faceName || !*faceName) return;
    const QString family = installedFamily(faceName);
    if (family.isEmpty()) return;
    const Coverage coverage(family.toStdString());
    using WS = QFontDatabase::WritingSystem;
    for (WS system : QFontDatabase::writingSystems(family)) {
        switch (system) {
        case WS::Latin:
            addScript(queue, Charset::Ansi, "Western");
            if (coverage.has({0x0150, 0x0151, 0x0158, 0x0159, 0x0141, 0x0142}))
                addScript(queue, Charset::EastEurope, "Central European");
            if (coverage.has({0x011E, 0x011F, 0x0130, 0x0131, 0x015E, 0x015F}))
                addScript(queue, Charset::Turkish, "Turkish");
            if (coverage.has({0x0100, 0x0116, 0x012E, 0x0172, 0x0173}))
                addScript(queue, Charset::Baltic, "Baltic");
            if (coverage.has({0x01A0, 0x01AF, 0x1EA0, 0x20AB}))
                addScript(queue, Charset::Vietnamese, "Vietnamese");
            // The DOS code page's line-drawing characters.
            if (coverage.has({0x2500, 0x2502, 0x250C, 0x2550, 0x2551, 0x2588, 0x2591, 0x2592, 0x2593}))
                addScript(queue, Charset::Oem, "OEM/DOS");
            break;
        case WS::Vietnamese:
            addScript(queue, Charset::Vietnamese, "Vietnamese");
            break;
        case WS::Greek:
            addScript(queue, Charset::Greek, "Greek");
            break;
        case WS::Cyrillic:
            addScript(queue, Charset::Russian, "Cyrillic");
            break;
        case WS::Hebrew:
            addScript(queue, Charset::Hebrew, "Hebrew");
            break;
        case WS::Arabic:
            addScript(queue, Charset::Arabic, "Arabic");
            break;
        case WS::Thai:
            addScript(queue, Charset::Thai, "Thai");
            break;
        case WS::Japanese:
            addScript(queue, Charset::ShiftJis, "Japanese");
            break;
        case WS::Korean:
            addScript(queue, Charset::Hangul, "Hangul");
            break;
        case WS::SimplifiedChinese:
            addScript(queue, Charset::Gb2312, "CHINESE_GB2312");
            break;
        case WS::TraditionalChinese:
            addScript(queue, Charset::Big5, "CHINESE_BIG5");
            break;
        case WS::Symbol:
            addScript(queue, Charset::Symbol, "Symbol");
            break;
        default:
            break;
        }
    }
}

} // namespace richtext
