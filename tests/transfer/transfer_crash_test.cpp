// Loads and backups of a data file of 10,000 formats, killed at random
// moments: the file written always holds one complete version.
#include <gtest/gtest.h>

#include "formats/crash_trials.h"
#include "formats/format_screens.h"
#include "screen/keys.h"
#include "transfer/transfer_data_file.h"

namespace {

constexpr std::int16_t kLoad = 1;
constexpr std::int16_t kBackup = 2;

// One copy over an existing file: the drive, yes to the copy, yes to the
// overwrite.
void Transfer(Machine& m, ScriptedKeyboard& keys, std::int16_t mode, const std::string& drive) {
  keys.Press({drive, "Y", "Y"});
  TransferDataFile(m, mode);
}

std::vector<CrashKind> Kinds() {
  return {
      // Drive A holds the type order and B the name order; loads from each in
      // turn change the local file between them.
      {"load",
       [](const std::filesystem::path& dir) {
         WriteBytes(dir / kFormatFileName, Large().byName);
         WriteBytes(dir / "a" / kFormatFileName, Large().byType);
         WriteBytes(dir / "b" / kFormatFileName, Large().byName);
       },
       [](Machine& m, ScriptedKeyboard& keys) {
         Transfer(m, keys, kLoad, "A");
         Transfer(m, keys, kLoad, "B");
       },
       kFormatFileName,
       {Large().byName, Large().byType}},
      // The local file is sorted one way and the other, each backed up to A.
      {"backup",
       [](const std::filesystem::path& dir) {
         WriteBytes(dir / kFormatFileName, Large().byName);
         WriteBytes(dir / "a" / kFormatFileName, Large().byName);
       },
       [](Machine& m, ScriptedKeyboard& keys) {
         SortFormatFile(m, SortKey::kType);
         Transfer(m, keys, kBackup, "A");
         SortFormatFile(m, SortKey::kName);
         Transfer(m, keys, kBackup, "A");
       },
       std::string("a/") + kFormatFileName,
       {Large().byName, Large().byType}},
  };
}

TEST(CrashSafety, KilledLoadsAndBackupsLeaveACompleteFile) {
  ExpectCompleteAfterKills(Kinds(), 19910307u);
}

}  // namespace
