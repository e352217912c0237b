/*
 * Builds the printer port that a set of settings names and, through SettingsPrinter, sends each
 * job to the port of the latest settings while keeping every port made during the run.
 * MakePrinterPort picks the port by printerKind: a device path, a CUPS queue (typeset or raw), or
 * a PDF folder. Device paths and PDF folders are resolved under the base directory. Use makes a
 * new port only when the kind, target, paper or bars change, and FilesMade and Troubles gather the
 * results of all ports in the order they were made.
 */
#include "platform/printer/printer_ports.h"

#include <filesystem>
#include <utility>

#include "platform/printer/cups_printer.h"
#include "platform/printer/device_printer.h"
#include "platform/printer/pdf_printer.h"

namespace {
// An empty base keeps the path as written; otherwise the path is joined to the base and
// normalized, e.g. base "/home/a" and "../out" give "/home/out", while an absolute path replaces
// the base under std::filesystem's operator/.
std::string UnderBase(const std::string& baseDirectory, const std::string& path) {
  if (baseDirectory.empty()) return path;
  return (std::filesystem::path(baseDirectory) / path).lexically_normal().string();
}

}  // namespace

std::unique_ptr<OutputPrinter> MakePrinterPort(const Settings& settings,
                                               const std::string& baseDirectory, Clock& clock) {
  switch (settings.printerKind) {
    case PrinterKind::kDevice:
      return std::make_unique<DevicePrinter>(UnderBase(baseDirectory, settings.printerTarget));
    case PrinterKind::kCups:
      return std::make_unique<CupsPrinter>(settings.printerTarget, false, settings.paper, clock,
                                           settings.bars);
    case PrinterKind::kCupsRaw:
      // The raw queue differs by the true flag and leaves the bar style to CupsPrinter's default.
      return std::make_unique<CupsPrinter>(settings.printerTarget, true, settings.paper, clock);
    // Breaking out of the switch makes the PDF folder also the port for any printerKind value the
    // cases do not list.
    case PrinterKind::kPdf: break;
  }
  const std::string folder = settings.printerTarget.empty() ? "printout" : settings.printerTarget;
  return std::make_unique<PdfPrinter>(UnderBase(baseDirectory, folder), settings.paper, clock,
                                      settings.bars);
}

SettingsPrinter::SettingsPrinter(const Settings& settings, std::string baseDirectory, Clock& clock)
    : baseDirectory_(std::move(baseDirectory)), clock_(clock), settings_(settings) {
  ports_.push_back(MakePrinterPort(settings_, baseDirectory_, clock_));
  current_ = ports_.back().get();
}

void SettingsPrinter::Use(const Settings& settings) {
  // Only the four fields a port is built from are compared, so changes to job choices or drives
  // never make a new port.
  if (settings.printerKind == settings_.printerKind &&
      settings.printerTarget == settings_.printerTarget && settings.paper == settings_.paper &&
      settings.bars == settings_.bars) {
    return;
  }
  // The port is made before current_ and settings_ change, so a throw here leaves the port in use
  // and the old settings in place.
  ports_.push_back(MakePrinterPort(settings, baseDirectory_, clock_));
  current_ = ports_.back().get();
  settings_ = settings;
}

std::vector<std::string> SettingsPrinter::FilesMade() const {
  std::vector<std::string> files;
  // Ports are never removed, so files from earlier ports come first.
  for (const auto& port : ports_) {
    const std::vector<std::string> made = port->FilesMade();
    files.insert(files.end(), made.begin(), made.end());
  }
  return files;
}

std::vector<std::string> SettingsPrinter::Troubles() const {
  std::vector<std::string> troubles;
  for (const auto& port : ports_) {
    const std::vector<std::string> said = port->Troubles();
    troubles.insert(troubles.end(), said.begin(), said.end());
  }
  return troubles;
}
