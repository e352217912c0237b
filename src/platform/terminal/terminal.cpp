#include "platform/terminal/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <exception>

#include "screen/cp437.h"

namespace {
constexpr int kNeededRows = TextScreen::kRows;
constexpr int kNeededColumns = TextScreen::kColumns;
// A poll of the keyboard waits this long for a key, so that callers that
// refresh a clock between polls keep up without spinning.
constexpr double kPollWait = 0.25;
// Keys beyond this many waiting are dropped (a runaway paste).
constexpr std::size_t kMaxQueuedKeys = 256;
// SIGQUIT too: Ctrl-\ must not leave the terminal without echo.
constexpr int kHandledSignals[] = {SIGWINCH, SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What the signal handlers need. They may only touch these.
int gSignalPipe[2] = {-1, -1};
volatile sig_atomic_t gWaiting = 0;
volatile sig_atomic_t gActive = 0;
termios gSavedModes{};
char gRestoreBytes[512];
std::size_t gRestoreLength = 0;
struct sigaction gPreviousActions[std::size(kHandledSignals)];

// Puts the terminal back without curses, from a signal handler or a dying
// process: only async-signal-safe calls.
void EmergencyRestore() {
  if (!gActive) return;
  gActive = 0;
  std::size_t done = 0;
  while (done < gRestoreLength) {
    ssize_t n = write(STDOUT_FILENO, gRestoreBytes + done, gRestoreLength - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  tcsetattr(STDIN_FILENO, TCSADRAIN, &gSavedModes);
}

void OnSignal(int signalNumber) {
  int savedErrno = errno;
  if (signalNumber == SIGWINCH || gWaiting) {
    // The waiting loop takes it from here, outside the handler.
    auto byte = static_cast<unsigned char>(signalNumber);
    ssize_t ignored = write(gSignalPipe[1], &byte, 1);
    (void)ignored;
  } else {
    // Busy elsewhere (printing, pausing): give the terminal back right here
    // and die of the signal once the handler returns.
    EmergencyRestore();
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
  }
  errno = savedErrno;
}

void BlockSignals(bool block, sigset_t* previous) {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kHandledSignals) sigaddset(&set, s);
  sigprocmask(block ? SIG_BLOCK : SIG_SETMASK, block ? &set : previous, block ? previous : nullptr);
}

// Gives the signals back to their earlier handlers and closes the pipe.
void ReleaseSignals() {
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) {
    sigaction(kHandledSignals[i], &gPreviousActions[i], nullptr);
  }
  close(gSignalPipe[0]);
  close(gSignalPipe[1]);
  gSignalPipe[0] = gSignalPipe[1] = -1;
}

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A terminfo string without its padding marks ("$<5>"), which only tputs
// understands.
std::string Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
  std::string out;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

// What endwin would send, kept ready for the emergency path.
void PrepareRestoreBytes() {
  std::string bytes = Capability("sgr0") + Capability("op") + Capability("cnorm");
  if (char* cup = tigetstr("cup"); cup != nullptr && cup != reinterpret_cast<char*>(-1)) {
    if (char* to = tiparm(cup, LINES - 1, 0); to != nullptr) bytes += to;
  }
  bytes += Capability("rmcup");
  sigset_t previous;
  BlockSignals(true, &previous);
  gRestoreLength = std::min(bytes.size(), sizeof gRestoreBytes);
  std::memcpy(gRestoreBytes, bytes.data(), gRestoreLength);
  BlockSignals(false, &previous);
}

// The program's own output must be able to carry the glyphs. With no locale
// set (LANG unset, C or POSIX) a UTF-8 one is taken: terminals today take
// UTF-8. A locale that names another character set is believed, and the
// glyphs it lacks fall back to the line-drawing set and ASCII. Only the
// character type is touched: numbers are read and written the C way.
void ChooseLocale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  if (current != nullptr && std::strcmp(current, "C") != 0 && std::strcmp(current, "POSIX") != 0) {
    return;
  }
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C.utf8");
}

// Whether the terminal's line-drawing set has this VT100 letter.
bool HasLineDrawing(char letter) {
  std::string pairs = Capability("acsc");
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    if (pairs[i] == letter) return true;
  }
  return false;
}

// TERM for a message: only printable ASCII of it, so that the message cannot
// act on the terminal it is shown on.
std::string TerminalName() {
  const char* term = std::getenv("TERM");
  std::string name;
  for (const char* p = term != nullptr ? term : ""; *p != '\0' && name.size() < 64; ++p) {
    name += *p >= 0x20 && *p < 0x7F ? *p : '?';
  }
  return name;
}

bool Representable(wchar_t c) {
  char buffer[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(buffer, c, &state) != static_cast<std::size_t>(-1) && wcwidth(c) == 1;
}
}  // namespace

Terminal::Terminal(const TextScreen& screen) : screen_(screen) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    throw TerminalError("standard input and output must be a terminal");
  }
  ChooseLocale();
  if (tcgetattr(STDIN_FILENO, &gSavedModes) != 0) {
    throw TerminalError(std::string("cannot read the terminal's modes: ") + std::strerror(errno));
  }
  if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw TerminalError(std::string("cannot make a pipe: ") + std::strerror(errno));
  }
  // Installed before curses starts, so that curses leaves these signals to us.
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int s : kHandledSignals) sigaddset(&action.sa_mask, s);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) {
    sigaction(kHandledSignals[i], &action, &gPreviousActions[i]);
  }

  SCREEN* curses = newterm(nullptr, stdout, stdin);
  if (curses == nullptr) {
    ReleaseSignals();
    throw TerminalError("the terminal type \"" + TerminalName() + "\" is not known");
  }
  curses_ = curses;
  set_term(curses);
  // A terminal that cannot place its cursor (a "dumb" one) cannot show a
  // screen of rows and columns.
  if (Capability("cup").empty()) {
    endwin();
    delscreen(curses);
    curses_ = nullptr;
    ReleaseSignals();
    tcsetattr(STDIN_FILENO, TCSADRAIN, &gSavedModes);
    throw TerminalError("the terminal type \"" + TerminalName() + "\" cannot place the cursor");
  }
  cbreak();
  noecho();
  nonl();
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  // Input is read here, not by curses; an update must never stop halfway
  // because a key is waiting.
  typeahead(-1);
  leaveok(stdscr, TRUE);
  curs_set(0);
  cursorShape_ = 0;
  SetUpColors();
  BuildGlyphs();
  active_ = true;
  gActive = 1;
  std::set_terminate([] {
    EmergencyRestore();
    std::abort();
  });
  TakeSize();
}

Terminal::~Terminal() { Restore(); }

void Terminal::Restore() {
  if (!active_) return;
  active_ = false;
  sigset_t previous;
  BlockSignals(true, &previous);
  gActive = 0;
  BlockSignals(false, &previous);
  endwin();
  delscreen(static_cast<SCREEN*>(curses_));
  curses_ = nullptr;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &gSavedModes);
  ReleaseSignals();
}

void Terminal::SetUpColors() {
  bool hasColors = has_colors();
  if (hasColors) start_color();
  colorPairs_ = hasColors ? COLOR_PAIRS : 0;
  depth_ = ChooseDepth(hasColors, hasColors ? COLORS : 0, colorPairs_);
  if (depth_ == ColorDepth::kNone) return;
  bool pairZero = UsesPairZero(depth_, colorPairs_);
  if (pairZero) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  // Pair 0, when it is used, is light grey on black by the call above.
  int last = pairZero ? PairsNeeded(depth_) - 1 : PairsNeeded(depth_);
  for (int pair = 1; pair <= last; ++pair) {
    PairColors colors = ColorsOfPair(pair, depth_, colorPairs_);
    init_pair(static_cast<short>(pair), colors.foreground, colors.background);
  }
}

void Terminal::BuildGlyphs() {
  glyphs_.resize(256);
  for (int code = 0; code < 256; ++code) {
    auto byte = static_cast<std::uint8_t>(code);
    auto wide = static_cast<wchar_t>(Cp437ToUnicode(byte));
    Glyph& glyph = glyphs_[static_cast<std::size_t>(code)];
    if (Representable(wide)) {
      glyph = {wide, A_NORMAL};
      continue;
    }
    NarrowGlyph narrow = NarrowGlyphOf(byte);
    // Only what the terminal itself lists: curses' own stand-ins for the
    // rest are poorer than ours ("+" for an arrow to the right).
    chtype lineDrawing = narrow.lineDrawing != 0 && HasLineDrawing(narrow.lineDrawing)
                             ? NCURSES_ACS(static_cast<unsigned char>(narrow.lineDrawing))
                             : 0;
    if (lineDrawing != 0) {
      glyph = {static_cast<wchar_t>(lineDrawing & A_CHARTEXT),
               static_cast<unsigned int>(lineDrawing & A_ATTRIBUTES)};
    } else {
      glyph = {static_cast<wchar_t>(narrow.ascii), A_NORMAL};
    }
  }
}

void Terminal::TakeSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  PrepareRestoreBytes();
  bool wasTooSmall = tooSmall_;
  tooSmall_ = LINES < kNeededRows || COLS < kNeededColumns;
  if (tooSmall_) {
    keys_.clear();
    halfKey_.clear();
    ShowTooSmall();
  } else if (wasTooSmall || shownAny_) {
    Paint(true);
  }
}

void Terminal::ShowTooSmall() {
  std::string message[] = {
      "The terminal is too small for KALVORINE 2.",
      "It needs " + std::to_string(kNeededColumns) + " columns x " + std::to_string(kNeededRows) +
          " rows,",
      "it has   " + std::to_string(COLS) + " columns x " + std::to_string(LINES) + " rows.",
      "Please make it larger.",
  };
  erase();
  attrset(A_NORMAL);
  int row = 0;
  for (const std::string& line : message) {
    if (row >= LINES) break;
    mvaddnstr(row++, 0, line.c_str(), COLS);
  }
  leaveok(stdscr, TRUE);
  curs_set(0);
  cursorShape_ = 0;
  refresh();
}

void Terminal::Paint(bool everything) {
  std::uint64_t version = screen_.Version();
  if (!everything && shownAny_ && version == shownVersion_) return;
  shownVersion_ = version;
  if (everything || !shownAny_) {
    erase();
    clearok(curscr, TRUE);
    shown_.assign(static_cast<std::size_t>(kNeededRows * kNeededColumns), Cell{});
  }
  bool changed = everything || !shownAny_;
  cchar_t row[kNeededColumns];
  for (int r = 1; r <= kNeededRows; ++r) {
    bool rowChanged = everything || !shownAny_;
    for (int c = 1; c <= kNeededColumns; ++c) {
      Cell& shown = shown_[static_cast<std::size_t>((r - 1) * kNeededColumns + c - 1)];
      if (!(shown == screen_.At(r, c))) {
        shown = screen_.At(r, c);
        rowChanged = true;
      }
    }
    if (!rowChanged) continue;
    changed = true;
    for (int c = 1; c <= kNeededColumns; ++c) {
      const Cell& cell = screen_.At(r, c);
      const Glyph& glyph = glyphs_[cell.character];
      CellColors colors = ColorsOf(cell.foreground, cell.background, depth_, colorPairs_);
      attr_t attributes = glyph.attributes;
      if (colors.bold) attributes |= A_BOLD;
      if (colors.reverse) attributes |= A_REVERSE;
      wchar_t text[2] = {glyph.character, L'\0'};
      setcchar(&row[c - 1], text, attributes, colors.pair, nullptr);
    }
    mvadd_wchnstr(r - 1, 0, row, kNeededColumns);
  }
  shownAny_ = true;

  int shape =
      CursorVisibility(screen_.CursorVisible(), screen_.CursorStart(), screen_.CursorStop());
  if (shape != cursorShape_) {
    if (curs_set(shape) == ERR && shape == 2) curs_set(1);
    cursorShape_ = shape;
    changed = true;
  }
  if (shape != 0) {
    leaveok(stdscr, FALSE);
    int y = 0;
    int x = 0;
    getyx(stdscr, y, x);
    if (y != screen_.CursorRow() - 1 || x != screen_.CursorColumn() - 1) changed = true;
    move(screen_.CursorRow() - 1, screen_.CursorColumn() - 1);
  } else {
    leaveok(stdscr, TRUE);
  }
  if (changed) refresh();
}

void Terminal::Present() {
  if (!active_) return;
  HandleSignals();
  if (!tooSmall_) Paint(false);
}

void Terminal::Enqueue(const std::vector<std::string>& keys) {
  // Keys typed while the screen cannot be seen are not taken.
  if (tooSmall_) return;
  for (const std::string& k : keys) {
    if (keys_.size() < kMaxQueuedKeys) keys_.push_back(k);
  }
}

void Terminal::EndBySignal(int signalNumber) {
  Restore();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
  _exit(128 + signalNumber);
}

void Terminal::HandleSignals() {
  if (gSignalPipe[0] < 0) return;
  unsigned char bytes[16];
  bool resized = false;
  for (;;) {
    ssize_t n = read(gSignalPipe[0], bytes, sizeof bytes);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (bytes[i] == SIGWINCH) {
        resized = true;
      } else {
        EndBySignal(bytes[i]);
      }
    }
  }
  if (resized) TakeSize();
}

void Terminal::ReadInput() {
  unsigned char bytes[256];
  ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // The terminal is gone: end as a hang-up would.
  if (n <= 0) EndBySignal(SIGHUP);
  double now = Now();
  for (ssize_t i = 0; i < n; ++i) Enqueue(decoder_.Feed(bytes[i], now));
}

void Terminal::Wait(double seconds) {
  pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {gSignalPipe[0], POLLIN, 0}};
  int milliseconds = seconds < 0 ? -1 : static_cast<int>(std::ceil(seconds * 1000.0));
  gWaiting = 1;
  int ready = poll(watched, 2, milliseconds);
  gWaiting = 0;
  // Keys first: what was typed before a resize was typed at the old size.
  if (ready > 0 && (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) ReadInput();
  HandleSignals();
  Enqueue(decoder_.Expire(Now()));
}

std::string Terminal::ReadKey() {
  if (!active_) return "";
  // The second half of a key that WaitKey began is not a key of its own.
  halfKey_.clear();
  Present();
  double end = Now() + kPollWait;
  while (keys_.empty()) {
    double now = Now();
    if (now >= end) return "";
    double wait = end - now;
    if (auto deadline = decoder_.Deadline()) wait = std::clamp(*deadline - now, 0.0, wait);
    Wait(wait);
  }
  std::string k = keys_.front();
  keys_.pop_front();
  return k;
}

std::string Terminal::WaitKey() {
  if (!halfKey_.empty()) {
    std::string k = halfKey_;
    halfKey_.clear();
    return k;
  }
  if (!active_) throw TerminalError("the terminal is no longer there");
  Present();
  while (keys_.empty()) {
    double wait = -1.0;
    if (auto deadline = decoder_.Deadline()) wait = std::max(*deadline - Now(), 0.0);
    Wait(wait);
  }
  std::string k = keys_.front();
  keys_.pop_front();
  if (k.size() == 2 && k[0] == '\0') {
    halfKey_ = k.substr(1);
    return std::string(1, '\0');
  }
  return k;
}
