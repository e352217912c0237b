/*
 * Builds the row-25 texts around a print job. PdfNotice makes a path printable and fits it to the
 * row. NoticeJobEnd puts a layout change first and the PDF's place behind it. RefuseJob shows a
 * reason until a key is pressed, and ReadSettingsForJob turns a failed settings read into such a
 * refusal.
 */
#include "print/job_notice.h"

#include <cstdio>
#include <exception>

#include "records/machine.h"
#include "screen/draw.h"
#include "screen/shown_text.h"
#include "screen/text.h"
#include "screen/text_screen.h"

std::string PdfNotice(std::string_view path) {
  std::string shown;
  for (char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    // Control bytes and DEL become four characters each, so a tab shows as \x09; the length is
    // counted after escaping.
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  const std::string front = " PDF: ";
  const std::size_t room = static_cast<std::size_t>(TextScreen::kColumns) - front.size() - 1;
  // Room is kColumns minus 7. A longer text keeps its last room-3 characters behind "...", which
  // makes the notice exactly kColumns-1 wide.
  if (shown.size() > room) shown = "..." + shown.substr(shown.size() - (room - 3));
  return front + shown;
}

void NoticeJobEnd(Machine& m, bool printedClassicForModern, const std::string& layoutChange) {
  if (printedClassicForModern) {
    m.display.ShowNotice(
        " Modern pages need the pdf or cups printer: the job printed classic pages",
        kNoticeSeconds);
    return;
  }
  const std::string file = m.printer.LastJobFile();
  if (layoutChange.empty()) {
    if (!file.empty()) m.display.ShowNotice(PdfNotice(file), kNoticeSeconds);
    return;
  }
  const auto columns = static_cast<std::size_t>(TextScreen::kColumns);
  std::string line = " " + layoutChange.substr(0, columns - 1);
  if (!file.empty()) {
    // The file's place goes behind when its file name fits, the path cut at
    // its front; to make room, the line may leave out why it changed.
    const std::string name = file.substr(file.find_last_of('/') + 1);
    std::string shorter = line;
    if (const std::size_t why = shorter.find(" do not fit; "); why != std::string::npos) {
      // Drops the two words before " do not fit; " and that 13-character phrase, so " a b c d do
      // not fit; e" becomes " a b e".
      const std::size_t from = shorter.rfind(' ', shorter.rfind(' ', why - 1) - 1) + 1;
      shorter.erase(from, why + 13 - from);
    }
    for (const std::string& candidate : {line, shorter}) {
      const std::string place = PdfNotice(file).substr(1);  // "PDF: ..."
      const std::size_t used = candidate.size() + 2;        // and "; "
      // 8 is the length of "PDF: ...". A candidate is used only when the whole file name fits
      // behind it, and the full line is tried before the shorter one. With neither, the line goes
      // out without the place.
      if (used + 8 + name.size() > columns - 1) continue;
      const std::size_t room = columns - 1 - used;
      line = candidate + "; " +
             (place.size() <= room ? place : "PDF: ..." + place.substr(place.size() - (room - 8)));
      break;
    }
  }
  m.display.ShowNotice(line, kNoticeSeconds);
}

void RefuseJob(Machine& m, std::string_view reason) {
  // The row is code page 437; a character it lacks shows as "?".
  const std::string utf8 = ForPerson(reason);
  std::string text;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    // Takes the length of the UTF-8 sequence from its lead byte, so each character goes to
    // Cp437FromText whole.
    const std::size_t length = lead < 0x80 ? 1 : (lead < 0xE0 ? 2 : (lead < 0xF0 ? 3 : 4));
    text += Cp437FromText(utf8.substr(at, length)).value_or("?");
    at += length;
  }
  const std::string tail = " (press a key)";
  const std::size_t room = static_cast<std::size_t>(TextScreen::kColumns) - 2 - tail.size();
  if (text.size() > room) text = text.substr(0, room - 3) + "...";
  FooterLine(m.screen, pc_color::kLightGrey, pc_color::kRed, "  " + text + tail);
  while (m.keyboard.ReadKey().empty()) {
  }
  FooterLine(m.screen, pc_color::kCyan, pc_color::kBlue);
}

bool ReadSettingsForJob(Machine& m) {
  if (!m.readJobSettings) return true;
  try {
    m.jobSettings = m.readJobSettings();
    return true;
  } catch (const std::exception& e) {
    RefuseJob(m, e.what());
    return false;
  }
}
