// The Paragraph Indents dialog: first-line, left and right indents of the selected paragraphs in a
// unit of the user's choice. The left indent is shown from the margin (the control keeps it from
// the first line), and OK stores the unit chosen in the control, so the Tabs dialog opens in it next.
#include "editor/rtf_editor.h"

#include "platform/window.h"

namespace editor {

namespace {

namespace Event = platform::Event;

constexpr const char* kIndentsWindow = "P21$W";

} // namespace

void RtfEditorClass::ParagraphIndents() {
    if (!PROPS) return;
    std::uint8_t unit = std::uint8_t(PROPS->GetUnit());
    std::int32_t first = 0, left = 0, right = 0;
    platform::Window w;
    if (!w.open(QString::fromLatin1(kIndentsWindow))) return;
    const int unitList = w.controlNumber("?UNIT");
    w.bind(unitList, platform::BoundVariable::byte(unit));
    w.bind("?FIRST", platform::BoundVariable::longInt(first));
    w.bind("?LEFT", platform::BoundVariable::longInt(left));
    w.bind("?RIGHT", platform::BoundVariable::longInt(right));
    std::uint8_t previousUnit = unit;
    PROPS->GetIndents(&left, &right, &first, 0);
    left += first;
    w.display();
    const int ok = w.controlNumber("?OK");
    const int cancel = w.controlNumber("?CANCEL");

    while (w.nextEvent()) {
        if (w.field() == unitList && (w.event() == Event::NewSelection || w.event() == Event::Accepted)) {
            w.update();
            if (unit != previousUnit) {
                for (std::int32_t* value : {&left, &right, &first})
                    *value = FromTwips(ToTwips(*value, previousUnit), unit);
                previousUnit = unit;
                w.display();
            }
            continue;
        }
        const int accepted = w.accepted();
        if (accepted == ok) {
            w.update();
            left -= first;
            PROPS->SetUnit(unit);
            PROPS->SetIndents(left, right, first, 0);
            w.post(Event::CloseWindow);
        } else if (accepted == cancel) {
            w.post(Event::CloseWindow);
        }
    }
    w.close();
}

} // namespace editor
