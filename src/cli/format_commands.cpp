/*
 * Carries out save, rename, delete and show on the data file of saved formats from the command
 * line. For each command a Usage function binds its options, a Take…Operands function checks the
 * operand count and names, and the command function does the work. Rename, delete and show look
 * the format up first; save, rename and delete then build a DataFileMachine and run their steps
 * inside ChangeDataFile, which turns a Failure or ProgramEnd into one err line and kFailed. The
 * file changes only through RewriteFormatFile, with firstOnly set, or AppendFormat.
 */
#include "cli/format_commands.h"

#include <ostream>
#include <sstream>
#include <vector>

#include "cli/exit_status.h"
#include "cli/headless.h"
#include "cli/saved_format.h"
#include "formats/format_file.h"
#include "formats/format_screens.h"
#include "formats/format_view.h"
#include "records/failure.h"
#include "records/machine.h"
#include "screen/shown_text.h"
#include "screen/text.h"

namespace {

// The screens' data-file operations, unattended: a failing step ends the
// operation with its Failure, and the file is as it was.
struct DataFileMachine {
  // The JobMachine gets the devices' clock, random source and disk, with the NoPrinter member
  // standing where a printer goes.
  DataFileMachine(CommandLineDevices& devices, std::ostream& err)
      : job(devices.clock, devices.random, devices.disk, printer) {
    // A wait for another program's lock is told on standard error.
    job.NoticesTo(err);
  }
  // Declared before job so that it is constructed before job's constructor takes it; swapping the
  // two fields would hand job a printer not yet constructed.
  NoPrinter printer;
  JobMachine job;
};

// Every data-file failure ends with kFailed whatever its code; the code and FailureWords' reading
// of it go into the message.
int Unchanged(std::ostream& err, int code) {
  err << "kalvor2: cannot change " << kFormatFileName << ": " << FailureWords(code) << " (code "
      << code << "); it is as it was\n";
  return exit_status::kFailed;
}

// Runs the screens' steps on the data file.
template <typename Steps>
int ChangeDataFile(std::ostream& err, Steps steps) {
  // Only Failure and ProgramEnd are caught; a UsageError or any other exception from the steps
  // passes on to the caller.
  try {
    return steps();
  } catch (const Failure& failure) {
    return Unchanged(err, failure.code);
  } catch (const ProgramEnd& end) {
    return Unchanged(err, end.code);
  }
}

void CheckName(const std::string& what, const std::string& name) {
  if (auto fault = FormatNameFault(name))
    throw UsageError{what + " " + Quoted(name) + ": " + *fault};
}

}  // namespace

// ---- save

CommandUsage SaveUsage(SaveOptions& into) {
  // --replace is the one option save adds to the five format values.
  std::vector<Option> options = FormatValueOptions(into.values);
  options.push_back(Flag("--replace", "replace a saved format of the same name in its place",
                         [&into] { into.replace = true; }));
  return {"save", "NAME",
          "a new format under NAME in KALVOR2.DAT, checked as the Create flow checks\n"
          "it and stored as its range editor stores it",
          options};
}

void TakeSaveOperands(const std::vector<std::string>& operands, SaveOptions& into) {
  // Exactly one operand; with more, the second is quoted. The name is taken as typed, with no
  // escaped form, unlike rename, delete and show.
  if (operands.size() != 1) {
    throw UsageError{operands.empty() ? "save needs the NAME of the new format"
                                      : "save takes one NAME; " + Quoted(operands[1]) +
                                            " is one too many (quote a name with blanks)"};
  }
  into.name = operands[0];
  CheckName("the name", into.name);
}

int SaveFormatCommand(CommandLineDevices& devices, const SaveOptions& options, std::ostream& err) {
  // The values become a format before the data file is touched, so a bad value throws UsageError
  // with the file never opened.
  WorksheetFormat format = FormatFromValues(options.values);
  format.name = options.name;
  DataFileMachine d(devices, err);
  Machine& m = d.job.m;
  return ChangeDataFile(err, [&] {
    EnsureFormatFile(m);
    std::vector<FormatRecord> records;
    ReadFormatRecords(m, DialogSet::kFormats, records);
    const FormatRecord* first = nullptr;
    std::ostringstream others;
    // The name serves as both forms of the FormatName. first is set to the first matching record,
    // and others collects text about any further matches, shown on err only when replacing.
    const bool found =
        CountSavedRecords(records, FormatName{options.name, options.name}, first, others) > 0;
    if (found && !options.replace) {
      err << "kalvor2: a format named " << Quoted(options.name) << " is already saved in "
          << kFormatFileName << " (--replace replaces it)\n";
      return exit_status::kUsage;
    }
    if (found) {
      // The save dialog's overwrite: the record keeps its place and its name.
      err << others.str();
      RewriteRule rule;
      rule.kind = RewriteRule::Kind::kOverwrite;
      rule.name = first->format.name;  // as stored, blanks and all
      // Records of the same name after the first are left as they were.
      rule.firstOnly = true;
      rule.format = format;
      RewriteFormatFile(m, rule);
    } else {
      AppendFormat(m, format);
    }
    // The note appears when a stored range reads back differently from the --ranges text; the save
    // still ends with kDone.
    if (const std::string note = ChangedValuesNote(options.values, format); !note.empty()) {
      err << "kalvor2: saved " << Quoted(options.name) << " with " << note << "\n";
    }
    return exit_status::kDone;
  });
}

// ---- rename

CommandUsage RenameUsage(RenameOptions& into) {
  return {"rename",
          "OLD NEW",
          "the saved format OLD under the name NEW",
          {EscapedNameFlag(into.escaped, "OLD and NEW")}};
}

void TakeRenameOperands(const std::vector<std::string>& operands, RenameOptions& into) {
  // OLD is resolved like any saved name; NEW, which names nothing yet, is only unescaped with
  // --escaped and then checked as a new name.
  if (operands.size() != 2) {
    throw UsageError{"rename takes two names, OLD and NEW (quote a name with blanks)"};
  }
  into.from = ResolveFormatName("rename", operands[0], into.escaped);
  into.to = into.escaped ? FromTsvField(operands[1]) : operands[1];
  CheckName("the new name", into.to);
}

int RenameFormatCommand(CommandLineDevices& devices, const RenameOptions& options,
                        std::ostream& err) {
  WorksheetFormat old;
  // OLD is looked up before the machine is built, so a missing OLD gives FindSavedFormat's status
  // and message without changing the data file.
  if (const int status = FindSavedFormat(devices, options.from, old, err);
      status != exit_status::kDone) {
    return status;
  }
  DataFileMachine d(devices, err);
  Machine& m = d.job.m;
  return ChangeDataFile(err, [&] {
    // NEW is checked against the file inside the steps; a clash ends with kUsage, with no rewrite
    // done.
    const bool taken = FindFormat(m, options.to);
    if (taken) {
      err << "kalvor2: a format named " << Quoted(options.to) << " is already saved in "
          << kFormatFileName << "\n";
      return exit_status::kUsage;
    }
    RewriteRule rule;
    rule.kind = RewriteRule::Kind::kRename;
    rule.name = old.name;  // as stored, as the rename screen names it
    rule.firstOnly = true;
    rule.newName = options.to;
    RewriteFormatFile(m, rule);
    return exit_status::kDone;
  });
}

// ---- delete and show

CommandUsage DeleteUsage(NameOptions& into) {
  return {
      "delete", "NAME", "the saved format NAME, from KALVOR2.DAT", {EscapedNameFlag(into.escaped)}};
}

CommandUsage ShowUsage(NameOptions& into) {
  return {"show",
          "NAME",
          "the saved format NAME as its view shows it: type, layout and the\n"
          "ranges in the picture of the two fractions",
          {EscapedNameFlag(into.escaped)}};
}

void TakeNameOperand(const std::string& command, const std::vector<std::string>& operands,
                     NameOptions& into) {
  if (operands.empty()) throw UsageError{command + " needs the NAME of a saved format"};
  if (operands.size() > 1) {
    throw UsageError{command + " takes one NAME; " + Quoted(operands[1]) +
                     " is one too many (quote a name with blanks)"};
  }
  into.name = ResolveFormatName(command, operands[0], into.escaped);
}

int DeleteFormatCommand(CommandLineDevices& devices, const NameOptions& options,
                        std::ostream& err) {
  WorksheetFormat format;
  if (const int status = FindSavedFormat(devices, options.name, format, err);
      status != exit_status::kDone) {
    return status;
  }
  DataFileMachine d(devices, err);
  return ChangeDataFile(err, [&] {
    RewriteRule rule;
    rule.kind = RewriteRule::Kind::kDelete;
    // format.name is the name as FindSavedFormat returned it from the file, not NAME as typed.
    rule.name = format.name;
    rule.firstOnly = true;
    RewriteFormatFile(d.job.m, rule);
    return exit_status::kDone;
  });
}

int ShowFormatCommand(CommandLineDevices& devices, const NameOptions& options, std::ostream& out,
                      std::ostream& err) {
  WorksheetFormat format;
  if (const int status = FindSavedFormat(devices, options.name, format, err);
      status != exit_status::kDone) {
    return status;
  }
  // The box's first column is its margin.
  for (const std::string& line : FormatViewLines(format)) {
    // Each nonempty line loses its first character; the guard is needed because substr(1) on an
    // empty string throws std::out_of_range. Lines are then converted by Cp437Text and passed
    // through ForOutput, which is told whether standard output is a terminal.
    out << ForOutput(Cp437Text(line.empty() ? line : line.substr(1)), devices.outputIsTerminal)
        << "\n";
  }
  return exit_status::kDone;
}
