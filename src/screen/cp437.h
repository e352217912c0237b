// Code page 437 as Unicode: every byte of the screen grid and of the printed
// page is shown as its glyph, never sent raw.
#pragma once

#include <cstdint>
#include <string>

char32_t Cp437ToUnicode(std::uint8_t code);
// The UTF-8 form of the glyph of one code.
std::string Cp437ToUtf8(std::uint8_t code);
