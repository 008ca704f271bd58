// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace book_tools {

// New bytes for a path, written whole to a temporary file in the path's
// folder before anything at the path changes. The temporary file is removed
// when the object goes without having been put in place.
class StagedFile
{
public:
    using ByteSink = std::function<void(std::string_view)>;

    // Writes and syncs the bytes. Throws book::BookError (path: the target)
    // when the temporary file cannot be made or written.
    StagedFile(std::string target, std::string_view bytes);
    // The same with the bytes that produce passes to the sink, piece by
    // piece, so that a big file is never held whole. An exception from
    // produce removes the temporary file and goes on.
    StagedFile(std::string target, const std::function<void(const ByteSink &)> &produce);
    ~StagedFile();
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    const std::string &target() const { return m_target; }
    // Where the bytes are until they are put in place.
    const std::string &temporary() const { return m_temporary; }

    // Renames the temporary file over the target. Throws book::BookError.
    void replaceTarget();
    // Puts the temporary file at the target only if nothing is there yet.
    // Throws book::BookError, "the file already exists; ..." when taken.
    void createTarget();

private:
    std::string m_target;
    std::string m_temporary;
    bool m_placed = false;
};

// A name for a temporary file beside the path, as a mkstemp pattern: the
// file name hidden and cut so the whole fits the file system's limit.
std::string temporaryPattern(const std::string &path);

// Writes the bytes to a temporary file in the path's folder, then renames it
// over the path, so the path holds either its old content or all of the new.
// Throws book::BookError when any step fails; the temporary file is removed
// on every failure.
void replaceFile(const std::string &path, std::string_view bytes);

} // namespace book_tools
