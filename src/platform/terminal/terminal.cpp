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
// A poll of the keyboard ends this long after the minute turns, so that the
// clock read on its return already shows the new minute.
constexpr double kPastTheMinute = 0.002;
// Keys beyond this many waiting are dropped (a runaway paste).
constexpr std::size_t kMaxQueuedKeys = 256;
// SIGQUIT too: Ctrl-\ must not leave the terminal without echo.
constexpr int kHandledSignals[] = {SIGWINCH, SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What the signal handlers need. They may only touch these.
int gSignalPipe[2] = {-1, -1};
int gTerminal = -1;                 // the controlling terminal, /dev/tty
volatile sig_atomic_t gEnding = 0;  // an ending signal is on its way to the loop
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
    ssize_t n = write(gTerminal, gRestoreBytes + done, gRestoreLength - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  tcsetattr(gTerminal, TCSADRAIN, &gSavedModes);
}

void OnSignal(int signalNumber) {
  int savedErrno = errno;
  if (signalNumber != SIGWINCH && gEnding) {
    // A second ending signal while the first waits for the loop: the program
    // is stuck in a long step, or the user insists. End here and now.
    EmergencyRestore();
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
  } else {
    // The loop takes it from here, outside the handler: the ending needs
    // files written, which no handler may do.
    if (signalNumber != SIGWINCH) gEnding = signalNumber;
    auto byte = static_cast<unsigned char>(signalNumber);
    ssize_t ignored = write(gSignalPipe[1], &byte, 1);
    (void)ignored;
  }
  errno = savedErrno;
}

void WriteToTerminal(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(gTerminal, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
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
// A string capability of the terminal, or nullptr where the terminal has
// none (terminfo says "absent" with 0 and "not a string" with -1).
char* StringCapability(const char* name) {
  char* value = tigetstr(name);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): terminfo's own "not a string" mark
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

std::string Capability(const char* name) {
  char* value = StringCapability(name);
  if (value == nullptr) return "";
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
  std::string bytes =
      Capability("sgr0") + Capability("op") + Capability("cnorm") + Capability("Se");
  if (char* cup = StringCapability("cup"); cup != nullptr) {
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

Terminal::Terminal(const TextScreen& screen, double emptyKeyEvery)
    : screen_(screen), emptyKeyEvery_(emptyKeyEvery) {
  // The screen goes to the controlling terminal itself, so that standard
  // output stays free for the list of files made (kalvor2 > made.txt).
  const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) {
    throw TerminalError(
        std::string("needs a terminal to draw on, and /dev/tty cannot be opened (") +
        std::strerror(errno) + ")");
  }
  gTerminal = tty;
  auto giveUp = [&](const std::string& why) {
    if (output_ != nullptr) std::fclose(static_cast<std::FILE*>(output_));
    if (input_ != nullptr) std::fclose(static_cast<std::FILE*>(input_));
    output_ = input_ = nullptr;
    close(tty);
    gTerminal = -1;
    throw TerminalError(why);
  };
  if (tcgetattr(tty, &gSavedModes) != 0) {
    giveUp(std::string("cannot read the terminal's modes: ") + std::strerror(errno));
  }
  // Curses writes and reads through stdio streams of its own on the terminal.
  const int forOutput = fcntl(tty, F_DUPFD_CLOEXEC, 0);
  const int forInput = fcntl(tty, F_DUPFD_CLOEXEC, 0);
  output_ = forOutput >= 0 ? fdopen(forOutput, "w") : nullptr;
  input_ = forInput >= 0 ? fdopen(forInput, "r") : nullptr;
  if (output_ == nullptr || input_ == nullptr) {
    const int error = errno;
    if (output_ == nullptr && forOutput >= 0) close(forOutput);
    if (input_ == nullptr && forInput >= 0) close(forInput);
    giveUp(std::string("cannot open the terminal: ") + std::strerror(error));
  }
  ChooseLocale();
  if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    giveUp(std::string("cannot make a pipe: ") + std::strerror(errno));
  }
  gEnding = 0;
  // Installed before curses starts, so that curses leaves these signals to us.
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int s : kHandledSignals) sigaddset(&action.sa_mask, s);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) {
    sigaction(kHandledSignals[i], &action, &gPreviousActions[i]);
  }

  SCREEN* curses =
      newterm(nullptr, static_cast<std::FILE*>(output_), static_cast<std::FILE*>(input_));
  if (curses == nullptr) {
    ReleaseSignals();
    giveUp("the terminal type \"" + TerminalName() + "\" is not known");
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
    tcsetattr(tty, TCSADRAIN, &gSavedModes);
    giveUp("the terminal type \"" + TerminalName() + "\" cannot place the cursor");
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
  if (char* shape = StringCapability("Ss"); shape != nullptr) {
    if (char* block = tiparm(shape, 1); block != nullptr) blockShape_ = block;
    shapeReset_ = Capability("Se");
  }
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
  if (shaped_) WriteToTerminal(shapeReset_);
  endwin();
  delscreen(static_cast<SCREEN*>(curses_));
  curses_ = nullptr;
  tcsetattr(gTerminal, TCSADRAIN, &gSavedModes);
  ReleaseSignals();
  std::fclose(static_cast<std::FILE*>(output_));
  std::fclose(static_cast<std::FILE*>(input_));
  output_ = input_ = nullptr;
  close(gTerminal);
  gTerminal = -1;
}

int Terminal::Close() {
  sigset_t previous;
  BlockSignals(true, &previous);
  if (endSignal_ == 0 && gSignalPipe[0] >= 0) {
    unsigned char bytes[16];
    ssize_t n = 0;
    while ((n = read(gSignalPipe[0], bytes, sizeof bytes)) > 0) {
      for (ssize_t i = 0; i < n; ++i) {
        if (bytes[i] != SIGWINCH && endSignal_ == 0) endSignal_ = bytes[i];
      }
    }
  }
  Restore();
  return endSignal_;
}

void Terminal::EndProcess(int signalNumber) {
  sigset_t held;
  sigemptyset(&held);
  for (int s : kHandledSignals) sigaddset(&held, s);
  if (signalNumber != 0) {
    std::fflush(nullptr);
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
    sigprocmask(SIG_UNBLOCK, &held, nullptr);
    _exit(128 + signalNumber);
  }
  // An ending signal that came while the files were listed ends it now.
  sigprocmask(SIG_UNBLOCK, &held, nullptr);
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
  if (ioctl(gTerminal, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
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
  std::string shapeBytes;
  if (shape != cursorShape_) {
    shapeBytes = ShowCursor(shape);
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
  // After curses has sent its own, which this would otherwise overtake.
  WriteToTerminal(shapeBytes);
}

std::string Terminal::ShowCursor(int shape) {
  if (shape == 0) {
    curs_set(0);
    return "";
  }
  // Some terminals' "very visible" (tmux, screen) only makes the cursor
  // blink and leaves a hidden one hidden: the normal one always shows it.
  curs_set(1);
  if (shape == 2 && !blockShape_.empty()) {
    shaped_ = true;
    return blockShape_;
  }
  if (shape == 2) {
    // The Linux console's "very visible" is its block cursor.
    curs_set(2);
    return "";
  }
  if (!shaped_) return "";
  shaped_ = false;
  return shapeReset_;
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
  // Held back until the program has written what it must and ends by it.
  sigset_t previous;
  BlockSignals(true, &previous);
  endSignal_ = signalNumber;
  Restore();
  throw EndedBySignal{signalNumber};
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
  ssize_t n = read(gTerminal, bytes, sizeof bytes);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // The terminal is gone: end as a hang-up would.
  if (n <= 0) EndBySignal(SIGHUP);
  double now = Now();
  for (ssize_t i = 0; i < n; ++i) Enqueue(decoder_.Feed(bytes[i], now));
}

void Terminal::Wait(double seconds) {
  pollfd watched[2] = {{gTerminal, POLLIN, 0}, {gSignalPipe[0], POLLIN, 0}};
  int milliseconds = seconds < 0 ? -1 : static_cast<int>(std::ceil(seconds * 1000.0));
  int ready = poll(watched, 2, milliseconds);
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
  double end = Now() + SecondsToEmptyKey();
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

double Terminal::SecondsToEmptyKey() const {
  if (emptyKeyEvery_ > 0) return emptyKeyEvery_;
  // Until the minute of the wall clock turns: the clock on row 1 shows hours
  // and minutes, so nothing between is worth a wake-up.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  double intoMinute = std::min(local.tm_sec, 59) + static_cast<double>(now.tv_nsec) * 1e-9;
  return 60.0 - intoMinute + kPastTheMinute;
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
