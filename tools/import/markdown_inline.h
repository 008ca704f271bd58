// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Markdown's inline markup reduced to the text a reader sees, with the
// source column of every character kept.

#include "source_book.h"

#include <set>
#include <string>
#include <vector>

namespace book_tools {

struct MarkdownText
{
    std::u32string text;
    std::vector<long> columns; // per character; empty when the text spans lines
    long line = 0;
    long startColumn = 0; // where a text that spans lines starts
};

class MarkdownInline
{
public:
    // Remembers the name of a link reference definition ("[name]: url").
    void collectReference(const std::u32string &line);
    bool isReferenceDefinition(const std::u32string &line) const;
    // "it..." gives « » for <q>, any other “ ”.
    void setLanguage(const std::u32string &language);

    // The text as read: backslash escapes their character; code spans
    // their code; emphasis, strikeout and HTML tags gone; links, images and
    // spans their text; autolinks their address; entities their
    // character; straight quotes, "--", "---" and "..." typographic (pandoc's
    // smart punctuation); footnote markers gone, an inline note ("^[...]")
    // kept as a note. Then normalised (normalisedText).
    SourceText sourceText(const MarkdownText &text, const std::string &path);
    // Whether the text is nothing but links to places in the document
    // ("[Uno](#uno)"), as a contents page is.
    static bool isOnlyInternalLinks(const std::u32string &text);
    // A pipe table's row, its cells joined by " – ".
    MarkdownText tableRow(const MarkdownText &row) const;

    // A note of one or more paragraphs, each a line of the notes.
    void addNote(const std::vector<MarkdownText> &paragraphs);
    std::vector<SourceText> takeNotes(const std::string &path);
    long noteCount() const { return m_noteCount; }

private:
    MarkdownText reduced(const MarkdownText &text);

    std::set<std::u32string> m_references; // case-folded names
    std::vector<MarkdownText> m_notes; // their paragraphs
    long m_noteCount = 0;
    std::u32string m_openQuote = U"\u201C";
    std::u32string m_closeQuote = U"\u201D";
};

} // namespace book_tools
