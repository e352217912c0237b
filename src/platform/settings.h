// KALVOR2.INI: the stand-in for the parallel port and the drive letters.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/posix_disk.h"
#include "records/job_settings.h"

enum class PrinterKind { kPdf, kDevice, kCups, kCupsRaw };
enum class Paper { kLetter, kA4 };
// How the PDF shows a fraction bar: a solid rule, or the dashes as printed.
enum class BarStyle { kRules, kDashes };

struct Settings {
  PrinterKind printerKind = PrinterKind::kPdf;
  // The folder of the PDF files, the device path, or the CUPS queue (empty:
  // the default destination).
  std::string printerTarget = "printout";
  Paper paper = Paper::kLetter;
  BarStyle bars = BarStyle::kRules;
  // The defaults of every print job: the problem choices and the answers.
  JobSettings job;
  // C is the current directory unless set otherwise.
  DrivePlaces drives = {std::nullopt, std::nullopt, std::string(".")};
};

// A malformed settings file: the line (from 1) and what is wrong with it.
struct SettingsError : std::runtime_error {
  SettingsError(int line, const std::string& what) : std::runtime_error(what), lineNumber(line) {}
  int lineNumber;
};

// Reads the text of a settings file; throws SettingsError.
Settings ParseSettings(std::string_view text);
