// Reading the terminal: its bytes become PC key texts, and the signals that
// came meanwhile are taken in the program's own loop.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>

#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_internal.h"

using namespace terminal_internal;

namespace {
// A poll of the keyboard ends this long after the minute turns, so that the
// clock read on its return already shows the new minute.
constexpr double kPastTheMinute = 0.002;
// Keys beyond this many waiting are dropped (a runaway paste).
constexpr std::size_t kMaxQueuedKeys = 256;

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
}  // namespace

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

void Terminal::Wait(double seconds) {
  pollfd watched[2] = {{gTerminal, POLLIN, 0}, {gSignalPipe[0], POLLIN, 0}};
  int milliseconds = seconds < 0 ? -1 : static_cast<int>(std::ceil(seconds * 1000.0));
  int ready = poll(watched, 2, milliseconds);
  // Keys first: what was typed before a resize was typed at the old size.
  if (ready > 0 && (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) ReadInput();
  HandleSignals();
  Enqueue(decoder_.Expire(Now()));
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

void Terminal::Enqueue(const std::vector<std::string>& keys) {
  // Keys typed while the screen cannot be seen are not taken.
  if (tooSmall_) return;
  for (const std::string& k : keys) {
    if (keys_.size() < kMaxQueuedKeys) keys_.push_back(k);
  }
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
