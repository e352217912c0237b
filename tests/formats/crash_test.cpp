// Sorts, renames, deletes and overwrites of a data file of 10,000 formats,
// killed at random moments: KALVOR2.DAT always holds one complete version.
#include <gtest/gtest.h>

#include "crash_trials.h"
#include "formats/format_screens.h"

namespace {

void Rewrite(Machine& m, RewriteRule::Kind kind, const std::string& name,
             const std::string& newName = "", const WorksheetFormat& format = {}) {
  RewriteRule rule;
  rule.kind = kind;
  rule.name = name;
  rule.newName = newName;
  rule.format = format;
  RewriteFormatFile(m, rule);
}

// The large file with the line of one name made over by `change` (which
// takes and gives lines without their line end); an empty line leaves the
// record out.
std::string Changed(const std::string& name,
                    const std::function<std::string(const std::string&)>& change) {
  std::string bytes = Large().byName;
  const std::size_t at = bytes.find("\"" + name + "\"");
  const std::size_t end = bytes.find("\r\n", at);
  const std::string made = change(bytes.substr(at, end - at));
  return bytes.replace(at, end + 2 - at, made.empty() ? "" : made + "\r\n");
}

std::vector<CrashKind> Kinds() {
  const auto start = [](const std::filesystem::path& dir) {
    WriteBytes(dir / kFormatFileName, Large().byName);
  };
  const auto without = [](const std::string&) { return std::string(); };
  const auto renamed = [](const std::string& line) {
    return "\"R00042\"" + line.substr(NameItemEnd(line));
  };
  WorksheetFormat first = MakeFormat("F00042", "Division", 5, 3);
  WorksheetFormat second = MakeFormat("F00042", "Comparison", 3, 10);
  const auto as = [](const WorksheetFormat& format) {
    return [format](const std::string&) { return EncodeFormatLine(format); };
  };
  const std::string deleted = Changed("F00042", without);
  return {
      {"sort",
       start,
       [](Machine& m, ScriptedKeyboard&) {
         SortFormatFile(m, SortKey::kType);
         SortFormatFile(m, SortKey::kName);
       },
       kFormatFileName,
       {Large().byName, Large().byType}},
      {"rename",
       start,
       [](Machine& m, ScriptedKeyboard&) {
         Rewrite(m, RewriteRule::Kind::kRename, "F00042", "R00042");
         Rewrite(m, RewriteRule::Kind::kRename, "R00042", "F00042");
       },
       kFormatFileName,
       {Large().byName, Changed("F00042", renamed)}},
      {"delete",
       start,
       // The record goes, comes back at the end and is sorted into its
       // place again: two long rewrites, so that a kill finds the file in
       // either version as often.
       [](Machine& m, ScriptedKeyboard&) {
         Rewrite(m, RewriteRule::Kind::kDelete, "F00042");
         AppendFormat(m, MakeFormat("F00042"));
         SortFormatFile(m, SortKey::kName);
       },
       kFormatFileName,
       {Large().byName, deleted, deleted + Line(MakeFormat("F00042")),
        Changed("F00042", as(MakeFormat("F00042")))}},
      {"overwrite",
       start,
       [first, second](Machine& m, ScriptedKeyboard&) {
         Rewrite(m, RewriteRule::Kind::kOverwrite, "F00042", "", first);
         Rewrite(m, RewriteRule::Kind::kOverwrite, "F00042", "", second);
       },
       kFormatFileName,
       {Large().byName, Changed("F00042", as(first)), Changed("F00042", as(second))}},
  };
}

TEST(CrashSafety, KilledRewritesLeaveACompleteDataFile) {
  ExpectCompleteAfterKills(Kinds(), 20261212u);
}

}  // namespace
