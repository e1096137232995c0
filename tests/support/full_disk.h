// A full disk for SQLite, for the tests of what a program does without room: while a FullDisk
// lives, every SQLite connection opened anew writes through a file layer that answers SQLITE_FULL
// to each write into a file whose path contains the given text, as a disk without room does.
#pragma once

#include <string>

namespace tavrel::testing {

class FullDisk {
 public:
  explicit FullDisk(std::string pathPart);
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
};

}  // namespace tavrel::testing
