#include "cli/command_line.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <ostream>
#include <string>
#include <vector>

#include "cli/export_command.h"
#include "cli/format_commands.h"
#include "cli/list_command.h"
#include "cli/options.h"
#include "cli/print_command.h"
#include "cli/review_command.h"
#include "screen/shown_text.h"

#ifndef KV_VERSION
#define KV_VERSION "1.1"
#endif

namespace {

// A command: its usage (with the table of its options, bound to the
// command's own record of choices) and how it runs once they are read.
struct Command {
  CommandUsage usage;
  std::function<int(const ParsedArguments&)> run;
};

// The commands in the order the usage lists them. Each reads its options
// into a record of its own (held in options) and checks its operands before
// it runs.
struct Commands {
  ListOptions list;
  PrintOptions print;
  ExportOptions exporting;
  SaveOptions save;
  RenameOptions rename;
  NameOptions deleting;
  NameOptions show;
  std::vector<Command> all;

  Commands(CommandLineDevices& devices, std::ostream& out, std::ostream& err) {
    all.push_back({ListUsage(list), [&](const ParsedArguments& parsed) {
                     if (!parsed.operands.empty()) {
                       throw UsageError{"list takes no " + Quoted(parsed.operands[0])};
                     }
                     return ListFormats(devices, list, out, err);
                   }});
    all.push_back({PrintUsage(print), [&](const ParsedArguments& parsed) {
                     TakePrintOperands(parsed.operands, print);
                     // Two or more NAMEs make a review sheet.
                     return print.names.empty() ? PrintFormat(devices, print, out, err)
                                                : PrintReview(devices, print, out, err);
                   }});
    all.push_back({ExportUsage(exporting), [&](const ParsedArguments& parsed) {
                     TakeExportOperands(parsed.operands, exporting);
                     return exporting.names.empty() ? ExportFormat(devices, exporting, out, err)
                                                    : ExportReview(devices, exporting, out, err);
                   }});
    all.push_back({SaveUsage(save), [&](const ParsedArguments& parsed) {
                     TakeSaveOperands(parsed.operands, save);
                     return SaveFormatCommand(devices, save, err);
                   }});
    all.push_back({RenameUsage(rename), [&](const ParsedArguments& parsed) {
                     TakeRenameOperands(parsed.operands, rename);
                     return RenameFormatCommand(devices, rename, err);
                   }});
    all.push_back({DeleteUsage(deleting), [&](const ParsedArguments& parsed) {
                     TakeNameOperand("delete", parsed.operands, deleting);
                     return DeleteFormatCommand(devices, deleting, err);
                   }});
    all.push_back({ShowUsage(show), [&](const ParsedArguments& parsed) {
                     TakeNameOperand("show", parsed.operands, show);
                     return ShowFormatCommand(devices, show, out, err);
                   }});
  }
};

// The options of the program itself, before any command.
std::vector<Option> ProgramOptions(bool& version) {
  return {Flag("--version", "the program's version", [&] { version = true; })};
}

}  // namespace

std::vector<CommandUsage> CommandUsages() {
  static ListOptions list;
  static PrintOptions print;
  static ExportOptions exporting;
  static SaveOptions save;
  static RenameOptions rename;
  static NameOptions name;
  return {ListUsage(list), PrintUsage(print),   ExportUsage(exporting), SaveUsage(save),
          ShowUsage(name), RenameUsage(rename), DeleteUsage(name)};
}

std::string UsageText(const std::string& command) {
  std::vector<CommandUsage> commands = CommandUsages();
  const bool whole = command.empty();
  std::erase_if(commands, [&](const CommandUsage& c) { return !whole && c.command != command; });
  const std::string lead = "usage: ";
  const std::string indent(lead.size(), ' ');
  std::string text;
  if (whole) text = lead + "kalvor2                 start the screens\n";
  for (const CommandUsage& c : commands) {
    text += (text.empty() ? lead : indent) + SynopsisOf(c, indent.size());
  }
  if (whole) text += indent + "kalvor2 --help | --version\n";
  text += "\n";
  for (const CommandUsage& c : commands) text += DescriptionOf(c);
  text +=
      "\n"
      "exit status: 0 done, 1 printer or disk failure, 2 usage error,\n"
      "             3 no format of that name, 4 the format cannot be printed\n";
  return text;
}

namespace {

// The usage, longer than one buffer of standard output: a write that fails
// on the way is said at once, while the system's reason is still known.
int WriteUsage(std::ostream& out, std::ostream& err, const std::string& command = {}) {
  errno = 0;
  out << UsageText(command);
  if (out.good()) return exit_status::kDone;
  const int error = errno;
  err << "kalvor2: cannot write to standard output" << (error != 0 ? ": " : "")
      << (error != 0 ? std::strerror(error) : "") << "\n";
  return exit_status::kFailed;
}

int Run(const std::vector<std::string>& arguments, CommandLineDevices& devices, std::ostream& out,
        std::ostream& err) {
  // The command whose usage a fault points to; none: the program's.
  std::string current;
  try {
    if (arguments.empty()) throw UsageError{"no command"};
    Commands commands(devices, out, err);
    for (Command& command : commands.all) {
      if (arguments[0] != command.usage.command) continue;
      current = command.usage.command;
      const ParsedArguments parsed = ParseArguments(arguments, 1, command.usage.options);
      if (parsed.help) return WriteUsage(out, err, current);
      return command.run(parsed);
    }
    if (arguments[0].rfind('-', 0) != 0) {
      throw UsageError{"unknown command " + Quoted(arguments[0])};
    }
    bool version = false;
    const ParsedArguments parsed = ParseArguments(arguments, 0, ProgramOptions(version));
    if (parsed.help) return WriteUsage(out, err);
    if (!version) {
      throw UsageError{parsed.operands.empty() ? "no command"
                                               : "unknown command " + Quoted(parsed.operands[0])};
    }
    if (!parsed.operands.empty()) {
      throw UsageError{"--version takes no " + Quoted(parsed.operands[0])};
    }
    out << "kalvor2 (KALVORINE 2) " << KV_VERSION << "\n";
    return exit_status::kDone;
  } catch (const UsageError& e) {
    // The fault stays in sight: one line for it and one saying where the
    // usage is, never the whole usage after it.
    err << "kalvor2: " << e.fault << "\nTry 'kalvor2 " << (current.empty() ? "" : current + " ")
        << "--help'.\n";
    return exit_status::kUsage;
  } catch (const std::exception& e) {
    err << "kalvor2: internal error: " << ForPerson(e.what()) << "\n";
    return exit_status::kFailed;
  }
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments, CommandLineDevices& devices,
                   std::ostream& out, std::ostream& err) {
  const int status = Run(arguments, devices, out, err);
  // print has said so already, with what it printed.
  if (out.bad() && status != exit_status::kDone) return status;
  return WroteOutput(out, err) ? status : exit_status::kFailed;
}
