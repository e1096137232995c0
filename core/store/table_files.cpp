/*
 * Checks one database's table files in a folder before any is opened. None there means a new data
 * set; all present and non-empty means complete; anything in between is refused with a message
 * that names the first bad file and points to the two backup folders.
 */
#include "core/store/table_files.h"

#include <string>
#include <system_error>
#include <vector>

namespace tavrel::store {

namespace fs = std::filesystem;

Result<TableFiles> checkTableFiles(const ProgramFolders& folders, const fs::path& folder, Database database) {
  std::vector<fs::path> files;
  for (const TableDef* def : allTables()) {
    if (def->database == database) files.push_back(folder / def->fileName());
  }
  std::error_code ec;
  bool any = false;
  // symlink_status counts any name that exists, even a dangling link, so such a folder is never
  // taken for a new data set; an error reads as absent.
  for (const fs::path& file : files) any = any || fs::exists(fs::symlink_status(file, ec));
  if (!any) return TableFiles::NoFiles;
  for (const fs::path& file : files) {
    const bool present = fs::exists(file, ec);
    // file_size gives the largest unsigned value on error, which is above zero, so the final !ec
    // is what rejects it.
    if (present && fs::is_regular_file(file, ec) && fs::file_size(file, ec) > 0 && !ec) continue;
    return Error{"The table file " + file.string() + (present ? " is empty" : " is missing") +
                 ", so the data set in " + folder.string() +
                 " is incomplete. Tavrel did not open it, so that nothing is written over it or over its "
                 "backups. Restore the data set from a backup with Restore (tavrel-cli restore FOLDER), "
                 "for instance from the automatic backup in " +
                 folders.backupCurrent().string() + " or " + folders.backupPrevious().string() + "."};
  }
  return TableFiles::Complete;
}

}  // namespace tavrel::store
