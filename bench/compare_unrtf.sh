#!/usr/bin/env bash
# Times RTF-to-text and RTF-to-RTF conversion of generated word-processor documents, whole
# processes: Scrivlet's rtfpipe against unrtf (when installed), the programs run in turn, the
# median of RUNS runs each, and rtfpipe's peak memory.
#
#   bench/compare_unrtf.sh [BUILD_DIR] [RUNS]     (defaults: build next to this folder, 5 runs)
#
# Builds nothing: needs BUILD_DIR/bench/rtfpipe and BUILD_DIR/bench/rtf_generate, and GNU time.
# Ratios are rtfpipe's time over unrtf's (below 1: Scrivlet is faster); each is followed by the
# most it may be, and "ok" or "OVER". Times are wall clock in milliseconds; start_ms is rtfpipe on a
# one-paragraph document, the part of every run that does not grow with the input.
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

# Runs a command once, appending "wall_ms peak_kb" to the file named first (GNU time's own wall
# clock has only centiseconds).
timed() {
    local into="$1" start end
    shift
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$work/t" "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo "$(((end - start) / 1000000)) $(tail -n 1 "$work/t")" >> "$into"
}

median() { # column of a file
    sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'
}

# A ratio and the most it may be: "0.31<=0.42 ok".
against() {
    awk -v a="$1" -v b="$2" -v most="$3" 'BEGIN {
        if (b <= 0) { print "-"; exit }
        r = a / b
        printf "%.2f<=%.2f %s", r, most, (r <= most ? "ok" : "OVER")
    }'
}

# The most each ratio may be, by size in MB: text at 1 MB and 5 MB, RTF at 5 MB; and the peak.
declare -A text_most=([1]=0.42 [5]=0.28)
declare -A rtf_most=([5]=0.40)
peak_most_mb=60

printf '{\\rtf1 x\\par}' > "$work/tiny.rtf"
: > "$work/start"
for ((i = 0; i < runs; i++)); do timed "$work/start" "$rtfpipe" --to text "$work/tiny.rtf" "$work/tiny.txt"; done
start_ms=$(median "$work/start" 1)

printf 'start_ms %s (rtfpipe, one paragraph)\n' "$start_ms"
printf '%-5s %8s %8s %8s %8s %-20s %-20s %s\n' size text_ms rtf_ms unrtf_ms peak_mb text/unrtf rtf/unrtf start/text
for size in 1048576 5242880; do
    mb=$((size / 1048576))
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
    text_ratio=$(ratio "$text" "$theirs")
    [[ -n "${text_most[$mb]:-}" && $theirs != - ]] && text_ratio=$(against "$text" "$theirs" "${text_most[$mb]}")
    rtf_ratio=$(ratio "$rtf" "$theirs")
    [[ -n "${rtf_most[$mb]:-}" && $theirs != - ]] && rtf_ratio=$(against "$rtf" "$theirs" "${rtf_most[$mb]}")
    peak_note="$peak"
    ((mb == 5)) && peak_note="$peak<$peak_most_mb $( ((peak < peak_most_mb)) && echo ok || echo OVER)"
    printf '%-5s %8s %8s %8s %8s %-20s %-20s %s\n' "${mb}MB" "$text" "$rtf" "$theirs" "$peak_note" \
        "$text_ratio" "$rtf_ratio" "$(ratio "$start_ms" "$text")"
done
