// The command line's one option parser. Each command declares a table of its
// options; the parser walks the arguments against it, and the same table
// writes the command's part of the usage text, so that an option added to a
// table is parsed and documented at once.
//
// What the parser accepts, for every command alike:
//   --pages 3 and --pages=3         for an option that takes a value; the
//                                   value is the next argument even when it
//                                   starts with "-", so that a bad value is
//                                   named as such ("--seed -h" is a bad seed)
//   --tsv                           for a flag; "--tsv=x" is refused
//   --                              ends the options: what follows is operands
//   -h, --help                      asks for the usage, wherever it stands as
//                                   an option (never as a value, never after --)
// Faults are thrown as UsageError and end the program with status 2.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A fault in the command line itself; fault is the message without the
// program's name.
struct UsageError {
  std::string fault;
};

// One option of a command.
struct Option {
  std::string name;  // "--pages"
  // What the usage calls the value ("N", "name|type"); empty for a flag,
  // which takes no value.
  std::string value;
  // The usage's one-line reminder of the values, when it differs from value
  // ("none|left|right|both" where the description says "M").
  std::string synopsisValue;
  // The description of the usage; a line end starts a line under the first.
  std::string help;
  // Checks the value (empty for a flag) and applies it; throws UsageError.
  std::function<void(const std::string& value)> apply;

  bool TakesValue() const { return !value.empty(); }
};

// A flag: set runs when it is given. A pair such as --proper and --improper
// is two flags that set one field to opposite values; the later one wins.
Option Flag(std::string name, std::string help, std::function<void()> set);

// An option whose value is one of words, exactly as written; the usage shows
// them as "a|b|c", a fault says "NAME wants a, b or c, not "x"".
Option ChoiceOption(const std::string& name, std::vector<std::string> words, std::string help,
                    std::function<void(const std::string& word)> set,
                    const std::string& valueName = {});

// An option whose value is a whole number from low to high, digits only (no
// sign, no blanks); wanted is what a fault says it wants ("a number from 1
// to 5").
Option NumberOption(const std::string& name, std::string valueName, std::uint64_t low,
                    std::uint64_t high, std::string wanted, std::string help,
                    std::function<void(std::uint64_t)> set);

// An option with a value checked by the caller's apply.
Option ValueOption(std::string name, std::string valueName, std::string help,
                   std::function<void(const std::string& value)> apply);

// --output FILE, help saying what FILE gets, and the --force that lets it
// replace a file, as every command that writes a file takes them.
Option OutputOption(std::string& output, std::string help);
Option ForceFlag(bool& force);

// What the parser found besides the options it applied.
struct ParsedArguments {
  bool help = false;                  // -h or --help stood as an option: nothing was applied
  std::vector<std::string> operands;  // in order
};

// Reads arguments[from..] against the table. When help is asked for, no
// option is applied and no fault is raised; otherwise the options are
// applied in the order given and the first fault is thrown.
ParsedArguments ParseArguments(const std::vector<std::string>& arguments, std::size_t from,
                               const std::vector<Option>& table);

// The number of text, digits only, from low to high, or UsageError saying
// "NAME wants WANTED, not "TEXT"".
std::uint64_t NumberValue(const std::string& name, const std::string& text, std::uint64_t low,
                          std::uint64_t high, const std::string& wanted);

// An argument or other outside text (UTF-8) inside a message, between double
// quotes and safe for the person who reads it.
std::string Quoted(std::string_view text);

// The usage of one command: its synopsis from the table, wrapped under
// "kalvor2 NAME OPERANDS", and the description of each option.
struct CommandUsage {
  std::string command;   // "print"
  std::string operands;  // "NAME", or empty
  std::string summary;   // what the command does; a line end starts a line
  std::vector<Option> options;
};
// The synopsis: "kalvor2 COMMAND OPERANDS [options]", wrapped to 80 columns
// for a text that puts indent columns before its first line; the further
// lines carry their own blanks and stand under the operands.
std::string SynopsisOf(const CommandUsage& usage, std::size_t indent);
// The command's description block: the summary beside the command's name,
// then one line (or more) per option.
std::string DescriptionOf(const CommandUsage& usage);
