// Small builders for the bridge tests: model documents from paragraphs and runs, and a PNG made at
// run time.
#pragma once

#include "richedit/rtf/rtf_document.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QImage>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace bridgetest {

// Builds a text run from the given text and format. The third field is the object index: text runs
// pass -1, while objectRun passes the index it is given.
inline rtf::Run textRun(std::string text, rtf::CharFormat format = {}) {
    return rtf::Run{std::move(text), std::move(format), -1};
}

// Builds a run that stands for the object at index object, with a fixed three-byte text in place
// of characters. The index is not checked here, so the caller must give the document a matching
// entry in its objects.
inline rtf::Run objectRun(int object, rtf::CharFormat format = {}) {
    return rtf::Run{"\xEF\xBF\xBC", std::move(format), object};
}

// The argument order is runs then format, but the aggregate takes format first. The default format
// argument lets most tests name only the runs.
inline rtf::Paragraph paragraph(std::vector<rtf::Run> runs, rtf::ParaFormat format = {}) {
    return rtf::Paragraph{std::move(format), std::move(runs)};
}

// Starts from a default-built Document, so code page, default language, default tab width, default
// format and objects all keep their defaults. Only the paragraphs are replaced.
inline rtf::Document document(std::vector<rtf::Paragraph> paragraphs) {
    rtf::Document d;
    d.paragraphs = std::move(paragraphs);
    return d;
}

// A one-paragraph document per text, all in the default formats.
inline rtf::Document plainDocument(std::initializer_list<const char*> texts) {
    // Clearing removes any paragraphs a default-built Document holds, so the result has exactly
    // one paragraph per text.
    rtf::Document d;
    d.paragraphs.clear();
    // An empty text gives a paragraph with no runs rather than one empty run, because t[0] is then
    // the terminator. For example, {"a", ""} gives one paragraph holding run "a" and a second
    // paragraph with no runs.
    for (const char* t : texts)
        d.paragraphs.push_back(paragraph(t[0] ? std::vector<rtf::Run>{textRun(t)} : std::vector<rtf::Run>{}));
    return d;
}

// Encodes a width-by-height image filled with one colour as PNG bytes, entirely in memory. The
// buffer writes straight into bytes, so no file is involved.
inline std::vector<std::uint8_t> pngBytes(int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Copies the encoded QByteArray byte by byte into the model's unsigned byte vector.
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// Wraps the PNG bytes as a picture object whose recorded pixel size matches the image that was
// encoded.
inline rtf::EmbeddedObject pngPicture(int width, int height, QColor color) {
    rtf::EmbeddedObject o;
    o.isPicture = true;
    o.picture.kind = rtf::PictureKind::Png;
    o.picture.bytes = pngBytes(width, height, color);
    o.picture.widthPixels = width;
    o.picture.heightPixels = height;
    return o;
}

} // namespace bridgetest

// Readable failure messages for the model's records.
namespace rtf {

// gtest finds PrintTo by argument-dependent lookup, which is why these printers live in namespace
// rtf. Enum and byte fields are cast to int so they print as numbers rather than characters.
// Colours print as the auto flag, a slash, then the stored value.
inline void PrintTo(const CharFormat& c, std::ostream* os) {
    *os << "{face=" << c.face << " cs=" << int(c.charset) << " pf=" << int(c.pitchAndFamily)
        << " size=" << c.sizeTwips << " w=" << c.weight << " i=" << c.italic << " u=" << int(c.underline)
        << " s=" << c.strikeout << " v=" << c.hidden << " caps=" << c.caps << " sc=" << c.smallCaps
        << " prot=" << c.protect << " link=" << c.link << "(" << c.linkTarget << ") vert=" << int(c.vertical)
        << " off=" << c.offsetTwips << " fg=" << c.autoTextColor << "/" << c.textColor
        << " bg=" << c.autoBackColor << "/" << c.backColor << " lcid=" << c.lcid << "}";
}

// Tab stops print as position/alignment/leader, each followed by a space. A trailing "m" after the
// line spacing marks the multiple flag.
inline void PrintTo(const ParaFormat& p, std::ostream* os) {
    *os << "{align=" << int(p.alignment) << " li=" << p.leftIndent << " ri=" << p.rightIndent
        << " fi=" << p.firstIndent << " sb=" << p.spaceBefore << " sa=" << p.spaceAfter
        << " sl=" << p.lineSpacing << (p.lineSpacingMultiple ? "m" : "") << " tabs=[";
    for (const TabStop& t : p.tabs)
        *os << t.positionTwips << "/" << int(t.alignment) << "/" << int(t.leader) << " ";
    *os << "] num=" << int(p.numbering) << " style=" << int(p.numberingStyle) << " start=" << p.numberingStart
        << " tab=" << p.numberingTab << " bullet=" << p.bulletChar << " rtl=" << p.rightToLeft
        << " pagebb=" << p.pageBreakBefore << " page=" << p.afterPageBreak << "}";
}

inline void PrintTo(const Run& r, std::ostream* os) {
    *os << "run(\"" << r.text << "\" obj=" << r.object << " ";
    // The run's text and object index come first, then its full character format, so any differing
    // field shows in the message.
    PrintTo(r.format, os);
    *os << ")";
}

inline void PrintTo(const Paragraph& p, std::ostream* os) {
    PrintTo(p.format, os);
    // Each run goes on its own indented line beneath the paragraph format, so got and want line up
    // in a failure message.
    for (const Run& r : p.runs) {
        *os << "\n    ";
        PrintTo(r, os);
    }
}

} // namespace rtf

namespace bridgetest {

// Documents have no operator==; this compares every field and names the first difference.
inline ::testing::AssertionResult sameModel(const rtf::Document& got, const rtf::Document& want) {
    // Wraps a message in an AssertionFailure, so each check below can return at the first
    // difference it finds.
    auto fail = [](const std::string& what) { return ::testing::AssertionFailure() << what; };
    // Document-level scalars are checked first. The message shows only the got values, so the
    // reader compares them against the model they built.
    if (got.codePage != want.codePage || got.defaultLanguage != want.defaultLanguage ||
        got.defaultTabTwips != want.defaultTabTwips)
        return fail("document facts differ: cp " + std::to_string(got.codePage) + " lang " +
                    std::to_string(got.defaultLanguage) + " tab " + std::to_string(got.defaultTabTwips));
    // Written with a negated == because the records need define only operator==.
    if (!(got.defaultFormat == want.defaultFormat))
        return fail("default format: got " + ::testing::PrintToString(got.defaultFormat) + " want " +
                    ::testing::PrintToString(want.defaultFormat));
    // Sizes are compared before elements so the index loop below never runs past either vector.
    if (got.objects.size() != want.objects.size())
        return fail("objects: got " + std::to_string(got.objects.size()) + " want " +
                    std::to_string(want.objects.size()));
    for (std::size_t i = 0; i < got.objects.size(); ++i)
        if (!(got.objects[i] == want.objects[i])) return fail("object " + std::to_string(i) + " differs");
    // When the counts differ, both texts are joined with "|", so a split or merged paragraph shows
    // where it happened.
    if (got.paragraphs.size() != want.paragraphs.size())
        return fail("paragraphs: got " + std::to_string(got.paragraphs.size()) + " want " +
                    std::to_string(want.paragraphs.size()) + "; text got \"" + got.plainText("|") +
                    "\" want \"" + want.plainText("|") + "\"");
    // Stops at the first differing paragraph and prints both versions in full, format and runs.
    for (std::size_t i = 0; i < got.paragraphs.size(); ++i)
        if (!(got.paragraphs[i] == want.paragraphs[i]))
            return fail("paragraph " + std::to_string(i) + ":\n  got  " +
                        ::testing::PrintToString(got.paragraphs[i]) + "\n  want " +
                        ::testing::PrintToString(want.paragraphs[i]));
    return ::testing::AssertionSuccess();
}

} // namespace bridgetest
