/*
 * Wraps the POSIX calls that the shell's crash-safe file work is built on. There is a presence
 * test that does not follow links, a folder fsync, and a batched data sync over many files.
 */
#include "core/shell/durable_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tavrel::shell {

namespace fs = std::filesystem;

bool isPresent(const fs::path& path) {
  std::error_code ec;
  // The check uses `symlink_status` so that a dangling link still counts as present; on error the
  // status is "not found" and the answer is false.
  return fs::exists(fs::symlink_status(path, ec));
}

void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened is skipped without any signal to the caller.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

int syncFiles(const std::vector<fs::path>& files, fs::path* failed) {
  std::vector<int> descriptors;
  int error = 0;
  for (const fs::path& file : files) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      error = errno;
      if (failed) *failed = file;
      // Opening stops at the first failure, but the files already opened are still closed in the
      // loop below.
      break;
    }
    descriptors.push_back(fd);
    // Only a hint: the sync below is what counts.
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  for (std::size_t i = 0; i < descriptors.size(); ++i) {
    // Once an error is recorded, later descriptors are only closed and not synced, so `failed`
    // names the first file that failed.
    if (error == 0 && ::fdatasync(descriptors[i]) != 0) {
      error = errno;
      if (failed) *failed = files[i];
    }
    ::close(descriptors[i]);
  }
  return error;
}

}  // namespace tavrel::shell
