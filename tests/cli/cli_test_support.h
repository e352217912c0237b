// Runs the command line on the test kit's devices: a data file in the test
// disk's folder, a capturing printer, the fixed clock.
#pragma once

#include <functional>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/command_devices.h"
#include "cli/command_line.h"
#include "formats/format_file.h"
#include "platform/output_file.h"
#include "testkit/test_machine.h"

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
  // The first line of err.
  std::string FirstErrorLine() const { return err.substr(0, err.find('\n')); }
};

// Standard output on a full disk: every write fails.
class FullDisk : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

struct CliFixture {
  // What the messages call the folder of the data file.
  static constexpr const char* kFolder = "/classes/5b";
  TestMachine t;
  // Set to make the printer fail to set up (as a malformed KALVOR2.INI does).
  std::string printerSetupFault;
  // What the messages call the printer, the files it says it made and
  // what it says went wrong.
  std::string printerName = "capture";
  std::function<std::vector<std::string>()> filesMade;
  std::function<std::vector<std::string>()> troubles;
  int printerSetups = 0;
  // The files print --output was given, in order.
  std::vector<std::string> outputFiles;
  // Whether standard output stands for a terminal (a person reads it).
  bool outputIsTerminal = false;
  // Whether writing to standard output fails.
  bool outputFull = false;
  // What KALVOR2.INI says about every job.
  JobSettings iniSettings;
  // Set to make reading the job settings fail (a malformed KALVOR2.INI).
  std::string settingsFault;

  void WriteDataFile(const std::string& bytes) { t.disk.WriteAll(kFormatFileName, bytes); }

  CliRun Run(const std::vector<std::string>& arguments) {
    CommandLineDevices devices{
        t.clock, t.random, t.disk, kFolder,
        [this]() -> CommandLinePrinter {
          ++printerSetups;
          if (!printerSetupFault.empty()) {
            throw std::runtime_error(printerSetupFault);
          }
          return {t.printer, printerName, filesMade, troubles};
        },
        outputIsTerminal,
        [this] {
          if (!settingsFault.empty()) throw std::runtime_error(settingsFault);
          return iniSettings;
        },
        [this](const std::string& path, std::string_view bytes, bool replace) {
          // Relative paths lie in the test disk's folder, as the program's
          // lie in the current folder.
          const std::string where = path.rfind('/', 0) == 0 ? path : t.disk.PathOf(path).string();
          try {
            switch (WriteWholeFile(where, bytes, replace)) {
              case WholeFile::kMade: return OutputOutcome::kMade;
              case WholeFile::kStreamed: return OutputOutcome::kStreamed;
              case WholeFile::kExists: break;
            }
          } catch (const OutputRefused& e) {
            throw OutputRefusal(e.what());
          }
          return OutputOutcome::kExists;
        },
        // --output: the capturing printer stands for the file, which is
        // refused where one stands.
        [this](const std::string& path, bool replace) -> std::optional<CommandLinePrinter> {
          ++printerSetups;
          if (!replace && t.disk.Exists(path)) return std::nullopt;
          outputFiles.push_back(path);
          return CommandLinePrinter{t.printer, path, filesMade, troubles};
        }};
    std::ostringstream out;
    std::ostringstream err;
    FullDisk full;
    std::ostream fullOut(&full);
    CliRun run;
    run.status = RunCommandLine(arguments, devices, outputFull ? fullOut : out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
  }
};
