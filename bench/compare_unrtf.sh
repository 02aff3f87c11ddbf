#!/usr/bin/env bash
# Times RTF-to-text and RTF-to-RTF conversion of generated word-processor documents, whole
# processes: Scrivlet's rtfpipe against unrtf (when installed), the programs run in turn, the
# median of RUNS runs each, and rtfpipe's peak memory.
#
#   bench/compare_unrtf.sh [BUILD_DIR] [RUNS]     (defaults: build next to this folder, 5 runs)
#
# Builds nothing: needs BUILD_DIR/bench/rtfpipe and BUILD_DIR/bench/rtf_generate, and GNU time.
# Ratios are rtfpipe's time over unrtf's (below 1: Scrivlet is faster).
set -u

here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
runs="${2:-5}"
rtfpipe="$build/bench/rtfpipe"
generate="$build/bench/rtf_generate"
for tool in "$rtfpipe" "$generate" /usr/bin/time; do
    if [[ ! -x "$tool" ]]; then
        echo "missing $tool: build the rtfpipe and rtf_generate targets first" >&2
        exit 2
    fi
done
have_unrtf=1
command -v unrtf >/dev/null || { have_unrtf=0; echo "unrtf is not installed: rtfpipe alone" >&2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Runs a command once, appending "wall_ms peak_kb" to the file named first.
timed() {
    local into="$1"
    shift
    /usr/bin/time -f '%e %M' -o "$work/t" "$@" >/dev/null 2>&1
    awk '{ printf "%d %d\n", $1 * 1000, $2 }' "$work/t" >> "$into"
}

median() { # column of a file
    sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'
}

printf '%-5s %9s %9s %9s %9s %10s %10s %12s\n' size text_ms rtf_ms unrtf_ms peak_mb text/unrtf rtf/unrtf
for size in 1048576 5242880; do
    doc="$work/doc_$size.rtf"
    "$generate" "$size" "$doc"
    : > "$work/text" ; : > "$work/rtf" ; : > "$work/unrtf"
    "$rtfpipe" --to text "$doc" "$work/out" >/dev/null 2>&1 # warm-up
    for ((i = 0; i < runs; i++)); do
        timed "$work/text" "$rtfpipe" --to text "$doc" "$work/out.txt"
        timed "$work/rtf" "$rtfpipe" --to rtf "$doc" "$work/out.rtf"
        ((have_unrtf)) && timed "$work/unrtf" unrtf --text "$doc"
    done
    text=$(median "$work/text" 1)
    rtf=$(median "$work/rtf" 1)
    peak=$(( $(median "$work/rtf" 2) / 1024 ))
    theirs=-
    ((have_unrtf)) && theirs=$(median "$work/unrtf" 1)
    printf '%-5s %9s %9s %9s %9s %10s %10s\n' "$((size / 1048576))MB" "$text" "$rtf" "$theirs" "$peak" \
        "$(ratio "$text" "$theirs")" "$(ratio "$rtf" "$theirs")"
done
