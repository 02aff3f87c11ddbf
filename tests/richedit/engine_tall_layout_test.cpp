// A document taller than the page QTextEdit gives its text (one endless page, 8,388,607 px: the
// largest QFixed) is laid out to its end in a shown engine window, and again after the window is
// resized while it shows the end. Qt's layout cannot move past that page's bottom: a line that
// crosses it was sent to a next page that never came, and the layout spun there for ever. A few
// paragraphs with large spacing reach the height that some 30 MB of ordinary text does.
//
// The layout runs in a child process under an alarm, so that the fault fails the test instead of
// hanging it. The child is started afresh rather than forked: a fork copies the process without
// its other threads, and a lock one of them held (Qt's font and image threads, after an earlier
// test in the same process drew something) would never be released in the child.
#include "engine_fixture.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace enginetest {
namespace {

constexpr qreal kEndlessPageHeight = 8388607;

std::string tallRtf(const std::string& paragraphFormat, int paragraphs) {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}";
    for (int i = 0; i < paragraphs; ++i)
        rtf += "\\pard" + paragraphFormat + " paragraph " + std::to_string(i) + "\\par\r\n";
    return rtf + "}";
}

bool laidOut(const QTextBlock& block) {
    return block.layout() && block.layout()->lineCount() > 0;
}

enum Outcome { kLaidOut = 0, kOutOfOrder = 2, kNotTallEnough = 3 };

// Lets the window's layout run from its timer until the last paragraph has its lines.
void layOutFromTheTimer(QTextDocument& document) {
    for (int round = 0; round < 100000 && !laidOut(document.lastBlock()); ++round)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Exits with kLaidOut when every paragraph lies below the one before it and the last one below the
// endless page's bottom.
[[noreturn]] void checkLayout(QTextDocument& document) {
    QAbstractTextDocumentLayout& layout = *document.documentLayout();
    qreal previousTop = -1;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        const qreal top = layout.blockBoundingRect(b).top();
        if (!laidOut(b) || top <= previousTop) std::_Exit(kOutOfOrder);
        previousTop = top;
    }
    std::_Exit(previousTop > kEndlessPageHeight ? kLaidOut : kNotTallEnough);
}

[[noreturn]] void layOutToTheEnd(const std::string& rtf, bool resizeAtTheEnd) {
    alarm(60);
    RichEditWindow window(nullptr, ES_MULTILINE);
    window.exLimitText(-1);
    window.resize(640, 480);
    window.show();
    QApplication::processEvents();
    streamInString(window, SF_RTF, rtf);
    QTextDocument& document = *window.document();
    layOutFromTheTimer(document);
    if (resizeAtTheEnd) {
        // QTextEdit relays out at once the part in view, which here lies below the endless page.
        QScrollBar* bar = window.verticalScrollBar();
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        window.resize(500, 480);
        QApplication::processEvents();
        layOutFromTheTimer(document);
    }
    checkLayout(document);
}

void expectLaidOutToTheEnd(const char* name, const std::string& rtf) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool resize : {false, true})
        EXPECT_EXIT(layOutToTheEnd(rtf, resize), ::testing::ExitedWithCode(kLaidOut), "")
            << name << (resize ? ", resized at the end" : "");
}

// Spacing in twips: 150,000 is 10,000 px, so 1,000 paragraphs stand 10 M px tall.
TEST(EngineTallLayout, ADocumentTallerThanQtsEndlessPageIsLaidOutToItsEnd) {
    expectLaidOutToTheEnd("space after", tallRtf("\\sa150000", 1000));
    expectLaidOutToTheEnd("exact line spacing", tallRtf("\\sl-150000\\slmult0", 1000));
}

TEST(EngineTallLayout, ParagraphsWithLargeSpaceBeforeAreLaidOutToTheEnd) {
    expectLaidOutToTheEnd("space before", tallRtf("\\sb150000", 1000));
}

} // namespace
} // namespace enginetest
