// Helpers shared by the files of the engine window: text and colour conversions, the record
// conversions between the engine's format records and rtf formats, and small internal classes.
#pragma once

#include "richedit/rich_edit_engine.h"
#include "richedit/rtf/rtf_document.h"
#include "richedit/text_position.h"

#include <QColor>
#include <QRegularExpression>
#include <QString>
#include <QSyntaxHighlighter>
#include <QTextDocument>

#include <memory>
#include <vector>

class QPainter;

namespace richedit {

// Qt's paragraph and line separators as the engine's callers see them ("\r" and "\v").
inline QString engineText(QString text) {
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\r'));
    text.replace(QChar::LineSeparator, QLatin1Char('\v'));
    return text;
}

inline QColor qColorFromRef(ColorRef c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
inline ColorRef colorRefFromQColor(const QColor& c) {
    return rtf::makeColor(c.red(), c.green(), c.blue());
}

// Record conversions. toCharFormat2 fills every field and dwMask CFM_ALL2; applyCharFormat2 sets
// on `target` only what the record's mask names.
void toCharFormat2(const rtf::CharFormat& from, CharFormat2& to);
void applyCharFormat2(const CharFormat2& from, rtf::CharFormat& target);
// Clears from `mask` the bits whose attributes differ between a and b.
std::uint32_t uniformCharMask(const CharFormat2& a, const CharFormat2& b, std::uint32_t mask);

void toParaFormat2(const rtf::ParaFormat& from, ParaFormat2& to);
void applyParaFormat2(const ParaFormat2& from, rtf::ParaFormat& target);
std::uint32_t uniformParaMask(const ParaFormat2& a, const ParaFormat2& b, std::uint32_t mask);

// Automatic URL detection: shows text that looks like an address as a link without putting a
// link into the document (so it is not written out as one).
class UrlHighlighter : public QSyntaxHighlighter {
public:
    explicit UrlHighlighter(QTextDocument* document);
    // Whether position (in the document) lies inside a detected address.
    static bool isUrlAt(const QTextDocument* document, int position);
    // The address holding position as [start, end) document positions; false when none does.
    static bool urlSpanAt(const QTextDocument* document, int position, int& start, int& end);

    // A load replaces every paragraph, and highlighting each one builds its text and its layout to
    // find the few that hold an address. While quiet, the highlighter ignores the document's changes
    // (quiet() says whether it could stop listening); highlightCandidates() then highlights only
    // the paragraphs whose text may hold an address, and wake() listens again. Call
    // highlightCandidates() inside the load's edit block, so that its changes go out with the load's.
    bool quiet();
    void highlightCandidates();
    void wake();

protected:
    void highlightBlock(const QString& text) override;
};

// Keeps a window's highlighter quiet over a load (see UrlHighlighter::quiet); null does nothing.
class QuietUrlHighlighter {
public:
    explicit QuietUrlHighlighter(UrlHighlighter* highlighter)
        : m_highlighter(highlighter && highlighter->quiet() ? highlighter : nullptr) {}
    ~QuietUrlHighlighter() {
        if (m_highlighter) m_highlighter->wake();
    }
    QuietUrlHighlighter(const QuietUrlHighlighter&) = delete;
    QuietUrlHighlighter& operator=(const QuietUrlHighlighter&) = delete;
    void highlightCandidates() {
        if (m_highlighter) m_highlighter->highlightCandidates();
    }
    // The highlighter is going with its document: nothing to wake.
    void forget() { m_highlighter = nullptr; }

private:
    UrlHighlighter* m_highlighter;
};

// The document as laid out for the last formatRange, and the band it measured. Kept until the
// caller frees the cache (formatRange with no range) or the text or the page width changes.
struct FormatCache {
    std::unique_ptr<QTextDocument> clone;
    int revision = -1;
    int widthTwips = 0;
    QPainter* painter = nullptr;
    bool measured = false;
    qreal bandTop = 0;    // layout units
    qreal bandBottom = 0; // layout units
};

// The engine's object interface over the window's document.
class RichEditWindow;
class RichEditOle : public IRichEditOle {
public:
    explicit RichEditOle(RichEditWindow& window) : m_window(window) {}
    int getObjectCount() const override;
    bool getObject(int index, ObjectInfo& info) const override;
    bool getObjectData(int index, rtf::EmbeddedObject& object) const override;
    bool insertObject(const rtf::EmbeddedObject& object) override;
    void setHostNames(const std::string& application, const std::string& document) override;
    std::string hostApplication() const override { return m_application; }
    std::string hostDocument() const override { return m_document; }

private:
    // The character position of the object with that index, or kNoPos.
    TextPos positionOf(int index) const;

    RichEditWindow& m_window;
    std::string m_application;
    std::string m_document;
};

} // namespace richedit
