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
#   nebbia-calibre-epub2 a text without headings, a cover, a sign with no
#                        Windows-1252 form: calibre's one "Start" entry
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
soffice --headless --convert-to epub --outdir "$work/lo3" "$work/faro.odt" >/dev/null
soffice --headless --convert-to 'epub:EPUB:{"EPUBVersion":{"type":"long","value":"20"}}' \
  --outdir "$work/lo2" "$work/faro.odt" >/dev/null
cp "$work/lo3/faro.epub" "$fixtures/faro-libreoffice-epub3.epub"
cp "$work/lo2/faro.epub" "$fixtures/faro-libreoffice-epub2.epub"

pandoc --to epub3 --epub-cover-image "$work/cover.png" \
  --metadata identifier=urn:uuid:5f1c3e2a-0000-4000-8000-000000000023 \
  --output "$fixtures/lanterna-pandoc-epub3.epub" "$fixtures/lanterna.md"
ebook-convert "$fixtures/nebbia.txt" "$fixtures/nebbia-calibre-epub2.epub" --title "La nebbia" \
  --authors "Piero Sala" --cover "$work/cover.png" >/dev/null

echo "Written: $(cd "$fixtures" && ls ./*.epub | tr '\n' ' ')"
