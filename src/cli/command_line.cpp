#include "cli/command_line.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/headless.h"
#include "cli/list_command.h"
#include "cli/print_command.h"
#include "print/version_code.h"

#ifndef KV_VERSION
#define KV_VERSION "1.1"
#endif

std::string UsageText() {
  return "usage: kalvor2                 start the screens\n"
         "       kalvor2 list [--by name|type] [--tsv]\n"
         "       kalvor2 print NAME [--pages N] [--form plain|missing]\n"
         "                     [--mixed none|left|right|both] [--no-answers] [--seed S]\n"
         "                     [--versions N] [--keys after|end] [--style classic|modern]\n"
         "       kalvor2 --help | --version\n"
         "\n"
         "list   the saved formats of KALVOR2.DAT in the current directory: name, type,\n"
         "       across, down, the four digit counts and the four ranges\n"
         "       --by name|type  in the order of the sort screen (the file is not changed)\n"
         "       --tsv           tab-separated fields without a header, for scripts\n"
         "print  the saved format NAME on the printer of KALVOR2.INI, worksheet pages and\n"
         "       then the answer sheet, as the screens print it\n"
         "       --pages N       1 to 5 pages (default 1)\n"
         "       --form F        plain (default) or missing (the missing-number form)\n"
         "       --mixed M       improper fractions as mixed fractions on the left, the\n"
         "                       right or both sides (default none)\n"
         "       --no-answers    no answer sheet\n"
         "       --seed S        draw the problems of an earlier job again: its seed, or\n"
         "                       the code printed on a version of a class set\n"
         "       --versions N    a class set: N versions (1 to 99), each with its own\n"
         "                       problems and its code on every page, in one document\n"
         "       --keys K        after (default): each version's answers behind it, the\n"
         "                       next version on a new sheet; end: all answers at the end\n"
         "       --style S       classic (80-column pages) or modern (typeset pages);\n"
         "                       default: style in KALVOR2.INI, else classic\n"
         "\n"
         "exit status: 0 done, 1 printer or disk failure, 2 usage error,\n"
         "             3 no format of that name, 4 the format cannot be printed\n";
}

namespace {

// A fault in the command line itself.
struct UsageError {
  std::string fault;
};

std::string Quoted(std::string_view text) { return "\"" + TerminalText(text) + "\""; }

// The value of an option that takes one: "--pages 3" or "--pages=3". The
// value is the next argument even when it starts with "-", so that the
// fault named is the bad value, not an unknown option.
class OptionReader {
 public:
  OptionReader(const std::vector<std::string>& all, std::size_t from) : all_(all), i_(from) {}

  // Walks the arguments in order; false at the end.
  bool Next() {
    while (i_ < all_.size()) {
      const std::string& a = all_[i_++];
      if (!ended_ && a == "--") {
        ended_ = true;
        continue;
      }
      if (ended_ || a.size() < 2 || a[0] != '-') {
        positional.push_back(a);
        continue;
      }
      const std::size_t equals = a.find('=');
      option = a.substr(0, equals);
      inlineValue.reset();
      if (a.rfind("--", 0) == 0 && equals != std::string::npos) inlineValue = a.substr(equals + 1);
      return true;
    }
    return false;
  }
  std::string Value() {
    if (inlineValue) return *inlineValue;
    if (i_ >= all_.size()) throw UsageError{option + " needs a value"};
    return all_[i_++];
  }
  void NoValue() const {
    if (inlineValue) throw UsageError{option + " takes no value"};
  }
  [[noreturn]] void Unknown() const { throw UsageError{"unknown option " + Quoted(option)}; }

  std::string option;
  std::optional<std::string> inlineValue;
  std::vector<std::string> positional;

 private:
  const std::vector<std::string>& all_;
  std::size_t i_;
  bool ended_ = false;
};

std::uint64_t NumberValue(const std::string& option, const std::string& text, std::uint64_t low,
                          std::uint64_t high, const std::string& wanted) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  const bool digitsOnly =
      !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  if (!digitsOnly || ec != std::errc() || ptr != end || value < low || value > high) {
    throw UsageError{option + " wants " + wanted + ", not " + Quoted(text)};
  }
  return value;
}

ListOptions ParseList(const std::vector<std::string>& arguments) {
  ListOptions options;
  OptionReader r(arguments, 1);
  while (r.Next()) {
    if (r.option == "--by") {
      const std::string by = r.Value();
      if (by == "name") {
        options.order = SortKey::kName;
      } else if (by == "type") {
        options.order = SortKey::kType;
      } else {
        throw UsageError{"--by wants name or type, not " + Quoted(by)};
      }
    } else if (r.option == "--tsv") {
      r.NoValue();
      options.tsv = true;
    } else {
      r.Unknown();
    }
  }
  if (!r.positional.empty()) throw UsageError{"list takes no " + Quoted(r.positional[0])};
  return options;
}

PrintOptions ParsePrint(const std::vector<std::string>& arguments) {
  PrintOptions options;
  OptionReader r(arguments, 1);
  while (r.Next()) {
    if (r.option == "--pages") {
      options.pages =
          static_cast<std::int16_t>(NumberValue(r.option, r.Value(), 1, 5, "a number from 1 to 5"));
    } else if (r.option == "--form") {
      const std::string form = r.Value();
      if (form != "plain" && form != "missing") {
        throw UsageError{"--form wants plain or missing, not " + Quoted(form)};
      }
      options.missingNumber = form == "missing";
    } else if (r.option == "--mixed") {
      const std::string mixed = r.Value();
      if (mixed != "none" && mixed != "left" && mixed != "right" && mixed != "both") {
        throw UsageError{"--mixed wants none, left, right or both, not " + Quoted(mixed)};
      }
      options.mixedLeft = mixed == "left" || mixed == "both";
      options.mixedRight = mixed == "right" || mixed == "both";
    } else if (r.option == "--no-answers") {
      r.NoValue();
      options.answers = false;
    } else if (r.option == "--seed") {
      const std::string seed = r.Value();
      if (const std::optional<std::string> code = ParseVersionCode(seed)) {
        options.seed = SeedOfCode(*code);
        options.seedIsCode = true;
      } else {
        options.seed =
            NumberValue(r.option, seed, 0, UINT64_MAX, "a whole number or a version code");
        options.seedIsCode = false;
      }
    } else if (r.option == "--versions") {
      options.versions =
          static_cast<int>(NumberValue(r.option, r.Value(), 1, kMostVersions,
                                       "a number from 1 to " + std::to_string(kMostVersions)));
    } else if (r.option == "--keys") {
      const std::string keys = r.Value();
      if (keys != "after" && keys != "end") {
        throw UsageError{"--keys wants after or end, not " + Quoted(keys)};
      }
      options.keys = keys == "after" ? KeysPlace::kAfter : KeysPlace::kEnd;
    } else if (r.option == "--style") {
      const std::string style = r.Value();
      if (style != "classic" && style != "modern") {
        throw UsageError{"--style wants classic or modern, not " + Quoted(style)};
      }
      options.style = style == "classic" ? PageStyle::kClassic : PageStyle::kModern;
    } else {
      r.Unknown();
    }
  }
  if (r.positional.empty()) throw UsageError{"print needs the NAME of a saved format"};
  if (r.positional.size() > 1) {
    throw UsageError{"print takes one NAME; " + Quoted(r.positional[1]) +
                     " is one too many (quote a name with blanks)"};
  }
  options.name = r.positional[0];
  return options;
}

bool AsksForHelp(const std::vector<std::string>& arguments) {
  for (const std::string& a : arguments) {
    if (a == "--") return false;
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments, CommandLineDevices& devices,
                   std::ostream& out, std::ostream& err) {
  try {
    if (arguments.empty()) throw UsageError{"no command"};
    if (AsksForHelp(arguments)) {
      out << UsageText();
      return exit_status::kDone;
    }
    const std::string& command = arguments[0];
    if (command == "--version") {
      if (arguments.size() > 1) throw UsageError{"--version takes no " + Quoted(arguments[1])};
      out << "kalvor2 (KALVORINE 2) " << KV_VERSION << "\n";
      return exit_status::kDone;
    }
    if (command == "list") return ListFormats(devices.disk, ParseList(arguments), out, err);
    if (command == "print") return PrintFormat(devices, ParsePrint(arguments), out, err);
    if (command.rfind('-', 0) == 0) throw UsageError{"unknown option " + Quoted(command)};
    throw UsageError{"unknown command " + Quoted(command)};
  } catch (const UsageError& e) {
    err << "kalvor2: " << e.fault << "\n" << UsageText();
    return exit_status::kUsage;
  } catch (const std::exception& e) {
    err << "kalvor2: internal error: " << e.what() << "\n";
    return exit_status::kFailed;
  }
}
