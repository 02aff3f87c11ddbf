// Rich-text controls on a small test report: a control whose text fits, one that may grow and
// hands the report its extension record, and one that may not and stops at the bands that fit.
// The report draws on an image (and on a PDF writer), where the ink shows what was rendered.
#include "richtext/host_control.h"
#include "richtext/rich_text_control.h"
#include "tests/support/printed_pdf.h"

#include "platform/control_factory.h"
#include "platform/report.h"
#include "platform/window.h"
#include "platform/window_description.h"

#include <QImage>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace {

// The report has four rich-text controls stacked down the page, and only ?GROWS may grow. SetUp
// fills ?FITS, ?GROWS and ?CUT, so ?EMPTY stays without text, which AnEmptyControlRendersNothing
// relies on.
constexpr const char* kReport = R"({
  "title": "Test report", "report": true, "at": [0, 0, 260, 300], "font": { "name": "Arial", "size": 10 },
  "controls": [
    { "kind": "richtext", "use": "?FITS", "at": [10, 10, 200, 30] },
    { "kind": "richtext", "use": "?GROWS", "at": [10, 50, 200, 20], "grow": true },
    { "kind": "richtext", "use": "?CUT", "at": [10, 80, 200, 20] },
    { "kind": "richtext", "use": "?EMPTY", "at": [10, 110, 200, 20] }
  ]
})";

std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "Line " + std::to_string(i) + (i < count ? "\r" : "");
    return text;
}

// Rows from `top` (inclusive) to `bottom` (exclusive) that have ink on them.
int inkedRows(const QImage& image, int top, int bottom) {
    // A row counts once, at its first pixel darker than mid grey (qGray below 128). The range is
    // clamped to the image, so bounds past the page are harmless.
    int rows = 0;
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ++rows;
                break;
            }
    return rows;
}

// Scans upward from the bottom row, so the first dark pixel found is the lowest ink. A blank page
// gives -1.
int lastInkedRow(const QImage& image) {
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) return y;
    return -1;
}

// Members are built in declaration order: the rich-text kind is registered before the window
// exists, and the report takes the window and the page before SetUp opens the window.
class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The page starts white, so any dark pixel a test finds was drawn by the render.
        page.fill(Qt::white);
        std::string error;
        auto desc = platform::parseWindowDescription(kReport, &error);
        ASSERT_TRUE(desc) << error;
        ASSERT_TRUE(desc->report);
        ASSERT_TRUE(window.open(*desc));
        // Text can only be set once open() has created the controls.
        setText("?FITS", "Short text");
        setText("?GROWS", numberedLines(12));
        setText("?CUT", numberedLines(12));
    }
    void TearDown() override { window.close(); }

    // The Interface property carries the control's interface address as an integer, which is
    // turned back into a pointer through intptr_t.
    richtext::IRichTextControl* host(const char* use) {
        const std::int64_t address =
            window.property(window.controlNumber(use), platform::PropId::Interface).toInt();
        return reinterpret_cast<richtext::IRichTextControl*>(static_cast<std::intptr_t>(address));
    }
    void setText(const char* use, const std::string& text) {
        host(use)->ReplaceSelection(text);
        // Clearing the modified flag lets the tests check that rendering leaves the text
        // unmodified.
        host(use)->GetEdit()->SetModified(false);
    }
    QRect place(const char* use) { return window.control(window.controlNumber(use))->pixelRect(); }
    // Returns whether the report rendered the control; fitted reports whether its text fitted the
    // control's place.
    bool renderOne(const char* use, bool& fitted) {
        return report.renderControl(window.controlNumber(use), &fitted);
    }

    platform::ScopedControlKind kind{platform::ControlKind::RichText, richtext::makeRichTextControl};
    QImage page{QSize(700, 1400), QImage::Format_RGB32};
    platform::Window window;
    platform::Report report{window, page};
};

} // namespace

TEST_F(ReportTest, TheControlsKnowTheyAreOnAReport) {
    auto* control = dynamic_cast<richtext::RichTextControl*>(window.control(window.controlNumber("?FITS")));
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->reportMode());
    EXPECT_EQ(control->GetDeviceDC(richtext::kPrinterDevice), &page);
    EXPECT_EQ(platform::Report::of(window), &report);
}

TEST_F(ReportTest, AControlThatFitsRendersInItsPlaceAndStatesTheExtentUsed) {
    bool fitted = false;
    ASSERT_TRUE(renderOne("?FITS", fitted));
    EXPECT_TRUE(fitted);
    EXPECT_TRUE(report.extensions().empty());
    ASSERT_TRUE(report.extentUsed().has_value());
    const QRect fits = place("?FITS");
    EXPECT_GT(inkedRows(page, fits.top(), fits.bottom()), 5);
    // No ink below the control: the short text stayed inside its place.
    EXPECT_EQ(inkedRows(page, fits.bottom(), page.height()), 0);
    EXPECT_EQ(inkedRows(page, 0, fits.top()), 0);
    EXPECT_FALSE(host("?FITS")->GetEdit()->IsModified());
}

TEST_F(ReportTest, AControlThatMayGrowTakesAllItsTextAndHandsOverTheHeightItAdded) {
    bool fitted = true;
    ASSERT_TRUE(renderOne("?GROWS", fitted));
    EXPECT_FALSE(fitted);
    ASSERT_EQ(report.extensions().size(), 1u);
    const platform::ReportExtension& extension = *report.extensions()[0];
    const QRect grows = place("?GROWS");
    EXPECT_EQ(extension.top, grows.top());
    EXPECT_EQ(extension.bottom, grows.bottom());
    // Twelve lines of ten points need well over the twenty dialog units the control has.
    EXPECT_GT(extension.heightToAdd, grows.height());
    // The lowest ink should lie near the grown bottom (top, plus height, plus the added height),
    // within 16 pixels for the descent of the last line.
    EXPECT_NEAR(lastInkedRow(page), grows.top() + grows.height() + extension.heightToAdd, 16);
    EXPECT_FALSE(host("?GROWS")->GetEdit()->IsModified());
}

TEST_F(ReportTest, AControlThatMayNotGrowRendersTheBandsThatFitAndIsFitted) {
    bool fitted = false;
    ASSERT_TRUE(renderOne("?CUT", fitted));
    EXPECT_TRUE(fitted);
    EXPECT_TRUE(report.extensions().empty());
    const QRect cut = place("?CUT");
    // cut.bottom() + 1 includes the control's last row; ink below it would mean bands past the
    // control's place were drawn.
    EXPECT_GT(inkedRows(page, cut.top(), cut.bottom() + 1), 5);
    EXPECT_EQ(inkedRows(page, cut.bottom() + 1, page.height()), 0);
    ASSERT_TRUE(report.extentUsed().has_value());
}

TEST_F(ReportTest, AnEmptyControlRendersNothing) {
    bool fitted = false;
    EXPECT_FALSE(renderOne("?EMPTY", fitted));
    EXPECT_EQ(lastInkedRow(page), -1);
}

TEST_F(ReportTest, WhatFollowsAGrownControlMovesDown) {
    // Renders the whole report, so the extension from ?GROWS moves ?CUT down by heightToAdd.
    ASSERT_TRUE(report.render());
    ASSERT_EQ(report.extensions().size(), 1u);
    // ?CUT starts below everything ?GROWS rendered, as far down as ?GROWS grew.
    const QRect cut = place("?CUT");
    const int added = report.extensions()[0]->heightToAdd;
    // The gap between the grown ?GROWS and the moved ?CUT, two rows short of ?CUT's top, must stay
    // blank.
    EXPECT_EQ(inkedRows(page, place("?GROWS").bottom() + added + 1, cut.top() + added - 2), 0);
    EXPECT_GT(inkedRows(page, cut.top() + added, cut.bottom() + added + 1), 5);
}

TEST_F(ReportTest, AReportGoesToAnyDeviceAPdfWriterToo) {
    ASSERT_TRUE(testsupport::popplerInstalled());
    testsupport::TempDir dir;
    const std::filesystem::path pdf = dir.path() / "report.pdf";
    QPdfWriter writer(QString::fromStdString(pdf.string()));
    // As in the fixture, the report is built before the window opens, so the reopened controls
    // draw onto the PDF writer.
    window.close();
    platform::Report onPaper(window, writer);
    std::string error;
    ASSERT_TRUE(window.open(*platform::parseWindowDescription(kReport, &error)));
    setText("?FITS", "Short text");
    setText("?GROWS", numberedLines(12));
    ASSERT_TRUE(onPaper.render());
    const std::string text = testsupport::pdfPageText(pdf, 1);
    EXPECT_NE(text.find("Short text"), std::string::npos) << text;
    EXPECT_NE(text.find("Line 12"), std::string::npos) << text;
}
