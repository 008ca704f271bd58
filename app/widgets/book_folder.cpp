#include "book_folder.h"

#include "windows1252.h"

#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

bool hasBookExtension(const QByteArray &fileName)
{
    return fileName.size() >= 4 && fileName.right(4).toLower() == ".txt";
}

struct DirCloser
{
    void operator()(DIR *dir) const { ::closedir(dir); }
};

} // namespace

QString bookNameFromBytes(const QByteArray &fileName)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString name = utf8.decode(fileName);
    if (!utf8.hasError())
        return name;
    return windows1252::decode(std::string_view(fileName.constData(), size_t(fileName.size())));
}

QList<BookEntry> readBookFolder(const QByteArray &folder)
{
    QList<BookEntry> books;
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.constData()));
    if (!dir)
        return books;
    const QByteArray prefix = folder.endsWith('/') ? folder : folder + '/';
    while (const dirent *entry = ::readdir(dir.get())) {
        const QByteArray fileName(entry->d_name);
        if (fileName.startsWith('.') || !hasBookExtension(fileName))
            continue;
        // Files are listed, FIFOs, devices and folders are not. A link is
        // listed when it leads to something other than a folder: a link to a
        // FIFO or a device is chosen like a book and then refused with a
        // clear message when it is opened. A dangling link is not listed.
        struct stat own
        {
        };
        struct stat target
        {
        };
        const int folderFd = ::dirfd(dir.get());
        if (::fstatat(folderFd, entry->d_name, &own, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const bool listed = S_ISLNK(own.st_mode)
            ? ::fstatat(folderFd, entry->d_name, &target, 0) == 0 && !S_ISDIR(target.st_mode)
            : S_ISREG(own.st_mode);
        if (!listed)
            continue;
        books.append({ bookNameFromBytes(fileName), fileName, prefix + fileName });
    }
    sortBooks(books);
    return books;
}

void sortBooks(QList<BookEntry> &books)
{
    std::sort(books.begin(), books.end(), [](const BookEntry &a, const BookEntry &b) {
        const int order = a.name.compare(b.name, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a.fileName < b.fileName;
    });
}

QList<BookEntry> mergeBookFolders(const QList<BookEntry> &programBooks, const QList<BookEntry> &userBooks)
{
    QSet<QByteArray> userNames;
    for (const BookEntry &book : userBooks)
        userNames.insert(book.fileName);
    QList<BookEntry> books = userBooks;
    for (const BookEntry &book : programBooks) {
        if (!userNames.contains(book.fileName))
            books.append(book);
    }
    sortBooks(books);
    return books;
}
