// Any XHSTT file: read it as `tavrel-cli import-xhstt` does, and import the school it makes. The
// document the reader builds must be one the exchange format itself would read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/exchange/xhstt_import.h"
#include "tests/fuzz/fuzz_data_set.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrel;
  exchange::XhsttOptions options;
  options.school = "FUZZ";
  auto imported = exchange::importXhstt(std::string(reinterpret_cast<const char*>(data), size), options);
  if (!imported) {
    fuzzing::requireShowable(imported.error());
    return 0;
  }
  fuzzing::require(exchange::fromJson(exchange::toJson(imported->document)).ok());
  fuzzing::importAndRollBack(imported->document);
  return 0;
}
