// The settings reader on arbitrary file text. Any text either reads as
// settings or gives a SettingsError naming a line of the text, and an error
// message is well-formed UTF-8 (a name from the file may keep its letters)
// without a character that could act on a terminal: no C0 or C1 control and
// no DEL. Settings that were read, written out again as a plain file, read
// back the same.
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

// Whether text is well-formed UTF-8 (no overlong form, no surrogate, nothing
// above U+10FFFF) holding only characters a terminal shows as they are.
bool ShowsAsItIs(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int more = 0;
    std::uint32_t code = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
      more = 3;
      code = lead & 0x07u;
    } else if (lead >= 0xE0) {
      more = 2;
      code = lead & 0x0Fu;
    } else if (lead >= 0xC0) {
      more = 1;
      code = lead & 0x1Fu;
    } else if (lead >= 0x80) {
      return false;  // a continuation byte without its lead
    }
    if (lead >= 0xF8 || text.size() - i <= static_cast<std::size_t>(more)) return false;
    for (int k = 1; k <= more; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0u) != 0x80u) return false;
      code = (code << 6) | (next & 0x3Fu);
    }
    const std::uint32_t shortest = more == 0 ? 0 : more == 1 ? 0x80 : more == 2 ? 0x800 : 0x10000;
    if (code < shortest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) return false;
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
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
    FUZZ_CHECK(ShowsAsItIs(error.what()));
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
