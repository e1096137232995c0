#include "core/shell/data_set_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace tavrel::shell {

namespace fs = std::filesystem;

std::string dataSetInUseMessage(const fs::path& liveFolder) {
  return "Another Tavrel is using the data set in " + liveFolder.string() +
         ". Close it, or wait until its command has finished, and try again.";
}

Result<DataSetLock> DataSetLock::acquire(const fs::path& liveFolder, Access access) {
  std::error_code ec;
  fs::create_directories(liveFolder, ec);
  if (ec) return Error{"Cannot create the data folder " + liveFolder.string() + ": " + ec.message()};
  const fs::path file = liveFolder / kFileName;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);  // a data set on a read-only medium
  if (fd < 0) return Error{"Cannot open the lock file " + file.string() + ": " + std::strerror(errno)};
  const int operation = (access == Access::Write ? LOCK_EX : LOCK_SH) | LOCK_NB;
  int rc;
  do {
    rc = ::flock(fd, operation);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Error{dataSetInUseMessage(liveFolder)};
    return Error{"Cannot lock the data set in " + liveFolder.string() + ": " + std::strerror(error)};
  }
  return DataSetLock(fd, access);
}

Status DataSetLock::share() {
  if (fd_ < 0 || access_ == Access::Read) return {};
  // Holding the lock, the conversion cannot be refused by another reader; only a writer that
  // slips in while the kernel converts can, and that writer then has the data set.
  if (::flock(fd_, LOCK_SH | LOCK_NB) != 0)
    return Error{"Cannot share the lock on the data set: " + std::string(std::strerror(errno))};
  access_ = Access::Read;
  return {};
}

DataSetLock::DataSetLock(DataSetLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), access_(other.access_) {}

DataSetLock& DataSetLock::operator=(DataSetLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    access_ = other.access_;
  }
  return *this;
}

DataSetLock::~DataSetLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the lock
}

}  // namespace tavrel::shell
