// KALVORINE 2: wires the real devices of this machine to the program.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "app/program.h"
#include "records/failure.h"
#include "records/machine.h"
#include "platform/posix_disk.h"
#include "platform/printer/printer_ports.h"
#include "platform/settings.h"
#include "platform/system_clock.h"
#include "platform/system_random.h"
#include "platform/terminal/terminal.h"
#include "screen/text_screen.h"

namespace {
constexpr const char* kSettingsFile = "KALVOR2.INI";

// The settings of the current directory; exits with status 2 on a file that
// cannot be read or is malformed, before the screen is taken over.
Settings LoadSettings() {
  std::FILE* file = std::fopen(kSettingsFile, "rb");
  if (file == nullptr && errno == ENOENT) return Settings{};
  std::string text;
  if (file != nullptr) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  }
  if (file == nullptr || std::ferror(file) != 0) {
    std::cerr << kSettingsFile << ": cannot be read: " << std::strerror(errno) << "\n";
    if (file != nullptr) std::fclose(file);
    std::exit(2);
  }
  std::fclose(file);
  try {
    return ParseSettings(text);
  } catch (const SettingsError& e) {
    std::cerr << kSettingsFile << " line " << e.lineNumber << ": " << Printable(e.what()) << "\n";
    std::exit(2);
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    std::cerr << "usage: " << argv[0]
              << " (no arguments; settings are read from KALVOR2.INI in the current directory)\n";
    return 2;
  }
  Settings settings = LoadSettings();

  SystemClock clock;
  SystemRandom random;
  PosixDisk disk(".", settings.drives);
  std::unique_ptr<OutputPrinter> printer;
  try {
    printer = MakePrinterPort(settings, ".", clock);
  } catch (const std::exception& e) {
    std::cerr << "kalvor2: cannot set up the printer: " << Printable(e.what()) << "\n";
    return 1;
  }

  TextScreen screen;
  std::unique_ptr<Terminal> terminal;
  try {
    terminal = std::make_unique<Terminal>(screen);
  } catch (const TerminalError& e) {
    std::cerr << "kalvor2: " << Printable(e.what()) << "\n";
    return 1;
  }

  Machine m{screen, *terminal, *terminal, clock, random, disk, *printer};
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
  if (!message.empty()) std::cerr << Printable(message) << "\n";
  for (const std::string& trouble : printer->Troubles()) {
    std::cerr << "kalvor2: " << Printable(trouble) << "\n";
  }
  std::cerr.flush();
  for (const std::string& path : printer->FilesMade()) std::cout << Printable(path) << "\n";
  std::cout.flush();
  Terminal::EndProcess(endSignal);
  return status;
}
