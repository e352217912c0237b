/*
 * Reads the local wall clock and formats it the way the PC showed it. Each reading method calls
 * Local, which takes one CLOCK_REALTIME reading and splits it into calendar fields plus the
 * nanosecond remainder. Sleep waits without reading the clock.
 */
#include "platform/system_clock.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {
struct LocalNow {
  std::tm fields{};
  long nanoseconds = 0;
};

LocalNow Local() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  LocalNow out;
  // localtime_r fills the caller's struct, so no shared static buffer is involved.
  localtime_r(&now.tv_sec, &out.fields);
  out.nanoseconds = now.tv_nsec;
  return out;
}
}  // namespace

std::string SystemClock::DateText() {
  std::tm t = Local().fields;
  char text[32];
  // tm_mon counts from 0 and tm_year from 1900, hence the +1 and +1900; the month comes first,
  // then the day.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
  return text;
}

std::string SystemClock::TimeText() {
  std::tm t = Local().fields;
  char text[32];
  // A leap second (60) is shown as 59, as the PC never had one.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.tm_hour, t.tm_min,
                t.tm_sec > 59 ? 59 : t.tm_sec);
  return text;
}

double SystemClock::SecondsSinceMidnight() {
  LocalNow now = Local();
  // For 13:05:30.25 this gives 13*3600 + 5*60 + 30 + 0.25 = 47130.25.
  return now.fields.tm_hour * 3600.0 + now.fields.tm_min * 60.0 + now.fields.tm_sec +
         static_cast<double>(now.nanoseconds) * 1e-9;
}

void SystemClock::Sleep(double seconds) {
  // Written as !(seconds > 0) so that NaN returns at once, as zero and negatives do.
  if (!(seconds > 0)) return;
  double whole = std::floor(seconds);
  timespec left{static_cast<time_t>(whole), static_cast<long>((seconds - whole) * 1e9)};
  // nanosleep writes the unslept remainder back into left, so after a signal the wait resumes only
  // for the time still owed; any other error ends it.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}
