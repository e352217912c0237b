#include "platform/printer/printer_ports.h"

#include <cstdio>
#include <filesystem>

#include "platform/printer/cups_printer.h"
#include "platform/printer/device_printer.h"
#include "platform/printer/pdf_printer.h"

namespace {
std::string UnderBase(const std::string& baseDirectory, const std::string& path) {
  if (baseDirectory.empty()) return path;
  return (std::filesystem::path(baseDirectory) / path).lexically_normal().string();
}

void AppendEscaped(std::string& out, unsigned char byte) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
  out += escaped;
}

// The length of the UTF-8 character at the front of text that is safe to
// show as it is, or 0.
std::size_t ShowableCharacter(std::string_view text) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead >= 0x20 && lead < 0x7F) return 1;
  std::size_t length = 0;
  unsigned int value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return 0;
    value = (value << 6) | (byte(i) & 0x3Fu);
  }
  const unsigned int smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < smallest[length] || value > 0x10FFFF) return 0;
  if (value >= 0xD800 && value <= 0xDFFF) return 0;
  // C1 controls: a terminal may take U+009B for a control sequence.
  if (value >= 0x80 && value <= 0x9F) return 0;
  return length;
}
}  // namespace

void OutputPrinter::NoteTrouble(std::string what) {
  // A retried step fails the same way again: say it once.
  if (troubles_.empty() || troubles_.back() != what) troubles_.push_back(std::move(what));
}

std::string Printable(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::size_t length = ShowableCharacter(text);
    if (length == 0) {
      AppendEscaped(out, static_cast<unsigned char>(text[0]));
      text.remove_prefix(1);
    } else {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return out;
}

std::unique_ptr<OutputPrinter> MakePrinterPort(const Settings& settings,
                                               const std::string& baseDirectory, Clock& clock) {
  switch (settings.printerKind) {
    case PrinterKind::kDevice:
      return std::make_unique<DevicePrinter>(UnderBase(baseDirectory, settings.printerTarget));
    case PrinterKind::kCups:
      return std::make_unique<CupsPrinter>(settings.printerTarget, false, settings.paper, clock,
                                           settings.bars);
    case PrinterKind::kCupsRaw:
      return std::make_unique<CupsPrinter>(settings.printerTarget, true, settings.paper, clock);
    case PrinterKind::kPdf: break;
  }
  const std::string folder = settings.printerTarget.empty() ? "printout" : settings.printerTarget;
  return std::make_unique<PdfPrinter>(UnderBase(baseDirectory, folder), settings.paper, clock,
                                      settings.bars);
}
