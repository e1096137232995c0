#include "core/shell/archive.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "core/shell/backup_validation.h"
#include "core/shell/file_command.h"
#include "core/store/database_files.h"
#include "core/store/tables.h"
#include "core/util/unicode_text.h"

namespace tavrel::shell {

namespace fs = std::filesystem;
using internal::CommandFolders;

namespace {

// ---- archive names ------------------------------------------------------------------------------

bool isReservedCharacter(unsigned char c) {
  return c < 0x20 || c == 0x7f ||
         std::string_view(R"(/\:*?"<>|)").find(static_cast<char>(c)) != std::string_view::npos;
}

// Names that Windows file systems keep for devices, whatever the extension: a data set carried
// over to such a machine must still be readable there.
bool isDeviceName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static constexpr std::array<std::string_view, 4> plain = {"CON", "PRN", "AUX", "NUL"};
  if (std::find(plain.begin(), plain.end(), upper) != plain.end()) return true;
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
         upper[3] <= '9';
}

// ---- libzip helpers -----------------------------------------------------------------------------

std::string libzipMessage(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string message = zip_error_strerror(&error);
  zip_error_fini(&error);
  return message;
}

struct ArchiveDiscarder {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveDiscarder>;

struct EntryCloser {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using EntryHandle = std::unique_ptr<zip_file_t, EntryCloser>;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

Result<ArchiveHandle> openArchive(const fs::path& path) {
  int code = 0;
  ArchiveHandle archive(zip_open(path.c_str(), ZIP_RDONLY, &code));
  if (!archive) return Error{"Cannot open the archive " + path.string() + ": " + libzipMessage(code)};
  return archive;
}

// ---- unzip --------------------------------------------------------------------------------------

struct Entry {
  zip_uint64_t index;
  std::string name;
  fs::path relative;  // below the destination; empty for the entry of the base folder itself
  bool folder;
};

// Where an entry lands below the destination, or nothing when its path is absolute or climbs out
// with "..". Archives written on Windows may separate with "\", so both separators count.
std::optional<fs::path> relativePathOf(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.starts_with('/')) return std::nullopt;
  if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') {
    return std::nullopt;
  }
  fs::path relative;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = std::min(name.find('/', start), name.size());
    std::string part = name.substr(start, end - start);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") relative /= part;
    start = end + 1;
  }
  return relative;
}

// An entry's name as a refusal shows it: the archive may come from anywhere, so control characters
// and bytes that are not UTF-8 are shown as U+FFFD, and a huge name is cut; a path of a few
// folders still reads whole.
std::string shownEntry(const std::string& name) { return text::quotedValue(name, 120); }

// Every entry with its place below the destination. An archive with a single entry that would be
// written outside the destination is refused whole, before anything of it is written.
Result<std::vector<Entry>> listEntries(zip_t* archive, const fs::path& path) {
  std::vector<Entry> entries;
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    auto index = static_cast<zip_uint64_t>(i);
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (!raw) return Error{"Cannot read the archive " + path.string() + ": " + zip_strerror(archive)};
    std::string name = raw;
    auto relative = relativePathOf(name);
    if (!relative) {
      return Error{"The archive " + path.string() + " holds the entry " + shownEntry(name) +
                   ", which would be written outside the destination folder. Nothing was unzipped."};
    }
    bool folder = name.ends_with('/') || name.ends_with('\\') || relative->empty();
    entries.push_back({index, name, *relative, folder});
  }
  return entries;
}

// The archive must carry one whole data set and nothing else: every table file at its top level,
// each an SQLite database. An entry of anything else (a backup folder, a file of the person's)
// would land in the data folder, be carried along by every backup and could not be told from the
// data set by the next restore.
Status checkArchiveDataSet(zip_t* archive, const std::vector<Entry>& entries, const fs::path& path) {
  auto isTableEntry = [](const Entry& entry) {
    return !entry.folder && !entry.relative.has_parent_path() && isTableFileName(entry.relative.string());
  };
  if (std::none_of(entries.begin(), entries.end(), isTableEntry)) {
    return Error{"The archive " + path.string() + " holds no Tavrel data set (no tvrl_*.db table files)."};
  }
  std::set<std::string> tables;
  for (const Entry& entry : entries) {
    if (entry.relative.empty()) continue;  // the entry of the base folder itself
    if (!isTableEntry(entry) || !isDataSetFileName(entry.relative.string())) {
      return Error{"The archive " + path.string() + " holds the entry " + shownEntry(entry.name) +
                   ", which is no Tavrel table file: only the table files (tvrl_*.db) of a data set are "
                   "unzipped. Nothing was unzipped."};
    }
    tables.insert(entry.relative.string());
    EntryHandle file(zip_fopen_index(archive, entry.index, 0));
    std::string header(kDatabaseHeaderSize, '\0');
    zip_int64_t read = file ? zip_fread(file.get(), header.data(), header.size()) : -1;
    if (read != static_cast<zip_int64_t>(header.size()) || !hasDatabaseHeader(header)) {
      return Error{"The entry " + entry.name + " of the archive " + path.string() +
                   " is not a Tavrel table file (not an SQLite database)."};
    }
  }
  for (const store::TableDef* def : store::allTables()) {
    if (def->database == store::Database::Main && !tables.contains(def->fileName())) {
      return Error{"The archive " + path.string() + " holds no complete Tavrel data set: the table file " +
                   def->fileName() + " is missing. Nothing was unzipped."};
    }
  }
  return {};
}

Status extractEntry(zip_t* archive, const Entry& entry, const fs::path& target, const fs::path& shownAs,
                    const fs::path& path) {
  std::error_code ec;
  fs::create_directories(entry.folder ? target : target.parent_path(), ec);
  if (ec) return Error{"Cannot create file " + shownAs.string()};
  if (entry.folder) return {};
  EntryHandle file(zip_fopen_index(archive, entry.index, 0));
  if (!file) {
    return Error{"Cannot read " + entry.name + " from the archive " + path.string() + ": " +
                 zip_strerror(archive)};
  }
  FileHandle out(std::fopen(target.c_str(), "wb"));
  if (!out) return Error{"Cannot create file " + shownAs.string()};
  std::vector<char> block(8192);
  while (true) {
    // A damaged entry fails its checksum at the end of its data: it is never taken as intact.
    zip_int64_t read = zip_fread(file.get(), block.data(), block.size());
    if (read < 0) {
      return Error{"Cannot read " + entry.name + " from the archive " + path.string() + ": " +
                   zip_file_strerror(file.get())};
    }
    if (read == 0) break;
    if (std::fwrite(block.data(), 1, static_cast<std::size_t>(read), out.get()) !=
        static_cast<std::size_t>(read)) {
      return Error{"Cannot create file " + shownAs.string()};
    }
  }
  if (std::fflush(out.get()) != 0) return Error{"Cannot create file " + shownAs.string()};
  return {};
}

Status checkUnzip(const fs::path& path) {
  auto archive = openArchive(path);
  if (!archive) return Error{archive.error()};
  auto entries = listEntries(archive->get(), path);
  if (!entries) return Error{entries.error()};
  return checkArchiveDataSet(archive->get(), entries.value(), path);
}

Result<std::optional<StagedReplace>> unzip(const fs::path& path, const fs::path& destination,
                                           Progress& progress, std::string_view busyText) {
  auto archive = openArchive(path);
  if (!archive) return Error{archive.error()};
  auto entries = listEntries(archive->get(), path);
  if (!entries) return Error{entries.error()};
  progress.show(busyText, static_cast<int>(entries->size()));
  auto swap = StagedReplace::begin(destination);
  if (!swap) return Error{swap.error()};
  for (const Entry& entry : entries.value()) {
    internal::announceFile(progress, entry.name);
    Status extracted = extractEntry(archive->get(), entry, swap->staging() / entry.relative,
                                    destination / entry.relative, path);
    if (!extracted) return Error{extracted.error()};
    internal::fileDone(progress);
  }
  if (Status staged = checkDataSetFolder(swap->staging()); !staged) return Error{staged.error()};
  if (Status applied = swap->apply(); !applied) return Error{applied.error()};
  return std::optional<StagedReplace>(std::move(swap.value()));
}

// ---- zip ----------------------------------------------------------------------------------------

// The table files of the base folder in name order: an archive of the data set and nothing else,
// so that the unzip takes it back whole (the backup folders below it are not the data set).
Result<std::vector<fs::path>> filesToPack(const fs::path& base) {
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(base, ec)) {
    std::error_code kind;
    if (entry.is_regular_file(kind) && isDataSetFileName(entry.path().filename().string())) {
      files.push_back(entry.path().filename());
    }
  }
  if (ec) return Error{"Cannot open file " + base.string()};
  std::sort(files.begin(), files.end());
  return files;
}

struct PackProgress {
  Progress& progress;
  int files;
  int shown = 0;
};

// libzip compresses while the archive is closed and reports the share done; the bar steps per
// file's worth of that share.
void onPackProgress(zip_t*, double done, void* state) {
  auto& pack = *static_cast<PackProgress*>(state);
  int reached = std::min(pack.files, static_cast<int>(done * pack.files));
  if (reached > pack.shown) {
    internal::fileDone(pack.progress);
    if (reached - pack.shown > 1) pack.progress.step(reached - pack.shown - 1);
    pack.shown = reached;
  }
}

Status zip(const fs::path& base, const fs::path& path, Progress& progress, std::string_view busyText) {
  auto files = filesToPack(base);
  if (!files) return Error{files.error()};
  std::error_code ec;
  if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) {
    return Error{"Cannot create the archive " + path.string() + ": a folder of that name is in the way."};
  }
  int code = 0;
  // libzip writes a new archive under a temporary name and renames it over the old one only when
  // it is complete, so a failed zip leaves the former archive as it was.
  ArchiveHandle archive(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
  if (!archive) return Error{"Cannot create the archive " + path.string() + ": " + libzipMessage(code)};
  for (const fs::path& relative : files.value()) {
    zip_source_t* source = zip_source_file(archive.get(), (base / relative).c_str(), 0, -1);
    zip_int64_t index =
        source ? zip_file_add(archive.get(), relative.generic_string().c_str(), source, 0) : -1;
    if (index < 0) {
      if (source) zip_source_free(source);
      return Error{"Cannot open file " + (base / relative).string()};
    }
    zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
  }
  progress.show(busyText, static_cast<int>(files->size()));
  PackProgress state{progress, static_cast<int>(files->size())};
  zip_register_progress_callback_with_state(archive.get(), 0.001, onPackProgress, nullptr, &state);
  if (zip_close(archive.get()) != 0) {
    return Error{"Cannot create the archive " + path.string() + ": " + zip_strerror(archive.get())};
  }
  archive.release();  // closed and freed by zip_close
  return {};
}

// The institution the archive is named after. An unzip mends a data set that cannot be opened as
// well: its name is then read from the data set's own institution file when that one still reads,
// or else from its latest automatic backup. A zip packs only a data set that opens.
std::optional<std::string> institutionName(Application& application, BackupMode mode) {
  if (application.isOpen()) return application.store().institution().INSTITUTION;
  if (mode != BackupMode::Unzip) return std::nullopt;
  const store::TableDef& def = store::TInst::def();
  const std::string_view field = def.fields.front().name;  // the institution's name leads its record
  const store::ProgramFolders& folders = application.folders();
  for (const fs::path& folder : {folders.dataSet(application.dataSet()), folders.backupCurrent()}) {
    if (auto name = store::firstText(folder / def.fileName(), def.component, field)) return name;
  }
  return std::nullopt;
}

}  // namespace

std::string archiveFileName(std::string_view institution) {
  std::string name;
  for (char c : institution) name += isReservedCharacter(static_cast<unsigned char>(c)) ? '_' : c;
  std::size_t first = name.find_first_not_of(' '), last = name.find_last_not_of(' ');
  name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
  for (std::size_t i = 0; i < name.size() && name[i] == '.'; ++i) name[i] = '_';
  for (std::size_t i = name.size(); i > 0 && name[i - 1] == '.'; --i) name[i - 1] = '_';
  if (name.empty()) name = "Tavrel";
  if (isDeviceName(name)) name += '_';
  return name + ".zip";
}

namespace {

// The archives (`*.zip`) directly in the folder, by name.
std::vector<std::string> archivesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file(ec) && entry.path().extension() == ".zip") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

ProceedResult zipOrUnzip(Application& application, BackupMode mode, const FolderTexts& texts) {
  return zipOrUnzip(application, mode, texts, application.ports().progress);
}

ProceedResult zipOrUnzip(Application& application, BackupMode mode, const FolderTexts& texts, Progress& progress) {
  // The archive is named after the institution. A data set that cannot be opened (a table file lost
  // or damaged) is exactly one that Unzip must be able to replace: its name then comes from what of
  // the data set still reads, and failing that the archive is the only one in the folder.
  const std::optional<std::string> institution = institutionName(application, mode);
  const bool named = institution.has_value();
  if (!named && mode == BackupMode::Zip) {
    application.ports().prompter.error(
        "The data set is not open, so it cannot be packed. Restore the data set from a backup folder or "
        "an archive first.");
    return {ProceedOutcome::Refused, std::nullopt};
  }
  std::string name = named ? archiveFileName(*institution) : std::string();
  const std::string_view busyText = textsOf(mode).busyText;
  internal::FileWork work;
  if (mode == BackupMode::Zip) {
    work.check = [](const CommandFolders& folders) { return checkDataSetFolder(folders.source); };
    work.run = [&](const CommandFolders& folders) -> Result<std::optional<StagedReplace>> {
      if (Status packed = zip(folders.source, folders.destination / name, progress, busyText); !packed) {
        return Error{packed.error()};
      }
      return std::optional<StagedReplace>();
    };
  } else {
    work.check = [&](const CommandFolders& folders) -> Status {
      if (!named) {
        const std::vector<std::string> archives = archivesIn(folders.source);
        if (archives.size() != 1) {
          return Error{"The data set is not open, so the name of its institution is unknown, and " +
                       folders.source.string() + (archives.empty() ? " holds no archive (.zip)" : " holds " +
                       std::to_string(archives.size()) + " archives") +
                       ". Unzip takes the only archive of the folder then: keep the one to unzip alone in a folder."};
        }
        name = archives.front();
      }
      std::error_code ec;
      if (!fs::is_regular_file(folders.source / name, ec)) {
        return Error{"There is no archive " + name + " in " + folders.source.string() +
                     ". Unzip looks for the archive named after the institution."};
      }
      return checkUnzip(folders.source / name);
    };
    work.run = [&](const CommandFolders& folders) {
      return unzip(folders.source / name, folders.destination, progress, busyText);
    };
  }
  return internal::runFileCommand(application, progress, mode, texts, work);
}

}  // namespace tavrel::shell
