// Which table files a data-set folder holds, before any of them is opened.
#pragma once

#include <filesystem>

#include "core/store/store.h"
#include "core/store/tables.h"
#include "core/util/result.h"

namespace tavrel::store {

// The table files of one database (DBtvwin or DBtvw) in a folder. A folder that holds none of them
// is a new data set: `NoFiles`, and `Store::open` creates them. Otherwise each must be there and not
// empty: the refusal names the first that is missing or empty and sends the person to Restore.
// Creating such a file anew would quietly drop its records, and the next backup rotation would
// carry the loss into the backups.
enum class TableFiles { NoFiles, Complete };
Result<TableFiles> checkTableFiles(const ProgramFolders& folders, const std::filesystem::path& folder,
                                   Database database);

}  // namespace tavrel::store
