#!/usr/bin/env bash
# Whole-process cost of the costly input shapes (see costly_documents.h) at 5 MB each: rtfpipe's
# wall time, CPU time and peak memory reading and writing each one, against the bounds every input
# of that size must keep (5 s, 1 GB).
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

printf '%-11s %10s %9s %9s %9s  %s\n' shape bytes wall_s cpu_s peak_mb verdict
status=0
for shape in fields tabs fonts paragraphs linefeeds pictures tablerows tablecells listitems; do
    doc="$work/$shape.in"
    "$generate" --shape "$shape" "$bytes" "$doc"
    size=$(stat -c %s "$doc")
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$rtfpipe" --to rtf "$doc" "$work/out.rtf" >/dev/null 2>&1
    read -r wall user sys peak_kb < "$work/time"
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
    peak_mb=$((peak_kb / 1024))
    verdict=ok
    if awk -v w="$wall" 'BEGIN { exit !(w > 5) }' || ((peak_mb > 1024)); then
        verdict="over 5 s or 1 GB"
        status=1
    fi
    printf '%-11s %10s %9s %9s %9s  %s\n' "$shape" "$size" "$wall" "$cpu" "$peak_mb" "$verdict"
done
exit $status
