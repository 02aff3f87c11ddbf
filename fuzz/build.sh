#!/bin/sh
# Builds the RTF reader fuzzer with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer into
# fuzz/out/. Needs clang++ (14 or later) and its runtime libraries.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
mkdir -p "$here/out"
CXX=${CXX:-clang++}
"$CXX" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root" \
    "$here/rtf_reader_fuzzer.cpp" \
    "$root"/richedit/rtf/rtf_tokenizer.cpp \
    "$root"/richedit/rtf/rtf_reader.cpp \
    "$root"/richedit/rtf/rtf_keywords.cpp \
    "$root"/richedit/rtf/rtf_builder.cpp \
    "$root"/richedit/rtf/rtf_codepage.cpp \
    "$root"/richedit/rtf/plain_text.cpp \
    "$root"/base/utf8.cpp \
    -o "$here/out/rtf_reader_fuzzer"
echo "built $here/out/rtf_reader_fuzzer"
