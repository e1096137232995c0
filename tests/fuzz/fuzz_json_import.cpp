// Any exchange file: read it as `tavrel-cli import` does, and import what reads into a data set.
// A refusal must be a showable line; an imported school must export to a file that reads back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_data_set.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrel;
  auto document = exchange::fromJson(std::string(reinterpret_cast<const char*>(data), size));
  if (!document) {
    fuzzing::requireShowable(document.error());
    return 0;
  }
  fuzzing::importAndRollBack(*document);
  return 0;
}
