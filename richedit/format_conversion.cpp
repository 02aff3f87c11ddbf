/*
 * Converts RTF character, paragraph and list formats to Qt text formats and back. Each to-Qt
 * function sets the nearest Qt property for display and, where Qt cannot hold the RTF value, also
 * stores the exact value in a custom property. Each from-Qt function reads the shown Qt value
 * first and takes a stored exact value only while it still maps to what is shown, so an edit made
 * on the Qt side wins. Every built format gets a key property hashed from its RTF fields. A
 * paragraph's numbering lives on its Qt list, and fromQtBlockFormat(QTextBlock) reads it from
 * there.
 */
#include "richedit/format_conversion.h"

#include "richedit/format_properties.h"
#include "richedit/shown_family.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QTextBlock>
#include <QTextList>
#include <QTextOption>

#include <QHashFunctions>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace richedit {
namespace {

// Formats carry only what differs from the rtf::CharFormat defaults (plus face and size, which
// display needs): QTextDocument compares formats property by property on every insertion, so lean
// formats load faster. Callers replace formats (setCharFormat) rather than merge them.

QColor toQColor(rtf::ColorRef c) {
    // A ColorRef holds red in its low byte, green in the next and blue in the third; 0x0000FF
    // gives red 255.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

rtf::ColorRef fromQColor(const QColor& c) {
    return rtf::makeColor(c.red(), c.green(), c.blue());
}

int qtWeight(int weight) {
    // Zero or negative means unset and shows as normal weight, and anything above 1000 clamps to
    // 1000. toQtCharFormat stores the exact weight only when this changes it.
    if (weight <= 0) return QFont::Normal;
    return weight > 1000 ? 1000 : weight;
}

QTextCharFormat::UnderlineStyle qtUnderline(rtf::Underline u) {
    // Words-only, double and thick underlines have no Qt style and show as single. Their exact
    // kind stays in CharUnderlineKind.
    switch (u) {
    case rtf::Underline::None:
        return QTextCharFormat::NoUnderline;
    case rtf::Underline::Dotted:
        return QTextCharFormat::DotLine;
    case rtf::Underline::Dash:
        return QTextCharFormat::DashUnderline;
    case rtf::Underline::DashDot:
        return QTextCharFormat::DashDotLine;
    case rtf::Underline::DashDotDot:
        return QTextCharFormat::DashDotDotLine;
    case rtf::Underline::Wave:
        return QTextCharFormat::WaveUnderline;
    case rtf::Underline::Single:
    case rtf::Underline::Words:
    case rtf::Underline::Double:
    case rtf::Underline::Thick:
        break;
    }
    return QTextCharFormat::SingleUnderline;
}

rtf::Underline fromQtUnderline(QTextCharFormat::UnderlineStyle s) {
    // SpellCheckUnderline has no RTF kind and reads back as a wave.
    switch (s) {
    case QTextCharFormat::NoUnderline:
        return rtf::Underline::None;
    case QTextCharFormat::DotLine:
        return rtf::Underline::Dotted;
    case QTextCharFormat::DashUnderline:
        return rtf::Underline::Dash;
    case QTextCharFormat::DashDotLine:
        return rtf::Underline::DashDot;
    case QTextCharFormat::DashDotDotLine:
        return rtf::Underline::DashDotDot;
    case QTextCharFormat::WaveUnderline:
    case QTextCharFormat::SpellCheckUnderline:
        return rtf::Underline::Wave;
    case QTextCharFormat::SingleUnderline:
        break;
    }
    return rtf::Underline::Single;
}

QFont::Capitalization qtCapitalization(int capsFlags) {
    // Bit 1 is all caps and bit 2 is small caps. With both set small caps wins, so flags 3 shows
    // as SmallCaps.
    if (capsFlags & 2) return QFont::SmallCaps;
    return (capsFlags & 1) ? QFont::AllUppercase : QFont::MixedCase;
}

// ---- paragraphs ----------------------------------------------------------------------------------

// Qt draws a list marker just before the first line's text, so a numbered paragraph's first line
// starts where the text after the number goes: at the left indent for a hanging indent, else after
// the number's tab.
int displayFirstIndentTwips(int firstIndent, bool numbered, int numberingTab) {
    // First indent -360 when numbered shows 0. First indent 200 with numbering tab 360 shows 560.
    // An unnumbered paragraph passes through unchanged.
    if (!numbered) return firstIndent;
    return firstIndent < 0 ? 0 : firstIndent + numberingTab;
}

QTextOption::Tab qtTab(const rtf::TabStop& t) {
    // Decimal tabs align on a period through Qt's delimiter tab. Left and bar tabs both fall
    // through to a left tab.
    switch (t.alignment) {
    case rtf::TabAlignment::Center:
        return QTextOption::Tab(twipsToPixels(t.positionTwips), QTextOption::CenterTab);
    case rtf::TabAlignment::Right:
        return QTextOption::Tab(twipsToPixels(t.positionTwips), QTextOption::RightTab);
    case rtf::TabAlignment::Decimal:
        return QTextOption::Tab(twipsToPixels(t.positionTwips), QTextOption::DelimiterTab, QChar(u'.'));
    case rtf::TabAlignment::Left:
    case rtf::TabAlignment::Bar:
        break;
    }
    return QTextOption::Tab(twipsToPixels(t.positionTwips), QTextOption::LeftTab);
}

// Bar tabs draw a rule and stop nothing, so Qt does not get them.
QList<QTextOption::Tab> qtTabs(const std::vector<rtf::TabStop>& tabs) {
    QList<QTextOption::Tab> out;
    out.reserve(qsizetype(tabs.size()));
    for (const rtf::TabStop& t : tabs)
        if (t.alignment != rtf::TabAlignment::Bar) out.push_back(qtTab(t));
    return out;
}

std::vector<rtf::TabStop> tabsFromQt(const QList<QTextOption::Tab>& tabs) {
    // Reads at most kMaxTabStops stops. Qt keeps no leader, so each stop keeps TabStop's default
    // leader, and a left tab keeps its default alignment.
    std::vector<rtf::TabStop> out;
    for (const QTextOption::Tab& t : tabs) {
        if (out.size() >= rtf::kMaxTabStops) break;
        rtf::TabStop stop;
        stop.positionTwips = pixelsToTwips(t.position);
        switch (t.type) {
        case QTextOption::RightTab:
            stop.alignment = rtf::TabAlignment::Right;
            break;
        case QTextOption::CenterTab:
            stop.alignment = rtf::TabAlignment::Center;
            break;
        case QTextOption::DelimiterTab:
            stop.alignment = rtf::TabAlignment::Decimal;
            break;
        case QTextOption::LeftTab:
            break;
        }
        out.push_back(stop);
    }
    return out;
}

// Qt draws three bullets; a bullet character shows as the one nearest to it (its exact character
// stays in ParaBulletChar and is what RTF gets back).
QTextListFormat::Style qtBulletStyle(std::uint32_t bullet) {
    switch (bullet) {
    case 0x25E6: // white bullet
    case 0x25CB: // white circle
    case 0x26AA:
    case 'o':
        return QTextListFormat::ListCircle;
    case 0x25AA: // small black square
    case 0x25A0: // black square
    case 0x25FE:
    case 0x25FC:
    case 0x2751:
    case 0x2756:
        return QTextListFormat::ListSquare;
    // Any other character, a plain bullet included, shows as a disc.
    default:
        return QTextListFormat::ListDisc;
    }
}

QTextListFormat::Style qtListStyle(rtf::Numbering n, rtf::NumberingStyle s, std::uint32_t bullet) {
    // A non-bullet paragraph whose style is NoNumber gets an undefined style, so Qt draws no
    // label. Numbering::None reaching the switch falls through to a disc.
    if (n == rtf::Numbering::Bullet) return qtBulletStyle(bullet);
    if (s == rtf::NumberingStyle::NoNumber && n != rtf::Numbering::Bullet)
        return QTextListFormat::ListStyleUndefined;
    switch (n) {
    case rtf::Numbering::Arabic:
        return QTextListFormat::ListDecimal;
    case rtf::Numbering::LowerLetter:
        return QTextListFormat::ListLowerAlpha;
    case rtf::Numbering::UpperLetter:
        return QTextListFormat::ListUpperAlpha;
    case rtf::Numbering::LowerRoman:
        return QTextListFormat::ListLowerRoman;
    case rtf::Numbering::UpperRoman:
        return QTextListFormat::ListUpperRoman;
    case rtf::Numbering::None:
    case rtf::Numbering::Bullet:
        break;
    }
    return QTextListFormat::ListDisc;
}

rtf::Numbering numberingFromQt(QTextListFormat::Style s) {
    // Every style that names no number kind (disc, circle, square, undefined) reads back as a
    // bullet.
    switch (s) {
    case QTextListFormat::ListDecimal:
        return rtf::Numbering::Arabic;
    case QTextListFormat::ListLowerAlpha:
        return rtf::Numbering::LowerLetter;
    case QTextListFormat::ListUpperAlpha:
        return rtf::Numbering::UpperLetter;
    case QTextListFormat::ListLowerRoman:
        return rtf::Numbering::LowerRoman;
    case QTextListFormat::ListUpperRoman:
        return rtf::Numbering::UpperRoman;
    default:
        break;
    }
    return rtf::Numbering::Bullet;
}

std::pair<QString, QString> affixes(rtf::NumberingStyle s) {
    // Gives the text Qt puts around each number: Paren makes 1), Parens makes (1), Period makes
    // 1., and Plain and NoNumber add nothing.
    switch (s) {
    case rtf::NumberingStyle::Paren:
        return {QString(), QStringLiteral(")")};
    case rtf::NumberingStyle::Parens:
        return {QStringLiteral("("), QStringLiteral(")")};
    case rtf::NumberingStyle::Period:
        return {QString(), QStringLiteral(".")};
    case rtf::NumberingStyle::Plain:
    case rtf::NumberingStyle::NoNumber:
        break;
    }
    return {QString(), QString()};
}

rtf::NumberingStyle styleFromAffixes(const QString& prefix, const QString& suffix) {
    // A prefix of ( wins over any suffix. An empty suffix reads as Plain, and any other suffix but
    // ) reads as Period, so NoNumber never comes back from here.
    if (prefix == u"(") return rtf::NumberingStyle::Parens;
    if (suffix == u")") return rtf::NumberingStyle::Paren;
    if (suffix.isEmpty()) return rtf::NumberingStyle::Plain;
    return rtf::NumberingStyle::Period;
}

// Builds a format's key (format_properties.h) from its fields.
class KeyHasher {
public:
    KeyHasher& add(std::string_view bytes) {
        // The length goes in before the bytes, so "ab" then "c" and "a" then "bc" give different
        // streams.
        add(std::int64_t(bytes.size()));
        m_bytes.append(bytes);
        return *this;
    }
    KeyHasher& add(std::int64_t value) {
        // Appends the value's raw bytes in the machine's own byte order.
        m_bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    int key() const {
        const std::size_t h = qHashBits(m_bytes.data(), m_bytes.size(), QHashSeed::globalSeed());
        // Folds the hash into an int by xoring its high half onto its low half, so equal byte
        // streams with the same seed give equal keys.
        return int(std::uint32_t(h ^ (h >> 32)));
    }

private:
    std::string m_bytes;
};

int charFormatKey(const rtf::CharFormat& c) {
    // Several small fields are packed into each 64-bit word before adding, which keeps the stream
    // short. Any change to face, link target, size, weight, the flag bits, colours or offset
    // changes the stream.
    KeyHasher h;
    h.add(c.face).add(c.linkTarget);
    h.add(std::int64_t(c.sizeTwips) << 32 | std::int64_t(c.weight) << 16 | c.charset << 8 | c.pitchAndFamily);
    h.add(std::int64_t(c.italic) | std::int64_t(c.strikeout) << 1 | std::int64_t(c.hidden) << 2 |
          std::int64_t(c.caps) << 3 | std::int64_t(c.smallCaps) << 4 | std::int64_t(c.protect) << 5 |
          std::int64_t(c.link) << 6 | std::int64_t(c.autoTextColor) << 7 |
          std::int64_t(c.autoBackColor) << 8 | std::int64_t(c.underline) << 16 |
          std::int64_t(c.vertical) << 24 | std::int64_t(c.lcid) << 32);
    h.add(std::int64_t(c.textColor) << 32 | c.backColor).add(c.offsetTwips);
    return h.key();
}

int paraFormatKey(const rtf::ParaFormat& p) {
    KeyHasher h;
    // levelText is added only when non-empty. Each tab stop adds one word, so formats with
    // different numbers of stops hash different streams.
    h.add(std::int64_t(p.alignment) | std::int64_t(p.lineSpacingMultiple) << 8 |
          std::int64_t(p.rightToLeft) << 9 | std::int64_t(p.pageBreakBefore) << 10 |
          std::int64_t(p.afterPageBreak) << 11 | std::int64_t(p.numbering) << 16 |
          std::int64_t(p.numberingStyle) << 24 | std::int64_t(p.bulletChar) << 32);
    // The low half is cast to uint32_t so a negative right indent cannot sign-extend over the left
    // indent held in the high half.
    h.add(std::int64_t(p.leftIndent) << 32 | std::uint32_t(p.rightIndent));
    h.add(std::int64_t(p.firstIndent) << 32 | std::uint32_t(p.spaceBefore));
    h.add(std::int64_t(p.spaceAfter) << 32 | std::uint32_t(p.lineSpacing));
    h.add(std::int64_t(p.numberingStart) << 32 | std::uint32_t(p.numberingTab));
    h.add(std::int64_t(p.listId) << 32 | std::uint32_t(p.listLevel));
    if (!p.levelText.empty()) h.add(p.levelText);
    for (const rtf::TabStop& t : p.tabs)
        h.add(std::int64_t(t.positionTwips) << 16 | int(t.alignment) << 8 | int(t.leader));
    return h.key();
}

int intOr(const QTextFormat& f, int property, int fallback) {
    // A stored zero still wins over the fallback; only an absent property falls back.
    return f.hasProperty(property) ? f.intProperty(property) : fallback;
}

// Everything but the numbering kind, start and style, which a list decides when there is one.
rtf::ParaFormat paraFromBlockFormat(const QTextBlockFormat& f) {
    rtf::ParaFormat p;
    // Only the horizontal flags count. An empty mask, AlignLeft or a mixed combination all read as
    // left.
    switch (f.alignment() & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify)) {
    case Qt::AlignRight:
        p.alignment = rtf::Alignment::Right;
        break;
    case Qt::AlignHCenter:
        p.alignment = rtf::Alignment::Center;
        break;
    case Qt::AlignJustify:
        p.alignment = rtf::Alignment::Justify;
        break;
    default:
        p.alignment = rtf::Alignment::Left;
        break;
    }
    p.leftIndent = pixelsToTwips(f.leftMargin());
    p.rightIndent = pixelsToTwips(f.rightMargin());
    p.spaceBefore = pixelsToTwips(f.topMargin());
    p.spaceAfter = pixelsToTwips(f.bottomMargin());

    // Numbering reads as 0 here when absent. fromQtBlockFormat(QTextBlock) overrides it from the
    // block's list.
    p.numbering = rtf::Numbering(intOr(f, ParaNumbering, 0));
    p.numberingStyle = rtf::NumberingStyle(intOr(f, ParaNumberingStyle, int(p.numberingStyle)));
    p.numberingStart = intOr(f, ParaNumberingStart, p.numberingStart);
    p.numberingTab = intOr(f, ParaNumberingTab, p.numberingTab);
    p.bulletChar = std::uint32_t(intOr(f, ParaBulletChar, int(p.bulletChar)));
    p.listId = intOr(f, ParaListId, 0);
    p.listLevel = intOr(f, ParaListLevel, 0);
    if (p.listId != 0 && f.hasProperty(ParaListLevelText))
        p.levelText = f.stringProperty(ParaListLevelText).toStdString();

    // The stored exact first indent stands only while it still produces the indent Qt shows. Exact
    // -360 when numbered shows 0, so a shown 0 keeps -360, but a shown indent changed by an edit
    // replaces it.
    const int shown = pixelsToTwips(f.textIndent());
    if (f.hasProperty(ParaFirstIndentTwips)) {
        const int exact = f.intProperty(ParaFirstIndentTwips);
        const bool numbered = p.numbering != rtf::Numbering::None;
        p.firstIndent = displayFirstIndentTwips(exact, numbered, p.numberingTab) == shown ? exact : shown;
    } else {
        p.firstIndent = shown;
    }

    const bool multiple = f.boolProperty(ParaLineSpacingMultiple);
    const qreal h = f.lineHeight();
    // Proportional height is a percentage that converts at 2.4 twips per percent, so 150 percent
    // gives 360. Fixed height comes back negative and minimum height positive, as toQtBlockFormat
    // wrote them.
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        p.lineSpacing = int(std::lround(h * 2.4));
        p.lineSpacingMultiple = true;
        break;
    case QTextBlockFormat::FixedHeight:
        p.lineSpacing = -pixelsToTwips(h);
        p.lineSpacingMultiple = multiple;
        break;
    case QTextBlockFormat::MinimumHeight:
    case QTextBlockFormat::LineDistanceHeight:
        p.lineSpacing = pixelsToTwips(h);
        break;
    default:
        // Single height keeps the default lineSpacing and only the multiple flag stored by
        // toQtBlockFormat.
        p.lineSpacingMultiple = multiple;
        break;
    }

    const QList<QTextOption::Tab> shownTabs = f.tabPositions();
    p.tabs = tabsFromQt(shownTabs);
    // Bar stops and leaders exist only in ParaTabs. Its stops replace the read-back ones only
    // while converting them to Qt still gives exactly the shown list.
    if (f.hasProperty(ParaTabs)) {
        const QList<int> packed = f.property(ParaTabs).value<QList<int>>();
        std::vector<rtf::TabStop> exact;
        // Stops are packed as three ints each: position in twips, alignment and leader. A trailing
        // partial triple is skipped.
        for (qsizetype i = 0; i + 2 < packed.size() && exact.size() < rtf::kMaxTabStops; i += 3)
            exact.push_back({packed[i], rtf::TabAlignment(packed[i + 1]), rtf::TabLeader(packed[i + 2])});
        if (qtTabs(exact) == shownTabs) p.tabs = std::move(exact);
    }

    p.rightToLeft = f.layoutDirection() == Qt::RightToLeft;

    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
        // ParaPageBreaks uses bit 1 for a break before and bit 2 for an after-page-break mark. An
        // absent property reads as 1, and a value with neither bit still counts as a break before.
        const int kinds = intOr(f, ParaPageBreaks, 1);
        p.pageBreakBefore = (kinds & 1) != 0 || (kinds & 3) == 0;
        p.afterPageBreak = (kinds & 2) != 0;
    }
    return p;
}

} // namespace

QTextCharFormat toQtCharFormat(const rtf::CharFormat& c) {
    // The face shows through shownFamily. The document's own face is kept in CharFace only when
    // the two differ.
    QTextCharFormat f;
    const QString face = QString::fromStdString(c.face);
    const QString shown = shownFamily(face, c.pitchAndFamily);
    f.setFontFamilies(QStringList(shown));
    if (shown != face) f.setProperty(CharFace, face);
    // twips / 20.0 is exact in a double, so only sizes Qt cannot show need the twips kept.
    if (c.sizeTwips > 0)
        f.setFontPointSize(c.sizeTwips / kTwipsPerPoint);
    else
        f.setProperty(CharSizeTwips, int(c.sizeTwips));
    // Weight 400 sets nothing. Any other weight sets Qt's clamped weight, plus the exact one when
    // clamping changed it.
    if (c.weight != 400) {
        f.setFontWeight(qtWeight(c.weight));
        if (qtWeight(c.weight) != c.weight) f.setProperty(CharWeight, int(c.weight));
    }
    if (c.italic) f.setFontItalic(true);
    if (c.underline != rtf::Underline::None) {
        f.setUnderlineStyle(qtUnderline(c.underline));
        // The kind is stored even when Qt's style matches it, because fromQtCharFormat compares
        // the stored kind with the shown style.
        f.setProperty(CharUnderlineKind, int(c.underline));
    }
    if (c.strikeout) f.setFontStrikeOut(true);
    if (c.hidden) f.setProperty(CharHidden, true);
    if (c.caps || c.smallCaps) {
        const int flags = (c.caps ? 1 : 0) | (c.smallCaps ? 2 : 0);
        f.setFontCapitalization(qtCapitalization(flags));
        f.setProperty(CharCapsFlags, flags);
    }
    if (c.protect) f.setProperty(CharProtect, true);
    if (c.link) f.setAnchor(true);
    if (!c.linkTarget.empty()) f.setAnchorHref(QString::fromStdString(c.linkTarget));
    if (c.vertical == rtf::VerticalPosition::Superscript)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.vertical == rtf::VerticalPosition::Subscript)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    // The offset is always kept in twips. A baseline run with a known size also gets Qt's percent
    // offset, so 60 twips in a 240-twip font gives 25 percent.
    if (c.offsetTwips != 0) {
        f.setProperty(CharOffsetTwips, int(c.offsetTwips));
        if (c.vertical == rtf::VerticalPosition::Baseline && c.sizeTwips > 0)
            f.setBaselineOffset(100.0 * c.offsetTwips / c.sizeTwips);
    }
    // An automatic colour sets no brush, so Qt's default shows. A non-zero colour behind it is
    // kept in CharTextColor for the round trip.
    if (!c.autoTextColor)
        f.setForeground(toQColor(c.textColor));
    else if (c.textColor != 0)
        f.setProperty(CharTextColor, int(c.textColor));
    if (!c.autoBackColor)
        f.setBackground(toQColor(c.backColor));
    else if (c.backColor != 0)
        f.setProperty(CharBackColor, int(c.backColor));
    if (c.lcid != 0) f.setProperty(CharLcid, int(c.lcid));
    if (c.charset != 0) f.setProperty(CharCharset, int(c.charset));
    if (c.pitchAndFamily != 0) {
        f.setProperty(CharPitchAndFamily, int(c.pitchAndFamily));
        if ((c.pitchAndFamily & 3) == 1) // FIXED_PITCH
            f.setFontFixedPitch(true);
    }
    // The key is hashed from the RTF fields rather than from f, so equal CharFormats give equal
    // keys.
    f.setProperty(CharFormatKey, charFormatKey(c));
    return f;
}

rtf::CharFormat fromQtCharFormat(const QTextCharFormat& f) {
    rtf::CharFormat c;
    // Prefers the family list and falls back to the single-family property for formats that set
    // only that.
    QStringList families = f.property(QTextFormat::FontFamilies).toStringList();
    if (families.isEmpty() && f.hasProperty(QTextFormat::FontFamily))
        families = QStringList(f.property(QTextFormat::FontFamily).toString());
    if (!families.isEmpty() && !families.first().isEmpty()) c.face = families.first().toStdString();

    const bool hasPoints = f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0;
    // toQtCharFormat stores twips only for sizes of zero or less. Stored -1 with no point size
    // reads as -1, but once a 12-point size is set the twips disagree and 240 is taken from the
    // points.
    if (f.hasProperty(CharSizeTwips)) {
        const int exact = f.intProperty(CharSizeTwips);
        const bool agrees = hasPoints ? f.fontPointSize() == exact / kTwipsPerPoint : exact <= 0;
        c.sizeTwips = agrees ? exact : c.sizeTwips;
        if (!agrees && hasPoints) c.sizeTwips = int(std::lround(f.fontPointSize() * kTwipsPerPoint));
    } else if (hasPoints) {
        c.sizeTwips = int(std::lround(f.fontPointSize() * kTwipsPerPoint));
    }

    // The stored weight stands only while clamping it still gives the shown weight; stored 1200
    // shown as 1000 reads back as 1200.
    const int shownWeight = f.fontWeight();
    if (f.hasProperty(CharWeight) && qtWeight(f.intProperty(CharWeight)) == shownWeight)
        c.weight = std::uint16_t(f.intProperty(CharWeight));
    else
        c.weight = std::uint16_t(shownWeight);

    c.italic = f.fontItalic();
    // Without an underline style property, Qt's plain underline flag reads as single.
    const QTextCharFormat::UnderlineStyle shownUnderline =
        f.hasProperty(QTextFormat::TextUnderlineStyle) ? f.underlineStyle()
        : f.fontUnderline()                            ? QTextCharFormat::SingleUnderline
                                                       : QTextCharFormat::NoUnderline;
    c.underline = fromQtUnderline(shownUnderline);
    // A stored Double shows as single, so it reads back as Double until the shown style changes.
    if (f.hasProperty(CharUnderlineKind)) {
        const auto exact = rtf::Underline(f.intProperty(CharUnderlineKind));
        if (qtUnderline(exact) == shownUnderline) c.underline = exact;
    }
    c.strikeout = f.fontStrikeOut();
    c.hidden = f.boolProperty(CharHidden);

    const QFont::Capitalization shownCaps = f.fontCapitalization();
    // The shown capitalization gives the flags, and the stored flags replace them only while they
    // map to the same capitalization. Stored 3 shows as small caps and returns both caps and small
    // caps.
    int capsFlags = shownCaps == QFont::SmallCaps ? 2 : shownCaps == QFont::AllUppercase ? 1 : 0;
    if (f.hasProperty(CharCapsFlags) && qtCapitalization(f.intProperty(CharCapsFlags)) == shownCaps)
        capsFlags = f.intProperty(CharCapsFlags);
    c.caps = capsFlags & 1;
    c.smallCaps = capsFlags & 2;

    c.protect = f.boolProperty(CharProtect);
    c.link = f.isAnchor();
    c.linkTarget = f.anchorHref().toStdString();
    switch (f.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript:
        c.vertical = rtf::VerticalPosition::Superscript;
        break;
    case QTextCharFormat::AlignSubScript:
        c.vertical = rtf::VerticalPosition::Subscript;
        break;
    default:
        break;
    }
    // Without stored twips, a percent offset converts back through the size, so 25 percent of 240
    // twips gives 60.
    if (f.hasProperty(CharOffsetTwips))
        c.offsetTwips = f.intProperty(CharOffsetTwips);
    else if (f.baselineOffset() != 0)
        c.offsetTwips = int(std::lround(f.baselineOffset() * c.sizeTwips / 100.0));

    const QBrush fg = f.foreground();
    // A missing brush or NoBrush reads as automatic. The colour then comes from CharTextColor when
    // kept, else 0.
    c.autoTextColor = !f.hasProperty(QTextFormat::ForegroundBrush) || fg.style() == Qt::NoBrush;
    c.textColor = c.autoTextColor ? rtf::ColorRef(intOr(f, CharTextColor, 0)) : fromQColor(fg.color());
    const QBrush bg = f.background();
    c.autoBackColor = !f.hasProperty(QTextFormat::BackgroundBrush) || bg.style() == Qt::NoBrush;
    c.backColor = c.autoBackColor ? rtf::ColorRef(intOr(f, CharBackColor, 0)) : fromQColor(bg.color());

    c.lcid = std::uint16_t(intOr(f, CharLcid, 0));
    c.charset = std::uint8_t(intOr(f, CharCharset, 0));
    // With nothing stored, Qt's fixed-pitch flag reads back as pitch 1.
    c.pitchAndFamily = std::uint8_t(intOr(f, CharPitchAndFamily, f.fontFixedPitch() ? 1 : 0));
    // The document's face name stands while the family shown is the generic one for it; a family set
    // since (a format merged over this one, say) names the face itself.
    if (f.hasProperty(CharFace) && !families.isEmpty() && families.first() == genericFamily(c.pitchAndFamily))
        c.face = f.stringProperty(CharFace).toStdString();
    return c;
}

QTextBlockFormat toQtBlockFormat(const rtf::ParaFormat& p) {
    QTextBlockFormat f;
    switch (p.alignment) {
    case rtf::Alignment::Right:
        f.setAlignment(Qt::AlignRight);
        break;
    case rtf::Alignment::Center:
        f.setAlignment(Qt::AlignHCenter);
        break;
    case rtf::Alignment::Justify:
        f.setAlignment(Qt::AlignJustify);
        break;
    case rtf::Alignment::Left:
        f.setAlignment(Qt::AlignLeft);
        break;
    }
    const bool numbered = p.numbering != rtf::Numbering::None;
    if (p.leftIndent) f.setLeftMargin(twipsToPixels(p.leftIndent));
    if (p.rightIndent) f.setRightMargin(twipsToPixels(p.rightIndent));
    // Qt gets the first indent as drawn. The RTF value goes into ParaFirstIndentTwips only when it
    // differs, and paraFromBlockFormat checks it against the drawn indent on the way back.
    const int shownFirst = displayFirstIndentTwips(p.firstIndent, numbered, p.numberingTab);
    if (shownFirst) f.setTextIndent(twipsToPixels(shownFirst));
    if (shownFirst != p.firstIndent) f.setProperty(ParaFirstIndentTwips, int(p.firstIndent));
    if (p.spaceBefore) f.setTopMargin(twipsToPixels(p.spaceBefore));
    if (p.spaceAfter) f.setBottomMargin(twipsToPixels(p.spaceAfter));

    // Positive multiple spacing becomes a percentage, so 360 gives 150. Positive exact spacing
    // becomes a minimum height and negative spacing a fixed height.
    if (p.lineSpacing > 0 && p.lineSpacingMultiple)
        f.setLineHeight(p.lineSpacing / 2.4, QTextBlockFormat::ProportionalHeight);
    else if (p.lineSpacing > 0)
        f.setLineHeight(twipsToPixels(p.lineSpacing), QTextBlockFormat::MinimumHeight);
    else if (p.lineSpacing < 0)
        f.setLineHeight(twipsToPixels(-p.lineSpacing), QTextBlockFormat::FixedHeight);
    // Keeps the multiple flag when no height carries it, which is single or negative spacing.
    if (p.lineSpacingMultiple && p.lineSpacing <= 0) f.setProperty(ParaLineSpacingMultiple, true);

    if (!p.tabs.empty()) {
        f.setTabPositions(qtTabs(p.tabs));
        // ParaTabs is written only when some stop has a leader or is a bar stop, since Qt's tab
        // list would lose those.
        bool plain = true;
        for (const rtf::TabStop& t : p.tabs)
            plain = plain && t.leader == rtf::TabLeader::None && t.alignment != rtf::TabAlignment::Bar;
        if (!plain) {
            QList<int> packed;
            packed.reserve(qsizetype(p.tabs.size() * 3));
            for (const rtf::TabStop& t : p.tabs)
                packed << t.positionTwips << int(t.alignment) << int(t.leader);
            f.setProperty(ParaTabs, QVariant::fromValue(packed));
        }
    }

    // Numbering fields are stored only where they differ from a default ParaFormat, which is the
    // fallback paraFromBlockFormat reads when they are absent.
    const rtf::ParaFormat defaults;
    if (numbered) f.setProperty(ParaNumbering, int(p.numbering));
    if (p.numberingStyle != defaults.numberingStyle) f.setProperty(ParaNumberingStyle, int(p.numberingStyle));
    if (p.numberingStart != defaults.numberingStart) f.setProperty(ParaNumberingStart, int(p.numberingStart));
    if (p.numberingTab != defaults.numberingTab) f.setProperty(ParaNumberingTab, int(p.numberingTab));
    if (p.bulletChar != defaults.bulletChar) f.setProperty(ParaBulletChar, int(p.bulletChar));
    // List identity is kept only on numbered paragraphs with a non-zero list id.
    if (numbered && p.listId != 0) {
        f.setProperty(ParaListId, int(p.listId));
        f.setProperty(ParaListLevel, int(p.listLevel));
        if (!p.levelText.empty()) f.setProperty(ParaListLevelText, QString::fromUtf8(p.levelText));
    }
    // Qt would draw the label itself, at the top of the first line, counting from 1 and with three
    // bullet shapes; a paragraph's own list style of "none" keeps it from drawing and the engine
    // draws it (list_labels.h). The list's style stays what the numbering is.
    if (numbered) f.setProperty(QTextFormat::ListStyle, int(QTextListFormat::ListStyleUndefined));

    f.setLayoutDirection(p.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);

    // Qt has one break-before policy for both kinds. ParaPageBreaks is written only when the
    // after-page-break mark is set: both give 3, after alone gives 2.
    if (p.pageBreakBefore || p.afterPageBreak) {
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        if (p.afterPageBreak) f.setProperty(ParaPageBreaks, (p.pageBreakBefore ? 1 : 0) | 2);
    }
    f.setProperty(ParaFormatKey, paraFormatKey(p));
    return f;
}

QTextListFormat toQtListFormat(const rtf::ParaFormat& p) {
    // Builds the format of the list a numbered paragraph joins, with Qt's style and affixes for
    // display and every numbering field as a property for fromQtBlockFormat(QTextBlock). Its key
    // hashes only numbering fields, so paragraphs that differ in indent or alignment still share
    // one list format.
    QTextListFormat f;
    f.setStyle(qtListStyle(p.numbering, p.numberingStyle, p.bulletChar));
    // Qt draws numbers from 1 before 6.6; the start is kept either way.
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    f.setStart(p.numberingStart);
#endif
    f.setProperty(ParaNumberingStart, int(p.numberingStart));
    // Bullet lists get no prefix or suffix.
    if (p.numbering != rtf::Numbering::Bullet) {
        const auto [prefix, suffix] = affixes(p.numberingStyle);
        f.setNumberPrefix(prefix);
        f.setNumberSuffix(suffix);
    }
    f.setProperty(ParaNumbering, int(p.numbering));
    f.setProperty(ParaNumberingStyle, int(p.numberingStyle));
    f.setProperty(ParaNumberingTab, int(p.numberingTab));
    f.setProperty(ParaBulletChar, int(p.bulletChar));
    if (p.listId != 0) {
        f.setProperty(ParaListId, int(p.listId));
        f.setProperty(ParaListLevel, int(p.listLevel));
        if (!p.levelText.empty()) f.setProperty(ParaListLevelText, QString::fromUtf8(p.levelText));
    }
    KeyHasher key;
    key.add(std::int64_t(p.numbering) | std::int64_t(p.numberingStyle) << 8 |
            std::int64_t(p.bulletChar) << 32);
    key.add(std::int64_t(p.numberingStart) << 32 | std::uint32_t(p.numberingTab));
    key.add(std::int64_t(p.listId) << 32 | std::uint32_t(p.listLevel));
    if (!p.levelText.empty()) key.add(p.levelText);
    f.setProperty(ParaFormatKey, key.key());
    return f;
}

rtf::ParaFormat fromQtBlockFormat(const QTextBlockFormat& format) {
    // A bare block format has no list, so numbering here comes only from the block's own
    // properties.
    return paraFromBlockFormat(format);
}

rtf::ParaFormat fromQtBlockFormat(const QTextBlock& block) {
    // A block without a list reads as unnumbered, whatever its own properties say. Otherwise the
    // list's shown style decides, and the stored kind and style stand only while they still map to
    // it.
    rtf::ParaFormat p = paraFromBlockFormat(block.blockFormat());
    const QTextList* list = block.textList();
    if (!list) {
        p.numbering = rtf::Numbering::None;
        p.listId = 0;
        p.listLevel = 0;
        return p;
    }
    const QTextListFormat lf = list->format();
    const QTextListFormat::Style shownStyle = lf.style();
    p.numbering = numberingFromQt(shownStyle);
    // Bullet lists carry no affixes, so their style comes from the stored property.
    p.numberingStyle = p.numbering == rtf::Numbering::Bullet
                           ? rtf::NumberingStyle(intOr(lf, ParaNumberingStyle, int(p.numberingStyle)))
                           : styleFromAffixes(lf.numberPrefix(), lf.numberSuffix());
    if (lf.hasProperty(ParaNumbering)) {
        const auto kind = rtf::Numbering(lf.intProperty(ParaNumbering));
        const auto style = rtf::NumberingStyle(intOr(lf, ParaNumberingStyle, int(p.numberingStyle)));
        const auto bullet = std::uint32_t(intOr(lf, ParaBulletChar, int(p.bulletChar)));
        if (kind != rtf::Numbering::None && qtListStyle(kind, style, bullet) == shownStyle) {
            p.numbering = kind;
            // The exact style stands while Qt's affixes still say the same (NoNumber has none).
            if (kind == rtf::Numbering::Bullet || style == rtf::NumberingStyle::NoNumber ||
                styleFromAffixes(lf.numberPrefix(), lf.numberSuffix()) == style)
                p.numberingStyle = style;
        }
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // From Qt 6.6 the list holds the start itself, so a start changed through Qt is read back.
    p.numberingStart = lf.start();
#else
    p.numberingStart = intOr(lf, ParaNumberingStart, p.numberingStart);
#endif
    p.numberingTab = intOr(lf, ParaNumberingTab, p.numberingTab);
    p.bulletChar = std::uint32_t(intOr(lf, ParaBulletChar, int(p.bulletChar)));
    p.listId = intOr(lf, ParaListId, 0);
    // A stored level outside 0 to 8 reads back as the nearer end.
    p.listLevel = std::clamp(intOr(lf, ParaListLevel, 0), 0, 8);
    // Level text comes back only for numbered, non-bullet list items with a list id. Otherwise it
    // is cleared, even when the block format carried some.
    if (p.listId != 0 && p.numbering != rtf::Numbering::Bullet && lf.hasProperty(ParaListLevelText))
        p.levelText = lf.stringProperty(ParaListLevelText).toStdString();
    else
        p.levelText.clear();
    return p;
}

bool sameList(const rtf::ParaFormat& a, const rtf::ParaFormat& b) {
    // Two formats share a list only when the first is numbered and every numbering field matches,
    // so two unnumbered formats never share one.
    return a.numbering != rtf::Numbering::None && a.numbering == b.numbering &&
           a.numberingStyle == b.numberingStyle && a.numberingStart == b.numberingStart &&
           a.numberingTab == b.numberingTab && a.bulletChar == b.bulletChar && a.listId == b.listId &&
           a.listLevel == b.listLevel && a.levelText == b.levelText;
}

} // namespace richedit
