// The settings reader on arbitrary file text. Any text either reads as
// settings or gives a SettingsError naming a line of the text, and an error
// message never carries a byte that could act on a terminal. Settings that
// were read, written out again as a plain file, read back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/settings.h"

namespace {
int LineCount(std::string_view text) {
  int lines = 0;
  for (std::size_t start = 0; start < text.size();) {
    ++lines;
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// The settings as a file of this program's own keys.
std::string Written(const Settings& settings) {
  static const char* const kKinds[] = {"pdf", "device", "cups", "cups-raw"};
  std::string text = "printer = ";
  text += kKinds[static_cast<int>(settings.printerKind)];
  if (!settings.printerTarget.empty()) text += " " + settings.printerTarget;
  text += "\npaper = ";
  text += settings.paper == Paper::kA4 ? "a4" : "letter";
  text += "\n";
  for (std::size_t i = 0; i < settings.drives.size(); ++i) {
    if (!settings.drives[i]) continue;
    text += std::string(1, static_cast<char>('A' + i)) + ": = " + *settings.drives[i] + "\n";
  }
  return text;
}

bool Same(const Settings& a, const Settings& b) {
  return a.printerKind == b.printerKind && a.printerTarget == b.printerTarget &&
         a.paper == b.paper && a.drives == b.drives;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Settings settings;
  try {
    settings = ParseSettings(text);
  } catch (const SettingsError& error) {
    FUZZ_CHECK(error.lineNumber >= 1 && error.lineNumber <= LineCount(text));
    for (char c : std::string_view(error.what())) {
      const auto byte = static_cast<unsigned char>(c);
      FUZZ_CHECK(byte >= 0x20 && byte < 0x7F);
    }
    return 0;
  }
  // Values come trimmed and within one line, so they survive being written.
  Settings again;
  try {
    again = ParseSettings(Written(settings));
  } catch (const SettingsError&) {
    FUZZ_FAIL("settings written back did not read");
  }
  FUZZ_CHECK(Same(settings, again));
  return 0;
}
