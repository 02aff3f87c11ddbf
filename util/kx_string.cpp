#include "util/kx_string.h"

#include "base/ascii.h"
#include "base/utf8.h"

#include <algorithm>
#include <cstring>

namespace {

using base::equalNoCase;
using base::lowerAscii;

// The part of the buffer not yet scanned: `rest` followed by `blanks` blanks (what the buffer
// gained when a replacement was shorter than its find text).
struct Tail {
    std::string_view rest;
    std::size_t blanks = 0;

    std::size_t size() const { return rest.size() + blanks; }
    char at(std::size_t i) const { return i < rest.size() ? rest[i] : ' '; }

    std::size_t findNoCase(std::string_view find) const {
        std::size_t n = size();
        if (find.size() > n) return std::string_view::npos;
        const char first = lowerAscii(find[0]);
        for (std::size_t i = 0; i + find.size() <= n; ++i) {
            if (lowerAscii(at(i)) != first) continue;
            std::size_t j = 1;
            while (j < find.size() && lowerAscii(at(i + j)) == lowerAscii(find[j]))
                ++j;
            if (j == find.size()) return i;
        }
        return std::string_view::npos;
    }

    void appendPrefix(std::string& out, std::size_t count) const {
        std::size_t fromRest = std::min(count, rest.size());
        out.append(rest.substr(0, fromRest));
        out.append(count - fromRest, ' ');
    }

    void skip(std::size_t count) {
        std::size_t fromRest = std::min(count, rest.size());
        rest.remove_prefix(fromRest);
        blanks -= std::min(blanks, count - fromRest);
    }

    // Cuts or pads the tail to exactly `room` bytes, never splitting a UTF-8 character.
    void fit(std::size_t room) {
        if (rest.size() > room) rest = rest.substr(0, base::utf8CutLength(rest, room));
        blanks = room - rest.size();
    }
};

} // namespace

KXStringClass::~KXStringClass() = default;

void KXStringClass::Init() {
    KXMultiSelectClass::Init();
    LINES = std::make_unique<std::vector<KXStringLine>>();
    WORDS = std::make_unique<std::vector<KXStringWord>>();
}

void KXStringClass::Kill() {
    LINES.reset();
    WORDS.reset();
    KXMultiSelectClass::Kill();
}

int KXStringClass::Replace(std::string_view find, std::string_view replacement, char* target,
                           std::size_t size) {
    // An empty find text would match everywhere and never move on.
    if (!target || size == 0 || find.empty() || equalNoCase(find, replacement)) return 0;
    // The buffer is rebuilt as: the settled text before the scan position, then the tail still to
    // be scanned; after every replacement the whole is cut or padded back to `size`, exactly as
    // replacing inside the fixed buffer one occurrence at a time would leave it.
    const std::string original(target, size);
    std::string settled;
    settled.reserve(size);
    Tail tail{original, 0};
    // With an empty replacement the tail keeps its size, so a find text of blanks would match the
    // padding forever. Once everything from the occurrence on is blank, replacing changes nothing
    // more: the search ends there.
    const std::size_t lastNonBlank = original.find_last_not_of(' ');
    auto restIsBlank = [&](std::size_t at) {
        std::size_t offset = std::size_t(tail.rest.data() - original.data()) + at;
        return at >= tail.rest.size() || lastNonBlank == std::string::npos || offset > lastNonBlank;
    };
    int count = 0;
    for (;;) {
        std::size_t at = tail.findNoCase(find);
        if (at == std::string_view::npos || (replacement.empty() && restIsBlank(at))) break;
        tail.appendPrefix(settled, at);
        settled += replacement;
        tail.skip(at + find.size());
        ++count;
        if (settled.size() >= size) {
            base::utf8Truncate(settled, size);
            tail = Tail{{}, size - settled.size()};
            break; // the scan position lies beyond the buffer
        }
        tail.fit(size - settled.size());
    }
    std::memcpy(target, settled.data(), settled.size());
    std::memcpy(target + settled.size(), tail.rest.data(), tail.rest.size());
    std::memset(target + settled.size() + tail.rest.size(), ' ', tail.blanks);
    return count;
}

int KXStringClass::Replace(std::string_view find, std::string_view replacement, platform::FixedText& target) {
    return Replace(find, replacement, target.data(), target.size());
}
