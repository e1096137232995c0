#include "core/engine/quick_save.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

namespace tavrel::engine {

namespace fs = std::filesystem;
using namespace store;

namespace {

fs::path staging(const fs::path& folder) {
  return folder.string() + ".new";
}
fs::path previous(const fs::path& folder) {
  return folder.string() + ".old";
}

// Makes a rename inside `folder` durable.
void syncFolder(const fs::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

// A crash between the two renames of a save leaves the previous folder under its ".old" name.
void recoverInterruptedSwap(const fs::path& folder) {
  std::error_code ec;
  if (!fs::exists(folder, ec) && fs::exists(previous(folder), ec)) fs::rename(previous(folder), folder, ec);
}

int smallint(int value) {
  return std::clamp(value, 0, static_cast<int>(std::numeric_limits<std::int16_t>::max()));
}

std::string cannotResume(const std::string& schoolName, const std::string& why) {
  return schoolName + ": the allocation cannot be resumed because " + why +
         " Select Allocate to start afresh.";
}

// ---- The fingerprint of a save -------------------------------------------------------------------
//
// The files of a save say nothing of the school they were written for, and those of another school
// (or of another data set) with the same dimensions fit every size check; resumed, they would be
// written back into this school's timetable. A save therefore carries a fingerprint file: the
// school's code, a digest of everything the working set was built from that a run does not change
// (dimensions, week, active indents, groups, cells not available), and a digest of each file.

constexpr const char* kFingerprintFile = "FINGERPRINT";

// FNV-1a, 64 bits: a digest, not a defence against forgery.
class Digest {
 public:
  void add(std::string_view bytes) {
    for (unsigned char byte : bytes) {
      value_ ^= byte;
      value_ *= 0x100000001b3ULL;
    }
    add(std::int64_t{static_cast<std::int64_t>(bytes.size())});
  }
  void add(std::int64_t number) {
    for (int i = 0; i < 8; ++i) {
      value_ ^= static_cast<unsigned char>(number >> (8 * i));
      value_ *= 0x100000001b3ULL;
    }
  }
  void add(int number) { add(std::int64_t{number}); }
  void add(bool flag) { add(std::int64_t{flag ? 1 : 0}); }
  void add(const std::string& text) { add(std::string_view(text)); }

  std::string hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value_));
    return text;
  }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

template <class Row>
void addRow(Digest& digest, const Row& row) {
  row.visit([&](const auto& field) { digest.add(field); });
}

// What the working set of the school is built from and a run leaves as it is: the allocated counts
// of the indents are the run's own result and stay out.
std::string schoolDigest(Store& store, int school) {
  Digest digest;
  digest.add(school);
  const auto record = store.table<TSchl>().find(TSchl::SCLCODE, {school});
  if (record) {
    digest.add(record->SWRKDAYS);
    digest.add(record->SRECESS);
    digest.add(record->STOTCLS);
    digest.add(record->STOTTCH);
    digest.add(record->SALLSERIAL);
  }
  digest.add(store.institution().ISUBJECT);
  store.table<TAlloc>().forEach(TAlloc::primary, {school}, [&](const TAlloc& indent) {
    if (indent.AACTIVE != "Y") return;
    TAlloc defined = indent;
    defined.ANOLECALL = 0;
    addRow(digest, defined);
  });
  store.table<TOptn>().forEach(TOptn::primary, {school}, [&](const TOptn& member) { addRow(digest, member); });
  for (const char* kind : {"C", "T"}) {
    store.table<TTtbl>().forEach(TTtbl::TIMESSERL, {school, kind, 0}, [&](const TTtbl& cell) {
      digest.add(cell.TCLASS);
      digest.add(cell.TTEACHER);
      digest.add(cell.TDAY);
      digest.add(cell.TLECTNO);
    });
  }
  return digest.hex();
}

std::string fileDigest(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Digest digest;
  digest.add(bytes);
  return digest.hex();
}

struct Fingerprint {
  int school = 0;
  std::string data;
  std::map<std::string, std::string> files;  // name: digest
};

void writeFingerprint(const fs::path& folder, const Fingerprint& fingerprint) {
  std::ofstream out(folder / kFingerprintFile, std::ios::trunc);
  out << "school " << fingerprint.school << "\n" << "data " << fingerprint.data << "\n";
  for (const auto& [name, digest] : fingerprint.files) out << "file " << name << " " << digest << "\n";
  out.flush();
  if (!out) throw std::runtime_error("Cannot write the quick-save file " + (folder / kFingerprintFile).string());
}

std::optional<Fingerprint> readFingerprint(const fs::path& folder) {
  std::ifstream in(folder / kFingerprintFile);
  if (!in) return std::nullopt;
  Fingerprint fingerprint;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "school") {
      words >> fingerprint.school;
    } else if (key == "data") {
      words >> fingerprint.data;
    } else if (key == "file") {
      std::string name, digest;
      words >> name >> digest;
      fingerprint.files[name] = digest;
    }
  }
  return fingerprint;
}

// Empty when the save belongs to the school as it now is; otherwise why it does not.
std::optional<std::string> foreignSave(Store& store, int school, const fs::path& folder) {
  const auto fingerprint = readFingerprint(folder);
  if (!fingerprint) return "its quick-save files do not say which school they belong to.";
  if (fingerprint->school != school) return "its quick-save files belong to another school.";
  if (fingerprint->data != schoolDigest(store, school)) {
    return "its quick-save files were saved for other indents, groups or availability than the school now has.";
  }
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name == kFingerprintFile) continue;
    const auto known = fingerprint->files.find(name);
    if (known == fingerprint->files.end() || known->second != fileDigest(entry.path())) {
      return "its quick-save file " + name + " does not belong to the same save as the others.";
    }
  }
  for (const auto& [name, digest] : fingerprint->files) {
    std::error_code ec;
    if (!fs::exists(folder / name, ec)) return "its quick-save file " + name + " is missing.";
  }
  return std::nullopt;
}

}  // namespace

fs::path quickSaveFolder(const Store& store, int school) {
  return store.mainFolder() / "QuickSave" / ("School " + std::to_string(school));
}

void writeQuickSaveFiles(const WorkingSet& set, Store& store, Progress& progress) {
  const fs::path folder = quickSaveFolder(store, set.dimensions().school);
  const fs::path next = staging(folder);
  const fs::path old = previous(folder);
  recoverInterruptedSwap(folder);
  fs::remove_all(next);
  fs::create_directories(next);
  progress.show("Quick saving work done...", 22);
  Fingerprint fingerprint{set.dimensions().school, schoolDigest(store, set.dimensions().school), {}};
  set.forEachSaved([&](const char* name, const auto& array) {
    // An empty array (a school without classes, say) has no file: nothing can be saved of it.
    if (array.Count() > 0) {
      array.SaveToFile(next / name);
      fingerprint.files[name] = fileDigest(next / name);
    }
    progress.step();
    // Each file is synced to the disk: the window repaints between them. The save goes on
    // whatever the answer; a Stop stays asked for the run's next hand-over.
    (void)progress.pump();
  });
  writeFingerprint(next, fingerprint);
  fs::remove_all(old);
  std::error_code ec;
  if (fs::exists(folder, ec)) fs::rename(folder, old);
  fs::rename(next, folder);
  syncFolder(folder.parent_path());
  fs::remove_all(old);
  progress.step();
}

void recordSaveState(Store& store, int school, const SaveState& state) {
  Transaction tx(store);
  auto& schools = store.table<TSchl>();
  auto record = schools.find(TSchl::SCLCODE, {school});
  if (!record) return;
  record->SSAVEDONE = "Y";
  record->SSAVEPOS = std::string(1, state.phase);
  // The counts are shown, not trusted: a resume recounts them from the saved arrays.
  record->SDNALLOC = smallint(state.done);
  record->SFLALLOC = smallint(state.failed);
  if (state.phase == kPhaseClassRows || state.phase == kPhaseResourceRows) {
    record->SSAVESRL = state.point.owner;
    record->SDNSAVE = state.point.slot;
  } else {
    record->SSAVESRL = state.serial;
  }
  schools.update(*record);
  tx.commit();
}

SaveState savedState(const TSchl& school) {
  SaveState state;
  state.phase = school.SSAVEPOS.empty() ? kPhaseBatch : school.SSAVEPOS.front();
  state.done = school.SDNALLOC;
  state.failed = school.SFLALLOC;
  if (state.phase == kPhaseClassRows || state.phase == kPhaseResourceRows) {
    state.point = WriteBackPoint{state.phase, std::max(1, school.SSAVESRL),
                                 std::clamp(school.SDNSAVE, 0, kSlotsPerOwner - 1)};
  } else {
    state.serial = school.SSAVESRL;
  }
  return state;
}

Status loadQuickSaveFiles(WorkingSet& set, Store& store, const std::string& schoolName) {
  const fs::path folder = quickSaveFolder(store, set.dimensions().school);
  recoverInterruptedSwap(folder);
  std::map<std::string, std::int64_t> expected;
  for (const auto& [name, count] : set.expectedSizes()) expected[name] = count;
  // The packed positions are rebuilt from the active indents; the saved ones must agree, or the
  // saved per-day counts would be read against another layout.
  DynComp<std::int32_t> savedSubjectPositions{1}, savedResourcePositions{1};
  std::optional<Error> refusal;
  set.forEachSaved([&](const char* name, auto& array) {
    if (refusal) return;
    const std::int64_t count = expected.at(name);
    using Array = std::remove_reference_t<decltype(array)>;
    Array* target = &array;
    if constexpr (std::is_same_v<Array, DynComp<std::int32_t>>) {
      target = std::string(name) == "CSUBPOS" ? &savedSubjectPositions : &savedResourcePositions;
    }
    const fs::path file = folder / name;
    std::error_code ec;
    if (count == 0) {
      target->Clear();
      return;
    }
    if (!fs::exists(file, ec)) {
      refusal = Error{cannotResume(schoolName, "its quick-save file " + std::string(name) + " is missing.")};
      return;
    }
    const auto bytes = fs::file_size(file, ec);
    const auto held = static_cast<std::int64_t>(bytes / static_cast<std::uintmax_t>(Array::ItemSize()));
    if (ec || held != count || bytes % static_cast<std::uintmax_t>(Array::ItemSize()) != 0) {
      refusal = Error{cannotResume(
          schoolName, "the quick-save file " + std::string(name) + " holds " + std::to_string(held) +
                          " elements and the school now needs " + std::to_string(count) + ".")};
      return;
    }
    try {
      target->LoadFromFile(file, static_cast<std::int32_t>(count));
    } catch (const EDynArrayException& failure) {
      refusal = Error{cannotResume(schoolName, "its quick-save file " + std::string(name) +
                                                   " cannot be read (" + failure.what() + ").")};
    }
  });
  if (!refusal) {
    auto same = [](const DynComp<std::int32_t>& a, const DynComp<std::int32_t>& b) {
      return std::equal(a.items().begin(), a.items().end(), b.items().begin(), b.items().end());
    };
    if (!same(savedSubjectPositions, set.CSUBPOS) || !same(savedResourcePositions, set.CTCHPOS)) {
      refusal = Error{cannotResume(schoolName, "its active indents have changed since the quick-save.")};
    }
  }
  // Files that fit the school's sizes may still be another school's, or another save's.
  if (!refusal) {
    if (auto why = foreignSave(store, set.dimensions().school, folder)) refusal = Error{cannotResume(schoolName, *why)};
  }
  if (refusal) {
    set.ClearMem();
    return *refusal;
  }
  return {};
}

}  // namespace tavrel::engine
