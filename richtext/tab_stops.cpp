// The tab-stop list of an edit object: the ruler edits the list freely (in the order the stops were
// added) and then applies it to the selected paragraphs in one request, or reads theirs back. A stop
// cleared and added again at its place keeps its kind.
#include "richtext/format_interfaces.h"
#include "richtext/paragraph_format.h"
#include "richtext/rich_text_control.h"

#include "richedit/rich_edit_engine.h"

#include <algorithm>
#include <array>
#include <vector>

namespace richtext {

using namespace richedit;

namespace {

class TabStops final : public ITabStops {
public:
    TabStops(IRichTextControl& control, IRichTextEdit& edit) : m_control(control), m_edit(edit) {}

    // The stops as the engine keeps them (positions in twips, with alignment and leader bits).
    void copyFrom(const TabStops& other) {
        m_positions = other.m_positions;
        m_count = other.m_count;
    }

    bool Add(std::int32_t position, int unit) override {
        if (m_count >= kMaxTabStops) return false;
        m_positions[std::size_t(m_count++)] = withKind(toTwips(position, unit));
        return true;
    }

    void Set(int index, std::int32_t position, int unit) override {
        if (!valid(index)) return;
        m_positions[std::size_t(index - 1)] = toTwips(position, unit);
    }

    void Delete(int index) override {
        if (!valid(index)) return;
        std::copy(m_positions.begin() + index, m_positions.begin() + m_count,
                  m_positions.begin() + index - 1);
        m_positions[std::size_t(--m_count)] = 0;
    }

    void Clear() override {
        // Kept, so that a stop added again at the same place is again the kind it was.
        m_cleared.assign(m_positions.begin(), m_positions.begin() + m_count);
        m_count = 0;
    }

    int Count() override { return m_count; }

    std::int32_t Get(int index, int unit) override {
        if (!valid(index)) return 0;
        // Stops read from a document may carry alignment and leader bits above the position.
        const std::int32_t twips = m_positions[std::size_t(index - 1)] & kTabPositionMask;
        return twipsToUnit(twips, resolveUnit(m_edit, unit));
    }

    bool Apply() override {
        if (!hasWindow()) return false;
        ParaFormat2 pf;
        pf.cbSize = kParaFormat2Size;
        pf.dwMask = PFM_TABSTOPS;
        pf.cTabCount = std::int16_t(m_count);
        std::copy_n(m_positions.begin(), m_count, pf.rgxTabs);
        const bool accepted = m_edit.GetHwnd()->setParaFormat(pf);
        if (accepted) m_control.NotifySink(NotifyFlag::ParaFormat);
        return accepted;
    }

    bool Read() override {
        if (!hasWindow()) return false;
        ParaFormat2 pf;
        pf.cbSize = kParaFormat2Size;
        pf.dwMask = PFM_TABSTOPS;
        if (m_edit.GetHwnd()->getParaFormat(pf) == 0) {
            m_count = 0;
            return false;
        }
        m_count = std::clamp<int>(pf.cTabCount, 0, kMaxTabStops);
        m_cleared.clear();
        m_positions.fill(0);
        std::copy_n(pf.rgxTabs, m_count, m_positions.begin());
        return true;
    }

private:
    bool hasWindow() const { return m_edit.GetHwnd() && m_control.HasWindow(); }
    bool valid(int index) const { return index >= 1 && index <= m_count; }
    std::int32_t toTwips(std::int32_t position, int unit) {
        return unitToTwips(position, resolveUnit(m_edit, unit));
    }

    // A stop at the place of one taken away by the last Clear keeps that stop's alignment and
    // leader: editing a list of positions does not turn a decimal or right stop into a left one.
    std::int32_t withKind(std::int32_t twips) const {
        for (std::int32_t stop : m_cleared)
            if ((stop & kTabPositionMask) == twips) return stop;
        return twips;
    }

    IRichTextControl& m_control;
    IRichTextEdit& m_edit;
    std::array<std::int32_t, kMaxTabStops> m_positions{};
    int m_count = 0;
    std::vector<std::int32_t> m_cleared; // the stops the last Clear took away, kinds and all
};

} // namespace

std::unique_ptr<ITabStops> makeTabStops(IRichTextControl& control, IRichTextEdit& edit, ITabStops* from) {
    auto stops = std::make_unique<TabStops>(control, edit);
    if (auto* ours = dynamic_cast<TabStops*>(from)) {
        stops->copyFrom(*ours);
    } else if (from) {
        for (int i = 1; i <= from->Count(); ++i)
            stops->Add(from->Get(i, kTwips), kTwips);
    } else {
        stops->Read();
    }
    return stops;
}

} // namespace richtext
