// Any archive: "Unzip" of the archive window reads the zip archive named after the institution
// into the data folder. An archive it refuses must leave every file of the data folder as it was,
// with a message a person can read; one it takes must leave a data set the program opens.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/ports/clock.h"
#include "core/ports/collecting_prompter.h"
#include "core/shell/archive.h"
#include "tests/fuzz/fuzz_data_set.h"

namespace {

using namespace tavrel;
namespace fs = std::filesystem;

// Every file below the folder with the hash of its bytes. Each file is read in one call into a
// buffer kept between inputs: reading the table files a character at a time was most of an input's time.
std::map<std::string, std::size_t> filesOf(const fs::path& folder) {
  static std::string bytes;
  std::map<std::string, std::size_t> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    bytes.resize(static_cast<std::size_t>(entry.file_size()));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    files[entry.path().string()] = std::hash<std::string>{}(bytes);
  }
  return files;
}

struct Program {
  testing::TempFolder folder;
  CollectingPrompter prompter{true};  // "Ok?" is answered Yes, as a person who chose the archive does
  SilentProgress progress;
  SystemClock clock;
  std::unique_ptr<shell::Application> application;

  Program() {
    application = std::make_unique<shell::Application>(store::ProgramFolders{folder.path()},
                                                       shell::Ports{prompter, progress, clock});
    fuzzing::require(application->start().ok());
    fuzzing::require(application->activate().ok());
    fs::create_directories(archives());
  }
  fs::path archives() const { return folder.path() / "Archives"; }
  fs::path data() const { return folder.path() / "Data"; }

  // The data folder as the last refused archive left it: a refusal changes nothing, so it is the
  // folder before the next input too, and is read once per data set rather than twice per input.
  std::map<std::string, std::size_t> dataFiles;
};

std::unique_ptr<Program> program;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
  if (!program) program = std::make_unique<Program>();
  const std::string name = shell::archiveFileName(program->application->store().institution().INSTITUTION);
  {
    std::ofstream out(program->archives() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(input), static_cast<std::streamsize>(size));
  }
  if (program->dataFiles.empty()) program->dataFiles = filesOf(program->data());
  const std::size_t mark = program->prompter.mark();
  const shell::ProceedResult result = shell::zipOrUnzip(*program->application, shell::BackupMode::Unzip,
                                                        {program->data().string(), program->archives().string()});
  if (result.outcome == shell::ProceedOutcome::Done) {
    // The data set of the archive is the program's now; the next input starts from a fresh one.
    program.reset();
    return 0;
  }
  fuzzing::require(filesOf(program->data()) == program->dataFiles);
  const std::string said = program->prompter.textSince(mark);
  if (!said.empty()) fuzzing::require(!text::unfitText(said, text::TextUse::Note).has_value());
  return 0;
}
