#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rebuilds the EPUB fixtures of the import tests from the plain-text fixture
# with pandoc (bash scripts/install-deps.sh --fixtures installs it), so the
# tests meet what a real producer writes: a title page, an NCX or a nav
# document, chapters split into files, fragment targets. The results are
# committed; the build and the tests never run pandoc.
set -euo pipefail

fixtures="$(cd "$(dirname "$0")/../tests/tools/fixtures" && pwd)"
source_text="$fixtures/racconto.md"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The plain-text form has "# Title" and front lines before the chapters;
# pandoc takes them as metadata, the chapters as level-1 headings, and each
# line as a line of its own.
title="$(sed -n 's/^# //p' "$source_text" | head -n 1)"
author="$(sed -n '2p' "$source_text")"
sed -n '/^## /,$p' "$source_text" | sed 's/^## /# /' > "$work/body.md"

# A fixed identifier and time, so that rebuilding changes nothing.
export SOURCE_DATE_EPOCH=1704067200
for version in 2 3; do
  pandoc --from markdown+hard_line_breaks --to "epub$version" \
    --metadata title="$title" --metadata author="$author" --metadata lang=it \
    --metadata identifier=urn:uuid:5f1c3e2a-0000-4000-8000-00000000000$version \
    --output "$fixtures/racconto-epub$version.epub" "$work/body.md"
done
echo "Written: $fixtures/racconto-epub2.epub $fixtures/racconto-epub3.epub"
