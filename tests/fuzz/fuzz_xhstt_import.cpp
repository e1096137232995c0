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
  fuzzing::checkReadFile(
      exchange::importXhstt(std::string(reinterpret_cast<const char*>(data), size), options));
  return 0;
}
