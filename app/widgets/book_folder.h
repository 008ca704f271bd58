#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One entry of the book list: the name the learner sees and the file's path
// with the name's own bytes, which is what opens it.
struct BookEntry
{
    QString name;
    QByteArray fileName;
    QByteArray path; // the folder, "/", fileName
};

// A file name as shown: decoded as UTF-8 when it is valid UTF-8, otherwise
// as Windows-1252, the encoding such names come from.
QString bookNameFromBytes(const QByteArray &fileName);

// The books of a folder: regular files, or links to them, whose names end
// in ".txt" in any case, hidden files left out, sorted as sortBooks does.
// A folder that does not exist or cannot be read has none.
QList<BookEntry> readBookFolder(const QByteArray &folder);

// Sorted by shown name without regard to case; names that differ only in
// case, by their bytes.
void sortBooks(QList<BookEntry> &books);

// The books of both folders in one sorted list; a file name found in both
// is listed once, with the user's file.
QList<BookEntry> mergeBookFolders(const QList<BookEntry> &programBooks, const QList<BookEntry> &userBooks);
