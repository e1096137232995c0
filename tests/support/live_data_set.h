// The live data set of a program folder, opened as the tool opens it: the tool's end-to-end tests
// write a school into it before a run and read what the run left behind.
#pragma once

#include <filesystem>
#include <memory>

#include "core/store/store.h"

namespace tavrel::testing {

// Null, with the test in hand failed and the reason given, when the data set cannot be opened.
std::unique_ptr<store::Store> openLiveData(const std::filesystem::path& home);

}  // namespace tavrel::testing
