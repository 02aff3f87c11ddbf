// A control kind written outside the runtime, as the rich-text host will be: it derives from
// Control using only the header's extension surface, is registered with the factory, and windows
// built from a description then make it and drive it through the hooks the header documents.
#include "platform/control.h"
#include "platform/control_factory.h"
#include "platform/controls.h"
#include "platform/window.h"
#include "window_test_support.h"

#include <QLabel>

#include <string>
#include <type_traits>
#include <vector>

using namespace platform;

namespace {

// Only a window can make the key to the window-only operations.
static_assert(!std::is_default_constructible_v<WindowKey>);

// Logs each hook the runtime calls, so the tests can compare the order of calls against an
// expected list.
class OutsideKind : public Control {
public:
    OutsideKind(Window& window, const ControlDesc& desc, std::vector<std::string>& log)
        : Control(window, desc), m_log(log) {}

    // Answers a fixed number for Interface, which the test reads back through window.property, and
    // leaves every other property to the base.
    PropValue getProperty(PropId id) const override {
        return id == PropId::Interface ? PropValue(4321) : Control::getProperty(id);
    }
    // Logs the property number before the base handles it, so in the log "set N" comes before the
    // hook the base then calls, such as "set FontName" followed by "font ...".
    void setProperty(PropId id, const PropValue& value) override {
        m_log.push_back("set " + std::to_string(int(id)));
        Control::setProperty(id, value);
    }
    // Copies the bound variable into the label, and only when a variable is bound.
    void display() override {
        if (auto* label = qobject_cast<QLabel*>(widget()); label && variable().isBound())
            label->setText(QString::fromStdString(variable().text()));
    }
    // Copies the label's text back into the variable; the test reads the result from the bound
    // C-string buffer.
    void update() override {
        if (auto* label = qobject_cast<QLabel*>(widget())) variable().setText(label->text().toStdString());
    }
    bool editActionAvailable(int action) const override { return action == EditAction::Copy; }
    // The user did something worth telling the procedure.
    void userAccepts() { accepted(); }
    std::string shownText() const { return text(); }

protected:
    // The label is made on the surface widget, and the test expects its parent to be the window's
    // own widget.
    QWidget* makeWidget(QWidget* surface) override {
        m_log.push_back("make");
        return new QLabel(surface);
    }
    void afterCreate() override { m_log.push_back("after create"); }
    void applyText() override { m_log.push_back("text " + text()); }
    // Calls the base first so the logged family is the font the base has just applied.
    void applyFont() override {
        Control::applyFont();
        m_log.push_back("font " + font().family().toStdString());
    }
    void applyEnabled() override {
        Control::applyEnabled();
        m_log.push_back(isDisabled() ? "disabled" : "enabled");
    }
    void hiddenChanged() override { m_log.push_back(isHidden() ? "hidden" : "shown"); }
    // The base places the widget; the log records only x and y, already converted to pixels.
    void applyGeometry(const QRect& rect) override {
        Control::applyGeometry(rect);
        m_log.push_back("geometry " + std::to_string(rect.x()) + "," + std::to_string(rect.y()));
    }
    void applyLook() override { m_log.push_back(isFlat() ? "look flat" : "look"); }

private:
    std::vector<std::string>& m_log;
};

// Only the richtext entry is made by the registered kind. It has its own font, which the creation
// log is expected to show in place of the window's font.
const char* kHostWindow = R"({
  "title": "Host", "at": [0, 0, 200, 100], "font": { "name": "MS Sans Serif", "size": 8 },
  "controls": [
    { "kind": "string", "use": "?LABEL", "at": [5, 5, 50, 10], "text": "Label" },
    { "kind": "richtext", "use": "?LOC:RTF", "at": [10, 20, 120, 60], "text": "T",
      "font": { "name": "Liberation Serif" } }
  ]
})";

// Each test parses the description again, so it gets a fresh desc and an empty log.
class ControlKindTest : public platformtest::ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        std::string error;
        auto parsed = parseWindowDescription(kHostWindow, &error);
        ASSERT_TRUE(parsed) << error;
        desc = *parsed;
    }
    // The lambda captures the fixture, so every OutsideKind it makes writes to the same log.
    ControlMaker maker() {
        return [this](Window& w, const ControlDesc& d) { return std::make_unique<OutsideKind>(w, d, log); };
    }
    WindowDesc desc;
    std::vector<std::string> log;
};

} // namespace

TEST_F(ControlKindTest, ARegisteredKindIsMadeForItsDescriptionsAndDrivenThroughItsHooks) {
    // The registration lasts only while scoped exists, and windows opened in that time make
    // OutsideKind for richtext.
    ScopedControlKind scoped(ControlKind::RichText, maker());
    Window window;
    ASSERT_TRUE(window.open(desc));
    const int n = window.controlNumber("?LOC:RTF");
    auto* host = dynamic_cast<OutsideKind*>(window.control(n));
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->widget(), nullptr);
    EXPECT_EQ(host->widget()->parentWidget(), window.widget());
    // Other kinds of the same window stay the runtime's own.
    EXPECT_NE(dynamic_cast<StringControl*>(window.control(window.controlNumber("?LABEL"))), nullptr);

    // Creation: widget, font, place, text, enabled state and look, then afterCreate, in that order.
    const std::string placed =
        "geometry " + std::to_string(window.toPixelsX(10)) + "," + std::to_string(window.toPixelsY(20));
    // Geometry is logged in pixels, which is why placed is built with toPixelsX and toPixelsY.
    const std::vector<std::string> created = {"make", "font Liberation Serif", placed, "text T", "enabled",
                                              "look", "after create"};
    EXPECT_EQ(log, created);
    EXPECT_EQ(host->pixelRect().topLeft(), QPoint(window.toPixelsX(10), window.toPixelsY(20)));

    // Properties by number: the kind's own, and the base's for the rest.
    EXPECT_EQ(window.property(n, PropId::Interface).toInt(), 4321);
    EXPECT_EQ(window.property(n, PropId::Type).toInt(), int(ControlKind::RichText));
    EXPECT_EQ(window.property(n, PropId::Text).toText(), "T");

    // Display and update through the bound variable.
    char buffer[16] = "from variable";
    window.bind("?LOC:RTF", BoundVariable::cstring(buffer, sizeof buffer));
    window.display(n);
    EXPECT_EQ(qobject_cast<QLabel*>(host->widget())->text(), "from variable");
    qobject_cast<QLabel*>(host->widget())->setText("typed");
    window.update(n);
    EXPECT_STREQ(buffer, "typed");

    EXPECT_TRUE(host->editActionAvailable(EditAction::Copy));
    EXPECT_FALSE(host->editActionAvailable(EditAction::Paste));

    // Clearing the log leaves only the calls made by the hide, enable and property steps below for
    // comparison.
    log.clear();
    window.hide(n);
    EXPECT_FALSE(host->widget()->isVisible());
    window.unhide(n);
    window.disable(n);
    EXPECT_FALSE(host->widget()->isEnabled());
    window.enable(n);
    window.setProperty(n, PropId::FontName, "DejaVu Sans");
    window.setProperty(n, PropId::Flat, 1);
    window.setProperty(n, PropId::Text, "U");
    EXPECT_EQ(host->shownText(), "U");
    // With pixels on, XPos 7 is taken as a pixel value, so the geometry shows x 7 while y stays
    // the converted 20.
    window.setPixels(true);
    window.setProperty(n, PropId::XPos, 7);
    const std::string set = "set ";
    const std::vector<std::string> driven = {"hidden",
                                             "shown",
                                             "disabled",
                                             "enabled",
                                             set + std::to_string(int(PropId::FontName)),
                                             "font DejaVu Sans",
                                             set + std::to_string(int(PropId::Flat)),
                                             "look flat",
                                             set + std::to_string(int(PropId::Text)),
                                             "text U",
                                             set + std::to_string(int(PropId::XPos)),
                                             "geometry 7," + std::to_string(window.toPixelsY(20))};
    EXPECT_EQ(log, driven);

    // The kind's own events reach the window's procedure.
    ASSERT_TRUE(window.nextEvent());
    EXPECT_EQ(window.event(), Event::OpenWindow);
    host->userAccepts();
    ASSERT_TRUE(window.nextEvent());
    EXPECT_EQ(window.accepted(), n);
}

TEST_F(ControlKindTest, WithoutTheRegistrationTheRuntimeSlotIsMade) {
    {
        ScopedControlKind scoped(ControlKind::RichText, maker());
        Window window;
        ASSERT_TRUE(window.open(desc));
        EXPECT_NE(dynamic_cast<OutsideKind*>(window.control(window.controlNumber("?LOC:RTF"))), nullptr);
    }
    Window window;
    ASSERT_TRUE(window.open(desc));
    EXPECT_NE(dynamic_cast<RichTextSlot*>(window.control(window.controlNumber("?LOC:RTF"))), nullptr);
    // A registration that answers no control leaves the runtime's own kind in place.
    ScopedControlKind none(ControlKind::RichText, [](Window&, const ControlDesc&) { return nullptr; });
    Window third;
    ASSERT_TRUE(third.open(desc));
    EXPECT_NE(dynamic_cast<RichTextSlot*>(third.control(third.controlNumber("?LOC:RTF"))), nullptr);
}
