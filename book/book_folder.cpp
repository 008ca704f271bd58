// SPDX-License-Identifier: GPL-3.0-or-later
#include "book_folder.h"

#include "book_error.h"
#include "windows1252.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <set>
#include <string>

namespace book {

namespace {

namespace fs = std::filesystem;

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Links are followed, but not to a folder; what cannot be looked at is left out.
bool isListed(const fs::directory_entry &entry)
{
    std::error_code error;
    if (entry.is_symlink(error)) {
        const auto target = fs::status(entry.path(), error);
        return !error && fs::exists(target) && !fs::is_directory(target);
    }
    return !error && entry.is_regular_file(error) && !error;
}

// What QString::compare with Qt::CaseInsensitive compares, one value per
// UTF-16 unit: the unit case-folded, or for a low surrogate after a high
// one, the whole character case-folded. Two keys compare as the names do,
// and a key costs one fold per character where a comparison folds both
// names again: a thousand names are compared some ten thousand times.
std::u32string caseInsensitiveKey(const QString &name)
{
    std::u32string key;
    key.reserve(name.size());
    char16_t last = 0;
    for (const QChar unit : name) {
        char32_t value = unit.unicode();
        if (QChar::isLowSurrogate(value) && QChar::isHighSurrogate(last))
            value = QChar::surrogateToUcs4(last, unit.unicode());
        last = unit.unicode();
        key.push_back(QChar::toCaseFolded(value));
    }
    return key;
}

} // namespace

bool hasBookExtension(std::string_view name)
{
    constexpr std::string_view kExtension = ".txt";
    return name.size() >= kExtension.size()
        && std::ranges::equal(name.substr(name.size() - kExtension.size()), kExtension,
            [](char c, char e) { return asciiLower(c) == e; });
}

std::string bookNameFromBytes(std::string_view fileName)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString name = utf8.decode(QByteArrayView(fileName.data(), qsizetype(fileName.size())));
    if (!utf8.hasError())
        return name.toStdString();
    return windows1252::decode(fileName).toStdString();
}

std::vector<BookEntry> listBookFolder(const std::string &folder)
{
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    const std::string prefix = folder.ends_with('/') ? folder : folder + '/';
    std::vector<BookEntry> books;
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        std::string fileName = entries->path().filename().native();
        if (fileName.starts_with('.') || !hasBookExtension(fileName) || !isListed(*entries))
            continue;
        books.push_back({ fileName, prefix + fileName, bookNameFromBytes(fileName) });
    }
    if (error)
        throw BookError("the folder cannot be read: " + error.message(), folder);
    sortBooks(books);
    return books;
}

void sortBooks(std::vector<BookEntry> &books)
{
    // Folded once per book, not once per comparison.
    std::vector<std::u32string> keys;
    keys.reserve(books.size());
    for (const BookEntry &book : books)
        keys.push_back(caseInsensitiveKey(QString::fromStdString(book.shownName)));
    std::vector<std::size_t> order(books.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, [&](std::size_t a, std::size_t b) {
        const int byName = keys[a].compare(keys[b]);
        return byName != 0 ? byName < 0 : books[a].fileName < books[b].fileName;
    });
    std::vector<BookEntry> sorted;
    sorted.reserve(books.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(books[i]));
    books = std::move(sorted);
}

std::vector<BookEntry> mergeBookFolders(
    const std::vector<BookEntry> &programBooks, const std::vector<BookEntry> &userBooks)
{
    std::set<std::string> userNames;
    for (const BookEntry &book : userBooks)
        userNames.insert(book.fileName);
    std::vector<BookEntry> books = userBooks;
    for (const BookEntry &book : programBooks) {
        if (!userNames.contains(book.fileName))
            books.push_back(book);
    }
    sortBooks(books);
    return books;
}

} // namespace book
