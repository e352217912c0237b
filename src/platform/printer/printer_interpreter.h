// The virtual printer's reading of the byte stream: what a dot-matrix or laser
// printer would put on paper, as sheets of 66 lines by 80 cells. It knows the
// line and page movements, the common ESC/P commands of the Epson printers
// and the PCL grammar of the LaserJets, so the control codes of both printer
// definition files are consumed rather than printed. No drawing happens here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kSheetLines = 66;
inline constexpr int kSheetColumns = 80;

struct PrintedCell {
  std::uint8_t code = ' ';  // code page 437
  bool bold = false;
};

struct PrintedPage {
  std::array<std::array<PrintedCell, kSheetColumns>, kSheetLines> cells{};
  // The codes of one line (from 0) without its trailing blanks.
  std::string LineText(int line) const;
};

class PrinterInterpreter {
 public:
  // A job starts at the top of a fresh sheet; the modes (bold, the command
  // language) carry over from what was sent before, as on a real printer.
  void BeginJob();
  void Feed(std::string_view bytes);
  // The sheets of the job, up to the last one that has something on it.
  std::vector<PrintedPage> EndJob();
  bool InJob() const { return inJob_; }
  bool Bold() const { return emphasized_ || doubleStrike_ || pclBold_; }

 private:
  enum class Language { kEscP, kPcl };
  enum class State { kText, kEscape, kEscPParams, kEscPList, kPclGroup, kPclValue };

  void Byte(std::uint8_t b);
  void TextByte(std::uint8_t b);
  void EscapeByte(std::uint8_t b);
  void EscPParamByte(std::uint8_t b);
  void EscPListByte(std::uint8_t b);
  void PclGroupByte(std::uint8_t b);
  void PclValueByte(std::uint8_t b);
  void StartEscP(std::uint8_t command, int params);
  void ApplyEscP();
  void ApplyPcl(std::uint8_t letter);
  void StartPclField();
  void ResetModes();
  void Place(std::uint8_t code);
  void LineFeed();
  void FormFeed();

  bool inJob_ = false;
  std::vector<PrintedPage> pages_;
  std::size_t page_ = 0;
  int line_ = 0;
  int column_ = 0;

  bool emphasized_ = false;
  bool doubleStrike_ = false;
  bool pclBold_ = false;
  Language language_ = Language::kEscP;

  State state_ = State::kText;
  // ESC/P: the command byte, its parameters so far and how many are still due.
  std::uint8_t command_ = 0;
  std::array<std::uint8_t, 4> params_{};
  int paramCount_ = 0;
  int paramsDue_ = 0;
  // PCL: parameterized character, group character (0 for none) and the value
  // field being read.
  std::uint8_t pclParameterized_ = 0;
  std::uint8_t pclGroup_ = 0;
  bool pclNegative_ = false;
  bool pclSigned_ = false;
  bool pclFraction_ = false;
  long pclValue_ = 0;
  int pclFieldLength_ = 0;
};
