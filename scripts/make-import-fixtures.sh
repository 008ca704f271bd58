#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rebuilds the EPUB fixtures of the import tests from the text fixtures with
# the producers teachers meet: pandoc, calibre (ebook-convert) and
# LibreOffice (soffice); bash scripts/install-deps.sh --fixtures installs
# them. The results are committed; the build and the tests never run them.
#   racconto-epub2/3     pandoc: a title page, NCX or nav, chapters in files
#   faro-*-epub2/3       parts holding chapters, footnotes, a letter with no
#                        Windows-1252 form, from each producer (calibre and
#                        LibreOffice read the text as pandoc's .docx/.odt)
#   lanterna-pandoc-epub3  a cover, a contents page the EPUB does not mark,
#                        a top entry labelled with the book's title
#   nebbia-calibre-epub2/3 a text without headings, a cover, a sign with no
#                        Windows-1252 form: calibre's one "Start" entry (its
#                        EPUB 3 cover page is marked nowhere)
#   faro-libreoffice-pagebreak-epub3  LibreOffice split at page breaks: the
#                        page after the title holds every heading
#   faro-libreoffice-styled-epub3  headings written as formatted paragraphs,
#                        no heading style: LibreOffice's one "Section 1"
#   tappe-calibre-epub3  a text without headings whose notes are links:
#                        calibre's contents of the note links
set -euo pipefail

fixtures="$(cd "$(dirname "$0")/../tests/tools/fixtures" && pwd)"
source_text="$fixtures/racconto.md"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# calibre and LibreOffice keep their settings in the home folder.
export HOME="$work/home"
mkdir -p "$HOME"

# The plain-text form has "# Title" and front lines before the chapters;
# pandoc takes them as metadata, the chapters as level-1 headings, and each
# line as a line of its own.
title="$(sed -n 's/^# //p' "$source_text" | head -n 1)"
author="$(sed -n '2p' "$source_text")"
sed -n '/^## /,$p' "$source_text" | sed 's/^## /# /' > "$work/body.md"

# A fixed identifier and time, so that rebuilding pandoc's files changes
# nothing (calibre and LibreOffice write a new identifier each time).
export SOURCE_DATE_EPOCH=1704067200
for version in 2 3; do
  pandoc --from markdown+hard_line_breaks --to "epub$version" \
    --metadata title="$title" --metadata author="$author" --metadata lang=it \
    --metadata identifier=urn:uuid:5f1c3e2a-0000-4000-8000-00000000000$version \
    --output "$fixtures/racconto-epub$version.epub" "$work/body.md"
done

# A cover small enough for the fixtures.
printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0\x90wS\xde\0\0\0\x0cIDATx\x9cc\xf8\xcf\xc0\0\0\x03\x01\x01\0\xc9\xfe\x92\xef\0\0\0\0IEND\xaeB`\x82' \
  > "$work/cover.png"

for version in 2 3; do
  pandoc --to "epub$version" --metadata identifier=urn:uuid:5f1c3e2a-0000-4000-8000-00000000001$version \
    --output "$fixtures/faro-pandoc-epub$version.epub" "$fixtures/faro.md"
done
pandoc --output "$work/faro.docx" "$fixtures/faro.md"
pandoc --output "$work/faro.odt" "$fixtures/faro.md"
ebook-convert "$work/faro.docx" "$fixtures/faro-calibre-epub2.epub" --no-default-epub-cover >/dev/null
ebook-convert "$work/faro.docx" "$fixtures/faro-calibre-epub3.epub" --no-default-epub-cover \
  --epub-version 3 >/dev/null
# LibreOffice 7.4's EPUB export reads its version and split method only
# from the filter data, which --convert-to cannot give: python3-uno does.
cat > "$work/epub_export.py" <<'PYTHON'
import subprocess, sys, time, uno
from com.sun.star.beans import PropertyValue
def prop(name, value):
    return PropertyValue(name, 0, value, 0)
source, target, version, split = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
office = subprocess.Popen(["soffice", "--headless", "--norestore", "--accept=pipe,name=fixtures;urp;"],
                          stderr=subprocess.DEVNULL)
local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
for attempt in range(150):
    try:
        context = resolver.resolve("uno:pipe,name=fixtures;urp;StarOffice.ComponentContext")
        break
    except Exception:
        time.sleep(0.2)
desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(source), "_blank", 0, (prop("Hidden", True),))
data = uno.Any("[]com.sun.star.beans.PropertyValue", (prop("EPUBVersion", version), prop("EPUBSplitMethod", split)))
uno.invoke(document, "storeToURL", (uno.systemPathToFileUrl(target), (prop("FilterName", "EPUB"), prop("FilterData", data))))
document.close(True)
try:
    desktop.terminate()
except Exception:
    pass
office.wait()
PYTHON
# EPUBVersion 20 or 30; EPUBSplitMethod 0 at page breaks, 1 at headings.
libreoffice_epub() { /usr/bin/python3 "$work/epub_export.py" "$1" "$2" "$3" "$4"; }
libreoffice_epub "$work/faro.odt" "$fixtures/faro-libreoffice-epub3.epub" 30 1
libreoffice_epub "$work/faro.odt" "$fixtures/faro-libreoffice-epub2.epub" 20 1
# A page break after the title page only.
sed '0,/^# /s//```{=openxml}\n<w:p><w:r><w:br w:type="page"\/><\/w:r><\/w:p>\n```\n\n# /' "$fixtures/faro.md" \
  | pandoc --from markdown --output "$work/faro-pagebreak.docx"
libreoffice_epub "$work/faro-pagebreak.docx" "$fixtures/faro-libreoffice-pagebreak-epub3.epub" 30 0
# Headings as a teacher formats them by hand: centred bold parts, italic
# chapters with space above, no heading style (the notes left out).
sed -e '/^\[\^[0-9]\]:/d' -e 's/\[\^[0-9]\]//g' "$fixtures/faro.md" | pandoc --standalone --to html \
  | sed -E -e 's#<h1[^>]*>(.*)</h1>#<p align="center" style="margin-top:24pt;font-weight:bold">\1</p>#' \
    -e 's#<h2[^>]*>(.*)</h2>#<p style="margin-top:12pt;font-style:italic">\1</p>#' -e '/<header/,/<\/header>/d' \
    > "$work/faro-styled.html"
soffice --headless --infilter="HTML (StarWriter)" --convert-to odt --outdir "$work" "$work/faro-styled.html" \
  >/dev/null
libreoffice_epub "$work/faro-styled.odt" "$fixtures/faro-libreoffice-styled-epub3.epub" 30 1

pandoc --to epub3 --epub-cover-image "$work/cover.png" \
  --metadata identifier=urn:uuid:5f1c3e2a-0000-4000-8000-000000000023 \
  --output "$fixtures/lanterna-pandoc-epub3.epub" "$fixtures/lanterna.md"
ebook-convert "$fixtures/nebbia.txt" "$fixtures/nebbia-calibre-epub2.epub" --title "La nebbia" \
  --authors "Piero Sala" --cover "$work/cover.png" >/dev/null
ebook-convert "$fixtures/nebbia.txt" "$fixtures/nebbia-calibre-epub3.epub" --title "La nebbia" \
  --authors "Piero Sala" --cover "$work/cover.png" --epub-version 3 >/dev/null

# Twenty stops of a journey, each with a note linked as "[N]", the notes
# at the end: with no chapter heading, calibre's contents lists the links.
{
  echo '<html><head><title>Le tappe</title></head><body>'
  for n in $(seq 1 20); do
    echo "<p>Alla tappa numero $n il treno si ferm&ograve; a lungo.<a id=\"rif$n\" href=\"#nota$n\">[$n]</a></p>"
  done
  echo '<hr/>'
  for n in $(seq 1 20); do
    echo "<p id=\"nota$n\"><a href=\"#rif$n\">[$n]</a> La tappa $n era una stazione di campagna.</p>"
  done
  echo '</body></html>'
} > "$work/tappe.html"
ebook-convert "$work/tappe.html" "$fixtures/tappe-calibre-epub3.epub" --title "Le tappe" --authors "Ugo Neri" \
  --no-default-epub-cover --epub-version 3 >/dev/null

echo "Written: $(cd "$fixtures" && ls ./*.epub | tr '\n' ' ')"
