// The printer definition files KALVOR2.PR1 and KALVOR2.PR2 on arbitrary
// bytes: the line reader and the control panel over the test disk, with
// every letter and digit pressed once, and the code reader of one line.
// Round trip: the codes a line sends, written out as a line of their own,
// read back as the same codes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "screen/keys.h"
#include "testkit/test_machine.h"
#include "utilities/printer_control.h"

namespace {
void CheckLine(std::string_view line) {
  const std::string name = PrinterLineName(line);
  FUZZ_CHECK(name.size() <= 15);
  FUZZ_CHECK(line.substr(0, name.size()) == name);
  const auto codes = PrinterLineCodes(line);
  if (!codes) return;
  std::string written = "Again";
  for (char code : *codes) written += "," + std::to_string(static_cast<unsigned char>(code));
  const auto again = PrinterLineCodes(written);
  FUZZ_CHECK(again && *again == *codes);
}

void RunPanel(std::string_view file, std::int16_t fileNumber) {
  TestMachine tm;
  const std::string name = fileNumber == 2 ? "KALVOR2.PR2" : "KALVOR2.PR1";
  tm.disk.WriteAll(name, std::string(file));
  for (char c = 'A'; c <= 'Z'; ++c) tm.keyboard.Press(std::string(1, c));
  for (char c = '0'; c <= '9'; ++c) tm.keyboard.Press(std::string(1, c));
  tm.keyboard.Press(key::kEsc);
  try {
    PrinterControl(tm.m, fileNumber);
  } catch (const ScriptExhausted&) {
    // Only a panel that kept waiting after Esc runs out of keys.
    FUZZ_FAIL("the panel did not close on Esc");
  }
  FUZZ_CHECK(tm.m.AbortFlag == AbortState::kNone);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  for (std::size_t start = 0; start <= file.size();) {
    std::size_t end = file.find('\n', start);
    CheckLine(file.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  RunPanel(file, size % 2 == 0 ? 1 : 2);
  return 0;
}
