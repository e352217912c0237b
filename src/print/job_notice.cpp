#include "print/job_notice.h"

#include <cstdio>

#include "records/machine.h"
#include "screen/text_screen.h"

std::string PdfNotice(std::string_view path) {
  std::string shown;
  for (char c : path) {
    const auto byte = static_cast<unsigned char>(c);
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
      const std::size_t from = shorter.rfind(' ', shorter.rfind(' ', why - 1) - 1) + 1;
      shorter.erase(from, why + 13 - from);
    }
    for (const std::string& candidate : {line, shorter}) {
      const std::string place = PdfNotice(file).substr(1);  // "PDF: ..."
      const std::size_t used = candidate.size() + 2;        // and "; "
      if (used + 8 + name.size() > columns - 1) continue;
      const std::size_t room = columns - 1 - used;
      line = candidate + "; " +
             (place.size() <= room ? place : "PDF: ..." + place.substr(place.size() - (room - 8)));
      break;
    }
  }
  m.display.ShowNotice(line, kNoticeSeconds);
}
