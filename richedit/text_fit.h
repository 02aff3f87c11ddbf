// How much of an insertion the text limit lets in. Characters are counted as the engine counts
// positions (UTF-16 code units; a paragraph break and an object count one each), and a cut always
// falls between whole characters: never inside a surrogate pair or a UTF-8 sequence.
#pragma once

#include "richedit/rtf/rtf_document.h"

#include <QString>

namespace richedit {

int modelLength(const rtf::Document& model);

// An upper bound of modelLength at a step per run rather than per character: text never takes
// more UTF-16 units than UTF-8 bytes.
long long modelBytes(const rtf::Document& model);

// A model's characters and how many of them the room takes, found in one pass.
struct ModelFit {
    int wanted = 0;
    int fits = 0; // what truncateModel keeps for the same room
};
ModelFit measureModel(const rtf::Document& model, int room);

// Cuts a model down to at most `room` characters; returns how many it keeps.
int truncateModel(rtf::Document& model, int room);

// How many of a text's UTF-16 units the room takes without splitting a surrogate pair.
int textFits(const QString& text, int room);

} // namespace richedit
