/*
 * Counts and cuts model text in engine positions by stepping over UTF-8 lead bytes, so
 * measureModel and truncateModel agree exactly for any room. textFits applies the same rule to a
 * QString.
 */
#include "richedit/text_fit.h"

#include <algorithm>
#include <climits>

namespace richedit {

namespace {

// The UTF-8 sequence a lead byte starts: its length in bytes and in UTF-16 units. Every walk over
// a model's text steps by these, so counting and cutting agree on any bytes.
std::size_t bytesOfLead(unsigned char c) {
    return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
}

// E.g. é (C3 A9) steps 2 bytes for 1 unit, while a 4-byte sequence led by F0 takes 2 units, a
// surrogate pair.
int unitsOfLead(unsigned char c) {
    return c >= 0xF0 ? 2 : 1;
}

int clampToInt(long long n) {
    return int(std::clamp<long long>(n, 0, INT_MAX));
}

} // namespace

int modelLength(const rtf::Document& model) {
    return measureModel(model, INT_MAX).wanted;
}

long long modelBytes(const rtf::Document& model) {
    // The breaks between paragraphs count one each; an empty model gives 0 rather than -1.
    long long n = std::max<long long>(0, (long long)model.paragraphs.size() - 1);
    for (const rtf::Paragraph& p : model.paragraphs)
        for (const rtf::Run& r : p.runs)
            n += (long long)r.text.size();
    return n;
}

ModelFit measureModel(const rtf::Document& model, int room) {
    long long used = 0;
    long long fits = -1; // -1 until a character does not fit
    auto take = [&](int units) {
        // fits is the number of units used before the first character that overflows. E.g. with
        // room 3, the text "ab", a break and a 4-byte character give wanted 5 and fits 3.
        if (fits < 0 && used + units > room) fits = used;
        used += units;
    };
    for (std::size_t pi = 0; pi < model.paragraphs.size(); ++pi) {
        if (pi > 0) take(1);
        for (const rtf::Run& r : model.paragraphs[pi].runs) {
            const std::string& text = r.text;
            for (std::size_t i = 0; i < text.size();) {
                const unsigned char c = static_cast<unsigned char>(text[i]);
                take(unitsOfLead(c));
                i += bytesOfLead(c);
            }
        }
    }
    return ModelFit{clampToInt(used), clampToInt(fits < 0 ? used : fits)};
}

// Keeps paragraph breaks and whole characters while they fit; the first one that does not cuts its
// run there and drops every later run and paragraph. In the example above it keeps "ab", the break
// and an empty second paragraph, and returns 3.
int truncateModel(rtf::Document& model, int room) {
    int used = 0;
    for (std::size_t pi = 0; pi < model.paragraphs.size(); ++pi) {
        if (pi > 0) {
            if (used + 1 > room) {
                model.paragraphs.resize(pi);
                return used;
            }
            ++used;
        }
        std::vector<rtf::Run>& runs = model.paragraphs[pi].runs;
        for (std::size_t ri = 0; ri < runs.size(); ++ri) {
            std::string& text = runs[ri].text;
            std::size_t i = 0;
            while (i < text.size()) {
                const unsigned char c = static_cast<unsigned char>(text[i]);
                const int units = unitsOfLead(c);
                if (used + units > room) break;
                used += units;
                i += bytesOfLead(c);
            }
            if (i < text.size()) {
                text.resize(i);
                // A run that is cut to nothing is dropped as well.
                runs.resize(text.empty() ? ri : ri + 1);
                model.paragraphs.resize(pi + 1);
                return used;
            }
        }
    }
    return used;
}

int textFits(const QString& text, int room) {
    if (room >= text.size()) return int(text.size());
    int keep = std::max(0, room);
    // Stepping back one unit keeps a surrogate pair whole: "a" followed by a pair, with room 2,
    // keeps 1.
    if (keep > 0 && text.at(keep - 1).isHighSurrogate()) --keep;
    return keep;
}

} // namespace richedit
