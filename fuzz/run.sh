#!/bin/sh
# Runs one fuzz target for SECONDS (default 60), niced, seeded with the shared corpus's .rtf files:
#   fuzz/run.sh [TARGET] [SECONDS]      TARGET: rtf_reader_fuzzer (default), document_fuzzer,
#                                       roundtrip_fuzzer
# Inputs go up to 1 MB; an input taking more than 60 s, or a process growing past 3 GB, is a finding
# (document_fuzzer also checks each input's heap against a multiple of its size). Exits non-zero when
# libFuzzer reports one; the input is left in fuzz/out/ as TARGET-crash-*, -timeout-*, -oom-*.
set -eu
target=${1:-rtf_reader_fuzzer}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
corpus_src=${SCRIVLET_CORPUS_DIR:-$root/../shared/corpus}
[ -x "$here/out/$target" ] || "$here/build.sh"
work="$here/out/corpus-$target"
mkdir -p "$work"
if [ -d "$corpus_src" ]; then
    find "$corpus_src" -name '*.rtf' -type f | while read -r f; do
        cp "$f" "$work/seed-$(echo "$f" | cksum | cut -d' ' -f1).rtf"
    done
fi
# The costly shapes (bench/costly_documents.h) up to the size limit, when the project is built.
generate=${SCRIVLET_BUILD_DIR:-$root/build}/bench/rtf_generate
if [ -x "$generate" ]; then
    for shape in fields tabs fonts paragraphs linefeeds pictures tablerows tablecells listitems; do
        for bytes in 65536 1000000; do
            [ -f "$work/seed-$shape-$bytes" ] || "$generate" --shape "$shape" "$bytes" "$work/seed-$shape-$bytes"
        done
    done
fi
cd "$here/out"
exec nice "./$target" "$work" -max_total_time="$seconds" -rss_limit_mb=3072 -max_len=1048576 \
    -timeout=60 -print_final_stats=1 -artifact_prefix="$here/out/$target-"
