// The real terminal backend on a pseudo-terminal: what it sends for the grid,
// and the keys it reads back. Each case runs the backend in a child process
// whose terminal is the pty; the test drives the other end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/terminal/terminal.h"
#include "screen/keys.h"
#include "screen/text_screen.h"

namespace {
struct PtyChild {
  pid_t pid = -1;
  int master = -1;
  std::string output;
};

// Starts body() in a child whose standard input and output are a new pty of
// rows x columns; the child's exit status is what body returns. No locale is
// set in the child, as in many containers.
PtyChild Start(int rows, int columns, const std::function<int()>& body) {
  PtyChild child;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // The child writes through the same stdio buffers: nothing of the test's
  // own output may be left in them.
  std::fflush(nullptr);
  child.pid = forkpty(&child.master, nullptr, nullptr, &size);
  if (child.pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    unsetenv("LANG");
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    int status = 99;
    try {
      status = body();
    } catch (...) {
      status = 98;
    }
    _exit(status);
  }
  return child;
}

// Reads what the child sends until `text` has come (true) or the time is up.
bool ReadUntil(PtyChild& child, const std::string& text, double seconds = 5.0) {
  auto end = std::chrono::steady_clock::now() +
             std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  while (child.output.find(text) == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{child.master, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    ssize_t n = read(child.master, buffer, sizeof buffer);
    if (n <= 0) return false;
    child.output.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// Whether the process sleeps in poll, the terminal's one wait for input
// (read from /proc; where the call numbers are not known here, true).
bool WaitingInPoll(pid_t pid) {
  std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/syscall").c_str(), "r");
  if (file == nullptr) return false;
  long call = -1;
  const bool read = std::fscanf(file, "%ld", &call) == 1;
  std::fclose(file);
  if (!read) return false;  // "running": not in a call at all
#if defined(__x86_64__)
  return call == 7 || call == 271;  // poll, ppoll
#elif defined(__aarch64__)
  return call == 73;  // ppoll
#else
  return true;
#endif
}

// Until the child has read every byte sent to it and sleeps again in its
// wait for input: all that those bytes do has been done.
bool WaitUntilTaken(const PtyChild& child, double seconds = 5.0) {
  const int slave = open(ptsname(child.master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) return false;
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  bool taken = false;
  while (!taken && std::chrono::steady_clock::now() < end) {
    int unread = -1;
    taken = ioctl(slave, FIONREAD, &unread) == 0 && unread == 0 && WaitingInPoll(child.pid);
    if (!taken) usleep(10000);
  }
  close(slave);
  return taken;
}

void Send(PtyChild& child, const std::string& bytes) {
  ASSERT_EQ(write(child.master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// Reads the rest and returns the child's exit status (-1: it did not end).
// The pty stays open for a look at its modes when keepOpen is set.
int Finish(PtyChild& child, bool keepOpen = false) {
  ReadUntil(child, std::string(1, '\0') + "never", 3.0);
  int status = 0;
  pid_t ended = 0;
  for (int i = 0; i < 300 && ended == 0; ++i) {
    ended = waitpid(child.pid, &status, WNOHANG);
    if (ended == 0) usleep(10000);
  }
  if (!keepOpen) close(child.master);
  if (ended == 0) {
    kill(child.pid, SIGKILL);
    waitpid(child.pid, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(TerminalOnPty, EveryByteOfTheGridGoesOutAsItsGlyph) {
  PtyChild child = Start(25, 80, [] {
    TextScreen screen;
    screen.SetColors(3, 1);
    // Bell, Esc and the other control codes are glyphs on the PC screen.
    screen.WriteText(std::string("\x07\x1b\x1a\x18 ") + "\xc4\xdb\xf6\xf9 MARK");
    Terminal terminal(screen);
    terminal.Present();
    return terminal.WaitKey() == "q" ? 0 : 1;
  });
  ASSERT_TRUE(ReadUntil(child, "MARK")) << child.output;
  Send(child, "q");
  EXPECT_EQ(Finish(child), 0);
  // U+2022 U+2190 U+2192 U+2191, then a line, a block, the division sign, a dot.
  EXPECT_NE(child.output.find("\u2022\u2190\u2192\u2191 \u2500\u2588\u00f7\u2219 MARK"),
            std::string::npos);
  EXPECT_EQ(child.output.find('\x07'), std::string::npos) << "a bell went out raw";
}

TEST(TerminalOnPty, ReadsWholeKeysAndSplitsThemForWaitKey) {
  PtyChild child = Start(25, 80, [] {
    TextScreen screen;
    Terminal terminal(screen, 0.25);
    std::string k;
    for (int i = 0; i < 40 && k.empty(); ++i) k = terminal.ReadKey();
    if (k != key::kDown) return 1;
    if (terminal.WaitKey() != std::string(1, '\0')) return 2;
    if (terminal.WaitKey() != std::string(1, static_cast<char>(72))) return 3;
    if (terminal.ReadKey() != "x") return 4;
    // Half an extended key is not a key of its own for ReadKey.
    if (terminal.WaitKey() != std::string(1, '\0')) return 5;
    if (terminal.ReadKey() != "\r") return 6;
    // Nothing typed: an empty key after a short wait.
    if (!terminal.ReadKey().empty()) return 7;
    screen.WriteText("READY");
    terminal.Present();
    // A lone Esc arrives as Esc once its short wait is over.
    if (terminal.WaitKey() != key::kEsc) return 8;
    return 0;
  });
  Send(child, "\x1b[B\x1bOAx\x1b[6~\r");
  ASSERT_TRUE(ReadUntil(child, "READY")) << child.output;
  Send(child, "\x1b");
  EXPECT_EQ(Finish(child), 0);
}

TEST(TerminalOnPty, TooSmallShowsSizesDropsKeysAndRepaintsWhenLargeEnough) {
  PtyChild child = Start(24, 80, [] {
    TextScreen screen;
    screen.WriteText("GRID TEXT");
    Terminal terminal(screen);
    return terminal.WaitKey() == "b" ? 0 : 1;
  });
  ASSERT_TRUE(ReadUntil(child, "it has   80 columns x 24 rows.")) << child.output;
  EXPECT_NE(child.output.find("It needs 80 columns x 25 rows"), std::string::npos);
  Send(child, "a");
  // The key is dropped while the terminal is too small, not kept for later.
  ASSERT_TRUE(WaitUntilTaken(child)) << child.output;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ASSERT_EQ(ioctl(child.master, TIOCSWINSZ, &size), 0);
  EXPECT_TRUE(ReadUntil(child, "GRID TEXT")) << child.output;
  Send(child, "b");
  EXPECT_EQ(Finish(child), 0);
}
}  // namespace

namespace {
bool LineModeOn(int fd) {
  termios modes{};
  return tcgetattr(fd, &modes) == 0 && (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0;
}

TEST(TerminalOnPty, GivesTheTerminalBackWhenAnExceptionLeavesIt) {
  PtyChild child = Start(25, 80, [] {
    TextScreen screen;
    try {
      Terminal terminal(screen);
      terminal.Present();
      if (LineModeOn(STDIN_FILENO)) return 1;
      throw std::runtime_error("unexpected");
    } catch (const std::runtime_error&) {
    }
    return LineModeOn(STDIN_FILENO) ? 0 : 2;
  });
  EXPECT_EQ(Finish(child), 0);
  // The alternate screen was left again.
  EXPECT_NE(child.output.rfind("\x1b[?1049l"), std::string::npos);
}

TEST(TerminalOnPty, GivesTheTerminalBackWhenTheProgramDies) {
  PtyChild child = Start(25, 80, [] {
    TextScreen screen;
    Terminal terminal(screen);
    terminal.Present();
    std::terminate();
    return 0;
  });
  ASSERT_EQ(Finish(child, true), 128 + SIGABRT);
  EXPECT_TRUE(LineModeOn(child.master));
  close(child.master);
  EXPECT_NE(child.output.rfind("\x1b[?1049l"), std::string::npos);
}
}  // namespace
