// Whole database files: consistent copies and soundness checks, for backups and restores.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/store/sqlite.h"

namespace tavrel::store {

// SQLITE_FULL: the disk (or the file system's quota) has no room left.
bool isDiskFull(const StoreError& error);

// Copies the database `source` into `target` (replaced) as one committed state of it, even while
// another program commits to it: never a file caught half-way through a commit. The source is read
// inside a read transaction, which no commit can cross. The target is a new file of a folder that
// counts only once it is complete: it is not synced, and the caller syncs every file it made in one
// go (`shell::syncFiles`) before the folder counts; one sync per file instead of the four of a
// journalled commit is what keeps a backup of the data set quick. Throws StoreError (SQLITE_FULL
// when the disk has no room).
void snapshotDatabase(const std::filesystem::path& source, const std::filesystem::path& target);

// Empty when `file` opens read-only as an SQLite database, holds the table `table` and passes
// `PRAGMA integrity_check`; otherwise what is wrong with it, in a few words.
std::string databaseProblem(const std::filesystem::path& file, std::string_view table);

// The text of `column` in the first row of `table` of the database `file`, read without writing
// anything (the file is neither created nor changed); none when it cannot be read.
std::optional<std::string> firstText(const std::filesystem::path& file, std::string_view table,
                                     std::string_view column);

}  // namespace tavrel::store
