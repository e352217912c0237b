/*
 * Builds the option table entries, parses arguments against a table, and writes the usage text
 * from the same table. Each factory stores a closure in apply that checks a value and hands it to
 * the caller's setter. An option takes a value exactly when its value field is non-empty.
 * ParseArguments works in two passes: the first sorts arguments into options, values and operands,
 * and the second applies them. So a help option anywhere returns before any fault is raised.
 */
#include "cli/options.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "screen/shown_text.h"

// A flag's value stays empty, so the parser treats it as taking no value and calls apply with an
// empty string, which the closure ignores.
Option Flag(std::string name, std::string help, std::function<void()> set) {
  return Option{
      std::move(name), {}, {}, std::move(help), [set = std::move(set)](const std::string&) {
        set();
      }};
}

namespace {

// "a", "a or b", "a, b or c".
std::string Alternatives(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // For {"a","b","c"}: i=1 adds ", " and i=2 adds " or ", giving "a, b or c"; two words give "a
    // or b"; one gives just "a".
    if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
    text += words[i];
  }
  return text;
}

std::string Joined(const std::vector<std::string>& words, const std::string& between) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) text += (i > 0 ? between : "") + words[i];
  return text;
}

}  // namespace

Option ChoiceOption(const std::string& name, std::vector<std::string> words, std::string help,
                    std::function<void(const std::string& word)> set,
                    const std::string& valueName) {
  const std::string choices = Joined(words, "|");
  // Without valueName the choices ("after|end") are the value and there is no synopsis value. With
  // valueName "K", "K" is the value and the synopsis shows the choices. Either way the value is
  // non-empty, so the option takes one.
  Option option{name,
                valueName.empty() ? choices : valueName,
                valueName.empty() ? std::string() : choices,
                std::move(help),
                {}};
  // name and words are captured by value because the closure outlives this call; the match is
  // exact and case-sensitive.
  option.apply = [name, words = std::move(words), set = std::move(set)](const std::string& value) {
    if (std::find(words.begin(), words.end(), value) == words.end()) {
      throw UsageError{name + " wants " + Alternatives(words) + ", not " + Quoted(value)};
    }
    set(value);
  };
  return option;
}

Option NumberOption(const std::string& name, std::string valueName, std::uint64_t low,
                    std::uint64_t high, std::string wanted, std::string help,
                    std::function<void(std::uint64_t)> set) {
  Option option{name, std::move(valueName), {}, std::move(help), {}};
  option.apply = [=, wanted = std::move(wanted), set = std::move(set)](const std::string& value) {
    set(NumberValue(name, value, low, high, wanted));
  };
  return option;
}

Option ValueOption(std::string name, std::string valueName, std::string help,
                   std::function<void(const std::string& value)> apply) {
  return Option{std::move(name), std::move(valueName), {}, std::move(help), std::move(apply)};
}

Option OutputOption(std::string& output, std::string help) {
  return ValueOption("--output", "FILE", std::move(help), [&output](const std::string& file) {
    if (file.empty()) throw UsageError{"--output wants a file name"};
    output = file;
  });
}

Option ForceFlag(bool& force) {
  return Flag("--force", "let --output replace an existing file", [&force] { force = true; });
}

std::uint64_t NumberValue(const std::string& name, const std::string& text, std::uint64_t low,
                          std::uint64_t high, const std::string& wanted) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars reports a number past 64 bits through ec, and ptr != end catches trailing text such
  // as the "x" of "3x". digitsOnly refuses an empty text and anything other than digits. "007" is
  // accepted as 7.
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  const bool digitsOnly =
      !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  if (!digitsOnly || ec != std::errc() || ptr != end || value < low || value > high) {
    throw UsageError{name + " wants " + wanted + ", not " + Quoted(text)};
  }
  return value;
}

std::string Quoted(std::string_view text) { return QuotedForPerson(text); }

namespace {

bool IsHelp(const std::string& argument) { return argument == "-h" || argument == "--help"; }

// One argument read as an option, before anything is applied.
struct Given {
  std::string name;
  const Option* option = nullptr;  // null: not in the table
  std::optional<std::string> value;
  bool inlineValue = false;  // --name=value
};

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& arguments, std::size_t from,
                               const std::vector<Option>& table) {
  // The arguments are first only sorted into options, their values and
  // operands, so that a help standing anywhere as an option is found before
  // any fault of the others is raised.
  ParsedArguments parsed;
  std::vector<Given> given;
  bool ended = false;
  for (std::size_t i = from; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // A lone "-", and everything after "--", is an operand.
    if (ended || a.size() < 2 || a[0] != '-') {
      parsed.operands.push_back(a);
      continue;
    }
    if (a == "--") {
      ended = true;
      continue;
    }
    if (IsHelp(a)) {
      parsed.help = true;
      continue;
    }
    Given g;
    // Only a "--" option splits at its first '='. "--a=b=c" gives the name "--a" and the value
    // "b=c"; a short "-x=1" stays one unknown name.
    const std::size_t equals = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
    g.name = a.substr(0, equals);
    if (equals != std::string::npos) {
      g.value = a.substr(equals + 1);
      g.inlineValue = true;
    }
    const auto known =
        std::find_if(table.begin(), table.end(), [&](const Option& o) { return o.name == g.name; });
    if (known != table.end()) {
      g.option = &*known;
      // The next argument becomes the value even when it starts with '-', and it is skipped. If
      // nothing follows, the value stays unset and the second pass reports "needs a value". An
      // unknown option never takes the next argument.
      if (known->TakesValue() && !g.value && i + 1 < arguments.size()) g.value = arguments[++i];
    }
    given.push_back(std::move(g));
  }
  // Help wins before any check, so unknown options and missing values go unreported and nothing is
  // applied.
  if (parsed.help) return parsed;

  for (const Given& g : given) {
    // Options are applied in order, so those before a fault have already run their setters when it
    // is thrown.
    if (g.option == nullptr) throw UsageError{"unknown option " + Quoted(g.name)};
    if (g.option->TakesValue()) {
      if (!g.value) throw UsageError{g.name + " needs a value"};
      g.option->apply(*g.value);
    } else {
      if (g.inlineValue) throw UsageError{g.name + " takes no value"};
      g.option->apply({});
    }
  }
  return parsed;
}

namespace {

constexpr std::size_t kUsageWidth = 80;
// Where an option's description starts: "       --pages N       1 to 5 ..."
constexpr std::size_t kOptionIndent = 7;
constexpr std::size_t kDescriptionColumn = 23;

std::string SynopsisItem(const Option& o) {
  // The synopsis prefers synopsisValue, so "[--keys after|end]" is shown where the description
  // says K.
  const std::string& value = o.synopsisValue.empty() ? o.value : o.synopsisValue;
  return "[" + o.name + (value.empty() ? "" : " " + value) + "]";
}

// text's lines, the first after lead, the others indented to lead's width.
std::string Hanging(const std::string& lead, const std::string& text) {
  // With lead "list   " and text "a\nb", the result is "list   a\n       b\n". An empty text still
  // gives the lead and a line end.
  std::string out;
  std::size_t start = 0;
  bool first = true;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    out += (first ? lead : std::string(lead.size(), ' ')) +
           text.substr(start, end == std::string::npos ? std::string::npos : end - start) + "\n";
    first = false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string SynopsisOf(const CommandUsage& usage, std::size_t indent) {
  const std::string command = "kalvor2 " + usage.command + " ";
  // Continuation lines stand under the operands.
  const std::string under(indent + command.size(), ' ');
  std::string text;
  std::string line = command + usage.operands;
  std::size_t width = indent + line.size();
  // fresh marks that nothing follows the command yet, so the first item joins without a blank and
  // never wraps. With empty operands the command's trailing blank separates it.
  bool fresh = usage.operands.empty();
  for (const Option& o : usage.options) {
    const std::string item = SynopsisItem(o);
    // Both widths count indent and the continuation blanks, so every line is held to 80 columns. A
    // single item wider than the room still gets a line of its own.
    if (!fresh && width + 1 + item.size() > kUsageWidth) {
      text += line + "\n";
      line = under + item;
      width = line.size();
      continue;
    }
    line += (fresh ? "" : " ") + item;
    width += (fresh ? 0 : 1) + item.size();
    fresh = false;
  }
  // This removes the command's trailing blank when there are no operands and no options.
  line.erase(line.find_last_not_of(' ') + 1);
  return text + line + "\n";
}

std::string DescriptionOf(const CommandUsage& usage) {
  std::string lead = usage.command;
  // The name is padded to at least 7 columns with at least one blank after it: "list" becomes
  // "list   " and a 9-letter name gets one blank.
  lead.resize(std::max(lead.size() + 1, kOptionIndent), ' ');
  std::string text = Hanging(lead, usage.summary);
  for (const Option& o : usage.options) {
    std::string name =
        std::string(kOptionIndent, ' ') + o.name + (o.value.empty() ? "" : " " + o.value);
    // A name plus value wider than 21 columns gets its own line, and the help starts on the next
    // line at column 23. "       --versions N" is 19 wide, so it stays on one line.
    if (name.size() + 2 > kDescriptionColumn) {
      text += name + "\n";
      name.clear();
    }
    name.resize(kDescriptionColumn, ' ');
    text += Hanging(name, o.help);
  }
  return text;
}
