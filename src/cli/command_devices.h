// The devices a command works on (main hands in the real ones, the tests
// their own), and what a command writes through them.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "records/job_settings.h"
#include "records/machine.h"

// The printer of the settings, as a command gets it.
struct CommandLinePrinter {
  PrinterPort& port;
  // What the messages call it: the device path, the CUPS queue, the PDF folder.
  std::string name;
  // The files the port has made so far (the PDF jobs), for standard output.
  std::function<std::vector<std::string>()> filesMade;
  // What the port has said so far about why it failed, in the system's
  // words ("the PDF printer cannot make the folder afile: Not a directory").
  std::function<std::vector<std::string>()> troubles;
};

// How a command's --output went: a file made or replaced (its path is then
// named on standard output), bytes written into a stream (a FIFO, a device,
// standard output itself: nothing more goes to standard output), or nothing
// done because a file stands there and --force was not given.
enum class OutputOutcome { kMade, kStreamed, kExists };

// A path --output never writes (a folder, a socket, a FIFO that nobody
// reads): its text says what and why; the command ends with status 2.
class OutputRefusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CommandLineDevices {
  Clock& clock;
  RandomSource& random;
  Disk& disk;
  // The folder of the data file as the messages name it (made safe to show).
  std::string folder;
  // Sets up the printer when a command is about to print, so that listing
  // never depends on the printer settings. Throws std::exception whose text
  // says what is wrong (a malformed KALVOR2.INI, a port that cannot be made).
  std::function<CommandLinePrinter()> printer;
  // Whether standard output is a terminal: a person then reads what the
  // commands write there, made safe; a pipe or a file gets exact bytes.
  bool outputIsTerminal = false;
  // The defaults of a print job (KALVOR2.INI), read when a command is about
  // to print; throws std::exception as printer does. None: the defaults.
  std::function<JobSettings()> jobSettings;
  // Writes what a command makes (--output) at a path of the user's,
  // relative to the current folder: a regular file is replaced only when
  // replace is set, a FIFO or a device is written into. Throws OutputRefusal
  // for a path never written, std::exception whose text names the path and
  // the reason when writing fails. Never leaves part of a file.
  std::function<OutputOutcome(const std::string& path, std::string_view bytes, bool replace)>
      writeFile{};
  // Sets up the PDF printer for print --output: every job to the PDF file at
  // path, whatever the settings name as the printer. std::nullopt when a
  // file stands at path and replace is false. Throws OutputRefusal as
  // writeFile does, else as printer does. The printer's filesMade names
  // only a file made, never a stream.
  std::function<std::optional<CommandLinePrinter>(const std::string& path, bool replace)> pdfFile{};
};

// Flushes out; false, with a line on err saying so, when what was written to
// it did not all get through (a full disk, a closed pipe).
bool WroteOutput(std::ostream& out, std::ostream& err);
