// The text limit's question: before an insertion that does not fit, the engine tells its listener
// how many characters the insertion holds and how many fit (cut back to a whole character), with
// nothing changed yet, and does as answered: what fits as one undo step, or nothing at all. Typing
// goes in whole or not at all. The cut itself: counting and cutting agree on every model.
#include "engine_fixture.h"

#include "base/clipboard_formats.h"
#include "richedit/text_fit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

#include <climits>
#include <ctime>

namespace enginetest {
namespace {

using Source = TextLimitQuery::Source;

// Answers every question alike and keeps what it was asked, and the text the window held then.
class Answering : public Recorder {
public:
    explicit Answering(TextLimitAnswer answer) : m_answer(answer) {}
    void watch(RichEditWindow* window) { m_window = window; }
    TextLimitAnswer onTextLimit(const TextLimitQuery& query) override {
        asked.push_back(query);
        textWhenAsked.push_back(m_window ? m_window->getTextRange(0, -1) : std::string());
        return m_answer;
    }
    std::vector<TextLimitQuery> asked;
    std::vector<std::string> textWhenAsked;

private:
    TextLimitAnswer m_answer;
    RichEditWindow* m_window = nullptr;
};

void typeText(RichEditWindow& w, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair arrives as one key, as a keyboard sends it.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text.mid(i, n));
        QApplication::sendEvent(&w, &press);
        i += n - 1;
    }
}

// The ways a whole text is inserted at the selection, and what the engine calls them.
struct Insertion {
    const char* name;
    Source source;
    void (*insert)(RichEditWindow& w, const std::string& utf8);
};

const std::vector<Insertion>& insertions() {
    static const std::vector<Insertion> all = {
        {"paste text", Source::Paste,
         [](RichEditWindow& w, const std::string& t) {
             QApplication::clipboard()->setText(QString::fromStdString(t));
             w.paste();
         }},
        {"paste RTF", Source::Paste,
         [](RichEditWindow& w, const std::string& t) {
             auto* mime = new QMimeData;
             mime->setData(QString::fromLatin1(base::kMimeRtf), QByteArray::fromStdString(rtfOf(t)));
             QApplication::clipboard()->setMimeData(mime);
             w.paste();
         }},
        {"drop", Source::Drop,
         [](RichEditWindow& w, const std::string& t) { dropText(w, QString::fromStdString(t)); }},
        {"replace selection", Source::Program,
         [](RichEditWindow& w, const std::string& t) { w.replaceSel(t, true); }},
        {"replace selection without undo", Source::Program,
         [](RichEditWindow& w, const std::string& t) { w.replaceSel(t, false); }},
    };
    return all;
}

struct Fixture {
    explicit Fixture(TextLimitAnswer answer, int limit, const std::string& text) : listener(answer) {
        w.resize(300, 100);
        w.setListener(&listener);
        w.setEventMask(ENM_CHANGE | ENM_SELCHANGE);
        listener.watch(&w);
        w.exLimitText(limit);
        streamInString(w, SF_TEXT, text);
        w.setSel(int(text.size()), int(text.size()));
        listener.seen.clear();
    }
    RichEditWindow w;
    Answering listener;
};

TEST(EngineTextLimit, AnInsertionThatDoesNotFitIsAskedAboutFirstAndDoneAsAnswered) {
    for (const Insertion& insertion : insertions()) {
        for (TextLimitAnswer answer : {TextLimitAnswer::InsertWhatFits, TextLimitAnswer::InsertNothing}) {
            const bool whatFits = answer == TextLimitAnswer::InsertWhatFits;
            SCOPED_TRACE(std::string(insertion.name) + (whatFits ? ", what fits" : ", nothing"));
            Fixture f(answer, 6, "abcd");
            insertion.insert(f.w, "12345");
            ASSERT_EQ(f.listener.asked.size(), 1u);
            EXPECT_EQ(f.listener.asked[0].source, insertion.source);
            EXPECT_EQ(f.listener.asked[0].wanted, 5);
            EXPECT_EQ(f.listener.asked[0].fits, 2);
            EXPECT_EQ(f.listener.textWhenAsked[0], "abcd") << "asked before anything changed";
            EXPECT_EQ(f.listener.count(EN_MAXTEXT), 1);
            if (!whatFits) {
                EXPECT_EQ(f.w.getTextRange(0, -1), "abcd");
                EXPECT_EQ(f.listener.count(EN_CHANGE), 0);
                EXPECT_FALSE(f.w.getModify());
                EXPECT_FALSE(f.w.canUndo());
                continue;
            }
            EXPECT_EQ(f.w.getTextRange(0, -1), "abcd12");
            EXPECT_EQ(f.listener.count(EN_CHANGE), 1);
            if (!f.w.canUndo()) continue; // the insertion that asked for no undo
            ASSERT_TRUE(f.w.undo());
            EXPECT_EQ(f.w.getTextRange(0, -1), "abcd") << "one step";
            EXPECT_FALSE(f.w.canUndo());
        }
    }
}

TEST(EngineTextLimit, AnInsertionThatFitsAsksNothing) {
    for (const Insertion& insertion : insertions()) {
        SCOPED_TRACE(insertion.name);
        Fixture f(TextLimitAnswer::InsertNothing, 6, "abcd");
        insertion.insert(f.w, "12");
        EXPECT_EQ(f.w.getTextRange(0, -1), "abcd12");
        if (insertion.source == Source::Drop) continue; // a drop goes in beside the selection
        // What an insertion replaces makes room for it.
        f.w.setSel(0, 4);
        insertion.insert(f.w, "wxyz");
        EXPECT_EQ(f.w.getTextRange(0, -1), "wxyz12");
        EXPECT_TRUE(f.listener.asked.empty());
        EXPECT_EQ(f.listener.count(EN_MAXTEXT), 0);
    }
}

// The cut never splits a surrogate pair, however the text arrives; the count says so beforehand.
TEST(EngineTextLimit, TheCutFallsBeforeASurrogatePairItWouldSplit) {
    const std::string text = "ab\xF0\x9F\x98\x80"
                             "cd"; // a, b, U+1F600 (two units), c, d
    for (const Insertion& insertion : insertions()) {
        SCOPED_TRACE(insertion.name);
        Fixture f(TextLimitAnswer::InsertWhatFits, 3, "");
        insertion.insert(f.w, text);
        ASSERT_EQ(f.listener.asked.size(), 1u);
        EXPECT_EQ(f.listener.asked[0].wanted, 6);
        EXPECT_EQ(f.listener.asked[0].fits, 2);
        EXPECT_EQ(f.w.getTextRange(0, -1), "ab");
    }
    // Room for the pair takes it whole.
    Fixture f(TextLimitAnswer::InsertWhatFits, 4, "");
    f.w.replaceSel(text, true);
    EXPECT_EQ(f.w.getTextRange(0, -1), "ab\xF0\x9F\x98\x80");
}

TEST(EngineTextLimit, TypingIsRefusedWholeWhateverTheAnswer) {
    struct Case {
        const char* name;
        void (*act)(RichEditWindow& w);
        TextLimitQuery query;
    };
    const Case cases[] = {
        {"a key", [](RichEditWindow& w) { typeText(w, "xy"); }, {Source::Typing, 1, 0}},
        {"a pair typed with room for half of it",
         [](RichEditWindow& w) {
             w.exLimitText(6);
             typeText(w, QString::fromUtf8("\xF0\x9F\x98\x80"));
         },
         {Source::Typing, 2, 0}},
        {"Return",
         [](RichEditWindow& w) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QApplication::sendEvent(&w, &press);
         },
         {Source::Typing, 1, 0}},
        {"an input-method commit",
         [](RichEditWindow& w) {
             w.exLimitText(6);
             QInputMethodEvent commit;
             commit.setCommitString("xyz");
             QApplication::sendEvent(&w, &commit);
         },
         {Source::Typing, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(TextLimitAnswer::InsertWhatFits, 5, "abcde");
        c.act(f.w);
        ASSERT_FALSE(f.listener.asked.empty());
        EXPECT_EQ(f.listener.asked[0].source, c.query.source);
        EXPECT_EQ(f.listener.asked[0].wanted, c.query.wanted);
        EXPECT_EQ(f.listener.asked[0].fits, c.query.fits);
        EXPECT_EQ(f.w.getTextRange(0, -1), "abcde");
        EXPECT_EQ(f.listener.count(EN_MAXTEXT), int(f.listener.asked.size()));
        EXPECT_EQ(f.listener.count(EN_CHANGE), 0);
    }
}

// A drop is read before Qt moves the caret to where it lands; plain text still takes the formats
// of that place, not of the caret's.
TEST(EngineTextLimit, DroppedTextTakesTheFormatsOfWhereItLands) {
    RichEditWindow w;
    w.resize(300, 100);
    streamInString(w, SF_RTF, "{\\rtf1 plain {\\b bold}}");
    w.setSel(0, 0);
    QMimeData mime;
    mime.setText("X");
    QPoint at;
    w.posFromChar(8, &at);
    at += QPoint(1, 3);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.viewport(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.viewport(), &drop);
    const std::string text = w.getTextRange(0, -1);
    const std::size_t x = text.find('X');
    ASSERT_NE(x, std::string::npos) << text;
    ASSERT_GT(x, 6u) << text;
    w.setSel(int(x), int(x) + 1);
    CharFormat2 format;
    w.getCharFormat(SCF_SELECTION, format);
    EXPECT_TRUE(format.dwEffects & CFE_BOLD);
}

// Without an answer of its own a listener keeps the plain rule, and so does a window without one.
TEST(EngineTextLimit, WithoutAnAnswerWhatFitsGoesIn) {
    Recorder plain;
    RichEditWindow w;
    w.setListener(&plain);
    w.exLimitText(3);
    QApplication::clipboard()->setText("12345");
    w.paste();
    EXPECT_EQ(w.getTextRange(0, -1), "123");
    EXPECT_EQ(plain.count(EN_MAXTEXT), 1);
    RichEditWindow alone;
    alone.exLimitText(2);
    alone.paste();
    EXPECT_EQ(alone.getTextRange(0, -1), "12");
}

// Finding out how much fits reads the clipboard once and costs the same per character at any size:
// four times the text costs about four times as much, not sixteen.
TEST(EngineTextLimit, FindingOutWhatFitsCostsInProportionToTheClipboardAndAsksOnce) {
    // The median of a few rounds. A paste's time also depends on whether its memory is fresh from the
    // system (page faults) or reused, which can change it several times over from one process to
    // the next: the small paste counts as at least 10 ms.
    auto secondsFor = [](int characters) {
        QString text;
        for (int i = 0; text.size() < characters; ++i)
            text += QStringLiteral("line of text %1\n").arg(i);
        text.truncate(characters);
        QApplication::clipboard()->setText(text);
        std::vector<double> rounds;
        for (int round = 0; round < 5; ++round) {
            Fixture f(TextLimitAnswer::InsertNothing, 1000, "");
            const std::clock_t start = std::clock();
            f.w.paste();
            rounds.push_back(double(std::clock() - start) / CLOCKS_PER_SEC);
            EXPECT_EQ(f.listener.asked.size(), 1u);
            EXPECT_EQ(f.listener.asked[0].wanted, characters);
            EXPECT_EQ(f.listener.asked[0].fits, 1000);
            EXPECT_EQ(f.w.getTextRange(0, -1), "");
        }
        std::sort(rounds.begin(), rounds.end());
        return rounds[rounds.size() / 2];
    };
    // Eight times the clipboard: a steady cost per character gives 8, a cost that grows with the
    // clipboard 64. The bound leaves room for caches and a machine running other tests beside this one.
    const double small = secondsFor(200000);
    const double large = secondsFor(1600000);
    EXPECT_LT(large, 24 * std::max(small, 0.01)) << small << " s, then " << large << " s";
}

// ---- the cut ----------------------------------------------------------------------------------

rtf::Document modelOf(std::initializer_list<std::initializer_list<const char*>> paragraphs) {
    rtf::Document model;
    model.paragraphs.clear();
    for (const auto& runs : paragraphs) {
        rtf::Paragraph p;
        for (const char* text : runs) {
            rtf::Run r;
            r.text = text;
            if (r.text == "\xEF\xBF\xBC") {
                r.object = int(model.objects.size());
                model.objects.emplace_back();
            }
            p.runs.push_back(r);
        }
        model.paragraphs.push_back(p);
    }
    return model;
}

TEST(TextFit, CountingAndCuttingAgreeAndNeverSplitACharacter) {
    struct Case {
        const char* name;
        rtf::Document model;
        int length;
    };
    const Case cases[] = {
        {"ASCII runs", modelOf({{"ab", "cd"}}), 4},
        {"paragraph breaks", modelOf({{"ab"}, {}, {"c"}}), 5},
        {"three-byte characters", modelOf({{"\xE2\x82\xAC\xE2\x82\xAC", "x"}}), 3},
        {"a pair across the middle",
         modelOf({{"a\xF0\x9F\x98\x80"
                   "b"},
                  {"\xF0\x9F\x98\x80"}}),
         7},
        {"an object", modelOf({{"a", "\xEF\xBF\xBC", "b"}}), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modelLength(c.model), c.length);
        EXPECT_GE(modelBytes(c.model), c.length);
        for (int room = 0; room <= c.length + 1; ++room) {
            SCOPED_TRACE(room);
            const ModelFit fit = measureModel(c.model, room);
            EXPECT_EQ(fit.wanted, c.length);
            EXPECT_LE(fit.fits, std::min(room, c.length));
            EXPECT_GE(fit.fits, std::min(room, c.length) - 1) << "only half a pair is ever left out";
            rtf::Document cut = c.model;
            EXPECT_EQ(truncateModel(cut, room), fit.fits);
            EXPECT_EQ(modelLength(cut), fit.fits);
            for (const rtf::Paragraph& p : cut.paragraphs)
                for (const rtf::Run& r : p.runs)
                    EXPECT_TRUE(QString::fromUtf8(r.text.data(), qsizetype(r.text.size())).toUtf8() ==
                                QByteArray::fromStdString(r.text))
                        << "whole UTF-8 sequences only";
        }
    }
    const QString pair = QString::fromUtf8("a\xF0\x9F\x98\x80"
                                           "b");
    const int expected[] = {0, 1, 1, 3, 4, 4};
    for (int room = 0; room <= 5; ++room)
        EXPECT_EQ(textFits(pair, room), expected[room]) << room;
    EXPECT_EQ(textFits(pair, INT_MAX), 4);
}

} // namespace
} // namespace enginetest
