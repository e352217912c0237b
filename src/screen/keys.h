// Key texts: one character for an ordinary key, the zero character and the PC
// scan code for an extended key. Screens compare them whole.
#pragma once

#include <string>

namespace key {
inline std::string Extended(unsigned char scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}
inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";
inline const std::string kTab = "\t";
inline const std::string kBackspace = "\b";
inline const std::string kUp = Extended(72);
inline const std::string kDown = Extended(80);
inline const std::string kLeft = Extended(75);
inline const std::string kRight = Extended(77);
inline const std::string kHome = Extended(71);
inline const std::string kEnd = Extended(79);
inline const std::string kPgUp = Extended(73);
inline const std::string kPgDn = Extended(81);
inline const std::string kInsert = Extended(82);
inline const std::string kDelete = Extended(83);
// F1..F10 are scan codes 59..68, F11 and F12 133 and 134.
inline std::string F(int n) {
  return Extended(static_cast<unsigned char>(n <= 10 ? 58 + n : 122 + n));
}
inline const std::string kF10 = Extended(68);

// The key as a hotkey: an ordinary letter upper-cased, anything else as it is.
inline std::string Upper(const std::string& text) {
  if (text.size() == 1 && text[0] >= 'a' && text[0] <= 'z') {
    return std::string(1, static_cast<char>(text[0] - 'a' + 'A'));
  }
  return text;
}
}  // namespace key
