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

void NoticeJobEnd(Machine& m, bool printedClassicForModern) {
  if (printedClassicForModern) {
    m.display.ShowNotice(
        " Modern pages need the pdf or cups printer: the job printed classic pages",
        kNoticeSeconds);
    return;
  }
  const std::string file = m.printer.LastJobFile();
  if (!file.empty()) m.display.ShowNotice(PdfNotice(file), kNoticeSeconds);
}
