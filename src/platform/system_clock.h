// The real clock: the local date and time of this machine.
#pragma once

#include "records/machine.h"

class SystemClock : public Clock {
 public:
  std::string DateText() override;
  std::string TimeText() override;
  double SecondsSinceMidnight() override;
  void Sleep(double seconds) override;
};
