#!/usr/bin/env bash
# Prints from the real program to a real print queue, for machines where we are root: installs CUPS
# with the cups-pdf driver, makes a cups-pdf queue the default printer, starts Scrivlet under Xvfb
# with a document, opens the editor (Alt+E) and prints it (Ctrl+P, the Print button's path), then
# compares the text of the PDF the queue spooled with the document's. Leaves beside it a screenshot
# of the editor and the first page as poppler draws it.
#
#   bash scripts/cups_print_check.sh [build folder]     (default: build)
#
# CUPS is stopped again at the end, so that the tests' own printer stays the PDF printer.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
PROGRAM="$BUILD/shell/scrivlet"
[[ -x "$PROGRAM" ]] || PROGRAM=$(find "$BUILD" -maxdepth 3 -type f -name scrivlet -perm -u+x | head -n1)
[[ -n "$PROGRAM" && -x "$PROGRAM" ]] || { echo "no scrivlet program under $BUILD: build it first" >&2; exit 2; }
[[ $(id -u) -eq 0 ]] || { echo "needs root (installs CUPS and a print queue)" >&2; exit 2; }

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  cups cups-client cups-bsd printer-driver-cups-pdf xvfb xauth xdotool imagemagick poppler-utils >/dev/null

OUT=$(mktemp -d /tmp/scrivlet-cups.XXXXXX)
SHOTS="$BUILD/screenshots"
mkdir -p "$SHOTS"

# cups-pdf writes each job as a PDF into a folder of our own.
sed -i "s|^#\?Out .*|Out $OUT/spool|; s|^#\?AnonDirName .*|AnonDirName $OUT/spool|" /etc/cups/cups-pdf.conf
mkdir -p "$OUT/spool" && chmod 1777 "$OUT/spool"

started_cups=0
# "lpstat -r" succeeds either way: its words tell whether the scheduler runs.
running() { lpstat -r 2>/dev/null | grep -q "is running"; }
if ! running; then
  # Without an init system nobody makes the scheduler's socket folder.
  mkdir -p /run/cups
  /usr/sbin/cupsd
  started_cups=1
  for _ in $(seq 50); do running && break; sleep 0.2; done
fi
PPD=$(find /usr/share/ppd -name 'CUPS-PDF_opt.ppd*' | head -n1)
lpadmin -p ScrivletPDF -E -v cups-pdf:/ ${PPD:+-P "$PPD"}
lpadmin -d ScrivletPDF
cupsenable ScrivletPDF
cupsaccept ScrivletPDF

cleanup() {
  [[ -n "${PID:-}" ]] && kill "$PID" 2>/dev/null || true
  lpadmin -x ScrivletPDF 2>/dev/null || true
  if ((started_cups)); then kill "$(cat /run/cups/cupsd.pid 2>/dev/null || pgrep -o -x cupsd)" 2>/dev/null || true; fi
}
trap cleanup EXIT

# The document: three paragraphs, one word in red.
cat >"$OUT/document.rtf" <<'RTF'
{\rtf1\ansi{\fonttbl{\f0 Arial;}}{\colortbl;\red255\green0\blue0;}\f0\fs24
Printed on a real queue by Scrivlet.\par
The second paragraph has a {\cf1 red} word in it.\par
The third and last paragraph.\par}
RTF

export OUT PROGRAM
xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
  set -euo pipefail
  "$PROGRAM" "$OUT/document.rtf" & PID=$!
  for _ in $(seq 100); do xdotool search --onlyvisible --pid $PID >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 1
  main=$(xdotool search --onlyvisible --pid $PID | head -n1)
  xdotool windowfocus --sync "$main" key alt+e
  for _ in $(seq 50); do
    [[ $(xdotool search --onlyvisible --name "RTF Editor" | wc -l) -gt 0 ]] && break; sleep 0.1
  done
  sleep 1
  editor=$(xdotool search --onlyvisible --name "RTF Editor" | head -n1)
  xdotool windowfocus --sync "$editor" key ctrl+p
  for _ in $(seq 150); do compgen -G "$OUT/spool/*.pdf" >/dev/null && break; sleep 0.2; done
  sleep 1
  import -window root "$OUT/editor.png"
  kill $PID
' || true

PDF=$(ls -t "$OUT"/spool/*.pdf 2>/dev/null | head -n1 || true)
if [[ -z "$PDF" ]]; then
  echo "FAIL: the queue spooled no PDF (see /var/log/cups/error_log)"
  exit 1
fi
pdftoppm -r 72 -png -singlefile -f 1 -l 1 "$PDF" "$OUT/page1"
if [[ -f "$OUT/editor.png" ]]; then
  convert "$OUT/editor.png" "$OUT/page1.png" -background gray +append "$SHOTS/cups_editor_and_page1.png"
fi
cp "$PDF" "$SHOTS/cups_printed.pdf"

expected=$(printf '%s\n' "Printed on a real queue by Scrivlet." "The second paragraph has a red word in it." \
  "The third and last paragraph.")
got=$(pdftotext -layout "$PDF" - | sed 's/^ *//; s/ *$//' | grep -v '^$' || true)
echo "spooled: $PDF ($(pdfinfo "$PDF" | awk '/^Pages:/ {print $2}') page(s), title \"$(pdfinfo "$PDF" | sed -n 's/^Title: *//p')\")"
if [[ "$got" == "$expected" ]]; then
  echo "PASS: the spooled PDF holds the document's text"
elif pdffonts "$PDF" | awk 'NR > 2 && $0 !~ /Type 3/ {found = 1} END {exit found}'; then
  # cups-pdf distils the job again with Ghostscript, which may turn the fonts into Type 3 fonts
  # whose glyphs name no characters: no text to compare, only the picture of the page.
  echo "UNSURE: the spooled PDF's fonts name no characters; compare the page by eye:"
  echo "  $SHOTS/cups_editor_and_page1.png"
  exit 3
else
  echo "FAIL: the spooled PDF's text differs"
  diff <(echo "$expected") <(echo "$got") || true
  exit 1
fi
echo "screenshot: $SHOTS/cups_editor_and_page1.png"
