/*
 * Opens the live data set of the home folder; on failure it adds a non-fatal test failure with the
 * reason and returns null.
 */
#include "tests/support/live_data_set.h"

#include <gtest/gtest.h>

namespace tavrel::testing {

std::unique_ptr<store::Store> openLiveData(const std::filesystem::path& home) {
  auto opened = store::Store::open(store::ProgramFolders{home}, store::DataSet::Live);
  if (!opened.ok()) {
    ADD_FAILURE() << "The data set in " << home << " does not open: " << opened.error();
    return nullptr;
  }
  return std::move(opened.value());
}

}  // namespace tavrel::testing
