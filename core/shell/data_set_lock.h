// One program at a time on a data set. A program that may write the tables holds an exclusive lock
// on the lock file of the program folder's data for its whole life; a program that only reads them
// (the tool's info, check, export and report) holds a shared one, so readers run side by side but
// never beside a writer. A second writer is told at once instead of failing half-way through its
// work on a locked table, and a restore can never swap the files under a running allocation.
//
// The lock is `flock` on `Data/.tavrel-lock`: the kernel lets it go when the program ends, however
// it ends, so a crash never leaves the data set locked. The one lock covers the live and the sample
// data set, since the help texts and report settings of both stay in the live folder.
#pragma once

#include <filesystem>

#include "core/util/result.h"

namespace tavrel::shell {

enum class Access {
  Read,   // shares the data set with other readers
  Write,  // the data set alone
};

class DataSetLock {
 public:
  // The lock file's name inside the live data folder.
  static constexpr const char* kFileName = ".tavrel-lock";

  // Takes the lock without waiting; the refusal says that another Tavrel is using the data set.
  // Creates the live data folder when it is missing.
  static Result<DataSetLock> acquire(const std::filesystem::path& liveFolder, Access access);

  DataSetLock() = default;
  DataSetLock(DataSetLock&& other) noexcept;
  DataSetLock& operator=(DataSetLock&& other) noexcept;
  DataSetLock(const DataSetLock&) = delete;
  DataSetLock& operator=(const DataSetLock&) = delete;
  ~DataSetLock();

  bool held() const { return fd_ >= 0; }
  // From exclusive to shared, once a reader has done the writing its start needed.
  Status share();
  Access access() const { return access_; }

 private:
  DataSetLock(int fd, Access access) : fd_(fd), access_(access) {}
  int fd_ = -1;
  Access access_ = Access::Read;
};

// What a refused lock says; shared with the tests.
std::string dataSetInUseMessage(const std::filesystem::path& liveFolder);

}  // namespace tavrel::shell
