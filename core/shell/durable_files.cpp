#include "core/shell/durable_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

namespace tavrel::shell {

namespace fs = std::filesystem;

bool isPresent(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace tavrel::shell
