// Bytes from outside the program — names and paths from KALVOR2.INI, names
// of KALVOR2.DAT, arguments, the system's messages — made safe for where
// they are written, one function per destination: a terminal or standard
// error, standard output, a document. Every text of a file reaches a page,
// a question or a terminal through here. Where a person reads (a
// terminal, standard error) nothing may act on the terminal: control bytes,
// C1 controls and bytes that are not UTF-8 are written as \xNN (two
// lower-case hex digits). A program reading a pipe or a file gets the exact
// bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// UTF-8 text for a person: as it is, except the bytes named above as \xNN.
std::string ForPerson(std::string_view utf8);

// A word inside a message for a person, between double quotes: as ForPerson,
// and a double quote or backslash of the word as \x22 or \x5c, so that the
// quotes show where the word ends. A word longer than 60 characters (a byte
// that is no character counts as one) shows its first 60 and then "…".
std::string QuotedForPerson(std::string_view utf8);

// Text for standard output: the exact bytes to a program (toTerminal false:
// a pipe or a file), ForPerson's form to a terminal.
std::string ForOutput(std::string_view utf8, bool toTerminal);

// Code page 437 bytes (the names and words of KALVOR2.DAT) as UTF-8: the
// upper half as its Unicode character, the lower half as the byte it is
// (control bytes included, for ForPerson or ForOutput to deal with).
std::string Cp437Text(std::string_view cp437);

// Code page 437 bytes of KALVOR2.DAT (a name, a type word, a range) as they
// stand in a document made for another reader (a typeset page, an export
// file): as Cp437Text, and a control byte as U+FFFD, the character that
// says a byte was not one, so that no document carries a raw control byte
// and none is silently lost.
std::string ForDocument(std::string_view cp437);

// The inverse of Cp437Text, for a name typed as list shows it: each UTF-8
// character as its code page 437 byte, ASCII as it is. std::nullopt when the
// text is not UTF-8 or holds a character code page 437 does not have.
std::optional<std::string> Cp437FromText(std::string_view utf8);
