// Shared pieces of the engine tests: an engine window with a notification recorder, and streaming
// to and from strings through the engine's callback record.
#pragma once

#include "richedit/rich_edit_window.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace enginetest {

using namespace richedit;

class Recorder : public IRichEditListener {
public:
    void onNotify(const Notification& n) override { seen.push_back(n); }
    int count(std::uint32_t code) const {
        return int(
            std::count_if(seen.begin(), seen.end(), [&](const Notification& n) { return n.code == code; }));
    }
    std::vector<Notification> seen;
};

// Hands out the bytes `chunk` at a time; after `failAfter` calls (when nonzero) answers `error`.
inline EditStream readerOf(const std::string& bytes, std::int32_t chunk = 1 << 20, int failAfter = 0,
                           std::uint32_t error = 0) {
    auto pos = std::make_shared<std::size_t>(0);
    auto calls = std::make_shared<int>(0);
    EditStream s;
    s.callback = [=](char* buffer, std::int32_t size, std::int32_t* transferred) -> std::uint32_t {
        if (failAfter && ++*calls > failAfter) {
            *transferred = 0;
            return error;
        }
        const std::size_t n =
            std::min<std::size_t>({std::size_t(size), std::size_t(chunk), bytes.size() - *pos});
        std::copy_n(bytes.data() + *pos, n, buffer);
        *pos += n;
        *transferred = std::int32_t(n);
        return 0;
    };
    return s;
}

inline int streamInString(IRichEditEngine& e, std::uint32_t format, const std::string& bytes) {
    EditStream s = readerOf(bytes);
    return e.streamIn(format, s);
}

inline std::string streamOutString(IRichEditEngine& e, std::uint32_t format) {
    std::string out;
    EditStream s;
    s.callback = [&](char* buffer, std::int32_t size, std::int32_t* transferred) -> std::uint32_t {
        out.append(buffer, std::size_t(size));
        *transferred = size;
        return 0;
    };
    e.streamOut(format, s);
    return out;
}

// A PNG picture object with no bytes, drawn as a box of the given size.
inline rtf::EmbeddedObject pictureObject(std::int32_t sizeTwips) {
    rtf::EmbeddedObject o;
    o.isPicture = true;
    o.picture.kind = rtf::PictureKind::Png;
    o.picture.goalWidthTwips = sizeTwips;
    o.picture.goalHeightTwips = sizeTwips;
    return o;
}

// RTF for UTF-8 text, every UTF-16 unit past ASCII as a \u escape (a pair as two).
inline std::string rtfOf(const std::string& utf8) {
    std::string rtf = "{\\rtf1 ";
    for (QChar c : QString::fromStdString(utf8)) {
        if (c.unicode() < 0x80)
            rtf += char(c.unicode());
        else
            rtf += "\\u" + std::to_string(std::int16_t(c.unicode())) + "?";
    }
    return rtf + "}";
}

// Drags text in and drops it where the caret is (which lays a hidden window out).
inline void dropText(RichEditWindow& w, const QString& text) {
    QMimeData mime;
    mime.setText(text);
    QPoint at;
    w.posFromChar(w.exGetSel().cpMax, &at);
    at += QPoint(1, 3);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.viewport(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.viewport(), &drop);
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<RichEditWindow>(nullptr, ES_MULTILINE);
        w->setListener(&rec);
        w->setEventMask(ENM_CHANGE | ENM_SCROLL | ENM_SELCHANGE);
        w->exLimitText(-1);
    }
    void loadText(const std::string& text) { streamInString(*w, SF_TEXT, text); }
    void loadRtf(const std::string& rtf) { streamInString(*w, SF_RTF, rtf); }

    std::unique_ptr<RichEditWindow> w;
    Recorder rec;
};

} // namespace enginetest
