// The labels of numbered and bulleted paragraphs, which the engine draws itself. Qt draws a list's
// label at the top of the first line, counts every list from 1 and has three bullet shapes; a
// document wants the label on the first line's baseline, its own start numbers, bullet characters
// and level texts ("2.1."), numbered exactly as the RTF writer numbers them. Paragraphs of the
// engine's lists carry a list style of "none" of their own, so Qt draws nothing, and the window
// (and page output) draw the labels from here.
//
// Numbers come from one pass over the document's list items, kept until the document changes; the
// drawing itself only visits the paragraphs in the painted rectangle.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;
class QPaintDevice;
class QTextBlock;
class QTextDocument;

namespace richedit {

// Whether Qt leaves the label of this paragraph to the engine (it is in a list, and its own list
// style is "none").
bool drawsOwnLabel(const QTextBlock& block);

// The label text of a paragraph, "" when it has none. Counted as the RTF writer counts.
QString listLabelText(const QTextBlock& block);

// A label where it goes, in document coordinates: its text starts at `origin` on the first line's
// baseline, in the font of the paragraph's first character, ending a space before the text (or, right
// to left, starting a space after it).
struct PlacedListLabel {
    QString text;
    QFont font;
    QPointF origin;
    QRectF rect; // the rectangle the text takes (ascent above the baseline, descent below)
};

// The label of a laid-out paragraph that the engine draws, measured for `device` (null: the
// document's own). No value when there is none to draw.
std::optional<PlacedListLabel> placedListLabel(const QTextBlock& block, QPaintDevice* device = nullptr);

// Draws the labels of the paragraphs that meet `clip` (document coordinates; the painter maps them),
// in each paragraph's text colour or `text` where that is automatic.
void paintListLabels(QPainter& painter, QTextDocument& document, const QRectF& clip, const QColor& text);

} // namespace richedit
