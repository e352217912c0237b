// The virtual printer's reading of an arbitrary byte stream. The stream is
// fed once whole and once cut into pieces at points the input chooses: a
// printer sees the same sheets however the bytes were split into writes. A
// second job after the first checks that the modes carried over do no harm.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/printer/printer_interpreter.h"

namespace {
bool SamePages(const std::vector<PrintedPage>& a, const std::vector<PrintedPage>& b) {
  if (a.size() != b.size()) return false;
  // A cell is a code byte and a flag byte with no padding between them.
  static_assert(sizeof(PrintedCell) == 2);
  for (std::size_t p = 0; p < a.size(); ++p) {
    if (std::memcmp(&a[p].cells, &b[p].cells, sizeof a[p].cells) != 0) return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte steps the cut points through the stream; the rest is sent.
  const std::size_t step = 1 + data[0] % 7;
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

  PrinterInterpreter whole;
  PrinterInterpreter pieces;
  for (int job = 0; job < 2; ++job) {
    whole.BeginJob();
    whole.Feed(stream);
    pieces.BeginJob();
    for (std::size_t at = 0; at < stream.size(); at += step) pieces.Feed(stream.substr(at, step));
    FUZZ_CHECK(whole.Bold() == pieces.Bold());
    const std::vector<PrintedPage> sheets = whole.EndJob();
    FUZZ_CHECK(SamePages(sheets, pieces.EndJob()));
    // A sheet comes out only for something printed on it, so never more
    // sheets than bytes.
    FUZZ_CHECK(sheets.size() <= stream.size());
    FUZZ_CHECK(!whole.InJob());
  }
  return 0;
}
