// The real program on a pseudo-terminal of 80x25, timed from outside:
//  - from start to the first complete frame,
//  - CPU and bytes sent to the terminal while idle at the menu bar,
//  - CPU from a key to its finished frame.
// Usage: bench_terminal [PATH-TO-kalvor2]  (default: kalvor2 beside this program)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// CPU time of a process so far, in seconds (nanosecond accounting where the
// kernel keeps it).
double CpuSeconds(pid_t pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  unsigned long long ns = 0;
  if (schedstat >> ns) return static_cast<double>(ns) * 1e-9;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::vector<std::string> fields;
  std::string field;
  for (char c : text.substr(close + 2)) {
    if (c == ' ') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  return (std::stod(fields.at(11)) + std::stod(fields.at(12))) / ticks;
}

struct Child {
  pid_t pid = -1;
  int master = -1;
  std::string output;  // everything the program sent to the terminal
};

// Reads what the program sends for up to `seconds`; returns the bytes read.
std::size_t Drain(Child& child, double seconds) {
  std::size_t total = 0;
  auto end = Clock::now() +
             std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  for (;;) {
    double left = Seconds(Clock::now(), end);
    if (left <= 0) break;
    pollfd fd{child.master, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
    char buffer[4096];
    ssize_t n = read(child.master, buffer, sizeof buffer);
    if (n <= 0) break;
    child.output.append(buffer, static_cast<std::size_t>(n));
    total += static_cast<std::size_t>(n);
  }
  return total;
}

// Reads until the program has been quiet for `quiet` seconds; returns the time
// of the last byte.
Clock::time_point ReadBurst(Child& child, double quiet, double limit) {
  Clock::time_point last = Clock::now();
  auto end =
      last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit));
  while (Clock::now() < end) {
    pollfd fd{child.master, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(quiet * 1000)) <= 0) break;
    char buffer[4096];
    ssize_t n = read(child.master, buffer, sizeof buffer);
    if (n <= 0) break;
    child.output.append(buffer, static_cast<std::size_t>(n));
    last = Clock::now();
  }
  return last;
}

void Send(Child& child, const std::string& bytes) {
  ssize_t n = write(child.master, bytes.data(), bytes.size());
  (void)n;
}

int MinuteNow() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_hour * 60 + local.tm_min;
}
}  // namespace

int main(int argc, char** argv) {
  std::string program =
      argc > 1
          ? argv[1]
          : (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "kalvor2").string();
  program = std::filesystem::absolute(program).string();
  char dirTemplate[] = "/tmp/bench-terminal-XXXXXX";
  if (mkdtemp(dirTemplate) == nullptr) return 1;
  std::string dir = dirTemplate;

  Child child;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  Clock::time_point started = Clock::now();
  child.pid = forkpty(&child.master, nullptr, nullptr, &size);
  if (child.pid < 0) {
    std::perror("forkpty");
    return 1;
  }
  if (child.pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }

  // 1. Start to the first complete frame: the footer is the last row drawn;
  // the frame is complete when the burst that carries it ends.
  while (child.output.find("to exit") == std::string::npos) {
    if (Drain(child, 0.01) == 0 && Seconds(started, Clock::now()) > 5) {
      std::fprintf(stderr, "no frame from %s\n", program.c_str());
      kill(child.pid, SIGKILL);
      return 1;
    }
  }
  Clock::time_point frame = ReadBurst(child, 0.02, 1.0);
  std::size_t frameBytes = child.output.size();
  std::printf("start to first complete frame: %.1f ms (%zu bytes)\n",
              Seconds(started, frame) * 1000.0, frameBytes);

  // 2. Idle at the menu bar for 10 seconds, second by second.
  Drain(child, 1.0);
  double cpuBefore = CpuSeconds(child.pid);
  Clock::time_point idleStart = Clock::now();
  std::size_t quietSecondsWithBytes = 0;
  std::size_t quietSeconds = 0;
  std::string perSecond;
  for (int second = 0; second < 10; ++second) {
    int minuteBefore = MinuteNow();
    std::size_t bytes = Drain(child, 1.0);
    bool minuteChanged = MinuteNow() != minuteBefore;
    perSecond += " " + std::to_string(bytes) + (minuteChanged ? "*" : "");
    if (!minuteChanged) {
      ++quietSeconds;
      if (bytes > 0) ++quietSecondsWithBytes;
    }
  }
  double idleCpu = CpuSeconds(child.pid) - cpuBefore;
  double idleWall = Seconds(idleStart, Clock::now());
  std::printf("idle at the menu bar: %.3f%% of one core over %.1f s (%.2f ms CPU)\n",
              100.0 * idleCpu / idleWall, idleWall, idleCpu * 1000.0);
  std::printf("bytes to the terminal per idle second (* = the shown minute changed):%s\n",
              perSecond.c_str());
  std::printf("seconds without a minute change that sent bytes: %zu of %zu\n",
              quietSecondsWithBytes, quietSeconds);

  // 3. Key to finished frame: Right along the bar, Down to open a pull-down
  // and Up to close it. Idle CPU over the same time is taken off.
  struct KeyCase {
    const char* name;
    std::vector<std::string> keys;
  };
  const KeyCase kCases[] = {
      {"Right on the menu bar", {"\x1b[C"}},
      {"Down (open pull-down), Up (close it)", {"\x1b[B", "\x1b[A"}},
  };
  double idleRate = idleCpu / idleWall;
  for (const KeyCase& c : kCases) {
    const int kRounds = 100;
    double cpuStart = CpuSeconds(child.pid);
    Clock::time_point wallStart = Clock::now();
    int keys = 0;
    for (int i = 0; i < kRounds; ++i) {
      for (const std::string& k : c.keys) {
        Send(child, k);
        ReadBurst(child, 0.015, 1.0);
        ++keys;
      }
    }
    double cpu = CpuSeconds(child.pid) - cpuStart;
    double wall = Seconds(wallStart, Clock::now());
    double perKey = (cpu - idleRate * wall) / keys;
    std::printf("key to finished frame, %s: %.3f ms CPU per key (%d keys, %.1f ms CPU in all)\n",
                c.name, perKey * 1000.0, keys, cpu * 1000.0);
  }

  // Leave through the farewell screen.
  Send(child, "\x1b");
  Drain(child, 1.5);
  int status = 0;
  for (int i = 0; i < 50 && waitpid(child.pid, &status, WNOHANG) == 0; ++i) Drain(child, 0.1);
  if (waitpid(child.pid, &status, WNOHANG) == 0) {
    kill(child.pid, SIGTERM);
    waitpid(child.pid, &status, 0);
  }
  close(child.master);
  std::filesystem::remove_all(dir);
  return 0;
}
