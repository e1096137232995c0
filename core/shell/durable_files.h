// The small file-system steps that the crash-safe file work of the shell (backup rotation, staged
// replacement) is built from.
#pragma once

#include <filesystem>

namespace tavrel::shell {

// True when something (a file, a folder, a dangling link) has this name.
bool isPresent(const std::filesystem::path& path);

// Makes the renames and removals in a folder durable before the next step counts on them.
void syncFolder(const std::filesystem::path& folder);

}  // namespace tavrel::shell
