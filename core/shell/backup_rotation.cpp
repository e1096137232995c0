/*
 * Keeps two generations of automatic backups of the live data set, current and previous, and
 * rotates them only when the live table files changed. `rotateBackups` first finishes or drops an
 * interrupted rotation. It then compares a fingerprint of the live tables with the one stored in
 * the current backup. On a mismatch it snapshots every table into a new-generation folder, syncs
 * the copies, writes the fingerprint last and renames the folder into place through `swapIn`. The
 * fingerprint file is what marks a generation as complete, so recovery depends on that order.
 */
#include "core/shell/backup_rotation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "core/shell/backup_validation.h"
#include "core/shell/durable_files.h"
#include "core/store/database_files.h"
#include "core/store/table_files.h"

namespace tavrel::shell {

namespace fs = std::filesystem;

namespace {

// Both working folders sit in the live folder under dot names: the new generation is built in one,
// and `swapIn` parks the outgoing previous generation in the other.
fs::path newGeneration(const store::ProgramFolders& folders) {
  return folders.live() / ".tavrel-backup-new";
}
fs::path oldGeneration(const store::ProgramFolders& folders) {
  return folders.live() / ".tavrel-backup-old";
}

// An unreadable folder yields an empty list, since errors go to `ec`. Sorting fixes the
// fingerprint's line order, so a different listing order does not look like a change.
std::vector<fs::path> tableFilesOf(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file(ec) && isTableFileName(entry.path().filename().string()))
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// SQLite counts every commit in the file's header (bytes 24 to 27); with the size, the
// modification time and the file's identity it tells a changed file from an unchanged one
// without reading it.
std::string fingerprintOf(const std::vector<fs::path>& files) {
  std::ostringstream text;
  for (const fs::path& file : files) {
    struct stat status {};
    // A file that cannot be stat'ed is left out of the fingerprint. Header bytes that cannot be
    // read stay zero.
    if (::stat(file.c_str(), &status) != 0) continue;
    std::array<unsigned char, 4> counter{};
    std::ifstream in(file, std::ios::binary);
    in.seekg(24);
    in.read(reinterpret_cast<char*>(counter.data()), counter.size());
    // The counter is read big-endian: for example, bytes 0, 0, 1, 2 give 258.
    text << file.filename().string() << ' ' << status.st_size << ' ' << status.st_mtim.tv_sec << '.'
         << status.st_mtim.tv_nsec << ' ' << status.st_dev << ':' << status.st_ino << ' '
         << (counter[0] << 24 | counter[1] << 16 | counter[2] << 8 | counter[3]) << '\n';
  }
  return text.str();
}

std::string readFile(const fs::path& file) {
  // A missing or unreadable file reads as empty text.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// errno after a failed file operation: ENOSPC and EDQUOT mean there is no room.
bool noRoom(int error) {
  return error == ENOSPC || error == EDQUOT;
}

Status writeFingerprint(const fs::path& file, const std::string& text, const store::ProgramFolders& folders) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                 ::fsync(fd) == 0;
  // errno is saved before `close`, which may overwrite it. When `open` failed, it is the error
  // from `open`.
  const int error = errno;
  if (fd >= 0) ::close(fd);
  if (written) return {};
  if (noRoom(error)) return Error{diskFullMessage(folders)};
  return Error{"Cannot create file " + file.string()};
}

// The renames that make a complete new generation the current one. Every step checks what is
// already done, so the recovery after a crash runs the same steps.
Status swapIn(const store::ProgramFolders& folders) {
  // The order is: previous aside to the old name, current to previous, new to current. If a crash
  // happens after the first rename, recovery finds no previous and goes on with the other two
  // renames. If it happens after the second, recovery finds no current and only renames the new
  // generation in.
  const fs::path incoming = newGeneration(folders), outgoing = oldGeneration(folders);
  std::error_code ec;
  if (isPresent(folders.backupCurrent())) {
    if (isPresent(folders.backupPrevious()) &&
        std::rename(folders.backupPrevious().c_str(), outgoing.c_str()) != 0) {
      return Error{"Cannot create file " + outgoing.string()};
    }
    if (std::rename(folders.backupCurrent().c_str(), folders.backupPrevious().c_str()) != 0) {
      return Error{"Cannot create file " + folders.backupPrevious().string()};
    }
  }
  if (std::rename(incoming.c_str(), folders.backupCurrent().c_str()) != 0) {
    return Error{"Cannot create file " + folders.backupCurrent().string()};
  }
  // The renames are made durable before the old generation is deleted.
  syncFolder(folders.live());
  fs::remove_all(outgoing, ec);
  return {};
}

}  // namespace

std::string diskFullMessage(const store::ProgramFolders& folders) {
  return "The disk is full: there is no room for the automatic backup of the data set in " +
         folders.live().string() +
         ". The backups were left as they were. Free some space on the disk and start Tavrel again.";
}

Status recoverInterruptedRotation(const store::ProgramFolders& folders) {
  std::error_code ec;
  // What went aside is the generation the rotation drops in any case.
  fs::remove_all(oldGeneration(folders), ec);
  const fs::path incoming = newGeneration(folders);
  if (!isPresent(incoming)) return {};
  // The fingerprint is written last: without it the new generation may lack files.
  if (!isPresent(incoming / kRotationFingerprintName)) {
    fs::remove_all(incoming, ec);
    return {};
  }
  return swapIn(folders);
}

Result<Rotation> rotateBackups(const store::ProgramFolders& folders, Progress& progress) {
  if (Status recovered = recoverInterruptedRotation(folders); !recovered) return Error{recovered.error()};
  auto complete = store::checkTableFiles(folders, folders.live(), store::Database::Main);
  if (!complete) return Error{complete.error()};
  // With no table files there is nothing to back up, and the existing backups are not touched.
  if (*complete == store::TableFiles::NoFiles) return Rotation::NoDataSet;

  // Something else under a backup folder's name is the person's: it is never moved or removed.
  for (const fs::path& backup : {folders.backupCurrent(), folders.backupPrevious()}) {
    std::error_code ec;
    if (isPresent(backup) && !fs::is_directory(backup, ec))
      return Error{"Cannot create file " + backup.string()};
  }
  const std::vector<fs::path> files = tableFilesOf(folders.live());
  const std::string fingerprint = fingerprintOf(files);
  // A matching fingerprint means the current backup already holds these tables, so nothing is
  // copied.
  if (readFile(folders.backupCurrent() / kRotationFingerprintName) == fingerprint) return Rotation::Unchanged;

  const fs::path incoming = newGeneration(folders);
  std::error_code ec;
  // Clears any leftover from an earlier failed build before creating the folder afresh.
  fs::remove_all(incoming, ec);
  if (!fs::create_directory(incoming, ec)) {
    return Error{noRoom(ec.value()) ? diskFullMessage(folders) : "Cannot create file " + incoming.string()};
  }
  progress.show(
      "Backup from:\n" + folders.live().string() + "\nBackup to:\n" + folders.backupCurrent().string(),
      static_cast<int>(files.size()));
  Status built;
  std::vector<fs::path> copies;
  for (const fs::path& file : files) {
    try {
      copies.push_back(incoming / file.filename());
      store::snapshotDatabase(file, copies.back());
    } catch (const store::StoreError& error) {
      // The message names the file's place in the current backup, where it would have ended up.
      built = Error{store::isDiskFull(error)
                        ? diskFullMessage(folders)
                        : "Cannot create file " + (folders.backupCurrent() / file.filename()).string() +
                              " (" + error.what() + ")"};
      break;
    }
    progress.step();
  }
  // The copies are synced before the fingerprint is written, so a fingerprint never marks copies
  // that could still be lost.
  if (built) {
    fs::path failed;
    if (const int error = syncFiles(copies, &failed); error != 0) {
      built = Error{noRoom(error) ? diskFullMessage(folders)
                                  : "Cannot create file " + (folders.backupCurrent() / failed.filename()).string()};
    }
  }
  if (built) built = writeFingerprint(incoming / kRotationFingerprintName, fingerprint, folders);
  if (!built) {
    // A failed build leaves both existing generations untouched.
    fs::remove_all(incoming, ec);
    return Error{built.error()};
  }
  // The new folder's entries are made durable before it is renamed into place.
  syncFolder(incoming);
  if (Status swapped = swapIn(folders); !swapped) return Error{swapped.error()};
  return Rotation::Rotated;
}

}  // namespace tavrel::shell
