#!/usr/bin/env bash
# Times RTF-to-text conversion of generated word-processor documents: Scrivlet's rtfpipe against
# unrtf, whole processes, side by side.
#
#   bench/compare_unrtf.sh [BUILD_DIR] [RUNS]     (defaults: build next to this folder, 5 runs)
#
# Builds nothing: needs BUILD_DIR/bench/rtfpipe and BUILD_DIR/bench/rtf_generate. Prints the mean
# wall time of each program per document size and the ratio unrtf / rtfpipe (above 1: Scrivlet is
# faster).
set -u

here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
runs="${2:-5}"
rtfpipe="$build/bench/rtfpipe"
generate="$build/bench/rtf_generate"
for tool in "$rtfpipe" "$generate"; do
    if [[ ! -x "$tool" ]]; then
        echo "missing $tool: build the rtfpipe and rtf_generate targets first" >&2
        exit 2
    fi
done
if ! command -v unrtf >/dev/null; then
    echo "unrtf is not installed" >&2
    exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Mean wall time in milliseconds of RUNS runs of a command (after one untimed warm-up run).
mean_ms() {
    "$@" >/dev/null 2>&1
    local total=0 start end
    for ((i = 0; i < runs; i++)); do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        total=$((total + end - start))
    done
    echo $((total / runs / 1000000))
}

printf '%-8s %12s %12s %12s %8s\n' size bytes rtfpipe_ms unrtf_ms ratio
for size in 1048576 5242880; do
    doc="$work/doc_$size.rtf"
    "$generate" "$size" "$doc"
    bytes=$(stat -c %s "$doc")
    ours=$(mean_ms "$rtfpipe" --to text "$doc" "$work/out.txt")
    theirs=$(mean_ms unrtf --text "$doc")
    ratio=$(awk -v a="$theirs" -v b="$ours" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
    printf '%-8s %12s %12s %12s %8s\n' "$((size / 1048576))MB" "$bytes" "$ours" "$theirs" "$ratio"
done
