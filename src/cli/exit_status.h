// What a command's exit status says, for every command alike.
#pragma once

namespace exit_status {
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;      // the printer or the disk failed
inline constexpr int kUsage = 2;       // unknown command or option, bad value, missing NAME
inline constexpr int kNoRecord = 3;    // no format of that name, or no data file
inline constexpr int kCannotDraw = 4;  // the format holds values no worksheet can be drawn from
}  // namespace exit_status
