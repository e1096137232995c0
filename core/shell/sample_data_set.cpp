/*
 * Builds the sample data set once from shipped JSON exchange files. Each file goes through the
 * school import into a store opened on a staging program folder, and the institution name is set
 * from a text file. The finished sample folder is then renamed into place. `sampleDataSetToMake`
 * decides whether to run; `createMissingSampleDataSet` stages, imports, renames and cleans up,
 * turning thrown exceptions into errors.
 */
#include "core/shell/sample_data_set.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "core/exchange/import_school.h"
#include "core/setup/schools.h"

namespace tavrel::shell {

namespace fs = std::filesystem;

std::vector<fs::path> sampleFiles(const fs::path& sources) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(sources, ec)) {
    // Only regular files ending in `.json` count; a folder that cannot be read gives an empty
    // list.
    if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // The sorted order is the order in which the schools are imported.
  std::sort(files.begin(), files.end());
  return files;
}

namespace {

// The name the sample's institution gets: the first line of `institution.txt` among the shipped
// files; none when there is no such file.
std::string institutionName(const fs::path& sources) {
  std::ifstream in(sources / kSampleInstitutionFile);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

Result<SampleCreation> importInto(const store::ProgramFolders& staging, const fs::path& sources,
                                  const std::vector<fs::path>& files, Progress& progress) {
  auto opened = store::Store::open(staging, store::DataSet::Sample);
  if (!opened) return Error{opened.error()};
  store::Store& store = *opened.value();
  SampleCreation creation;
  for (const fs::path& file : files) {
    auto document = exchange::readDocumentFile(file);
    if (!document) return Error{file.string() + ": " + document.error()};
    auto imported = exchange::importSchool(store, progress, document.value());
    if (!imported) return Error{file.string() + ": " + imported.error()};
    creation.schools.push_back(imported->schoolName);
    // Activation failures carry the school's name and placement failures the file's name.
    for (const auto& failure : imported->activationFailures)
      creation.notices.push_back(imported->schoolName + ": " + failure.text());
    for (const std::string& failure : imported->placementFailures)
      creation.notices.push_back(file.filename().string() + ": " + failure);
  }
  if (const std::string name = institutionName(sources); !name.empty()) setup::setInstitutionName(store, name);
  creation.created = true;
  return creation;
}

}  // namespace

bool sampleDataSetToMake(const store::ProgramFolders& folders, const fs::path& sources) {
  std::error_code ec;
  // A failure of `exists` is taken as a missing sample folder.
  return !fs::exists(folders.sample(), ec) && !sampleFiles(sources).empty();
}

Result<SampleCreation> createMissingSampleDataSet(const store::ProgramFolders& folders, const fs::path& sources,
                                                  Progress& progress) {
  if (!sampleDataSetToMake(folders, sources)) return SampleCreation{};
  const std::vector<fs::path> files = sampleFiles(sources);
  std::error_code ec;

  // The staging program folder gets a `Samples/` of its own (and the few live tables a data set
  // needs beside it, which are thrown away).
  const store::ProgramFolders staging{folders.program / ".Samples-new"};
  // Clears a staging folder that an earlier failed attempt may have left.
  fs::remove_all(staging.program, ec);
  Result<SampleCreation> creation = [&]() -> Result<SampleCreation> {
    try {
      return importInto(staging, sources, files, progress);
    } catch (const std::exception& failure) {
      return Error{failure.what()};
    }
  }();
  if (creation) {
    // The rename happens only after every file imported, so `Samples/` appears complete or not at
    // all.
    fs::rename(staging.sample(), folders.sample(), ec);
    if (ec) creation = Error{"Cannot create " + folders.sample().string() + ": " + ec.message()};
  }
  // The staging folder is removed in every case, along with the live tables its store created.
  fs::remove_all(staging.program, ec);
  return creation;
}

}  // namespace tavrel::shell
