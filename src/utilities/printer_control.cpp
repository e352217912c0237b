#include "utilities/printer_control.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "errors/error_dialogs.h"
#include "print/printer_stream.h"
#include "records/machine.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/number_text.h"
#include "screen/text.h"
#include "screen/text_screen.h"

namespace {
// The lines written into a missing or empty file, without their line ends.
std::vector<std::string> DefaultPrinterLines(std::int16_t fileNumber) {
  if (fileNumber == 2) {
    return {"HP LaserJet", "Set Page,27,38,108,69,27,38,97,82,27,38,108,54,68,27,38,108,54,54,70",
            "PC-8 Font,27,40,49,48,85", "Form Feed,27,12", "Reset,27,69"};
  }
  return {"Epson LX-800", "NLQ,27,120,1,27,107,1", "Emphasized,27,69", "Draft,27,120,0",
          "Bold,27,71",   "Line Feed,27,10",       "Form Feed,27,12",  "Reset,27,64"};
}
}  // namespace

std::string PrinterLineName(std::string_view line) {
  std::string_view head = line.substr(0, 15);
  return std::string(head.substr(0, head.find(',')));
}

std::optional<std::string> PrinterLineCodes(std::string_view line) {
  std::string codes;
  std::size_t comma = line.find(',');
  while (comma != std::string_view::npos) {
    const std::size_t start = comma + 1;
    comma = line.find(',', start);
    std::string_view field = line.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // A doubled or trailing comma is a slip of the pen, not a request for a
    // zero byte.
    if (field.find_first_not_of(' ') == std::string_view::npos) continue;
    const double value = std::nearbyint(NumericValue(field));
    if (!(value >= 0 && value <= 255)) return std::nullopt;
    codes += static_cast<char>(static_cast<unsigned char>(value));
  }
  return codes;
}

namespace {
bool FileStep(Machine& m, const std::function<void()>& step) {
  return GuardedStep(m, DialogSet::kUtility, step);
}

// Appends the default lines to the (missing or empty) file. A file left open
// by a given-up step is closed when `file` goes.
bool WriteDefaultLines(Machine& m, const std::string& fileName, std::int16_t fileNumber) {
  std::unique_ptr<DiskFile> file;
  if (!FileStep(m, [&] { file = m.disk.Open(fileName, FileMode::kAppend); })) return false;
  for (const std::string& line : DefaultPrinterLines(fileNumber)) {
    if (!FileStep(m, [&] { file->Write(line + "\r\n"); })) return false;
  }
  return FileStep(m, [&] { file->Close(); });
}

// The first 13 lines of the file, which is created with the defaults when it
// is missing or empty. False when a file step was given up.
bool ReadPrinterLines(Machine& m, const std::string& fileName, std::int16_t fileNumber,
                      std::vector<std::string>& lines) {
  std::unique_ptr<DiskFile> file;
  m.AbortFlag = AbortState::kNone;
  Guarded(m, DialogSet::kUtility, [&] { file = m.disk.Open(fileName, FileMode::kRead); });
  if (m.AbortFlag != AbortState::kNone && m.AbortFlag != AbortState::kFileNotFound) return false;
  bool filled = false;
  bool mustFill = m.AbortFlag == AbortState::kFileNotFound;
  for (;;) {
    if (mustFill) {
      // Written once at most: a file that still reads back empty is given up
      // rather than filled again and again.
      if (filled || !WriteDefaultLines(m, fileName, fileNumber)) return false;
      filled = true;
      if (!FileStep(m, [&] { file = m.disk.Open(fileName, FileMode::kRead); })) return false;
    }
    lines.clear();
    while (lines.size() < 13) {
      bool atEnd = false;
      std::string line;
      if (!FileStep(m, [&] {
            atEnd = file->AtEnd();
            if (!atEnd) line = file->ReadLine();
            // A last line cut after its CR keeps no stray CR in its name.
            if (!line.empty() && line.back() == '\r') line.pop_back();
          })) {
        return false;
      }
      if (atEnd) break;
      lines.push_back(std::move(line));
    }
    if (!FileStep(m, [&] { file->Close(); })) return false;
    if (!lines.empty()) return true;
    mustFill = true;
  }
}
}  // namespace

void PrinterControl(Machine& m, std::int16_t fileNumber) {
  TextScreen& screen = m.screen;
  const std::string fileName = fileNumber == 2 ? "KALVOR2.PR2" : "KALVOR2.PR1";
  std::vector<std::string> lines;
  int n = 0;
  int width = 16;

  if (ReadPrinterLines(m, fileName, fileNumber, lines)) {
    n = static_cast<int>(lines.size());
    std::vector<std::string> names;
    std::size_t longest = 0;
    for (const std::string& line : lines) {
      names.push_back(PrinterLineName(line));
      longest = std::max(longest, names.back().size());
    }
    width = static_cast<int>(longest) + 4;
    DrawBox(screen, 6, 52, width, n, pc_color::kBlue, pc_color::kCyan);

    for (;;) {
      screen.MoveCursor(25, 1, false);
      WriteAt(screen, 25, 1, pc_color::kCyan, pc_color::kBlue,
              Blanks(15) + "Use highlighted letter to select" + Blanks(14) + "<Esc> to exit" +
                  Blanks(6));

      const std::string title = lines[0].substr(0, 15);
      screen.SetColors(pc_color::kBlue, pc_color::kCyan);
      screen.MoveCursor(6, 52 + (width - static_cast<int>(title.size())) / 2);
      screen.WriteText(title);

      // Each hotkey with the line it chooses. A line without a name offers no
      // function: it keeps its row empty and takes no key.
      std::vector<std::pair<char, std::size_t>> hotkeys;
      for (std::size_t k = 1; k < lines.size(); ++k) {
        if (names[k].empty()) continue;
        screen.MoveCursor(static_cast<int>(k) + 6, 54);
        screen.SetColors(pc_color::kRed, pc_color::kCyan);
        screen.WriteText(names[k].substr(0, 1));
        screen.SetColors(pc_color::kBlack, pc_color::kCyan);
        screen.WriteText(names[k].substr(1));
        hotkeys.emplace_back(names[k][0], k);
      }

      std::string k;
      std::size_t chosen = 0;
      for (;;) {
        k = key::Upper(m.keyboard.ReadKey());
        if (k == key::kEsc || k == key::kUp) break;
        if (k.size() != 1) continue;
        auto hit = std::find_if(hotkeys.begin(), hotkeys.end(),
                                [&](const auto& hotkey) { return hotkey.first == k[0]; });
        if (hit != hotkeys.end()) {
          chosen = hit->second;
          break;
        }
      }

      DrawPrinterWaitLine(screen);
      if (chosen == 0) break;
      m.display.Present();

      // A code that no byte can carry sends nothing of its function, so that a
      // slip in the editable file costs a key press and nothing more.
      if (auto codes = PrinterLineCodes(lines[chosen])) {
        PrinterStream stream(m, DialogSet::kUtility);
        for (char code : *codes) {
          m.AbortFlag = AbortState::kNone;
          stream.PrintText(std::string(1, code));
          if (m.AbortFlag == AbortState::kAbandoned) break;
        }
      }
    }
  }

  ClearArea(screen, 6, 52, n + 1, width + 2);
  DrawFooterHint(screen);
  m.AbortFlag = AbortState::kNone;
}
