// Small builders for the documents the writer and round-trip tests feed the RTF writer.
#pragma once

#include "richedit/rtf/rtf_document.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace writertest {

// Arial 10 pt, swiss family, no pitch: the face most rows use.
inline rtf::CharFormat arial() {
    rtf::CharFormat f;
    f.face = "Arial";
    f.pitchAndFamily = 0x20;
    f.sizeTwips = 200;
    return f;
}

// Takes its base format by value, so builders stack: bold(colored(c)) gives bold, colored Arial,
// and bold() alone gives bold arial().
inline rtf::CharFormat bold(rtf::CharFormat f = arial()) {
    f.weight = 700;
    return f;
}

// Starts from arial() and replaces only the face and the charset, so the size and pitchAndFamily
// stay those of the default face.
inline rtf::CharFormat withCharset(std::uint8_t charset, std::string face = "Arial") {
    rtf::CharFormat f = arial();
    f.face = std::move(face);
    f.charset = charset;
    return f;
}

// Clears autoTextColor as well as setting textColor, so the format carries an explicit color
// rather than the automatic one.
inline rtf::CharFormat colored(rtf::ColorRef text, rtf::CharFormat f = arial()) {
    f.autoTextColor = false;
    f.textColor = text;
    return f;
}

// Same pattern as colored() for the background: autoBackColor is cleared and backColor is set.
inline rtf::CharFormat highlighted(rtf::ColorRef back, rtf::CharFormat f = arial()) {
    f.autoBackColor = false;
    f.backColor = back;
    return f;
}

// A third field of -1 marks a run that is only text; objectRun puts an object index there instead.
inline rtf::Run run(std::string text, rtf::CharFormat f = arial()) {
    return rtf::Run{std::move(text), std::move(f), -1};
}

// Carries the object's index in the third field; the text is a fixed three-byte sequence, the same
// for every object run.
inline rtf::Run objectRun(int index, rtf::CharFormat f = arial()) {
    return rtf::Run{"\xEF\xBF\xBC", std::move(f), index};
}

// Copies the listed runs in order; format defaults to a value-initialized ParaFormat.
inline rtf::Paragraph para(std::initializer_list<rtf::Run> runs, rtf::ParaFormat format = {}) {
    rtf::Paragraph p;
    p.runs = runs;
    p.format = std::move(format);
    return p;
}

inline rtf::Document doc(std::initializer_list<rtf::Paragraph> paragraphs) {
    rtf::Document d;
    d.paragraphs = paragraphs;
    return d;
}

// Hanging indent: a left indent of 360 with a first indent of -360 puts the first line back at the
// margin and the wrapped lines at 360.
inline rtf::ParaFormat bulleted() {
    rtf::ParaFormat p;
    p.numbering = rtf::Numbering::Bullet;
    p.leftIndent = 360;
    p.firstIndent = -360;
    return p;
}

// Uses the same hanging indent as bulleted(); with the defaults, the list uses the Period style
// and starts at 1.
inline rtf::ParaFormat numbered(rtf::Numbering kind, rtf::NumberingStyle style = rtf::NumberingStyle::Period,
                                int start = 1) {
    rtf::ParaFormat p;
    p.numbering = kind;
    p.numberingStyle = style;
    p.numberingStart = start;
    p.leftIndent = 360;
    p.firstIndent = -360;
    return p;
}

// Justified, with every indent and spacing set (exact lines are checked in the writer tests).
inline rtf::ParaFormat indentedAndSpaced() {
    rtf::ParaFormat p;
    p.alignment = rtf::Alignment::Justify;
    p.leftIndent = 720;
    p.rightIndent = 360;
    p.firstIndent = -180;
    p.spaceBefore = 120;
    p.spaceAfter = 240;
    p.lineSpacing = 360;
    p.lineSpacingMultiple = true;
    return p;
}

inline rtf::ParaFormat aligned(rtf::Alignment a) {
    rtf::ParaFormat p;
    p.alignment = a;
    return p;
}

// Fills the picture data with `bytes` copies of `fill`, so a test controls the data's exact
// length; the pixel and goal sizes are fixed, so the writer's output for them is predictable.
inline rtf::Picture picture(rtf::PictureKind kind, std::size_t bytes, std::uint8_t fill = 0xAB) {
    rtf::Picture p;
    p.kind = kind;
    p.bytes.assign(bytes, fill);
    p.widthPixels = 2;
    p.heightPixels = 3;
    p.goalWidthTwips = 30;
    p.goalHeightTwips = 45;
    return p;
}

// A picture on its own: isPicture is set, and objectClass and data are left at their defaults.
inline rtf::EmbeddedObject barePicture(rtf::Picture p) {
    rtf::EmbeddedObject o;
    o.isPicture = true;
    o.picture = std::move(p);
    return o;
}

// Copies the string's characters into data byte by byte; `look` becomes the object's picture, and
// its size is fixed at 100 by 200.
inline rtf::EmbeddedObject object(std::string cls, std::string data, rtf::Picture look) {
    rtf::EmbeddedObject o;
    o.objectClass = std::move(cls);
    o.data.assign(data.begin(), data.end());
    o.widthTwips = 100;
    o.heightTwips = 200;
    o.picture = std::move(look);
    return o;
}

} // namespace writertest
