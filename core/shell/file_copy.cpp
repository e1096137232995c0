/*
 * Copies a folder's plain files one at a time, each through a temporary sibling that is fsynced
 * and then renamed over the target. A target name therefore holds either the old file or a
 * complete copy. `listFolderFiles` picks and sorts the files, `copyFolderFiles` walks them
 * applying the filter, callbacks and unchanged test from `CopyOptions`, and `copyFile` does the
 * writing.
 */
#include "core/shell/file_copy.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

namespace tavrel::shell {

namespace fs = std::filesystem;

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The files count as the same only when the target exists, size and modification time both match,
// and every query succeeded.
bool sameFile(const fs::path& source, const fs::path& target) {
  std::error_code ec1, ec2, ec3, ec4;
  if (!fs::exists(target, ec1)) return false;
  return fs::file_size(source, ec1) == fs::file_size(target, ec2) &&
         fs::last_write_time(source, ec3) == fs::last_write_time(target, ec4) && !ec1 && !ec2 && !ec3 && !ec4;
}

// A full disk is said as such: "Cannot create file" would send the person looking for a fault
// in the folder instead.
Error cannotCreate(const fs::path& target, int error) {
  // `EDQUOT` (over the user's quota) is reported as a full disk too.
  if (error == ENOSPC || error == EDQUOT)
    return Error{"The disk is full: cannot create file " + target.string()};
  return Error{"Cannot create file " + target.string()};
}

}  // namespace

Status copyFile(const fs::path& source, const fs::path& target) {
  File in(std::fopen(source.c_str(), "rb"));
  if (!in) return Error{"Cannot open file " + source.string()};
  fs::path temporary = target;
  temporary += ".tavrel-copy";
  File out(std::fopen(temporary.c_str(), "wb"));
  if (!out) return cannotCreate(target, errno);
  // Large blocks: the timetable file of a big institution is a hundred megabytes.
  std::vector<char> block(1 << 20);
  bool failed = false;
  while (true) {
    std::size_t read = std::fread(block.data(), 1, block.size(), in.get());
    if (read > 0 && std::fwrite(block.data(), 1, read, out.get()) != read) failed = true;
    // `fread` returns less than a full block only at end of file or on a read error; `ferror`
    // below tells the two apart.
    if (read < block.size() || failed) break;
  }
  // `errno` is taken at once, before `fflush` or `fsync` can overwrite it.
  int error = failed ? errno : 0;
  if (!failed && std::ferror(in.get())) failed = true;
  if (!failed && (std::fflush(out.get()) != 0 || ::fsync(fileno(out.get())) != 0)) {
    failed = true;
    error = errno;
  }
  // The temporary file is closed before its time is set and it is renamed.
  out.reset();
  std::error_code ec;
  if (failed) {
    fs::remove(temporary, ec);
    return cannotCreate(target, error);
  }
  // Giving the copy the source's modification time is what lets `sameFile` skip it on the next
  // run. A failure here is ignored and only costs a full copy next time.
  fs::last_write_time(temporary, fs::last_write_time(source, ec), ec);
  // The rename replaces an existing target in one step.
  fs::rename(temporary, target, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return Error{"Cannot create file " + target.string()};
  }
  return {};
}

Result<std::vector<fs::path>> listFolderFiles(const fs::path& source, bool skipHidden) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(source, ec)) {
    if (!entry.is_regular_file()) continue;
    if (skipHidden && entry.path().filename().string().starts_with('.')) continue;
    files.push_back(entry.path());
  }
  // `ec` covers a failure to open the folder or to advance through it.
  if (ec) return Error{"Cannot open file " + source.string()};
  std::sort(files.begin(), files.end());
  return files;
}

Status copyFolderFiles(const fs::path& source, const fs::path& target, const CopyOptions& options) {
  std::error_code ec;
  fs::create_directories(target, ec);
  if (ec) return Error{"Cannot create file " + target.string()};
  auto files = listFolderFiles(source, options.skipHidden);
  if (!files) return Error{files.error()};
  for (const fs::path& file : files.value()) {
    if (options.include && !options.include(file.filename().string())) continue;
    // `onFile` fires before the unchanged test, so a progress display counts skipped files too,
    // while `onCopied` fires only for copies made.
    if (options.onFile) options.onFile(file.filename().string());
    fs::path destination = target / file.filename();
    if (options.skipUnchanged && sameFile(file, destination)) continue;
    Status copied = copyFile(file, destination);
    if (!copied) return copied;
    if (options.onCopied) options.onCopied(file.filename().string());
  }
  return {};
}

}  // namespace tavrel::shell
