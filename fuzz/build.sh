#!/bin/sh
# Builds the fuzz targets into fuzz/out/ with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer: rtf_reader_fuzzer (the reader alone), document_fuzzer (stream-in and
# stream-out through the engine's document, with a memory bound) and roundtrip_fuzzer (read, write,
# read, write). Needs clang++ (14 or later) with its runtime libraries, CMake and Qt 6.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
CXX=${CXX:-clang++}
cmake -S "$here" -B "$here/out/build" -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE=None >/dev/null
cmake --build "$here/out/build" -j"${JOBS:-2}"
echo "built $here/out/rtf_reader_fuzzer $here/out/document_fuzzer $here/out/roundtrip_fuzzer"
