// Stand-in tab-stop list until the real one lands: it holds no stops and never touches the engine.
// Delete this file when tab_stops.cpp defines makeTabStops.
#include "richtext/format_interfaces.h"

namespace richtext {

namespace {

class NeutralTabStops final : public ITabStops {
public:
    bool Add(std::int32_t, int) override { return false; }
    void Set(int, std::int32_t, int) override {}
    void Delete(int) override {}
    void Clear() override {}
    int Count() override { return 0; }
    std::int32_t Get(int, int) override { return 0; }
    bool Apply() override { return false; }
    bool Read() override { return false; }
};

} // namespace

std::unique_ptr<ITabStops> makeTabStops(IRichTextEdit&, ITabStops*) {
    return std::make_unique<NeutralTabStops>();
}

} // namespace richtext
