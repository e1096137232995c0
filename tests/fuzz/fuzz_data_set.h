// What the fuzz targets of the importers share: one temporary data set per fuzzing process, into
// which every input is imported inside a transaction that is never committed, so that each input
// meets the same data set; and the checks every successful import must pass.
#pragma once

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/exchange/export_school.h"
#include "core/exchange/import_school.h"
#include "core/ports/progress.h"
#include "core/store/store.h"
#include "core/util/unicode_text.h"
#include "tests/support/temp_folder.h"

namespace tavrel::fuzzing {

inline void require(bool holds) {
  if (!holds) __builtin_trap();
}

class FuzzDataSet {
 public:
  FuzzDataSet() {
    auto opened = store::Store::open(store::ProgramFolders{folder_.path()}, store::DataSet::Live);
    if (!opened) throw std::runtime_error(opened.error());
    store_ = std::move(opened.value());
  }
  store::Store& store() { return *store_; }
  const std::filesystem::path& programFolder() const { return folder_.path(); }

  static FuzzDataSet& shared() {
    static FuzzDataSet dataSet;
    return dataSet;
  }

 private:
  testing::TempFolder folder_;
  std::unique_ptr<store::Store> store_;
};

// A refusal is one line of text a terminal can show: UTF-8, no control characters, not a flood.
inline void requireShowable(const std::string& refusal) {
  require(!refusal.empty());
  require(!text::unfitText(refusal, text::TextUse::Name).has_value());
  require(refusal.size() < 2000);
}

// Imports the document the way `tavrel-cli import` does and rolls it back. A school that was
// imported must export to a file that reads back: what the data set holds, every output carries.
inline void importAndRollBack(const exchange::SchoolDocument& document) {
  FuzzDataSet& data = FuzzDataSet::shared();
  store::Transaction never(data.store());
  SilentProgress progress;
  auto report = exchange::importSchool(data.store(), progress, document);
  if (!report) {
    requireShowable(report.error());
    return;
  }
  const std::string exported = exchange::toJson(exchange::exportSchool(data.store(), report->schoolCode));
  require(exchange::fromJson(exported).ok());
}

// What a reader of another timetabler's file made of one input: a refusal fit to show, or a
// document the exchange format itself reads back, imported and rolled back.
template <typename Imported>
void checkReadFile(const Imported& imported) {
  if (!imported) {
    requireShowable(imported.error());
    return;
  }
  require(exchange::fromJson(exchange::toJson(imported->document)).ok());
  importAndRollBack(imported->document);
}

}  // namespace tavrel::fuzzing
