// Taking the terminal over and giving it back, and the signals in between.
#include "platform/terminal/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/terminal/terminal_internal.h"

namespace terminal_internal {
int gTerminal = -1;
int gSignalPipe[2] = {-1, -1};
}  // namespace terminal_internal

using namespace terminal_internal;

namespace {
// SIGQUIT too: Ctrl-\ must not leave the terminal without echo.
constexpr int kHandledSignals[] = {SIGWINCH, SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What the signal handlers need besides the terminal and the pipe. They may
// only touch these.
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

// Installed before curses starts, so that curses leaves these signals to us.
void InstallHandlers() {
  gEnding = 0;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int s : kHandledSignals) sigaddset(&action.sa_mask, s);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) {
    sigaction(kHandledSignals[i], &action, &gPreviousActions[i]);
  }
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
}  // namespace

namespace terminal_internal {

void BlockSignals(bool block, sigset_t* previous) {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kHandledSignals) sigaddset(&set, s);
  sigprocmask(block ? SIG_BLOCK : SIG_SETMASK, block ? &set : previous, block ? previous : nullptr);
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

char* StringCapability(const char* name) {
  char* value = tigetstr(name);
  // terminfo says "absent" with 0 and "not a string" with -1.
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

}  // namespace terminal_internal

Terminal::Terminal(const TextScreen& screen, double emptyKeyEvery)
    : screen_(screen), emptyKeyEvery_(emptyKeyEvery) {
  OpenTerminal();
  ChooseLocale();
  if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    GiveUp(std::string("cannot make a pipe: ") + std::strerror(errno));
  }
  InstallHandlers();
  StartCurses();
  LearnCursorShapes();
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

void Terminal::OpenTerminal() {
  // The screen goes to the controlling terminal itself, so that standard
  // output stays free for the list of files made (kalvor2 > made.txt).
  const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) {
    throw TerminalError(
        std::string("needs a terminal to draw on, and /dev/tty cannot be opened (") +
        std::strerror(errno) + ")");
  }
  gTerminal = tty;
  if (tcgetattr(tty, &gSavedModes) != 0) {
    GiveUp(std::string("cannot read the terminal's modes: ") + std::strerror(errno));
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
    GiveUp(std::string("cannot open the terminal: ") + std::strerror(error));
  }
}

void Terminal::StartCurses() {
  SCREEN* curses =
      newterm(nullptr, static_cast<std::FILE*>(output_), static_cast<std::FILE*>(input_));
  if (curses == nullptr) {
    ReleaseSignals();
    GiveUp("the terminal type \"" + TerminalName() + "\" is not known");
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
    tcsetattr(gTerminal, TCSADRAIN, &gSavedModes);
    GiveUp("the terminal type \"" + TerminalName() + "\" cannot place the cursor");
  }
  cbreak();
  noecho();
  nonl();
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  // Input is read here, not by curses; an update must never stop halfway
  // because a key is waiting.
  typeahead(-1);
}

void Terminal::GiveUp(const std::string& why) {
  if (output_ != nullptr) std::fclose(static_cast<std::FILE*>(output_));
  if (input_ != nullptr) std::fclose(static_cast<std::FILE*>(input_));
  output_ = input_ = nullptr;
  close(gTerminal);
  gTerminal = -1;
  throw TerminalError(why);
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

void Terminal::EndBySignal(int signalNumber) {
  // Held back until the program has written what it must and ends by it.
  sigset_t previous;
  BlockSignals(true, &previous);
  endSignal_ = signalNumber;
  Restore();
  throw EndedBySignal{signalNumber};
}
