#include "print/version_code.h"

#include <algorithm>

#include "problems/problem_core.h"

namespace {

// 22 letters and 8 digits: no 0 and O, no 1, I and L, and no U.
constexpr std::string_view kLetters = "ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::string_view kSymbols = "ABCDEFGHJKMNPQRSTVWXYZ23456789";
constexpr std::uint64_t kBase = kSymbols.size();
constexpr std::uint64_t kTail = kBase * kBase * kBase * kBase * kBase;
constexpr std::uint64_t kCodeCount = kLetters.size() * kTail;
// 10^12 microseconds are more than eleven days: no seed from the clock
// reaches the seeds of codes.
constexpr std::uint64_t kCodeSeedBase = 1000000000000ULL;

std::uint64_t Mixed(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

std::string CodeOfValue(std::uint64_t value) {
  std::string code(kVersionCodeLength, ' ');
  std::uint64_t tail = value % kTail;
  code[0] = kLetters[static_cast<std::size_t>(value / kTail)];
  for (std::size_t i = kVersionCodeLength - 1; i >= 1; --i) {
    code[i] = kSymbols[static_cast<std::size_t>(tail % kBase)];
    tail /= kBase;
  }
  return code;
}

std::uint64_t ValueOfCode(std::string_view code) {
  std::uint64_t value = kLetters.find(code[0]);
  for (std::size_t i = 1; i < kVersionCodeLength; ++i)
    value = value * kBase + kSymbols.find(code[i]);
  return value;
}

bool IsCodeSeed(std::uint64_t seed) {
  return seed >= kCodeSeedBase && seed - kCodeSeedBase < kCodeCount;
}

}  // namespace

std::uint64_t SeedOfCode(std::string_view code) { return kCodeSeedBase + ValueOfCode(code); }

std::optional<std::string> CodeOfSeed(std::uint64_t seed) {
  if (!IsCodeSeed(seed)) return std::nullopt;
  return CodeOfValue(seed - kCodeSeedBase);
}

std::optional<std::string> ParseVersionCode(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.size() != kVersionCodeLength) return std::nullopt;
  std::string code(text);
  for (char& c : code) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (kLetters.find(code[0]) == std::string_view::npos) return std::nullopt;
  for (char c : code) {
    if (kSymbols.find(c) == std::string_view::npos) return std::nullopt;
  }
  return code;
}

VersionCodes::VersionCodes(std::uint64_t jobSeed) {
  value_ = IsCodeSeed(jobSeed) ? jobSeed - kCodeSeedBase : Mixed(jobSeed) % kCodeCount;
}

std::string VersionCodes::Next() {
  if (!given_.empty()) {
    do {
      value_ = Mixed(value_ ^ 0x5851F42D4C957F2DULL) % kCodeCount;
    } while (std::find(given_.begin(), given_.end(), value_) != given_.end());
  }
  given_.push_back(value_);
  return CodeOfValue(value_);
}

// ---- Sheet codes ----

namespace {

// The room of eight characters: a letter, six symbols, then the check
// character, which carries nothing of its own.
constexpr std::uint64_t kSheetRoom = kLetters.size() * kTail * kBase;

// The canonical settings, distinct aside, in a fixed order: a code holds the
// place of its settings here. The order may only ever grow at its end.
std::vector<SheetSettings> MakeSettingsTable() {
  std::vector<SheetSettings> table;
  for (const DenominatorChoice denominators :
       {DenominatorChoice::kAny, DenominatorChoice::kLike, DenominatorChoice::kUnlike}) {
    // Improper fractions allowed, whole numbers too; no whole numbers; proper.
    for (int kind = 0; kind < 3; ++kind) {
      const bool proper = kind == 2;
      // The form and the mixed sides: plain with none, left, right or both;
      // then the missing-number form.
      for (int look = 0; look < 5; ++look) {
        if (proper && look != 0 && look != 4) continue;
        for (std::int16_t pages = 1; pages <= 5; ++pages) {
          SheetSettings s;
          s.choices = {denominators, proper, kind == 1};
          s.missingNumber = look == 4;
          s.mixedLeft = look == 1 || look == 3;
          s.mixedRight = look == 2 || look == 3;
          s.pages = pages;
          table.push_back(s);
        }
      }
    }
  }
  return table;
}

const std::vector<SheetSettings>& SettingsTable() {
  static const std::vector<SheetSettings> table = MakeSettingsTable();
  return table;
}

// The room is shared out in kinds, one after another: each holds every
// settings of the table (a review kind only those of one page), with its own
// number of seeds, and a check of 8 bits for each. What lies behind the last
// kind is kept for the kinds to come: 334525824 values.
struct CodeKind {
  bool distinct;
  bool review;
  std::uint32_t seeds;
  std::uint64_t seedOffset;  // where its seeds start among the drawing seeds
};
constexpr CodeKind kKinds[] = {
    {false, false, 1U << 18, 0},
    {true, false, 1U << 16, 1U << 18},
    {false, true, 1U << 15, (1U << 18) + (1U << 16)},
    {true, true, 1U << 15, (1U << 18) + (1U << 16) + (1U << 15)},
};
constexpr std::uint64_t kCheckValues = 256;
// The drawing seeds of sheet codes: above the short codes' seeds.
constexpr std::uint64_t kSheetSeedBase = 2000000000000ULL;
// The table holds every settings for 1 to 5 pages, the pages innermost.
constexpr std::uint64_t kPageCounts = 5;

std::uint64_t SettingsCount(const CodeKind& kind) {
  return kind.review ? SettingsTable().size() / kPageCounts : SettingsTable().size();
}

std::uint64_t KindSize(const CodeKind& kind) {
  return SettingsCount(kind) * kind.seeds * kCheckValues;
}

const CodeKind& KindOf(const SheetSettings& settings) {
  return kKinds[(settings.review ? 2 : 0) + (settings.distinct ? 1 : 0)];
}

// The order of the values is shuffled (an affine map of the room onto
// itself), so that neighbouring seeds and settings give codes that look
// nothing alike. kScale has no factor in common with the room (2, 3, 5, 11).
constexpr std::uint64_t kScale = 9999999967ULL;
constexpr std::uint64_t kShift = 5151515151ULL;

// a * b mod m for a, b below m < 2^34, in 64 bits: b is taken 17 bits at a
// time, so no product passes 2^52.
constexpr std::uint64_t MulMod(std::uint64_t a, std::uint64_t b, std::uint64_t m) {
  const std::uint64_t high = (a * (b >> 17)) % m;
  return ((high << 17) % m + a * (b & 0x1FFFFU)) % m;
}

constexpr std::uint64_t InverseModulo(std::uint64_t a, std::uint64_t m) {
  std::int64_t t = 0;
  std::int64_t newT = 1;
  auto r = static_cast<std::int64_t>(m);
  auto newR = static_cast<std::int64_t>(a);
  while (newR != 0) {
    const std::int64_t q = r / newR;
    const std::int64_t nextT = t - q * newT;
    t = newT;
    newT = nextT;
    const std::int64_t nextR = r - q * newR;
    r = newR;
    newR = nextR;
  }
  return static_cast<std::uint64_t>(t < 0 ? t + static_cast<std::int64_t>(m) : t);
}
static_assert(kSheetRoom < (std::uint64_t{1} << 34));
constexpr std::uint64_t kUnscale = InverseModulo(kScale % kSheetRoom, kSheetRoom);
static_assert(MulMod(kScale % kSheetRoom, kUnscale, kSheetRoom) == 1);

std::uint64_t Shuffled(std::uint64_t value) {
  return (MulMod(value, kScale % kSheetRoom, kSheetRoom) + kShift) % kSheetRoom;
}

std::uint64_t Unshuffled(std::uint64_t value) {
  return MulMod((value + kSheetRoom - kShift % kSheetRoom) % kSheetRoom, kUnscale, kSheetRoom);
}

// A totally anti-symmetric quasigroup of order 30 with zeros on its
// diagonal, for the check character: the direct product of one of order 3
// (x * y = 2x + y mod 3) and one of order 10. Both keep the property, and so
// does their product, which is how an order with no construction of its own
// (30 = 2 mod 4) gets one.
constexpr int kDamm10[10][10] = {
    {0, 3, 1, 7, 5, 9, 8, 6, 4, 2}, {7, 0, 9, 2, 1, 5, 4, 8, 6, 3}, {4, 2, 0, 6, 8, 7, 1, 3, 5, 9},
    {1, 7, 5, 0, 9, 8, 3, 4, 2, 6}, {6, 1, 2, 3, 0, 4, 5, 9, 7, 8}, {3, 6, 7, 4, 2, 0, 9, 5, 8, 1},
    {5, 8, 6, 9, 7, 2, 0, 1, 3, 4}, {8, 9, 4, 5, 3, 6, 2, 0, 1, 7}, {9, 4, 3, 8, 6, 1, 7, 2, 0, 5},
    {2, 5, 8, 1, 4, 3, 6, 7, 9, 0},
};

std::string CanonicalText(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string code(text);
  for (char& c : code) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return code;
}

// A mix of 64 bits kept in one byte: the check of what was fed to it.
class CheckSum {
 public:
  void Add(std::uint64_t value) { h_ = Mixed(h_ ^ value); }
  void Add(std::string_view text) {
    Add(text.size());
    for (const char c : text) Add(static_cast<unsigned char>(c));
  }
  void Add(const WorksheetFormat& format) {
    Add(format.problemType);
    Add(static_cast<std::uint64_t>(format.acrossCount));
    Add(static_cast<std::uint64_t>(format.downCount));
    // The ranges by their values: a blank before a digit changes no problem.
    const RangeLimits limits = RangeLimitsOf(format);
    for (std::size_t i = 1; i <= 4; ++i) {
      Add(static_cast<std::uint64_t>(format.digits[i]));
      Add(static_cast<std::uint64_t>(limits.lo[i]));
      Add(static_cast<std::uint64_t>(limits.hi[i]));
    }
  }
  std::uint8_t Byte() const { return static_cast<std::uint8_t>(Mixed(h_) >> 56); }

 private:
  std::uint64_t h_ = 0x4B414C564F52ULL;
};

}  // namespace

int DammCheckStep(int interim, int symbol) {
  return 10 * ((2 * (interim / 10) + symbol / 10) % 3) + kDamm10[interim % 10][symbol % 10];
}

SheetSettings CanonicalSettings(SheetSettings settings) {
  // Distinct problems are one of the job's choices and a kind of code: the
  // code holds them as its kind.
  settings.distinct = settings.distinct || settings.choices.distinct;
  settings.choices.distinct = false;
  if (settings.choices.properOnly) {
    settings.choices.noWhole = false;
    settings.mixedLeft = false;
    settings.mixedRight = false;
  }
  if (settings.missingNumber) {
    settings.mixedLeft = false;
    settings.mixedRight = false;
  }
  if (settings.review) settings.pages = 1;
  return settings;
}

std::uint32_t SheetSeedCount(const SheetSettings& settings) { return KindOf(settings).seeds; }

std::string SheetCodeText(const SheetCode& code) {
  const CodeKind& kind = KindOf(code.settings);
  std::uint64_t start = 0;
  for (const CodeKind& k : kKinds) {
    if (&k == &kind) break;
    start += KindSize(k);
  }
  SheetSettings plain = CanonicalSettings(code.settings);
  plain.distinct = false;
  plain.review = false;
  const std::vector<SheetSettings>& table = SettingsTable();
  auto place =
      static_cast<std::uint64_t>(std::find(table.begin(), table.end(), plain) - table.begin());
  if (kind.review) place /= kPageCounts;
  const std::uint64_t value =
      start +
      ((place * kind.seeds + code.seedNumber % kind.seeds) * kCheckValues + code.formatCheck);
  std::uint64_t shuffled = Shuffled(value);
  std::string text(kSheetCodeLength, ' ');
  for (std::size_t i = kSheetCodeLength - 1; i-- > 1;) {
    text[i] = kSymbols[static_cast<std::size_t>(shuffled % kBase)];
    shuffled /= kBase;
  }
  text[0] = kLetters[static_cast<std::size_t>(shuffled)];
  int interim = 0;
  for (std::size_t i = 0; i + 1 < kSheetCodeLength; ++i) {
    interim = DammCheckStep(interim, static_cast<int>(kSymbols.find(text[i])));
  }
  // The diagonal is all zeros: the symbol that brings the interim to 0 is
  // the interim itself.
  text.back() = kSymbols[static_cast<std::size_t>(interim)];
  return text;
}

SheetCodeReading ReadSheetCode(std::string_view typed) {
  const std::string text = CanonicalText(typed);
  if (text.size() != kSheetCodeLength || text[0] < 'A' || text[0] > 'Z') return {};
  SheetCodeReading reading;
  for (const char c : text) {
    if (kSymbols.find(c) == std::string_view::npos) {
      reading.refusal =
          std::string("no code holds \"") + c + "\" (codes have no 0, O, 1, I, L or U, nor signs)";
      return reading;
    }
  }
  if (kLetters.find(text[0]) == std::string_view::npos) {
    reading.refusal = "no code starts with \"" + text.substr(0, 1) + "\"";
    return reading;
  }
  int interim = 0;
  for (const char c : text) interim = DammCheckStep(interim, static_cast<int>(kSymbols.find(c)));
  if (interim != 0) {
    reading.refusal = "its check character does not fit (a character mistyped, or two swapped)";
    return reading;
  }
  std::uint64_t shuffled = kLetters.find(text[0]);
  for (std::size_t i = 1; i + 1 < kSheetCodeLength; ++i) {
    shuffled = shuffled * kBase + kSymbols.find(text[i]);
  }
  std::uint64_t value = Unshuffled(shuffled);
  for (const CodeKind& kind : kKinds) {
    if (value >= KindSize(kind)) {
      value -= KindSize(kind);
      continue;
    }
    SheetCode code;
    code.formatCheck = static_cast<std::uint8_t>(value % kCheckValues);
    value /= kCheckValues;
    code.seedNumber = static_cast<std::uint32_t>(value % kind.seeds);
    const std::uint64_t place = value / kind.seeds;
    code.settings =
        SettingsTable()[static_cast<std::size_t>(kind.review ? place * kPageCounts : place)];
    code.settings.distinct = kind.distinct;
    code.settings.review = kind.review;
    reading.code = code;
    return reading;
  }
  reading.refusal = "it is a kind of code that this version of the program does not print";
  return reading;
}

std::uint64_t DrawSeedOfSheetCode(const SheetCode& code) {
  const CodeKind& kind = KindOf(code.settings);
  return kSheetSeedBase + kind.seedOffset + code.seedNumber % kind.seeds;
}

std::uint8_t FormatCheck(const WorksheetFormat& format) {
  CheckSum sum;
  sum.Add(format);
  return sum.Byte();
}

std::uint8_t FormatsCheck(std::span<const WorksheetFormat> formats, int each) {
  CheckSum sum;
  sum.Add("review");
  sum.Add(static_cast<std::uint64_t>(each));
  sum.Add(formats.size());
  for (const WorksheetFormat& format : formats) sum.Add(format);
  return sum.Byte();
}

SheetCodes::SheetCodes(std::uint64_t jobSeed, const SheetSettings& settings,
                       std::uint8_t formatCheck) {
  code_.settings = CanonicalSettings(settings);
  code_.formatCheck = formatCheck;
  // The seed a version's "seed S" line told starts the chain at that
  // version, as its code does.
  const CodeKind& kind = KindOf(code_.settings);
  const std::uint64_t first = kSheetSeedBase + kind.seedOffset;
  code_.seedNumber =
      static_cast<std::uint32_t>(jobSeed >= first && jobSeed - first < kind.seeds
                                     ? jobSeed - first
                                     : Mixed(jobSeed) % SheetSeedCount(code_.settings));
}

SheetCodes::SheetCodes(const SheetCode& first) : code_(first) {
  code_.settings = CanonicalSettings(first.settings);
}

SheetCode SheetCodes::Next() {
  const std::uint32_t seeds = SheetSeedCount(code_.settings);
  if (started_) {
    std::uint64_t value = code_.seedNumber;
    do {
      value = Mixed(value ^ 0x5851F42D4C957F2DULL) % seeds;
    } while (std::find(given_.begin(), given_.end(), value) != given_.end());
    code_.seedNumber = static_cast<std::uint32_t>(value);
  }
  started_ = true;
  given_.push_back(code_.seedNumber);
  return code_;
}
