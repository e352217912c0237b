/*
 * Makes text fit to show a person or a document: well-formed printable UTF-8 passes through and
 * any other byte becomes a \xNN escape, while code page 437 bytes are turned into UTF-8 glyphs and
 * back. ShowableCharacter decides, one character at a time, what may pass as it is; Escaped builds
 * ForPerson and QuotedForPerson on it. Cp437Text, ForDocument and Cp437FromText convert between
 * stored code page 437 bytes and UTF-8.
 */
#include "screen/shown_text.h"

#include <cstdint>
#include <cstdio>

#include "screen/cp437.h"

namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
  char escaped[8];
  // Each escaped byte takes four characters, such as \x07 for byte 7.
  std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
  out += escaped;
}

// The length of the UTF-8 character at the front of text that is safe to
// show as it is, or 0.
std::size_t ShowableCharacter(std::string_view text) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  // Printable ASCII is one byte; control bytes, DEL, stray continuation bytes and leads C0, C1 and
  // F5..FF give 0.
  if (lead >= 0x20 && lead < 0x7F) return 1;
  std::size_t length = 0;
  unsigned int value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07u;
  } else {
    return 0;
  }
  // A character cut short by the end of the text, or followed by a byte that is not of the form
  // 10xxxxxx, is refused.
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return 0;
    value = (value << 6) | (byte(i) & 0x3Fu);
  }
  const unsigned int smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Overlong forms fall below the smallest value of their length: E0 80 80 decodes to 0, under
  // 0x800.
  if (value < smallest[length] || value > 0x10FFFF) return 0;
  // UTF-16 surrogate halves are not characters.
  if (value >= 0xD800 && value <= 0xDFFF) return 0;
  // C1 controls: a terminal may take U+009B for a control sequence.
  if (value >= 0x80 && value <= 0x9F) return 0;
  return length;
}

std::string Escaped(std::string_view text, bool quoting) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = ShowableCharacter(text);
    // When quoting, a quote mark or backslash is escaped too, so the surrounding quotes stay
    // unambiguous.
    const bool quoteMark = quoting && (text[0] == '"' || text[0] == '\\');
    // A refused character costs only its first byte, so one bad lead byte does not swallow valid
    // characters after it.
    if (length == 0 || quoteMark) {
      AppendEscaped(out, static_cast<unsigned char>(text[0]));
      text.remove_prefix(1);
    } else {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return out;
}

}  // namespace

std::string ForPerson(std::string_view utf8) { return Escaped(utf8, false); }

std::string QuotedForPerson(std::string_view utf8) {
  // A value a file or an argument holds may be any length: a message shows
  // enough of it to be found again, cut on a whole character.
  constexpr std::size_t kShownCharacters = 60;
  std::size_t cut = 0;
  std::size_t characters = 0;
  // Each refused byte counts as one character, so 60 characters may take up to 240 bytes.
  while (cut < utf8.size() && characters < kShownCharacters) {
    const std::size_t length = ShowableCharacter(utf8.substr(cut));
    cut += length == 0 ? 1 : length;
    ++characters;
  }
  // The ellipsis, marking a cut, goes inside the closing quote and is not escaped.
  const char* more = cut < utf8.size() ? "\u2026" : "";
  return "\"" + Escaped(utf8.substr(0, cut), true) + more + "\"";
}

std::string ForOutput(std::string_view utf8, bool toTerminal) {
  // When toTerminal is false the bytes pass unchanged.
  return toTerminal ? ForPerson(utf8) : std::string(utf8);
}

std::string Cp437Text(std::string_view cp437) {
  std::string text;
  text.reserve(cp437.size());
  for (const char c : cp437) {
    const auto code = static_cast<unsigned char>(c);
    // Bytes below 0x80 are copied as they are, control bytes included; ForDocument replaces those.
    if (code >= 0x80) {
      text += Cp437ToUtf8(static_cast<std::uint8_t>(code));
    } else {
      text += c;
    }
  }
  return text;
}

std::string ForDocument(std::string_view cp437) {
  std::string text;
  text.reserve(cp437.size());
  for (const char c : cp437) {
    const auto code = static_cast<unsigned char>(c);
    // Control bytes and DEL become U+FFFD, the replacement character, so a document never carries
    // them raw.
    text +=
        code < 0x20 || code == 0x7F ? std::string("\uFFFD") : Cp437Text(std::string_view(&c, 1));
  }
  return text;
}

// Undoes Cp437Text: ASCII passes through, and each other character is matched by trying codes
// 0x80..0xFF and taking the first whose glyph starts the text.
std::optional<std::string> Cp437FromText(std::string_view utf8) {
  std::string bytes;
  while (!utf8.empty()) {
    const auto lead = static_cast<unsigned char>(utf8[0]);
    if (lead < 0x80) {
      bytes += utf8[0];
      utf8.remove_prefix(1);
      continue;
    }
    bool found = false;
    for (unsigned code = 0x80; code <= 0xFF && !found; ++code) {
      const std::string glyph = Cp437ToUtf8(static_cast<std::uint8_t>(code));
      if (utf8.substr(0, glyph.size()) == glyph) {
        bytes += static_cast<char>(code);
        utf8.remove_prefix(glyph.size());
        found = true;
      }
    }
    // One character with no code page 437 glyph fails the whole conversion rather than being
    // dropped.
    if (!found) return std::nullopt;
  }
  return bytes;
}
