#!/bin/sh
# Runs the RTF reader fuzzer for SECONDS (default 60), seeded with the shared corpus's .rtf files.
# Exits non-zero when the fuzzer finds a crash, leak, timeout or memory blow-up; the failing input is
# left in fuzz/out/ (crash-*, leak-*, timeout-*, oom-*).
set -eu
seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
corpus_src=${SCRIVLET_CORPUS_DIR:-$root/../shared/corpus}
[ -x "$here/out/rtf_reader_fuzzer" ] || "$here/build.sh"
work="$here/out/corpus"
mkdir -p "$work"
if [ -d "$corpus_src" ]; then
    find "$corpus_src" -name '*.rtf' -type f | while read -r f; do
        cp "$f" "$work/seed-$(echo "$f" | cksum | cut -d' ' -f1).rtf"
    done
fi
cd "$here/out"
exec ./rtf_reader_fuzzer "$work" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 \
    -timeout=10 -print_final_stats=1
