// The small file-system steps that the crash-safe file work of the shell (backup rotation, staged
// replacement) is built from.
#pragma once

#include <filesystem>
#include <vector>

namespace tavrel::shell {

// True when something (a file, a folder, a dangling link) has this name.
bool isPresent(const std::filesystem::path& path);

// Makes the renames and removals in a folder durable before the next step counts on them.
void syncFolder(const std::filesystem::path& folder);

// Makes the contents of files written without syncs durable: the writing of all of them is started
// first and then each is synced, so that the file system can commit them together rather than one
// commit per file. 0, or the errno of the first file that failed (its path in `failed`).
int syncFiles(const std::vector<std::filesystem::path>& files, std::filesystem::path* failed = nullptr);

}  // namespace tavrel::shell
