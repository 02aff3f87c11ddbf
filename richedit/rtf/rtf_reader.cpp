// The reader's glue: tokens in, groups kept on an explicit stack, destinations closed, control words
// handed to the part that knows them.
#include "richedit/rtf/rtf_reader.h"

#include "richedit/rtf/rtf_builder.h"
#include "richedit/rtf/rtf_reader_impl.h"

#include <algorithm>

namespace rtf {

using namespace reader;

// Which part handles each control word. Words not listed are read and ignored.
constexpr std::array<ReaderImpl::Handler, kKeywordCount> ReaderImpl::makeHandlers() {
    // Every entry starts as ignoreWord, so unlisted keywords are consumed without effect; set()
    // then overwrites entries group by group.
    std::array<Handler, kKeywordCount> table{};
    for (Handler& h : table)
        h = &ReaderImpl::ignoreWord;
    // Entries are indexed by the keyword's enum value; a keyword listed in two sets keeps the
    // later handler.
    auto set = [&](Handler handler, std::initializer_list<Keyword> words) {
        for (Keyword k : words)
            table[std::size_t(k)] = handler;
    };
    using K = Keyword;
    set(&ReaderImpl::skipDestinationWord, {K::SkipDest});
    set(&ReaderImpl::documentWord,
        {K::Ansi, K::Mac, K::Pc, K::Pca, K::AnsiCpg, K::Deff, K::DefLang, K::DefTab});
    set(&ReaderImpl::unicodeWord, {K::Uc, K::U});
    set(&ReaderImpl::characterWord, {K::Char});
    set(&ReaderImpl::breakWord, {K::Par, K::Page});
    set(&ReaderImpl::tableWord, {K::Cell, K::Row, K::InTable, K::TableWord, K::NestTableProps});
    set(&ReaderImpl::fontTableWord, {K::FontTable, K::F, K::FNil, K::FBidi, K::FRoman, K::FSwiss, K::FModern,
                                     K::FScript, K::FDecor, K::FTech, K::FCharset, K::FPrq, K::Cpg});
    set(&ReaderImpl::colorTableWord, {K::ColorTable, K::Red, K::Green, K::Blue});
    set(&ReaderImpl::charWord,
        {K::Plain,        K::B,        K::I,         K::Ul,      K::UlDotted, K::UlDash,    K::UlDashDot,
         K::UlDashDotDot, K::UlDouble, K::UlWords,   K::UlWave,  K::UlThick,  K::UlNone,    K::Strike,
         K::Hidden,       K::Caps,     K::SmallCaps, K::Protect, K::Super,    K::Sub,       K::NoSuperSub,
         K::Up,           K::Dn,       K::Fs,        K::Cf,      K::Cb,       K::Highlight, K::Lang});
    set(&ReaderImpl::paraWord,
        {K::Pard,   K::Ql,   K::Qr,     K::Qc,   K::Qj,     K::Li,     K::Ri,    K::Fi,    K::Sb,
         K::Sa,     K::Sl,   K::SlMult, K::Tx,   K::Tb,     K::Tqr,    K::Tqc,   K::Tqdec, K::TlDot,
         K::TlHyph, K::TlUl, K::TlTh,   K::TlEq, K::RtlPar, K::LtrPar, K::PageBB});
    set(&ReaderImpl::fieldWord, {K::Field, K::FldInst, K::FldRslt});
    set(&ReaderImpl::pictureWord, {K::Pict, K::PngBlip, K::JpegBlip, K::OtherBlip, K::PicW, K::PicH,
                                   K::PicWGoal, K::PicHGoal, K::PicScaleX, K::PicScaleY});
    set(&ReaderImpl::objectWord,
        {K::Object, K::ObjClass, K::ObjData, K::Result, K::ObjW, K::ObjH, K::ObjIcEmb});
    set(&ReaderImpl::uprWord, {K::Upr, K::Ud});
    set(&ReaderImpl::shapeWord, {K::ShpInst, K::ShpRslt, K::Sp, K::Sn, K::Sv});
    set(&ReaderImpl::drawingObjectWord, {K::Do, K::DpTxbxText});
    set(&ReaderImpl::listWord, {K::ListTable, K::List, K::ListLevel, K::LevelText, K::ListOverrideTable,
                                K::ListOverride, K::ListId, K::LevelNfc, K::LevelStartAt, K::Ls, K::Ilvl,
                                K::ListSimple});
    set(&ReaderImpl::pnWord, {K::Pn, K::PnTxtA, K::PnTxtB, K::PnF, K::PnBullet, K::PnBody, K::PnCont, K::PnDec,
                              K::PnLcltr, K::PnUcltr, K::PnLcrm, K::PnUcrm, K::PnStart, K::PnIndent});
    // \rtf, \bin (its data arrives as Binary tokens) and \shppict (its picture is read where the
    // group stands) need nothing.
    return table;
}

// Built at compile time, so dispatch is a plain array index with no start-up initialization.
constinit const std::array<ReaderImpl::Handler, kKeywordCount> ReaderImpl::kHandlers = makeHandlers();

namespace {

// Words allowed after \*: the destinations this reader understands. Any other starred group is
// skipped whole.
constexpr std::array<bool, kKeywordCount> makeStarredDestinations() {
    // Only these keywords may follow \*; controlWord skips the whole group for any other.
    std::array<bool, kKeywordCount> t{};
    for (Keyword k : {Keyword::FldInst, Keyword::FldRslt, Keyword::ShpPict, Keyword::ShpInst, Keyword::Do,
                      Keyword::ListTable, Keyword::ListOverrideTable, Keyword::Pn, Keyword::Ud,
                      Keyword::ObjClass, Keyword::ObjData, Keyword::NestTableProps})
        t[std::size_t(k)] = true;
    return t;
}
constexpr std::array<bool, kKeywordCount> kStarredDestinations = makeStarredDestinations();

} // namespace

ReaderImpl::ReaderImpl(RtfSink& sink) : m_sink(sink) {
    // The root group pushed here is never popped: closeGroup stops at a stack of size 1, so top()
    // always has a group.
    m_stack.reserve(64);
    m_stack.emplace_back();
}

bool ReaderImpl::feed(std::string_view chunk) {
    // After a fatal error or finish(), further chunks are dropped without being read.
    if (m_status.fatal() || m_finished) return !m_status.fatal();
    m_tokenizer.feed(chunk);
    run();
    return !m_status.fatal();
}

bool ReaderImpl::finish() {
    if (m_finished) return !m_status.fatal();
    // The tokenizer hands out any token still pending, and run() processes it before the checks
    // below.
    m_tokenizer.finish();
    if (!m_status.fatal()) {
        run();
        // Only input that opened a brace but never reached \rtf gets NotRtf here; empty or blank
        // input reports no error.
        if (!m_started && m_signatureStep > 0)
            report(ReadError::NotRtf, "not an RTF document: it does not begin with \"{\\rtf\"");
        // Truncated is not fatal, and because report keeps the first problem, an earlier TooDeep
        // or UnmatchedClose stays the reported one.
        if (m_started && m_stack.size() > 1 && !m_status.fatal())
            report(ReadError::Truncated, "the document ends inside " + std::to_string(m_stack.size() - 1) +
                                             " open group(s); the text read so far is kept");
    }
    m_finished = true;
    if (!m_status.fatal()) {
        // Pending state is settled in this order: a lone high surrogate is dropped, an open table
        // is closed, buffered text is flushed, and document info is completed before the sink
        // finishes with the current paragraph format.
        dropHighSurrogate();
        finishTable();
        flushText();
        ensureInfo();
        m_sink.finish(paragraphFormat());
    } else {
        m_sink.finish(ParaFormat{});
    }
    return !m_status.fatal();
}

// ---- error reporting: one path, the first problem wins ----

void ReaderImpl::report(ReadError error, std::string message) {
    // The first problem wins, except that NotRtf, the only fatal kind, always replaces an earlier
    // one so status().fatal() reflects it.
    if (m_status.error != ReadError::None && !(error == ReadError::NotRtf)) return;
    m_status.error = error;
    m_status.message = std::move(message);
}

std::string ReaderImpl::at() const {
    return " at byte " + std::to_string(m_tokenizer.offset());
}

// ---- the token loop ----

void ReaderImpl::run() {
    Token t;
    while (!m_status.fatal() && m_tokenizer.next(t)) {
        // A non-binary token clears the flag, so a skipped \bin affects only the binary data
        // directly after it.
        if (t.type != TokenType::Binary) m_skipBinary = false;
        // Until \rtf has been seen, tokens go only to the signature check, and a failed check
        // stops the loop.
        if (!m_started) {
            if (!checkSignature(t)) return;
            continue;
        }
        // Inside a skipped group, tokens are read only to match braces.
        if (m_skipDepth > 0) {
            skipToken(t);
            continue;
        }
        switch (t.type) {
        case TokenType::GroupOpen:
            openGroup();
            break;
        case TokenType::GroupClose:
            closeGroup();
            break;
        case TokenType::ControlWord:
            controlWord(t);
            break;
        case TokenType::ControlSymbol:
            controlSymbol(t.symbol);
            break;
        case TokenType::Text:
            textBytes(t.text);
            break;
        case TokenType::HexByte:
            hexByte(t.byte);
            break;
        case TokenType::Binary:
            binary(t.text);
            break;
        }
    }
}

// The document must open with "{\rtf" ("{\rtf1" normally; the version may be missing).
bool ReaderImpl::checkSignature(const Token& t) {
    // Step 0 accepts leading blank text and waits for "{"; step 1 requires the very next token to
    // be \rtf. " {\rtf1" passes, while "{\fonttbl" or "{{" reports NotRtf.
    if (m_signatureStep == 0) {
        if (t.type == TokenType::Text && t.text.find_first_not_of(" \t") == std::string_view::npos)
            return true;
        if (t.type == TokenType::GroupOpen) {
            m_signatureStep = 1;
            return true;
        }
    } else if (t.type == TokenType::ControlWord && t.text == "rtf") {
        m_started = true;
        return true;
    }
    report(ReadError::NotRtf, "not an RTF document: it does not begin with \"{\\rtf\"");
    return false;
}

void ReaderImpl::skipToken(const Token& t) {
    // m_skipDepth counts the braces still open since the skip began. When it returns to 0, the
    // skipped group's own close is passed to closeGroup so its stack entry pops as usual.
    if (t.type == TokenType::GroupOpen) {
        ++m_skipDepth;
    } else if (t.type == TokenType::GroupClose) {
        if (--m_skipDepth == 0) closeGroup();
    }
}

// Skips the rest of the current group (its closing brace pops it as usual).
void ReaderImpl::skipGroup() {
    // Depth 1 because the reader is already inside the group; a pending fallback count would
    // otherwise consume tokens after the skip.
    m_skipDepth = 1;
    m_unicodeSkipLeft = 0;
}

// ---- groups ----

void ReaderImpl::openGroup() {
    m_unicodeSkipLeft = 0;
    dropHighSurrogate();
    if (top().starred) {
        // "{\*{" - an ignorable destination that starts with a group: skip it whole.
        skipGroup();
        // Depth 2 because both the new inner group and the starred group around it must close. The
        // inner group is never pushed, and the starred group pops when the count reaches 0.
        m_skipDepth = 2;
        return;
    }
    // Past kMaxDepth, braces are only counted in m_overflowDepth, and their content goes to the
    // current top group; the error is reported once, at the first overflow.
    if (m_stack.size() >= RtfReader::kMaxDepth) {
        if (m_overflowDepth == 0)
            report(ReadError::TooDeep, "groups are nested deeper than " +
                                           std::to_string(RtfReader::kMaxDepth) + " levels" + at() +
                                           "; the deeper groups are read as part of the outer one");
        ++m_overflowDepth;
        return;
    }
    // A new group inherits a copy of its parent's state, but not the star, which applies only to
    // the group it was written in.
    m_stack.push_back(m_stack.back());
    top().starred = false;
    if (top().dest == Dest::Upr) top().dest = Dest::Ignore; // the ANSI half of \upr; the \ud half replaces it
}

void ReaderImpl::closeGroup() {
    m_unicodeSkipLeft = 0;
    // A surrogate half cannot pair with one from another group: the group may have been a
    // destination of its own, and its format ends with it.
    dropHighSurrogate();
    // Each close of a group that was never pushed just unwinds the overflow count.
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    if (m_stack.size() <= 1) {
        // Text after the document's closing brace is still read, at the outermost level.
        if (!m_rootClosed)
            m_rootClosed = true;
        else
            report(ReadError::UnmatchedClose, "a '}' closes no group" + at() + "; it was ignored");
        return;
    }
    // A font entry without its ';' ends with its group.
    if (m_fontPending && m_stack.size() == m_fontGroupDepth) commitFont();
    // Captured before the pop, which discards the group that holds them.
    const Dest closed = top().dest;
    const std::int32_t closedField = top().field;
    const std::int32_t closedPnTarget = top().pnTarget;
    m_stack.pop_back();
    const Dest parent = top().dest;
    // A destination ends only when the parent has a different one, so nested groups inside the
    // same destination do not end it early.
    if (closed != parent) destinationEnded(closed, parent, closedField, closedPnTarget);
    // A field ends when the group that started it closes, which is when the field index differs
    // from the parent's.
    if (closedField != top().field && closedField >= 0) fieldEnded(closedField);
}

void ReaderImpl::destinationEnded(Dest closed, Dest parent, std::int32_t field, std::int32_t pnTarget) {
    switch (closed) {
    case Dest::Picture:
        pictureEnded(parent);
        break;
    case Dest::Object:
        objectEnded();
        break;
    case Dest::ShapeInst:
        shapeInstanceEnded();
        break;
    case Dest::ListLevel:
        listLevelEnded();
        break;
    case Dest::LevelText:
        levelTextEnded();
        break;
    case Dest::List:
        // Every level takes the list's \listsimple flag. Levels are stored only under a nonzero
        // \listid, replacing any earlier list with the same id, and are cleared in either case.
        for (ListLevelInfo& level : m_listLevels)
            level.ofSimpleList = m_listSimple;
        if (m_listId != 0) m_lists[m_listId] = std::move(m_listLevels);
        m_listLevels.clear();
        break;
    case Dest::ListOverride:
        // An override is recorded only for a nonzero \ls, mapping it to the list id read inside
        // the group.
        if (m_overrideLs != 0) m_overrides[m_overrideLs] = m_overrideListId;
        break;
    case Dest::Pn:
        // pnTarget indexes the stack entry whose paragraph format receives the \pn settings, and
        // is used only while that index is still on the stack.
        if (pnTarget >= 0 && std::size_t(pnTarget) < m_stack.size())
            pnEnded(m_stack[std::size_t(pnTarget)].para);
        break;
    case Dest::FieldInst:
        // The field decoder's buffered instruction bytes are flushed into that field's
        // instruction.
        if (field >= 0 && std::size_t(field) < m_fields.size())
            m_fieldDecoder.flush(m_fields[std::size_t(field)].instruction);
        break;
    default:
        break;
    }
}

// ---- control words and symbols ----

void ReaderImpl::controlWord(const Token& t) {
    // A \u never stands in for another: writers that leave out \uc0 put the two halves of a
    // surrogate pair side by side, and the second half must not be taken for the first's fallback.
    if (m_unicodeSkipLeft > 0 && t.hasParam && t.text == "u") m_unicodeSkipLeft = 0;
    if (m_unicodeSkipLeft > 0) {
        --m_unicodeSkipLeft;
        if (t.text == "bin") m_skipBinary = true;
        return;
    }
    const KeywordInfo info = lookupKeyword(t.text);
    Group& g = top();
    // The star applies only to the first control word after it; an unlisted destination skips the
    // whole group.
    if (g.starred) {
        g.starred = false;
        if (!kStarredDestinations[std::size_t(info.keyword)]) {
            skipGroup();
            return;
        }
    }
    const Word word{info.keyword, info.kind, t.hasParam, t.param, info.character, t.text};
    (this->*kHandlers[std::size_t(info.keyword)])(word);
}

void ReaderImpl::controlSymbol(char symbol) {
    // The star marks the current group, and controlWord or the check below acts on it at the next
    // token.
    if (symbol == '*') {
        top().starred = true;
        return;
    }
    if (m_unicodeSkipLeft > 0) {
        --m_unicodeSkipLeft;
        return;
    }
    // A star followed by any symbol other than another star skips the group.
    if (top().starred) {
        top().starred = false;
        skipGroup();
        return;
    }
    switch (symbol) {
    case '\\':
    case '{':
    case '}': {
        const char c = symbol;
        // Escaped braces and backslashes go through the same byte path as text, as literal
        // characters.
        literalBytes(std::string_view(&c, 1));
        break;
    }
    case '~':
        appendChar(0x00A0);
        break;
    case '-':
        appendChar(0x00AD);
        break;
    case '_':
        appendChar(0x2011);
        break;
    case '\n':
        // A backslash before a newline ends a paragraph, but only in a destination that holds
        // text.
        if (isTextDest(top().dest)) paragraphEnd();
        break;
    case '\t':
        appendChar(U'\t');
        break;
    default:
        break; // \: \| and unknown symbols have no text
    }
}

// RtfReader only forwards to ReaderImpl, so the reader's state stays out of the public header.
RtfReader::RtfReader(RtfSink& sink) : m_impl(std::make_unique<ReaderImpl>(sink)) {}
RtfReader::~RtfReader() = default;
bool RtfReader::feed(std::string_view chunk) {
    return m_impl->feed(chunk);
}
bool RtfReader::finish() {
    return m_impl->finish();
}
const ReadStatus& RtfReader::status() const {
    return m_impl->status();
}

Document readRtf(std::string_view rtf, ReadStatus* status) {
    // The whole input is fed as one chunk and then finished. The status is copied whatever it is,
    // and the builder's document is returned even after a fatal error.
    DocumentBuilder builder;
    RtfReader reader(builder);
    reader.feed(rtf);
    reader.finish();
    if (status) *status = reader.status();
    return builder.takeDocument();
}

} // namespace rtf
