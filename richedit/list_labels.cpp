#include "richedit/list_labels.h"

#include "richedit/format_conversion.h"
#include "richedit/rtf/rtf_list_table.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace richedit {
namespace {

constexpr const char* kNumbersProperty = "scrivletListNumbers";

// The labels of every list paragraph of one document, by paragraph number, counted by the RTF
// writer's plan so that the screen and the written file agree. Counted on the first question after
// a change, then kept until the next change.
class ListNumbers : public QObject {
public:
    explicit ListNumbers(QTextDocument& document) : QObject(&document), m_document(document) {
        connect(&document, &QTextDocument::contentsChange, this, [this] { m_counted = false; });
    }

    static ListNumbers& of(QTextDocument& document) {
        auto* numbers = static_cast<ListNumbers*>(document.property(kNumbersProperty).value<QObject*>());
        if (!numbers) {
            numbers = new ListNumbers(document);
            document.setProperty(kNumbersProperty, QVariant::fromValue(static_cast<QObject*>(numbers)));
        }
        return *numbers;
    }

    QString label(const QTextBlock& block) {
        if (!m_counted) count();
        return m_labels.value(block.blockNumber());
    }

private:
    void count() {
        m_labels.clear();
        m_counted = true;
        // Qt makes every list a child of its document; their items are in document order.
        const QList<QTextList*> lists = m_document.findChildren<QTextList*>(Qt::FindDirectChildrenOnly);
        std::vector<rtf::ParaFormat> formats(std::size_t(lists.size()));
        struct Item {
            int block;
            int list;
        };
        std::vector<Item> items;
        for (qsizetype i = 0; i < lists.size(); ++i) {
            const QTextList* list = lists[i];
            const int n = list->count();
            if (n == 0) continue;
            // What the plan looks at (kind, style, start, bullet, list and level, level text) is
            // the list's, the same for all its items.
            formats[std::size_t(i)] = fromQtBlockFormat(list->item(0));
            for (int j = 0; j < n; ++j)
                items.push_back(Item{list->item(j).blockNumber(), int(i)});
        }
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.block < b.block; });
        m_labels.reserve(qsizetype(items.size()));
        rtf::ListPlan plan;
        int previous = -2;
        for (const Item& item : items) {
            // Paragraphs outside lists between two items end a run of paragraphs numbered on
            // their own, as they do for the writer.
            if (item.block != previous + 1) plan.add(rtf::ParaFormat{});
            previous = item.block;
            const rtf::ParaFormat& format = formats[std::size_t(item.list)];
            const rtf::ListPlan::Place place = plan.add(format);
            if (place.list == 0) continue;
            const std::string label =
                rtf::listLabel(format, place, plan.lists()[std::size_t(place.list - 1)]);
            if (!label.empty()) m_labels.insert(item.block, QString::fromStdString(label));
        }
    }

    QTextDocument& m_document;
    bool m_counted = false;
    QHash<int, QString> m_labels;
};

QTextCharFormat firstCharFormat(const QTextBlock& block) {
    const QTextBlock::iterator first = block.begin();
    return first.atEnd() ? block.charFormat() : first.fragment().charFormat();
}

bool inTable(const QTextBlock& block, QTextTable** table = nullptr) {
    QTextTable* t = QTextCursor(block).currentTable();
    if (table) *table = t;
    return t != nullptr;
}

// The first paragraph whose label may meet a rectangle starting at `top`: the one there, or in a
// table the first of its row (the cells before it in the row stand beside it).
QTextBlock firstBlockAt(QTextDocument& document, qreal top) {
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    const int position = layout->hitTest(QPointF(0, top), Qt::FuzzyHit);
    QTextBlock block = document.findBlock(std::max(position, 0));
    QTextTable* table = nullptr;
    if (block.isValid() && inTable(block, &table)) {
        const QTextTableCell cell = table->cellAt(block.position());
        if (cell.isValid()) block = table->cellAt(cell.row(), 0).firstCursorPosition().block();
    }
    // A label as tall as its first line may reach up from the paragraph before.
    const QTextBlock before = block.previous();
    return before.isValid() ? before : block;
}

// Whether nothing after this paragraph can be in view: it starts below the rectangle and no cell
// beside it in a table row starts higher.
bool pastBottom(const QTextBlock& block, qreal top, qreal bottom) {
    if (top <= bottom) return false;
    QTextTable* table = nullptr;
    if (!inTable(block, &table)) return true;
    const QTextTableCell cell = table->cellAt(block.position());
    return cell.isValid() && cell.column() == 0 && cell.firstPosition() == block.position();
}

} // namespace

bool drawsOwnLabel(const QTextBlock& block) {
    if (!block.isValid() || !block.textList()) return false;
    const QTextBlockFormat f = block.blockFormat();
    return f.hasProperty(QTextFormat::ListStyle) &&
           f.intProperty(QTextFormat::ListStyle) == int(QTextListFormat::ListStyleUndefined);
}

QString listLabelText(const QTextBlock& block) {
    if (!block.isValid() || !block.textList() || !block.document()) return {};
    // The numbers are a cache the document carries, not part of what it holds.
    return ListNumbers::of(const_cast<QTextDocument&>(*block.document())).label(block);
}

std::optional<PlacedListLabel> placedListLabel(const QTextBlock& block, QPaintDevice* device) {
    if (!drawsOwnLabel(block)) return std::nullopt;
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0) return std::nullopt;
    PlacedListLabel label;
    label.text = listLabelText(block);
    if (label.text.isEmpty()) return std::nullopt;
    if (!device && block.document()) device = block.document()->documentLayout()->paintDevice();
    label.font = firstCharFormat(block).font();
    if (device) label.font = QFont(label.font, device);
    const QFontMetricsF metrics(label.font, device);
    const QTextLine line = layout->lineAt(0);
    const QRectF text = line.naturalTextRect().translated(layout->position());
    const qreal space = metrics.horizontalAdvance(QLatin1Char(' '));
    const qreal width = metrics.horizontalAdvance(label.text);
    const qreal baseline = layout->position().y() + line.y() + line.ascent();
    const qreal x =
        block.textDirection() == Qt::RightToLeft ? text.right() + space : text.left() - space - width;
    label.origin = QPointF(x, baseline);
    label.rect = QRectF(x, baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent());
    return label;
}

void paintListLabels(QPainter& painter, QTextDocument& document, const QRectF& clip, const QColor& text) {
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    QPaintDevice* device = layout->paintDevice();
    painter.save();
    for (QTextBlock block = firstBlockAt(document, clip.top()); block.isValid(); block = block.next()) {
        const QRectF bounds = layout->blockBoundingRect(block);
        if (pastBottom(block, bounds.top(), clip.bottom())) break;
        if (!block.isVisible() || !drawsOwnLabel(block)) continue;
        const std::optional<PlacedListLabel> label = placedListLabel(block, device);
        if (!label || !label->rect.intersects(clip)) continue;
        const QBrush foreground = firstCharFormat(block).foreground();
        painter.setPen(foreground.style() == Qt::NoBrush ? text : foreground.color());
        painter.setFont(label->font);
        painter.drawText(label->origin, label->text);
    }
    painter.restore();
}

} // namespace richedit
