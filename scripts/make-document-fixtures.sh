#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rebuilds the document fixtures of the import tests from one teaching text,
# tests/tools/fixtures/documents/lezione.md, with the producers teachers
# meet: pandoc and LibreOffice (soffice); bash scripts/install-deps.sh
# --fixtures installs them. The results are committed; the build and the
# tests never run them.
#   lezione-pandoc.docx/.odt        pandoc's Word and OpenDocument files
#   lezione-libreoffice.docx/.odt   LibreOffice's, each saved from the other
#                                   producer's file (its own styles and lists)
#   lezione.html                    pandoc's page, the quotation as <q>
#   lezione-libreoffice.html        LibreOffice's page of its .odt
#   lezione.epub                    pandoc's EPUB 3, the quotation as <q>
#   lezione-calibre.epub            calibre's EPUB of pandoc's .odt (the
#                                   list's letters in its style sheet)
# and pandoc's Word, OpenDocument, page and EPUB 3 of glossario.md (two
# authors, definition lists, a code block):
#   glossario.docx/.odt/.html/.epub
# and from quaderno.md (two authors, a nested list, a code block, a note):
#   quaderno.odt                    pandoc's OpenDocument file
#   quaderno-libreoffice.epub/.html LibreOffice's EPUB and page of it
#   quaderno-calibre.epub           calibre's EPUB of it
#   quaderno-toc.html               pandoc's page with its contents (--toc)
# and pandoc's Markdown of three of them (divs, spans, attributes, tables,
# notes as pandoc writes them):
#   lezione-pandoc-epub.md, lezione-pandoc-docx.md, quaderno-pandoc-html.md
# and calibre's Word files of two EPUBs (contents as a TOC field, a title
# page of headings, notes as links, authors joined by " & "):
#   quaderno-calibre.docx, glossario-calibre.docx
set -euo pipefail

documents="$(cd "$(dirname "$0")/../tests/tools/fixtures/documents" && pwd)"
source_text="$documents/lezione.md"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# LibreOffice keeps its settings in the home folder.
export HOME="$work/home"
mkdir -p "$HOME"

# A fixed time, so that rebuilding pandoc's files changes nothing
# (LibreOffice writes the time of saving each time).
export SOURCE_DATE_EPOCH=1704067200
pandoc --output "$documents/lezione-pandoc.docx" "$source_text"
pandoc --output "$documents/lezione-pandoc.odt" "$source_text"
pandoc --standalone --html-q-tags --output "$documents/lezione.html" "$source_text"
pandoc --html-q-tags --metadata identifier=urn:uuid:5f1c3e2a-0000-4000-8000-000000000170 \
  --output "$documents/lezione.epub" "$source_text"

for format in docx odt html epub; do
  pandoc --standalone --metadata identifier=urn:uuid:5f1c3e2a-0000-4000-8000-000000000171 \
    --output "$documents/glossario.$format" "$documents/glossario.md"
done

pandoc --standalone --output "$documents/quaderno.odt" "$documents/quaderno.md"
pandoc --standalone --toc --output "$documents/quaderno-toc.html" "$documents/quaderno.md"
cp "$documents/quaderno.odt" "$work/quaderno.odt"
soffice --headless --convert-to epub --outdir "$work/lo" "$work/quaderno.odt" >/dev/null
soffice --headless --convert-to html --outdir "$work/lo" "$work/quaderno.odt" >/dev/null
cp "$work/lo/quaderno.epub" "$documents/quaderno-libreoffice.epub"
cp "$work/lo/quaderno.html" "$documents/quaderno-libreoffice.html"
ebook-convert "$work/quaderno.odt" "$documents/quaderno-calibre.epub" --no-default-epub-cover >/dev/null
ebook-convert "$documents/quaderno-calibre.epub" "$documents/quaderno-calibre.docx" >/dev/null
pandoc --standalone -t markdown -o "$documents/quaderno-pandoc-html.md" "$documents/quaderno-libreoffice.html"
ebook-convert "$documents/glossario.epub" "$documents/glossario-calibre.docx" >/dev/null

cp "$documents/lezione-pandoc.odt" "$work/from-odt.odt"
cp "$documents/lezione-pandoc.docx" "$work/from-docx.docx"
soffice --headless --convert-to docx --outdir "$work/lo" "$work/from-odt.odt" >/dev/null
soffice --headless --convert-to odt --outdir "$work/lo" "$work/from-docx.docx" >/dev/null
soffice --headless --convert-to html --outdir "$work/lo" "$work/from-docx.docx" >/dev/null
cp "$work/lo/from-odt.docx" "$documents/lezione-libreoffice.docx"
ebook-convert "$documents/lezione-pandoc.odt" "$documents/lezione-calibre.epub" >/dev/null
pandoc --standalone -t markdown -o "$documents/lezione-pandoc-epub.md" "$documents/lezione.epub"
pandoc --standalone -t markdown -o "$documents/lezione-pandoc-docx.md" "$documents/lezione-pandoc.docx"
cp "$work/lo/from-docx.odt" "$documents/lezione-libreoffice.odt"
cp "$work/lo/from-docx.html" "$documents/lezione-libreoffice.html"
