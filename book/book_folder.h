// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which files of a folder are books, and in which order they are listed:
// the one rule for the window's book list and the tool's "check FOLDER".
// Names are bytes as the file system holds them; they need not be valid in
// any encoding. Its own target beside the book library, because the order
// compares decoded names with Qt Core.

#include <string>
#include <string_view>
#include <vector>

namespace book {

struct BookEntry
{
    std::string fileName; // the name's own bytes, which is what opens it
    std::string path; // the folder, "/", fileName
    std::string shownName; // UTF-8, as bookNameFromBytes gives it
};

// True when the name ends in ".txt", in any case.
bool hasBookExtension(std::string_view name);

// A file name as shown, in UTF-8: the name itself when it is valid UTF-8,
// otherwise decoded as Windows-1252, the encoding such names come from.
std::string bookNameFromBytes(std::string_view fileName);

// The books of a folder: entries whose names end in ".txt" in any case,
// hidden files left out, that are regular files or links to anything but a
// folder (a link to a FIFO or a device is listed, so that opening it says
// what it is), sorted as sortBooks does. A dangling link is not listed.
// Throws BookError "the folder cannot be read: REASON" when the folder
// cannot be listed.
std::vector<BookEntry> listBookFolder(const std::string &folder);

// Sorted by shown name without regard to case (Unicode case folding);
// names that differ only in case, by their bytes.
void sortBooks(std::vector<BookEntry> &books);

// The books of both folders in one sorted list; a file name found in both
// is listed once, with the user's file.
std::vector<BookEntry> mergeBookFolders(
    const std::vector<BookEntry> &programBooks, const std::vector<BookEntry> &userBooks);

} // namespace book
