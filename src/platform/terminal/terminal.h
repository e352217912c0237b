// The real keyboard and display: the 80x25 grid shown on the terminal through
// ncursesw, and the terminal's key sequences read as PC key texts.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "records/machine.h"
#include "platform/terminal/cell_style.h"
#include "platform/terminal/key_decoder.h"
#include "screen/text_screen.h"

struct TerminalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Takes over the terminal on standard input and output while it lives. Only
// one can exist at a time: it owns the process's handlers for SIGWINCH,
// SIGINT, SIGTERM, SIGHUP and SIGQUIT. A terminating signal gives the terminal back
// and then ends the process by that signal.
class Terminal : public Keyboard, public Display {
 public:
  // Throws TerminalError when there is no terminal to take over.
  explicit Terminal(const TextScreen& screen);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Gives the terminal back as it was found; later calls do nothing.
  void Restore();

  std::string ReadKey() override;
  std::string WaitKey() override;
  void Present() override;

 private:
  struct Glyph {
    wchar_t character;
    unsigned int attributes;  // the line-drawing set where a glyph needs it
  };

  void BuildGlyphs();
  void SetUpColors();
  void TakeSize();
  void ShowTooSmall();
  void Paint(bool everything);
  void Wait(double seconds);  // seconds < 0: until input or a signal
  void ReadInput();
  void HandleSignals();
  void Enqueue(const std::vector<std::string>& keys);
  void EndBySignal(int signalNumber);

  const TextScreen& screen_;
  bool active_ = false;
  void* curses_ = nullptr;  // the curses SCREEN
  ColorDepth depth_ = ColorDepth::kNone;
  int colorPairs_ = 0;
  std::vector<Glyph> glyphs_;
  bool tooSmall_ = false;
  std::vector<Cell> shown_;  // the grid as last sent to curses
  std::uint64_t shownVersion_ = 0;
  bool shownAny_ = false;
  int cursorShape_ = -1;
  KeyDecoder decoder_;
  std::deque<std::string> keys_;
  std::string halfKey_;  // the scan code of an extended key half taken by WaitKey
};
