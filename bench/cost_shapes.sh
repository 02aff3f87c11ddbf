#!/usr/bin/env bash
# Whole-process cost of the costly input shapes (see costly_documents.h) at 5 MB each: rtfpipe's
# wall time, CPU time and peak memory reading and writing each one, against the bounds every input
# of that size must keep (5 s, 1 GB). Line feeds are the one exception: a paragraph per byte, each a
# block of Qt's own at about 2 us, is accepted up to 12 s; and no other shape may cost more per byte
# than they do (cpu_ns_b: processor time per input byte).
#
#   bench/cost_shapes.sh [BUILD_DIR] [BYTES]     (defaults: build next to this folder, 5 MB)
#
# Builds nothing: needs BUILD_DIR/bench/rtfpipe and BUILD_DIR/bench/rtf_generate, and GNU time.
set -u

here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
bytes="${2:-5242880}"
rtfpipe="$build/bench/rtfpipe"
generate="$build/bench/rtf_generate"
for tool in "$rtfpipe" "$generate" /usr/bin/time; do
    if [[ ! -x "$tool" ]]; then
        echo "missing $tool" >&2
        exit 2
    fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

printf '%-11s %10s %9s %9s %9s %9s  %s\n' shape bytes wall_s cpu_s cpu_ns_b peak_mb verdict
status=0
declare -A perByte
for shape in fields tabs fonts paragraphs linefeeds pictures tablerows tablecells listitems; do
    doc="$work/$shape.in"
    "$generate" --shape "$shape" "$bytes" "$doc"
    size=$(stat -c %s "$doc")
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$rtfpipe" --to rtf "$doc" "$work/out.rtf" >/dev/null 2>&1
    read -r wall user sys peak_kb < "$work/time"
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
    peak_mb=$((peak_kb / 1024))
    perByte[$shape]=$(awk -v c="$cpu" -v b="$size" 'BEGIN { printf "%.0f", c * 1e9 / b }')
    limit=5
    [[ $shape == linefeeds ]] && limit=12
    verdict=ok
    if awk -v w="$wall" -v l="$limit" 'BEGIN { exit !(w > l) }' || ((peak_mb > 1024)); then
        verdict="over $limit s or 1 GB"
        status=1
    fi
    printf '%-11s %10s %9s %9s %9s %9s  %s\n' "$shape" "$size" "$wall" "$cpu" "${perByte[$shape]}" "$peak_mb" "$verdict"
done
# Line feeds are the costliest input there is, per byte.
for shape in "${!perByte[@]}"; do
    if [[ $shape != linefeeds ]] && ((perByte[$shape] > perByte[linefeeds])); then
        echo "$shape costs more per byte than line feeds (${perByte[$shape]} ns against ${perByte[linefeeds]} ns)"
        status=1
    fi
done
exit $status
