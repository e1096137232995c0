/*
 * Puts a file layer in front of SQLite's default VFS. The constructor copies the default VFS,
 * swaps in shimOpen, widens the per-file size and registers the copy as default; the destructor
 * unregisters it and restores the saved one. shimOpen opens the real file inside the same buffer
 * and marks it full when its path contains the given text; each file method forwards to the real
 * file except xWrite, which answers SQLITE_FULL for a full file. The saved VFS, the copy and the
 * path text are file-scope state these functions share.
 */
#include "tests/support/full_disk.h"

#include <sqlite3.h>

#include <cstring>

namespace tavrel::testing {

namespace {

// The default VFS as found by the constructor; the copy forwards every VFS method but xOpen to it.
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs fullDiskVfs;
std::string fullPathPart;

// SQLite allocates szOsFile bytes per open file: this header comes first, base first within it so
// SQLite's pointer is also a ShimFile pointer, and the real VFS's file follows.
struct ShimFile {
  sqlite3_file base;
  sqlite3_file* real;
  bool full;
};

sqlite3_file* realOf(sqlite3_file* file) {
  return reinterpret_cast<ShimFile*>(file)->real;
}

int shimClose(sqlite3_file* file) {
  return realOf(file)->pMethods->xClose(realOf(file));
}
int shimRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  return realOf(file)->pMethods->xRead(realOf(file), buffer, amount, offset);
}
int shimWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  if (reinterpret_cast<ShimFile*>(file)->full) return SQLITE_FULL;
  return realOf(file)->pMethods->xWrite(realOf(file), buffer, amount, offset);
}
int shimTruncate(sqlite3_file* file, sqlite3_int64 size) {
  return realOf(file)->pMethods->xTruncate(realOf(file), size);
}
int shimSync(sqlite3_file* file, int flags) {
  return realOf(file)->pMethods->xSync(realOf(file), flags);
}
int shimFileSize(sqlite3_file* file, sqlite3_int64* size) {
  return realOf(file)->pMethods->xFileSize(realOf(file), size);
}
int shimLock(sqlite3_file* file, int level) {
  return realOf(file)->pMethods->xLock(realOf(file), level);
}
int shimUnlock(sqlite3_file* file, int level) {
  return realOf(file)->pMethods->xUnlock(realOf(file), level);
}
int shimCheckReservedLock(sqlite3_file* file, int* out) {
  return realOf(file)->pMethods->xCheckReservedLock(realOf(file), out);
}
int shimFileControl(sqlite3_file* file, int op, void* arg) {
  return realOf(file)->pMethods->xFileControl(realOf(file), op, arg);
}
int shimSectorSize(sqlite3_file* file) {
  return realOf(file)->pMethods->xSectorSize(realOf(file));
}
int shimDeviceCharacteristics(sqlite3_file* file) {
  return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}

// Version 1: no shared memory and no memory mapping, which the data set's DELETE journals never use.
const sqlite3_io_methods shimMethods = {1,
                                        shimClose,
                                        shimRead,
                                        shimWrite,
                                        shimTruncate,
                                        shimSync,
                                        shimFileSize,
                                        shimLock,
                                        shimUnlock,
                                        shimCheckReservedLock,
                                        shimFileControl,
                                        shimSectorSize,
                                        shimDeviceCharacteristics,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* shim = reinterpret_cast<ShimFile*>(file);
  // The real file lives right behind the header in the same buffer.
  shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
  shim->full = name && std::strstr(name, fullPathPart.c_str()) != nullptr;
  shim->base.pMethods = nullptr;
  int rc = realVfs->xOpen(realVfs, name, shim->real, flags, outFlags);
  // Methods are set only when the real open set its own; SQLite calls xClose only on a file whose
  // pMethods is set, so a failed open is not closed through the shim.
  if (shim->real->pMethods) shim->base.pMethods = &shimMethods;
  return rc;
}

}  // namespace

FullDisk::FullDisk(std::string pathPart) {
  fullPathPart = std::move(pathPart);
  realVfs = sqlite3_vfs_find(nullptr);
  fullDiskVfs = *realVfs;
  // Version 2 keeps the methods up to xCurrentTimeInt64 and leaves out the system-call overrides
  // of version 3.
  fullDiskVfs.iVersion = 2;
  fullDiskVfs.zName = "tavrel-full-disk";
  fullDiskVfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + realVfs->szOsFile;
  fullDiskVfs.xOpen = shimOpen;
  fullDiskVfs.pNext = nullptr;
  // Registered as the default, so only connections opened from now on use it; open ones keep the
  // VFS they have.
  sqlite3_vfs_register(&fullDiskVfs, 1);
}

FullDisk::~FullDisk() {
  sqlite3_vfs_unregister(&fullDiskVfs);
  // Registering the saved VFS with 1 makes it the default again.
  sqlite3_vfs_register(realVfs, 1);
}

}  // namespace tavrel::testing
