#!/usr/bin/env bash
# Checks that the RTF Scrivlet writes reads the same elsewhere.
#
#   bench/interop_check.sh [BUILD_DIR]     (default: build next to this folder)
#
# For a generated document and a few hand-made ones (formats, lists, a table, merged cells), rtfpipe writes RTF; pandoc and LibreOffice
# (each only when installed) must read the same text from it as Scrivlet's own plain-text output,
# compared with whitespace and list markers normalised. Then each hand-made document makes a round
# trip through LibreOffice's RTF and back through rtfpipe and must keep its bold, italic, underline,
# colours, alignment, bullets and table rows; the table must read as three rows of three cells in
# pandoc and LibreOffice. A hyperlink written as an ignorable field result and a picture inside a
# shape must reach pandoc and LibreOffice from our RTF with the link's text and target and the
# picture. Exits non-zero on any mismatch. Heavy; not part of CI.
set -u

here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
rtfpipe="$build/bench/rtfpipe"
generate="$build/bench/rtf_generate"
for tool in "$rtfpipe" "$generate"; do
    if [[ ! -x "$tool" ]]; then
        echo "missing $tool: build the rtfpipe and rtf_generate targets first" >&2
        exit 2
    fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

have_pandoc=0
command -v pandoc >/dev/null && have_pandoc=1
soffice_bin="$(command -v soffice || command -v libreoffice || true)"
[[ $have_pandoc == 1 ]] || echo "skip: pandoc is not installed"
[[ -n "$soffice_bin" ]] || echo "skip: LibreOffice (soffice) is not installed"

# ---- the documents --------------------------------------------------------------------------------

"$generate" 40000 "$work/generated.rtf"

printf '%s\r\n' \
    '{\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\fnil\fcharset2 Symbol;}}' \
    '{\colortbl ;\red255\green0\blue0;\red0\green0\blue255;\red0\green128\blue0;}' \
    '\viewkind4\uc1\pard\qc\f0\fs28 Centred title\par' \
    '\pard\fs20 Plain \b bold\b0 , \i italic\i0 , \ul underlined\ulnone , \cf1 red\cf0 , \cf2 blue\cf0  and \highlight3 marked\highlight0  text.\par' \
    '\pard\qr Right aligned\par' \
    '\pard\qj Justified text that goes on for a while so that it wraps at least once in a normal window.\par' \
    "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720 first bullet\\par" \
    "{\\pntext\\f1\\'B7\\tab}second bullet\\par" \
    "\\pard Caf\\'e9, na\\'efve, \\u8364? and \\u1044?\\u1072? end.\\par" \
    '}' >"$work/formats.rtf"

printf '%s\r\n' \
    '{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\froman\fcharset0 Times New Roman;}{\f1\fmodern\fcharset0 Courier New;}}' \
    '\viewkind4\uc1\pard\f0\fs24 Steps:\par' \
    '\pard{\pntext\f0 1.\tab}{\*\pn\pnlvlbody\pnf0\pnindent0\pnstart1\pndec{\pntxta.}}\fi-360\li720 open the file\par' \
    '{\pntext\f0 2.\tab}edit it\par' \
    '{\pntext\f0 3.\tab}save it\par' \
    '\pard\tx1440\tx2880 Name\tab Size\tab Date\par' \
    '\pard\li720\ri720\f1\fs20 indented \{code\} with a back\\slash\par' \
    '}' >"$work/lists.rtf"

# A nested list as word processors write it: "1. a. i. ii. b. 2." in one list, then the bullets
# "•", Courier New's "o" and "▪" one level each.
printf '%s\r\n' \
    '{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\fnil\fcharset2 Symbol;}{\f2\fmodern\fcharset0 Courier New;}{\f3\fnil\fcharset2 Wingdings;}}' \
    "{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}" \
    "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}\\fi-360\\li1440}" \
    "{\\listlevel\\levelnfc2\\levelstartat1{\\leveltext\\'02\\'02.;}{\\levelnumbers\\'01;}\\fi-360\\li2160}\\listid10}" \
    "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}\\f1\\fi-360\\li720}" \
    "{\\listlevel\\levelnfc23{\\leveltext\\'01o;}{\\levelnumbers;}\\f2\\fi-360\\li1440}" \
    "{\\listlevel\\levelnfc23{\\leveltext\\'01\\'a7;}{\\levelnumbers;}\\f3\\fi-360\\li2160}\\listid20}}" \
    '{\*\listoverridetable{\listoverride\listid10\listoverridecount0\ls1}{\listoverride\listid20\listoverridecount0\ls2}}' \
    '\viewkind4\uc1\pard\f0\fs24 Before\par' \
    '\pard{\listtext 1.\tab}\ls1\ilvl0 first\par' \
    '\pard{\listtext a.\tab}\ls1\ilvl1 first a\par' \
    '\pard{\listtext i.\tab}\ls1\ilvl2 first a one\par' \
    '\pard{\listtext ii.\tab}\ls1\ilvl2 first a two\par' \
    '\pard{\listtext b.\tab}\ls1\ilvl1 first b\par' \
    '\pard{\listtext 2.\tab}\ls1\ilvl0 second\par' \
    '\pard\ls2\ilvl0 dot\par' \
    '\pard\ls2\ilvl1 circle\par' \
    '\pard\ls2\ilvl2 square\par' \
    '\pard After\par' \
    '}' >"$work/nested.rtf"

printf '%s\r\n' \
    '{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}{\colortbl ;\red255\green255\blue0;}' \
    '\viewkind4\uc1\pard\f0\fs20 Before the table.\par' \
    '\trowd\trgaph108\trleft-108\clbrdrt\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\clcbpat1\cellx2000\clbrdrb\brdrs\brdrw10\cellx4000\cellx6000' \
    '\pard\intbl\b Name\b0\cell\pard\intbl Size\cell\pard\intbl Date\cell\row' \
    '\pard\intbl alpha\cell\pard\intbl 12\cell\pard\intbl Monday\cell\row' \
    '\pard\intbl beta\cell\pard\intbl 7\cell\pard\intbl Tuesday\cell\row' \
    '\pard After the table.\par' \
    '}' >"$work/tables.rtf"

# Merged cells: a title across three columns, a cell down two rows beside four plain ones.
printf '%s\r\n' \
    '{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}' \
    '\viewkind4\uc1\pard\f0\fs20 Before the table.\par' \
    '\trowd\trgaph108\clmgf\cellx2000\clmrg\cellx4000\clmrg\cellx6000\pard\intbl Title\cell\cell\cell\row' \
    '\trowd\trgaph108\clvmgf\cellx2000\cellx4000\cellx6000\pard\intbl Down\cell b1\cell c1\cell\row' \
    '\trowd\trgaph108\clvmrg\cellx2000\cellx4000\cellx6000\pard\intbl\cell b2\cell c2\cell\row' \
    '\pard After the table.\par' \
    '}' >"$work/merged.rtf"

# ---- helpers --------------------------------------------------------------------------------------

# A list item's label at the start of a line.
marker='-|[0-9]+[.)]|[a-zA-Z][.)]|[ivxlcdm]+[.)]|[IVXLCDM]+[.)]|\([0-9a-zA-Z]+\)'

# One line of words: a byte-order mark, list markers at line starts, bullet glyphs, soft hyphens and all runs of
# whitespace (non-breaking spaces included) reduced, so only the text itself is compared.
normalise() {
    sed -E 's/\xEF\xBB\xBF//g; s/\xC2\xA0/ /g; s/\xC2\xAD//g; s/\xE2\x80\xA2|\xC2\xB7|\xEF\x82\xB7|\xE2\x97\xA6|\xE2\x96\xAA|\xEF\x82\xA7//g' "$1" |
        sed -E 's/^[[:space:]]*(-|\*|[0-9]+[.)]|[a-zA-Z][.)]|[ivxlcdm]+[.)]|[IVXLCDM]+[.)]|\([0-9a-zA-Z]+\))[[:space:]]+//' |
        tr -s '[:space:]' ' ' | sed -E 's/^ //; s/ $//'
}

# Letters and digits only. pandoc 2.x swallows the character after a control word even when it is
# punctuation ("\b0," loses the comma, "\u1072? end" the space), which the format does not allow.
letters_only() {
    normalise "$1" | sed -E 's/[[:punct:][:space:]]+//g'
}

compare_text() { # label expected actual [letters]
    local a b
    if [[ "${4:-}" == letters ]]; then
        a="$(letters_only "$2")"
        b="$(letters_only "$3")"
    else
        a="$(normalise "$2")"
        b="$(normalise "$3")"
    fi
    if [[ "$a" == "$b" ]]; then
        echo "ok:   $1"
    else
        fail "$1: the text differs"
        diff <(tr ' ' '\n' <<<"$a") <(tr ' ' '\n' <<<"$b") | head -20
    fi
}

soffice_convert() { # format input outdir
    HOME="$work/lohome" timeout 180 "$soffice_bin" --headless --norestore --convert-to "$1" --outdir "$3" "$2" \
        >/dev/null 2>&1
}

# The control words that carry what the round trip must keep, one per line, counted.
format_words() {
    grep -aoE '\\(b|i|ul|uldb|qc|qr|qj|pnlvlblt|pnlvlbody|trowd|intbl|cell|row)([^a-z0-9-]|$)' "$1" |
        sed -E 's/^(\\[a-z]+).*/\1/' | sort -u
    grep -aoE '\\red[0-9]+\\green[0-9]+\\blue[0-9]+' "$1" | sort -u
}

# ---- text as other readers see it ---------------------------------------------------------------

for doc in generated formats lists nested tables merged; do
    src="$work/$doc.rtf"
    out="$work/$doc.scrivlet.rtf"
    if ! "$rtfpipe" --to rtf "$src" "$out"; then
        fail "$doc: rtfpipe could not write RTF"
        continue
    fi
    "$rtfpipe" --to text "$out" "$work/$doc.scrivlet.txt"
    if [[ $have_pandoc == 1 ]]; then
        # pandoc reads \'xx in the document's code page whatever the font's \fcharset says.
        if grep -aqE '\\fcharset([3-9]|[1-9][0-9])' "$out"; then
            echo "skip: $doc: pandoc ignores \fcharset, and this document has fonts of other charsets"
        else
            # pandoc 2.x shows the text of \pntext, a group it does not know, after the number of
            # the list item it made of the paragraph: the label is dropped once more here (a
            # letter "o" too, the bullet of the document's second level).
            pandoc -f rtf -t plain --wrap=none "$out" | sed -E "s/^([[:space:]]*($marker))[[:space:]]+($marker|o)[[:space:]]+/\1 /" \
                >"$work/$doc.pandoc.txt" &&
                compare_text "$doc: pandoc reads Scrivlet's RTF" "$work/$doc.scrivlet.txt" \
                    "$work/$doc.pandoc.txt" letters
        fi
    fi
    if [[ -n "$soffice_bin" ]]; then
        mkdir -p "$work/lotxt"
        if soffice_convert 'txt:Text (encoded):UTF8' "$out" "$work/lotxt"; then
            compare_text "$doc: LibreOffice reads Scrivlet's RTF" "$work/$doc.scrivlet.txt" \
                "$work/lotxt/$doc.scrivlet.txt"
        else
            fail "$doc: LibreOffice could not convert to text"
        fi
    fi
done

# ---- nested lists keep their levels and labels -----------------------------------------------------

# The labels the written RTF gives readers of neither list form (its \pntext groups), in order.
list_labels() {
    grep -aoE '\{\\pntext[^}]*\}' "$1" | sed -E 's/\\f[0-9]+//g; s/\\tab//; s/^\{\\pntext *//; s/\}$//'
}

nested_out="$work/nested.scrivlet.rtf"
if [[ -f "$nested_out" ]]; then
    labels="$(list_labels "$nested_out" | tr '\n' ' ')"
    if [[ "$labels" == "1. a. i. ii. b. 2. \'B7 o \u9642? " ]]; then
        echo "ok:   nested: Scrivlet's labels"
    else
        fail "nested: Scrivlet's labels are '$labels'"
    fi
    if [[ $have_pandoc == 1 ]]; then
        # pandoc reads the list table: three numbered levels and a bullet list nested three deep.
        pandoc -f rtf -t native "$nested_out" -o "$work/nested.native"
        if grep -q 'Decimal' "$work/nested.native" && grep -q 'LowerAlpha' "$work/nested.native" &&
            grep -q 'LowerRoman' "$work/nested.native" && (($(grep -c 'BulletList' "$work/nested.native") >= 3)); then
            echo "ok:   nested: pandoc reads the levels"
        else
            fail "nested: pandoc does not read the levels"
            cat "$work/nested.native"
        fi
    fi
    if [[ -n "$soffice_bin" ]]; then
        mkdir -p "$work/lonested"
        if soffice_convert rtf "$nested_out" "$work/lonested"; then
            "$rtfpipe" --to rtf "$work/lonested/nested.scrivlet.rtf" "$work/nested.back.rtf"
            back_labels="$(list_labels "$work/nested.back.rtf" | tr '\n' ' ')"
            if [[ "$back_labels" == "$labels" ]]; then
                echo "ok:   nested: labels kept through a LibreOffice round trip"
            else
                fail "nested: labels after a LibreOffice round trip are '$back_labels'"
            fi
        else
            fail "nested: LibreOffice could not convert to RTF"
        fi
    fi
fi

# ---- tables as tables ------------------------------------------------------------------------------

# Scrivlet's RTF of the table document keeps one table of three rows of three cells.
cells_of() { # html file: rows and cells as "rows cells"
    echo "$(grep -o '<tr' "$1" | wc -l) $(grep -oE '<t[dh][ >]' "$1" | wc -l)"
}
if grep -aq '\\trowd' "$work/tables.scrivlet.rtf"; then
    echo "ok:   tables: Scrivlet writes table rows"
else
    fail "tables: Scrivlet wrote no \\trowd"
fi
if [[ $have_pandoc == 1 ]]; then
    pandoc -f rtf -t html "$work/tables.scrivlet.rtf" -o "$work/tables.pandoc.html"
    if [[ "$(cells_of "$work/tables.pandoc.html")" == "3 9" ]]; then
        echo "ok:   tables: pandoc reads three rows of three cells"
    else
        fail "tables: pandoc reads $(cells_of "$work/tables.pandoc.html") (rows cells), not 3 9"
    fi
fi
if [[ -n "$soffice_bin" ]]; then
    mkdir -p "$work/lohtml"
    if soffice_convert html "$work/tables.scrivlet.rtf" "$work/lohtml" &&
        [[ "$(cells_of "$work/lohtml/tables.scrivlet.html")" == "3 9" ]]; then
        echo "ok:   tables: LibreOffice reads three rows of three cells"
    else
        fail "tables: LibreOffice does not read three rows of three cells"
    fi
fi

# A merged-cell table: Scrivlet writes the merges back; pandoc, which knows no merges, reads the
# whole grid (the covered cells empty); LibreOffice reads a cell across three columns and one down
# two rows, from our RTF and again after its own RTF has been through Scrivlet.
merges_of() { # html file: cells spanning columns and rows as "colspan rowspan"
    echo "$(grep -oE 'colspan="?3' "$1" | wc -l) $(grep -oE 'rowspan="?2' "$1" | wc -l)"
}
if [[ "$(grep -aoE '\\cl(v?)m(gf|rg)' "$work/merged.scrivlet.rtf" | sort | uniq -c | tr '\n' ' ' | tr -s ' ')" == \
    " 1 \\clmgf 2 \\clmrg 1 \\clvmgf 1 \\clvmrg " ]]; then
    echo "ok:   merged: Scrivlet writes the merges it read"
else
    fail "merged: Scrivlet wrote $(grep -aoE '\\cl(v?)m(gf|rg)' "$work/merged.scrivlet.rtf" | tr '\n' ' ')"
fi
if [[ $have_pandoc == 1 ]]; then
    pandoc -f rtf -t html "$work/merged.scrivlet.rtf" -o "$work/merged.pandoc.html"
    if [[ "$(cells_of "$work/merged.pandoc.html")" == "3 9" ]]; then
        echo "ok:   merged: pandoc reads three rows of three cells (it shows no merges)"
    else
        fail "merged: pandoc reads $(cells_of "$work/merged.pandoc.html") (rows cells), not 3 9"
    fi
fi
if [[ -n "$soffice_bin" ]]; then
    mkdir -p "$work/lohtml" "$work/lomerged"
    if soffice_convert html "$work/merged.scrivlet.rtf" "$work/lohtml" &&
        [[ "$(merges_of "$work/lohtml/merged.scrivlet.html")" == "1 1" ]]; then
        echo "ok:   merged: LibreOffice reads a cell across three columns and one down two rows"
    else
        fail "merged: LibreOffice does not read the merges from Scrivlet's RTF"
    fi
    if soffice_convert rtf "$work/merged.scrivlet.rtf" "$work/lomerged" &&
        "$rtfpipe" --to rtf "$work/lomerged/merged.scrivlet.rtf" "$work/merged.back.rtf" &&
        soffice_convert html "$work/merged.back.rtf" "$work/lomerged" &&
        [[ "$(merges_of "$work/lomerged/merged.back.html")" == "1 1" ]]; then
        echo "ok:   merged: the merges survive LibreOffice's RTF and Scrivlet's round trip"
    else
        fail "merged: the merges do not survive LibreOffice's RTF and Scrivlet's round trip"
    fi
fi

# ---- formats through a LibreOffice round trip ----------------------------------------------------

if [[ -n "$soffice_bin" ]]; then
    mkdir -p "$work/lortf"
    for doc in formats lists tables; do
        out="$work/$doc.scrivlet.rtf"
        if ! soffice_convert rtf "$out" "$work/lortf"; then
            fail "$doc: LibreOffice could not convert to RTF"
            continue
        fi
        back="$work/$doc.back.rtf"
        "$rtfpipe" --to rtf "$work/lortf/$doc.scrivlet.rtf" "$back"
        "$rtfpipe" --to text "$back" "$work/$doc.back.txt"
        compare_text "$doc: text after a LibreOffice round trip" "$work/$doc.scrivlet.txt" "$work/$doc.back.txt"
        missing="$(comm -23 <(format_words "$out" | sort) <(format_words "$back" | sort))"
        if [[ -z "$missing" ]]; then
            echo "ok:   $doc: formats kept through a LibreOffice round trip"
        else
            fail "$doc: lost through a LibreOffice round trip: $(tr '\n' ' ' <<<"$missing")"
        fi
    done
fi

# ---- a hyperlink written as an ignorable field result, and a picture inside a shape ----------------
# One office suite writes a hyperlink's result as {\*\fldrslt ...} and a picture as a shape property
# (\sn pib); our RTF must give other readers the link text (and target) and the picture.

check_link_and_shape_picture() {
    local src="$work/linkpict.rtf" out="$work/linkpict.scrivlet.rtf" png
    png=89504e470d0a1a0a0000000d4948445200000002000000020802000000fdd49a730000001049444154789c63f8cfc0
    png+=00440c100a001fee03fd8b5f14d40000000049454e44ae426082
    printf '%s\r\n' \
        '{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}' \
        '\viewkind4\uc1\pard\f0\fs20 Visit {\field{\*\fldinst HYPERLINK "https://example.com/docs"}{\*\fldrslt example docs}} today.\par' \
        "\\pard Picture {\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright300\\shpbottom300{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw2\\pich2\\picwgoal300\\pichgoal300 $png}}}}} done.\\par" \
        '}' >"$src"
    if ! "$rtfpipe" --to rtf "$src" "$out"; then
        fail "link and shape picture: rtfpipe could not write RTF"
        return
    fi
    "$rtfpipe" --to text "$out" "$work/linkpict.scrivlet.txt"
    printf 'Visit example docs today.\nPicture done.\n' >"$work/linkpict.expected.txt"
    compare_text "link and shape picture: Scrivlet reads its own RTF back" "$work/linkpict.expected.txt" \
        "$work/linkpict.scrivlet.txt"
    if grep -aq '\\pict' "$out" && grep -aq 'HYPERLINK "https://example.com/docs"' "$out"; then
        echo "ok:   link and shape picture: Scrivlet's RTF has the link field and the picture"
    else
        fail "link and shape picture: Scrivlet's RTF lost the link field or the picture"
    fi
    if [[ $have_pandoc == 1 ]]; then
        local html="$work/linkpict.pandoc.html"
        if pandoc -f rtf -t html --wrap=none "$out" -o "$html"; then
            if grep -q '<a href="https://example.com/docs"[^>]*>example docs</a>' "$html"; then
                echo "ok:   link and shape picture: pandoc reads the link with its text"
            else
                fail "link and shape picture: pandoc does not read the link text and target"
            fi
            if grep -q '<img ' "$html"; then
                echo "ok:   link and shape picture: pandoc reads the picture"
            else
                fail "link and shape picture: pandoc reads no picture"
            fi
        else
            fail "link and shape picture: pandoc could not read Scrivlet's RTF"
        fi
    fi
    if [[ -n "$soffice_bin" ]]; then
        mkdir -p "$work/lolink"
        if soffice_convert html "$out" "$work/lolink"; then
            local html="$work/lolink/linkpict.scrivlet.html"
            if grep -q 'href="https://example.com/docs"' "$html" && grep -q 'example docs' "$html"; then
                echo "ok:   link and shape picture: LibreOffice reads the link with its text"
            else
                fail "link and shape picture: LibreOffice does not read the link text and target"
            fi
            if grep -qi '<img ' "$html"; then
                echo "ok:   link and shape picture: LibreOffice reads the picture"
            else
                fail "link and shape picture: LibreOffice reads no picture"
            fi
        else
            fail "link and shape picture: LibreOffice could not convert to HTML"
        fi
    fi
}
check_link_and_shape_picture

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all interop checks passed"
