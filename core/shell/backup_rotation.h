// The automatic backups of the live data set: `Data/Backup Current` holds the data as they were
// when a program last found them changed, `Data/Backup Previous` the generation before.
//
// - A rotation happens only when the data set changed since the last one (each rotation leaves a
//   fingerprint of the table files it copied in `Backup Current/.tavrel-rotation`: name, size,
//   modification time, file identity and SQLite's change counter of each). Starting the program
//   twice after a mistake therefore never pushes the last good data out of both folders.
// - Each table file is copied as one committed state (`store::snapshotDatabase`: the whole file
//   inside a read transaction), without a journal; the copies are synced together once all are
//   written, before the fingerprint.
// - The new generation is built in `Data/.tavrel-backup-new` and swapped in by renames only when
//   it is complete: `Backup Previous` goes to `Data/.tavrel-backup-old`, `Backup Current` becomes
//   `Backup Previous`, the new folder becomes `Backup Current`. Each folder is at every moment one
//   whole generation; a full disk or a crash at any point leaves the backups as they were or
//   finishes the swap at the next start (`recoverInterruptedRotation`).
// - Only the table files are copied: other files in the data folder are no part of the data set.
#pragma once

#include <filesystem>
#include <string>

#include "core/ports/progress.h"
#include "core/store/store.h"
#include "core/util/result.h"

namespace tavrel::shell {

inline constexpr const char* kRotationFingerprintName = ".tavrel-rotation";

enum class Rotation { Rotated, Unchanged, NoDataSet };

// Rotates when the live data set changed since the last rotation. Refuses a live data set that
// lost a table file (nothing rotates over it). On a full disk: `diskFullMessage`, backups as they were.
Result<Rotation> rotateBackups(const store::ProgramFolders& folders, Progress& progress);

// At start, before the data are used: finishes a rotation a crash interrupted when its new
// generation was complete, and otherwise throws the half-built one away.
Status recoverInterruptedRotation(const store::ProgramFolders& folders);

// What a rotation says when the disk has no room for it.
std::string diskFullMessage(const store::ProgramFolders& folders);

}  // namespace tavrel::shell
