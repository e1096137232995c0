// Zip and unzip of the archive window: the loaded data set, with its sub-folders, packed into one
// zip archive named after the institution, and unpacked again.
#pragma once

#include <string>
#include <string_view>

#include "core/shell/application.h"
#include "core/shell/backup_mode.h"

namespace tavrel::shell {

// The archive's file name: the institution's name and ".zip", made safe as one file name.
// Separators and the characters file systems reserve (\ / : * ? " < > | and control characters)
// become "_", as do leading dots and trailing dots, so that the name neither climbs out of the
// chosen folder nor hides; an empty name becomes "Tavrel", and a device name such as "CON" gets
// a "_" appended. Zip and unzip form the same name, so an unzip finds what the zip wrote.
std::string archiveFileName(std::string_view institution);

// Proceed of the archive window in mode Zip or Unzip.
//
// Refusals before anything is closed: the folder-line messages of the backup window, the same
// folder on both lines, a source without a complete data set, and for unzip a missing archive, an
// archive with an entry whose path is absolute or climbs out of the destination with "..", an
// archive with any entry but a table file at its top level (no backup folders, no other files),
// one that lacks a table file, or a table entry that is no SQLite database: nothing of such an
// archive is written.
//
// Zip packs the table files of the source folder (not its backup folders, not other files) with
// the fastest deflate level, into a new archive that replaces one of the same name only once it is
// complete. Unzip extracts every entry into a staging folder inside the destination and replaces
// the destination's files only when every entry was extracted intact and the staged data set
// passes `checkDataSetFolder` (every table opens and passes the integrity check). Failures reopen the data
// and report; then the folder is remembered and "Zip completed." or "Unzip completed." shown.
ProceedResult zipOrUnzip(Application& application, BackupMode mode, const FolderTexts& texts);
// The same, shown on the archive window's own busy text.
ProceedResult zipOrUnzip(Application& application, BackupMode mode, const FolderTexts& texts, Progress& progress);

}  // namespace tavrel::shell
