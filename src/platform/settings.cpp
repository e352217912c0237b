/*
 * Parses settings text line by line into a Settings value that starts from its defaults, throwing
 * SettingsError with the 1-based line number at the first bad line. Each line that is not blank or
 * a comment must be "key = value". Keys and word values are matched case-insensitively, and a
 * later line for the same key overrides an earlier one. A printer value splits into a kind and a
 * target, and the keys A to H set drive paths.
 */
#include "platform/settings.h"

#include "screen/shown_text.h"

namespace {
// The blanks exclude '\n' because lines are split on it first; " a b \r" gives "a b", and an
// all-blank text gives an empty view.
std::string_view Trim(std::string_view text) {
  const char* blanks = " \t\r\v\f";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// Lowers ASCII letters only, so bytes of UTF-8 text pass through unchanged.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// "kind rest of the line": the first word and what follows it, trimmed.
std::pair<std::string_view, std::string_view> FirstWord(std::string_view value) {
  // The value comes in already trimmed, so "device\t /dev/lp0" gives "device" and "/dev/lp0". A
  // value with no blank gives an empty argument.
  std::size_t end = value.find_first_of(" \t");
  if (end == std::string_view::npos) return {value, {}};
  return {value.substr(0, end), Trim(value.substr(end))};
}

bool YesOrNo(const std::string& name, std::string_view value, int line) {
  const std::string word = Lower(value);
  // The match is exact after lowering: "Yes" and "NO" pass, but "y" or "true" throw.
  if (word == "yes") return true;
  if (word == "no") return false;
  throw SettingsError(line, name + " wants yes or no, not " + QuotedForPerson(value));
}

void ReadPrinter(std::string_view value, int line, Settings& settings) {
  auto [kind, argument] = FirstWord(value);
  std::string word = Lower(kind);
  // The target keeps its case. Only device and cups-raw demand an argument; cups accepts an empty
  // target.
  if (word == "pdf") {
    settings.printerKind = PrinterKind::kPdf;
    settings.printerTarget = argument.empty() ? "printout" : std::string(argument);
  } else if (word == "device") {
    if (argument.empty()) throw SettingsError(line, "printer = device needs a path");
    settings.printerKind = PrinterKind::kDevice;
    settings.printerTarget = argument;
  } else if (word == "cups") {
    settings.printerKind = PrinterKind::kCups;
    settings.printerTarget = argument;
  } else if (word == "cups-raw") {
    if (argument.empty()) throw SettingsError(line, "printer = cups-raw needs a queue name");
    settings.printerKind = PrinterKind::kCupsRaw;
    settings.printerTarget = argument;
  } else {
    throw SettingsError(
        line, "unknown printer kind " + QuotedForPerson(kind) + " (pdf, device, cups or cups-raw)");
  }
}
}  // namespace

Settings ParseSettings(std::string_view text) {
  Settings settings;
  // Windows Notepad starts a UTF-8 file with a byte-order mark (its CR LF
  // line ends go with the blanks trimmed off each line).
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int line = 0;
  while (!text.empty()) {
    ++line;
    // A last line with no '\n' is taken whole and empties text. A final '\n' ends the loop without
    // counting an empty extra line.
    std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);

    std::string_view content = Trim(raw);
    // A comment is recognized only by its first non-blank character.
    if (content.empty() || content[0] == ';' || content[0] == '#') continue;
    // The first '=' splits the line, so a value may itself hold '=': "c = a=b" gives the value
    // "a=b".
    std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) throw SettingsError(line, "expected key = value");
    std::string_view keyText = Trim(content.substr(0, equals));
    std::string_view value = Trim(content.substr(equals + 1));
    std::string name = Lower(keyText);
    if (name.empty()) throw SettingsError(line, "a key is missing before \"=\"");

    if (name == "printer") {
      if (value.empty()) throw SettingsError(line, "printer needs a value");
      ReadPrinter(value, line, settings);
    } else if (name == "paper") {
      std::string paper = Lower(value);
      if (paper == "letter") {
        settings.paper = Paper::kLetter;
      } else if (paper == "a4") {
        settings.paper = Paper::kA4;
      } else if (value.empty()) {
        throw SettingsError(line, "paper needs a value (letter or a4)");
      } else {
        throw SettingsError(line, "unknown paper " + QuotedForPerson(value) + " (letter or a4)");
      }
    } else if (name == "bars") {
      std::string bars = Lower(value);
      if (bars == "rules") {
        settings.bars = BarStyle::kRules;
      } else if (bars == "dashes") {
        settings.bars = BarStyle::kDashes;
      } else if (value.empty()) {
        throw SettingsError(line, "bars needs a value (rules or dashes)");
      } else {
        throw SettingsError(line, "unknown bars " + QuotedForPerson(value) + " (rules or dashes)");
      }
    } else if (name == "denominators") {
      const std::string word = Lower(value);
      if (word == "any") {
        settings.job.choices.denominators = DenominatorChoice::kAny;
      } else if (word == "like") {
        settings.job.choices.denominators = DenominatorChoice::kLike;
      } else if (word == "unlike") {
        settings.job.choices.denominators = DenominatorChoice::kUnlike;
      } else {
        throw SettingsError(
            line, "unknown denominators " + QuotedForPerson(value) + " (like, unlike or any)");
      }
    } else if (name == "proper") {
      settings.job.choices.properOnly = YesOrNo(name, value, line);
    } else if (name == "whole") {
      // The sense is inverted: "whole = no" sets noWhole to true.
      settings.job.choices.noWhole = !YesOrNo(name, value, line);
    } else if (name == "distinct") {
      settings.job.choices.distinct = YesOrNo(name, value, line);
    } else if (name == "answers") {
      const std::string word = Lower(value);
      if (word == "plain") {
        settings.job.answers = AnswerStyle::kPlain;
      } else if (word == "worked") {
        settings.job.answers = AnswerStyle::kWorked;
      } else {
        throw SettingsError(line,
                            "unknown answers " + QuotedForPerson(value) + " (worked or plain)");
      }
    } else if (name == "style") {
      std::string style = Lower(value);
      if (style == "classic") {
        settings.job.style = PageStyle::kClassic;
      } else if (style == "modern") {
        settings.job.style = PageStyle::kModern;
      } else if (value.empty()) {
        throw SettingsError(line, "style needs a value (classic or modern)");
      } else {
        throw SettingsError(line,
                            "unknown style " + QuotedForPerson(value) + " (classic or modern)");
      }
    } else if (name.size() == 1 || (name.size() == 2 && name[1] == ':')) {
      // A drive letter, written "C" or "C:".
      char letter = name[0];
      // A one- or two-character key such as "1" or "x:" reaches this test, and a non-letter is
      // reported as an unknown key.
      if (letter < 'a' || letter > 'z')
        throw SettingsError(line, "unknown key " + QuotedForPerson(keyText));
      if (letter > 'h') {
        throw SettingsError(line,
                            "drive letter " + QuotedForPerson(keyText) + " is outside A to H");
      }
      if (value.empty())
        throw SettingsError(line, "drive " + QuotedForPerson(keyText) + " needs a path");
      // 'a' maps to index 0 and 'h' to 7, e.g. "C: = /home/x" stores "/home/x" at index 2. The
      // path keeps its case and inner blanks.
      settings.drives[static_cast<std::size_t>(letter - 'a')] = std::string(value);
    } else {
      throw SettingsError(line, "unknown key " + QuotedForPerson(keyText));
    }
  }
  return settings;
}
