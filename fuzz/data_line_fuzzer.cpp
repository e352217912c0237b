// The data-file line decoder on arbitrary bytes: it never fails, keeps the
// line's own bytes, and what it decodes survives a trip through the encoder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/format_codec.h"

namespace {

bool SameFormat(const WorksheetFormat& a, const WorksheetFormat& b) {
  if (a.name != b.name || a.problemType != b.problemType || a.acrossCount != b.acrossCount ||
      a.downCount != b.downCount || a.digits != b.digits) {
    return false;
  }
  for (std::size_t k = 0; k < a.ranges.size(); ++k) {
    if (a.ranges[k].min != b.ranges[k].min || a.ranges[k].max != b.ranges[k].max) return false;
  }
  return true;
}

// An encoded text item is the text in quotes: one holding a quote of its own
// cannot come back the same.
bool Encodable(const WorksheetFormat& format) {
  auto plain = [](const std::string& text) { return text.find('"') == std::string::npos; };
  if (!plain(format.name) || !plain(format.problemType)) return false;
  for (std::size_t k = 1; k < format.ranges.size(); ++k) {
    if (!plain(format.ranges[k].min) || !plain(format.ranges[k].max)) return false;
  }
  return true;
}

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const FormatRecord record = DecodeFormatLine(line);
  Require(record.line == line);
  Require(NameItemEnd(line) <= line.size());
  Require(NameOfLine(line).size() <= line.size());
  if (record.wellFormed) {
    Require(EncodeFormatLine(record.format) == line);
    Require(NameOfLine(line) == record.format.name);
  }
  if (Encodable(record.format)) {
    const std::string encoded = EncodeFormatLine(record.format);
    const FormatRecord again = DecodeFormatLine(encoded);
    Require(again.wellFormed);
    Require(SameFormat(again.format, record.format));
    Require(EncodeFormatLine(again.format) == encoded);
  }
  return 0;
}
