// Any quick-save file: a resume reads the 21 files of an interrupted "Allocate All" run. One file
// of a real save (the first byte of the input chooses which) is replaced by the rest of the input;
// the resume must refuse it with a showable message or load it, and what loads is written back
// to the timetable as the resume would, inside a transaction that is rolled back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/engine/quick_save.h"
#include "core/engine/working_set.h"
#include "core/engine/write_back.h"
#include "core/ports/collecting_prompter.h"
#include "tests/fuzz/fuzz_data_set.h"

namespace {

using namespace tavrel;
namespace fs = std::filesystem;

struct SavedRun {
  int school = 0;
  std::string schoolName;
  std::map<std::string, std::string> files;  // name → content of the real save
};

// The small school of the test fixtures, imported, with a quick save of a fresh run.
SavedRun& savedRun() {
  static SavedRun run = [] {
    SavedRun made;
    store::Store& store = fuzzing::FuzzDataSet::shared().store();
    auto document = exchange::readDocumentFile(std::string(TAVREL_FUZZ_FIXTURES) + "/small_school.json");
    if (!document) throw std::runtime_error(document.error());
    SilentProgress progress;
    auto report = exchange::importSchool(store, progress, *document);
    if (!report) throw std::runtime_error(report.error());
    made.school = report->schoolCode;
    made.schoolName = report->schoolName;
    engine::WorkingSet set;
    if (!set.load(store, made.school, engine::LoadMode::Fresh, progress)) throw std::runtime_error("load");
    engine::writeQuickSaveFiles(set, store, progress);
    for (const auto& entry : fs::directory_iterator(engine::quickSaveFolder(store, made.school))) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      made.files[entry.path().filename().string()] = bytes.str();
    }
    return made;
  }();
  return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  SavedRun& run = savedRun();
  store::Store& store = fuzzing::FuzzDataSet::shared().store();
  const fs::path folder = engine::quickSaveFolder(store, run.school);
  fs::remove_all(folder);
  fs::create_directories(folder);
  const auto chosen = std::next(run.files.begin(), static_cast<std::ptrdiff_t>(data[0] % run.files.size()));
  for (const auto& [name, bytes] : run.files) {
    std::ofstream out(folder / name, std::ios::binary);
    if (name == chosen->first) {
      out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    } else {
      out << bytes;
    }
  }
  SilentProgress progress;
  engine::WorkingSet resumed;
  if (!resumed.load(store, run.school, engine::LoadMode::Resume, progress)) return 0;
  if (Status loaded = engine::loadQuickSaveFiles(resumed, store, run.schoolName); !loaded) {
    fuzzing::requireShowable(loaded.error());
    return 0;
  }
  store::Transaction never(store);
  CollectingPrompter quiet(false);
  engine::UnLodLim(resumed, store, quiet, progress);
  return 0;
}
