// The real keyboard and display: the 80x25 grid shown on the terminal through
// ncursesw, and the terminal's key sequences read as PC key texts.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/terminal/cell_style.h"
#include "platform/terminal/key_decoder.h"
#include "records/machine.h"
#include "screen/text_screen.h"

struct TerminalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Thrown out of ReadKey, WaitKey and Present when SIGINT, SIGTERM, SIGHUP or
// SIGQUIT came (or the terminal went away, as SIGHUP), with the terminal
// already given back. Not a std::exception: nothing on the way may take it
// for a failure of its own.
struct EndedBySignal {
  int signalNumber;
};

// Takes over the controlling terminal (/dev/tty) while it lives; standard
// input and output are left alone. Only one can exist at a time: it owns the
// process's handlers for SIGWINCH, SIGINT, SIGTERM, SIGHUP and SIGQUIT. An
// ending signal is taken by the program's own loop (the next key wait or
// Present), which gives the terminal back and throws EndedBySignal; a second
// one before that ends the process at once.
class Terminal : public Keyboard, public Display {
 public:
  // Throws TerminalError when there is no terminal to take over.
  // emptyKeyEvery: how long ReadKey waits for a key before it returns an
  // empty one; 0 until the minute of the wall clock turns.
  explicit Terminal(const TextScreen& screen, double emptyKeyEvery = 0.0);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Gives the terminal back as it was found; later calls do nothing.
  void Restore();
  // Gives the terminal back for good at the end of the program and holds
  // the ending signals back until EndProcess. Returns the signal that asked
  // the program to end, or 0.
  int Close();
  // After Close: ends the process by the signal (when not 0), else lets the
  // signals through again and returns.
  static void EndProcess(int signalNumber);

  std::string ReadKey() override;
  std::string WaitKey() override;
  void Present() override;

 private:
  struct Glyph {
    wchar_t character;
    unsigned int attributes;  // the line-drawing set where a glyph needs it
  };

  // Start and restore (terminal.cpp).
  void OpenTerminal();
  void StartCurses();
  // Closes what the start opened so far and throws TerminalError.
  [[noreturn]] void GiveUp(const std::string& why);
  [[noreturn]] void EndBySignal(int signalNumber);

  // Output (terminal_output.cpp).
  void LearnCursorShapes();
  void SetUpColors();
  void BuildGlyphs();
  void TakeSize();
  void ShowTooSmall();
  void Paint(bool everything);
  // Takes row r of the screen into shown_; true when it differs from what
  // was shown.
  bool TakeRow(int r);
  void PaintRow(int r);
  // Places curses' cursor as the screen has it, and sets changed when that
  // is news; returns bytes for the shape, sent after curses' own.
  std::string PlaceCursor(bool& changed);
  // Sets curses' cursor; returns bytes for the shape, sent after curses'.
  std::string ShowCursor(int shape);

  // Input (terminal_input.cpp).
  void Wait(double seconds);  // seconds < 0: until input or a signal
  void ReadInput();
  void HandleSignals();
  void Enqueue(const std::vector<std::string>& keys);
  double SecondsToEmptyKey() const;

  const TextScreen& screen_;
  double emptyKeyEvery_;
  bool active_ = false;
  int endSignal_ = 0;
  void* curses_ = nullptr;  // the curses SCREEN
  void* output_ = nullptr;  // curses' streams on the terminal (FILE*)
  void* input_ = nullptr;
  ColorDepth depth_ = ColorDepth::kNone;
  int colorPairs_ = 0;
  std::vector<Glyph> glyphs_;
  bool tooSmall_ = false;
  std::vector<Cell> shown_;  // the grid as last sent to curses
  std::uint64_t shownVersion_ = 0;
  bool shownAny_ = false;
  int cursorShape_ = -1;
  std::string blockShape_;  // the terminal's block cursor, where it has shapes
  std::string shapeReset_;
  bool shaped_ = false;  // the block shape was asked for
  KeyDecoder decoder_;
  std::deque<std::string> keys_;
  std::string halfKey_;  // the scan code of an extended key half taken by WaitKey
};
