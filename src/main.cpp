// KALVORINE 2: wires the real devices of this machine to the program.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/program.h"
#include "cli/command_devices.h"
#include "cli/command_line.h"
#include "platform/output_file.h"
#include "platform/posix_disk.h"
#include "platform/printer/pdf_printer.h"
#include "platform/printer/printer_ports.h"
#include "platform/settings.h"
#include "platform/system_clock.h"
#include "platform/system_random.h"
#include "platform/terminal/terminal.h"
#include "records/failure.h"
#include "records/machine.h"
#include "screen/shown_text.h"
#include "screen/text_screen.h"

namespace {
constexpr const char* kSettingsFile = "KALVOR2.INI";

// The settings of the current directory (the defaults when it has no
// KALVOR2.INI). Throws std::runtime_error with one line naming the file, the
// line and the fault when the file cannot be read or is malformed.
Settings ReadSettings() {
  // Opened without waiting and looked at before reading: a pipe at the name
  // would hang the program, a device such as /dev/zero would never end.
  const int fd = ::open(kSettingsFile, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return Settings{};
  struct stat info {};
  if (fd >= 0 && ::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw std::runtime_error(std::string(kSettingsFile) +
                             ": cannot be read: it is not a regular file");
  }
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  while (fd >= 0 && ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))) {
    if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
  }
  const bool failed = fd < 0 || n < 0;
  const int error = errno;
  if (fd >= 0) ::close(fd);
  if (failed) {
    throw std::runtime_error(std::string(kSettingsFile) +
                             ": cannot be read: " + std::strerror(error));
  }
  try {
    return ParseSettings(text);
  } catch (const SettingsError& e) {
    throw std::runtime_error(std::string(kSettingsFile) + " line " + std::to_string(e.lineNumber) +
                             ": " + ForPerson(e.what()));
  }
}

// For the screens: a settings file that fails stops the program before it
// takes the screen, with its line and status 2.
Settings LoadSettings() {
  try {
    return ReadSettings();
  } catch (const std::runtime_error& e) {
    std::cerr << e.what() << "\n";
    std::exit(2);
  }
}

// ---- The command line: any argument is a command, which never takes the
// screen. The printer and its settings are set up only when a command prints;
// a settings file that fails is one line of the command's failure.
int RunCommand(int argc, char** argv) {
  // A command ended by a signal leaves none of its scratch files behind.
  RemoveScratchFilesOnSignals();
  SystemClock clock;
  SystemRandom random;
  PosixDisk disk(".", DrivePlaces{});  // the data file is in the current directory
  std::unique_ptr<OutputPrinter> printer;
  std::error_code cwdFault;
  const std::filesystem::path here = std::filesystem::current_path(cwdFault);
  // A print takes its job settings and its printer from one reading of the
  // file, read when first needed.
  std::optional<Settings> settingsRead;
  auto settingsOnce = [&]() -> const Settings& {
    if (!settingsRead) settingsRead = ReadSettings();
    return *settingsRead;
  };
  CommandLineDevices devices{
      clock,
      random,
      disk,
      cwdFault ? std::string("the current folder") : here.string(),
      [&]() -> CommandLinePrinter {
        const Settings& settings = settingsOnce();
        try {
          printer = MakePrinterPort(settings, ".", clock);
        } catch (const std::exception& e) {
          throw std::runtime_error(std::string("cannot set up the printer: ") + e.what());
        }
        std::string name = settings.printerTarget;
        if (settings.printerKind == PrinterKind::kPdf && name.empty()) name = "printout";
        if (settings.printerKind == PrinterKind::kCups ||
            settings.printerKind == PrinterKind::kCupsRaw) {
          name = name.empty() ? "the default CUPS destination" : "CUPS queue " + name;
        }
        return {*printer, name, [&] { return printer->FilesMade(); },
                [&] { return printer->Troubles(); }};
      },
      isatty(STDOUT_FILENO) == 1,
      [&] { return settingsOnce().job; },
      [](const std::string& path, std::string_view bytes, bool replace) {
        try {
          switch (WriteWholeFile(path, bytes, replace)) {
            case WholeFile::kMade: return OutputOutcome::kMade;
            case WholeFile::kStreamed: return OutputOutcome::kStreamed;
            case WholeFile::kExists: break;
          }
          return OutputOutcome::kExists;
        } catch (const OutputRefused& e) {
          throw OutputRefusal(e.what());
        }
      },
      [&](const std::string& path, bool replace) -> std::optional<CommandLinePrinter> {
        const Settings& settings = settingsOnce();
        auto pdf = std::make_unique<PdfPrinter>(".", settings.paper, clock, settings.bars);
        try {
          if (!pdf->WriteJobsTo(path, replace)) return std::nullopt;
        } catch (const OutputRefused& e) {
          throw OutputRefusal(e.what());
        }
        printer = std::move(pdf);
        return CommandLinePrinter{*printer, path, [&] { return printer->FilesMade(); },
                                  [&] { return printer->Troubles(); }};
      }};
  return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), devices, std::cout,
                        std::cerr);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return RunCommand(argc, argv);
  Settings settings = LoadSettings();

  SystemClock clock;
  SystemRandom random;
  PosixDisk disk(".", settings.drives);
  std::unique_ptr<SettingsPrinter> printer;
  try {
    printer = std::make_unique<SettingsPrinter>(settings, ".", clock);
  } catch (const std::exception& e) {
    std::cerr << "kalvor2: cannot set up the printer: " << ForPerson(e.what()) << "\n";
    return 1;
  }

  TextScreen screen;
  std::unique_ptr<Terminal> terminal;
  try {
    terminal = std::make_unique<Terminal>(screen);
  } catch (const TerminalError& e) {
    std::cerr << "kalvor2: " << ForPerson(e.what()) << "\n";
    return 1;
  }

  Machine m{screen, *terminal, *terminal, clock, random, disk, *printer};
  m.jobSettings = settings.job;
  // Every job reads the file again; its drives stay those of the start.
  m.readJobSettings = [&]() -> JobSettings {
    const Settings now = ReadSettings();
    try {
      printer->Use(now);
    } catch (const std::exception& e) {
      throw std::runtime_error(std::string("cannot set up the printer: ") + e.what());
    }
    return now.job;
  };
  int status = 0;
  std::string message;
  try {
    RunProgram(m);
  } catch (const EndedBySignal&) {
    // Close below tells which signal; the program ends by it.
  } catch (const ProgramEnd& end) {
    message = "kalvor2: ended after an unanticipated error (code " + std::to_string(end.code) + ")";
    status = 1;
  } catch (const std::exception& e) {
    message = std::string("kalvor2: ended by an internal error: ") + e.what();
    status = 1;
  } catch (...) {
    message = "kalvor2: ended by an internal error";
    status = 1;
  }
  // However it ended: the terminal first, then the pages of a job cut short,
  // then what the user should know.
  const int endSignal = terminal->Close();
  printer->EndCutShort();
  if (!message.empty()) std::cerr << ForPerson(message) << "\n";
  for (const std::string& trouble : printer->Troubles()) {
    std::cerr << "kalvor2: " << ForPerson(trouble) << "\n";
  }
  std::cerr.flush();
  // A person at a terminal sees the paths made safe; a pipe gets them exact.
  const bool toTerminal = isatty(STDOUT_FILENO) == 1;
  for (const std::string& path : printer->FilesMade()) {
    std::cout << ForOutput(path, toTerminal) << "\n";
  }
  std::cout.flush();
  Terminal::EndProcess(endSignal);
  return status;
}
