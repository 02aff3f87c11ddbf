// The report owner: a description that declares itself a report, controls rendered in order at the
// output position, and extension records that move what follows down.
#include "platform/control.h"
#include "platform/control_factory.h"
#include "platform/report.h"
#include "platform/window.h"
#include "platform/window_description.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Draws a black bar `bandHeight` device pixels tall per band, `bands` of them; grows when its
// bands need more than its place.
class BarControl final : public Control {
public:
    BarControl(Window& window, const ControlDesc& desc) : Control(window, desc) {}
    bool RenderToReport(QPainter* output, QPaintDevice*, bool& fitted) override {
        Report* report = Report::of(window());
        if (!report) return false;
        report->beforeRender(*this);
        output->setBrush(Qt::red); // the report keeps this to the control
        const int bands = std::stoi(description().text);
        for (int i = 0; i < bands; ++i) {
            output->fillRect(QRect(report->outputPosition(*this), QSize(20, 10)), Qt::black);
            report->advance(10);
        }
        fitted = bands * 10 <= pixelRect().height();
        if (!fitted) {
            auto extension = std::make_unique<ReportExtension>();
            extension->top = pixelRect().top();
            extension->bottom = pixelRect().bottom();
            extension->heightToAdd = bands * 10 - pixelRect().height();
            report->extend(std::move(extension));
        }
        report->afterRender(*this);
        return bands > 0;
    }

protected:
    QWidget* makeWidget(QWidget* surface) override { return new QWidget(surface); }
};

std::unique_ptr<Control> makeBar(Window& window, const ControlDesc& desc) {
    return std::make_unique<BarControl>(window, desc);
}

// Three bar controls of ten dialog units, needing 3, 6 and 1 bands of ten pixels.
constexpr const char* kReport = R"({
  "title": "Bars", "report": true, "at": [0, 0, 200, 200],
  "controls": [
    { "kind": "richtext", "use": "?ONE", "at": [0, 0, 20, 10], "text": "3" },
    { "kind": "richtext", "use": "?TWO", "at": [0, 20, 20, 10], "text": "6" },
    { "kind": "richtext", "use": "?THREE", "at": [0, 40, 20, 10], "text": "1" }
  ]
})";

// The rows of the image's first column that are black.
std::vector<int> blackRows(const QImage& image) {
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(5, y) == Qt::black) rows.push_back(y);
    return rows;
}

} // namespace

TEST(Report, ADescriptionDeclaresItselfAReport) {
    auto report = parseWindowDescription(kReport);
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->report);
    auto window = parseWindowDescription(R"({ "title": "Plain", "at": [0, 0, 10, 10], "controls": [] })");
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->report);
}

TEST(Report, ControlsRenderInOrderAndAGrownOneMovesTheRestDown) {
    ScopedControlKind kind{ControlKind::RichText, makeBar};
    QImage page(QSize(100, 600), QImage::Format_RGB32);
    page.fill(Qt::white);
    Window window;
    Report report(window, page);
    ASSERT_TRUE(window.open(*parseWindowDescription(kReport)));
    EXPECT_EQ(Report::of(window), &report);
    ASSERT_TRUE(report.render());

    const QRect one = window.control(1)->pixelRect(), two = window.control(2)->pixelRect(),
                three = window.control(3)->pixelRect();
    ASSERT_EQ(report.extensions().size(), 2u); // ?ONE and ?TWO need more than their place
    const int addedByOne = 30 - one.height(), addedByTwo = 60 - two.height();
    EXPECT_EQ(report.extensions()[0]->heightToAdd, addedByOne);
    EXPECT_EQ(report.extensions()[1]->heightToAdd, addedByTwo);
    EXPECT_EQ(report.extensions()[1]->top, two.top());

    const std::vector<int> rows = blackRows(page);
    ASSERT_EQ(rows.size(), std::size_t(30 + 60 + 10));
    EXPECT_EQ(rows.front(), one.top());
    // ?TWO starts at its place moved down by what ?ONE added (never over ?ONE's bars).
    EXPECT_EQ(rows[30], std::max(one.top() + 30, two.top() + addedByOne));
    EXPECT_EQ(rows[90], std::max(rows[89] + 1, three.top() + addedByOne + addedByTwo));
    window.close();
}

TEST(Report, AWindowWithoutAReportHasNone) {
    Window window;
    EXPECT_EQ(Report::of(window), nullptr);
    {
        QImage page(10, 10, QImage::Format_RGB32);
        Report report(window, page);
        EXPECT_EQ(Report::of(window), &report);
    }
    EXPECT_EQ(Report::of(window), nullptr);
}
