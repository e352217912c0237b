#include "platform/printer/printer_interpreter.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {
constexpr std::uint8_t kEsc = 27;
constexpr int kUnknown = -1;
constexpr int kList = -2;        // tab stops and channel lists, ended by a zero byte
constexpr int kPageLength = -3;  // ESC C n, or ESC C 0 n in inches
constexpr int kMaxListLength = 33;
// A PCL value longer than this is not a value: the sequence is given up there.
constexpr int kMaxPclField = 16;

// How many parameter bytes follow ESC and the command byte on an Epson. Bit
// images and downloaded characters also carry a payload whose length the
// stream announces; that length is not believed: only the fixed head of the
// command is consumed.
int EscPParameterCount(std::uint8_t command) {
  // Command bytes by the number of parameter bytes that follow them.
  static constexpr std::string_view kByCount[] = {
      "@EFGHMPg450126789<=>#OT",
      "xk!-+/3AJjNQlWwSpatRUsrimqIVh \x19",
      "$\\?KLYZefc",
      "X*^&:",
  };
  for (std::size_t count = 0; count < std::size(kByCount); ++count) {
    if (kByCount[count].find(static_cast<char>(command)) != std::string_view::npos) {
      return static_cast<int>(count);
    }
  }
  if (command == 'B' || command == 'D' || command == 'b') return kList;
  if (command == 'C') return kPageLength;
  return kUnknown;
}

bool IsPclParameterized(std::uint8_t b) { return b >= 0x21 && b <= 0x2F; }
bool IsPclLower(std::uint8_t b) { return b >= 0x60 && b <= 0x7E; }
bool IsPclTerminator(std::uint8_t b) { return b >= 0x40 && b <= 0x5E; }
}  // namespace

std::string PrintedPage::LineText(int line) const {
  const auto& row = cells[static_cast<std::size_t>(line)];
  std::string text;
  for (const PrintedCell& cell : row) text += static_cast<char>(cell.code);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void PrinterInterpreter::BeginJob() {
  inJob_ = true;
  pages_.clear();
  page_ = 0;
  line_ = 0;
  column_ = 0;
}

void PrinterInterpreter::Feed(std::string_view bytes) {
  for (char c : bytes) Byte(static_cast<std::uint8_t>(c));
}

std::vector<PrintedPage> PrinterInterpreter::EndJob() {
  inJob_ = false;
  std::vector<PrintedPage> done;
  done.swap(pages_);
  return done;
}

void PrinterInterpreter::Byte(std::uint8_t b) {
  switch (state_) {
    case State::kText: TextByte(b); break;
    case State::kEscape: EscapeByte(b); break;
    case State::kEscPParams: EscPParamByte(b); break;
    case State::kEscPList: EscPListByte(b); break;
    case State::kPclGroup: PclGroupByte(b); break;
    case State::kPclValue: PclValueByte(b); break;
  }
}

void PrinterInterpreter::TextByte(std::uint8_t b) {
  switch (b) {
    case '\r': column_ = 0; break;
    case '\n':
    case 0x0B: LineFeed(); break;
    case 0x0C: FormFeed(); break;
    case '\t': column_ = std::min(kSheetColumns, (column_ / 8 + 1) * 8); break;
    case '\b':
      if (column_ > 0) --column_;
      break;
    case kEsc: state_ = State::kEscape; break;
    default:
      // The other control codes (shift in and out, cancel, bell...) change
      // nothing that the sheet shows, and a printer prints none of them.
      if (b >= 0x20) Place(b);
      break;
  }
}

void PrinterInterpreter::EscapeByte(std::uint8_t b) {
  state_ = State::kText;
  if (b == kEsc) {
    state_ = State::kEscape;
    return;
  }
  if (b < 0x20 && b != 0x19) {
    // ESC before a plain control code, as in the "Line Feed" and "Form Feed"
    // lines of the printer definition files: the code does its usual work.
    TextByte(b);
    return;
  }
  if (language_ == Language::kPcl) {
    switch (b) {
      case 'E': ResetModes(); return;
      case '9':
      case '=':
      case 'Y':
      case 'Z':
      case 'z': return;
      default: break;
    }
  }
  if (IsPclParameterized(b)) {
    // Epson commands in this range that take plain parameters are read as
    // such while the printer speaks ESC/P. The others (ESC ( ESC * ESC & ESC %
    // ...) announce payload lengths on an Epson; reading them by the PCL
    // grammar instead means a LaserJet sequence never eats the text behind it.
    const bool epsonPlain = b == '!' || b == '-' || b == '+' || b == '/' || b == '$' || b == '#';
    if (language_ == Language::kEscP && epsonPlain) {
      StartEscP(b, EscPParameterCount(b));
      return;
    }
    pclParameterized_ = b;
    pclGroup_ = 0;
    state_ = State::kPclGroup;
    return;
  }
  const int count = EscPParameterCount(b);
  if (count == kUnknown) return;  // skipped with its command byte, never printed
  // ESC E is "emphasized" to an Epson and "reset" to a LaserJet. The printer
  // reads it in the language of the last command that only one of the two
  // knows: ESC/P from the start, PCL after a complete PCL sequence.
  if (b != 'E') language_ = Language::kEscP;
  StartEscP(b, count);
}

void PrinterInterpreter::StartEscP(std::uint8_t command, int params) {
  command_ = command;
  paramCount_ = 0;
  if (params == kList) {
    paramsDue_ = kMaxListLength;
    state_ = State::kEscPList;
  } else if (params == kPageLength) {
    paramsDue_ = 1;
    state_ = State::kEscPParams;
  } else if (params == 0) {
    ApplyEscP();
  } else {
    paramsDue_ = params;
    state_ = State::kEscPParams;
  }
}

void PrinterInterpreter::EscPParamByte(std::uint8_t b) {
  if (paramCount_ < static_cast<int>(params_.size())) {
    params_[static_cast<std::size_t>(paramCount_)] = b;
  }
  ++paramCount_;
  if (command_ == 'C' && paramCount_ == 1 && b == 0) ++paramsDue_;  // length in inches
  if (--paramsDue_ > 0) return;
  state_ = State::kText;
  ApplyEscP();
}

void PrinterInterpreter::EscPListByte(std::uint8_t b) {
  // The list has a bounded length, so a missing zero byte costs a few bytes
  // of text at most.
  if (b == 0 || --paramsDue_ <= 0) state_ = State::kText;
}

void PrinterInterpreter::ApplyEscP() {
  switch (command_) {
    case '@': ResetModes(); break;
    case 'E': emphasized_ = true; break;
    case 'F': emphasized_ = false; break;
    case 'G': doubleStrike_ = true; break;
    case 'H': doubleStrike_ = false; break;
    case '!':
      emphasized_ = (params_[0] & 0x08) != 0;
      doubleStrike_ = (params_[0] & 0x10) != 0;
      break;
    default: break;
  }
}

void PrinterInterpreter::PclGroupByte(std::uint8_t b) {
  state_ = State::kPclValue;
  StartPclField();
  if (IsPclLower(b)) {
    pclGroup_ = b;
    return;
  }
  PclValueByte(b);
}

void PrinterInterpreter::StartPclField() {
  pclNegative_ = false;
  pclSigned_ = false;
  pclFraction_ = false;
  pclValue_ = 0;
  pclFieldLength_ = 0;
}

void PrinterInterpreter::PclValueByte(std::uint8_t b) {
  const bool fieldEmpty = pclFieldLength_ == 0;
  if ((b == '+' || b == '-') && fieldEmpty) {
    pclSigned_ = true;
    pclNegative_ = b == '-';
  } else if (b >= '0' && b <= '9') {
    if (!pclFraction_) pclValue_ = pclValue_ * 10 + (b - '0');
  } else if (b == '.' && !pclFraction_) {
    pclFraction_ = true;
  } else if (IsPclLower(b)) {
    ApplyPcl(static_cast<std::uint8_t>(b - 0x20));
    StartPclField();
    return;
  } else if (IsPclTerminator(b)) {
    ApplyPcl(b);
    language_ = Language::kPcl;
    state_ = State::kText;
    return;
  } else {
    // Not PCL after all: the sequence ends here and the byte is itself again.
    state_ = State::kText;
    TextByte(b);
    return;
  }
  if (++pclFieldLength_ > kMaxPclField) {
    state_ = State::kText;
    TextByte(b);
  }
}

void PrinterInterpreter::ApplyPcl(std::uint8_t letter) {
  const long value = pclNegative_ ? -pclValue_ : pclValue_;
  // ESC ( s # B: the stroke weight of the primary font; above 0 is bold.
  if (pclParameterized_ == '(' && pclGroup_ == 's' && letter == 'B') pclBold_ = value > 0;
  // Every symbol set is printed as PC-8, which is code page 437: the virtual
  // printer has no other, so ESC ( 10U needs no work.
}

void PrinterInterpreter::ResetModes() {
  emphasized_ = false;
  doubleStrike_ = false;
  pclBold_ = false;
}

void PrinterInterpreter::Place(std::uint8_t code) {
  if (column_ >= kSheetColumns) {
    column_ = 0;
    LineFeed();
  }
  // Blanks leave no ink: a sheet that only ever got blanks stays unprinted,
  // and a blank struck over a character keeps the character.
  if (inJob_ && code != ' ') {
    if (pages_.size() <= page_) pages_.resize(page_ + 1);
    pages_[page_].cells[static_cast<std::size_t>(line_)][static_cast<std::size_t>(column_)] =
        PrintedCell{code, Bold()};
  }
  ++column_;
}

void PrinterInterpreter::LineFeed() {
  if (++line_ >= kSheetLines) {
    line_ = 0;
    ++page_;
  }
}

void PrinterInterpreter::FormFeed() {
  // At the top of a sheet that has nothing on it yet (after a full page of
  // lines, say) the sheet is kept, as a laser printer does, so a form feed
  // after 66 lines does not waste a blank page.
  const bool sheetTouched = line_ > 0 || column_ > 0 || page_ < pages_.size();
  if (sheetTouched) ++page_;
  line_ = 0;
  column_ = 0;
}
