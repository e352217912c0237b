// The oracle: prints random jobs through the program's command line (one in
// six a review sheet of formats it saves first), reads
// every PDF back with poppler and checks what a reader sees with arithmetic
// of its own: every key's answer equals its problem, every worked step equals
// the one before and ends in lowest terms, problems are numbered in reading
// order and each sheet's Score total counts them, the code on a version's
// pages reprints them, and the export's question k is problem k.
//
//   oracle --program PATH [--jobs N] [--seed S] [--threads T] [--plant FAULT]
//
// --plant doctors what the oracle reads, to show that it would catch the
// fault: key-off-by-one (one key answer 1 more), wrong-denominator (one
// worked step's denominator 1 more), code-loses-choice (the reprint made
// without one of the job's choices). With --plant the oracle succeeds only
// when it caught the fault.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "exact.h"
#include "pdf_words.h"
#include "sheet_reading.h"

namespace {

namespace fs = std::filesystem;

// The fault to plant in what the oracle reads. kNone checks the program's PDFs as printed.
enum class Plant { kNone, kKeyOffByOne, kWrongDenominator, kCodeLosesChoice };

// One print job as RandomJob draws it, turned into command-line arguments by PrintArgs. Only slots
// 1 to 4 of digits, lo and hi are written and read here. mixed and denominators index kMixed and
// kDenominators, in their order. versions 0 means a single sheet without class-set codes.
struct Job {
  std::string type;
  int across = 4, down = 5;
  int digits[5] = {0, 1, 1, 1, 1};
  int lo[5] = {}, hi[5] = {};
  int pages = 1;
  bool missing = false;
  int mixed = 0;         // none, left, right, both
  int denominators = 0;  // any, like, unlike
  bool proper = false, noWhole = false, distinct = false;
  bool modern = false, worked = false;
  int versions = 0;
  bool keysEnd = false;
  std::uint64_t seed = 0;
  // A review sheet: the formats of its sections (their type, layout, digits
  // and ranges), saved as s1, s2, ..., and the problems from each.
  std::vector<Job> sections;
  // Problems per section of a review. It is 0 for a single-format job, and TypeAt then returns the
  // job's one type throughout.
  int each = 0;
};

// The operation of problem k (from 0) of a version.
std::string TypeAt(const Job& j, std::size_t k) {
  // A plain job, or one with no per-section count, has one operation for every problem.
  if (j.sections.empty() || j.each <= 0) return j.type;
  // Sections come in blocks of each problems, and an index past the last block is held to the last
  // section. Example: with each 5 and 3 sections, k 12 gives 12 / 5 = 2, the third section, and k
  // 17 gives 3, which is clamped to 2.
  return j.sections[std::min(k / static_cast<std::size_t>(j.each), j.sections.size() - 1)].type;
}

// Review formats are saved under s1, s2 and so on. OneJob saves them by this name and PrintArgs
// prints them by it, so both go through here.
std::string SectionName(std::size_t k) { return "s" + std::to_string(k + 1); }

// RandomJob picks from these by index 0 to 4, so their order is part of how a seed maps to jobs.
const char* const kTypes[] = {"addition", "subtraction", "multiplication", "division",
                              "comparison"};
const char* const kMixed[] = {"none", "left", "right", "both"};
const char* const kDenominators[] = {"any", "like", "unlike"};

// Builds the arguments that fix a format: digits as four comma-joined counts, ranges as four lo-hi
// pairs (e.g. "1,2,1,1" and "1-9,10-99,3-7,1-9"). save takes the same arguments, which is why
// OneJob reuses this for saving a format.
std::vector<std::string> FormatArgs(const Job& j) {
  std::string digits, ranges;
  for (int k = 1; k <= 4; ++k) {
    digits += (k > 1 ? "," : "") + std::to_string(j.digits[k]);
    ranges += (k > 1 ? "," : "") + std::to_string(j.lo[k]) + "-" + std::to_string(j.hi[k]);
  }
  return {"--type",   j.type,
          "--across", std::to_string(j.across),
          "--down",   std::to_string(j.down),
          "--digits", digits,
          "--ranges", ranges};
}

// The choices, passed to print and to export alike. --denominators is always present; the three
// flags appear only when set. The code-loses-choice plant later finds and strips these same
// literal strings.
std::vector<std::string> ChoiceArgs(const Job& j) {
  std::vector<std::string> a{"--denominators", kDenominators[j.denominators]};
  if (j.proper) a.emplace_back("--proper");
  if (j.noWhole) a.emplace_back("--no-whole");
  if (j.distinct) a.emplace_back("--distinct");
  return a;
}

// A plain job names its format inline, while a review names its saved sections and passes --each
// where a plain job passes --pages. --force is always added. --versions and --keys are added only
// for a class set.
std::vector<std::string> PrintArgs(const Job& j, const std::string& output) {
  std::vector<std::string> a{"print"};
  if (j.sections.empty()) {
    for (const std::string& s : FormatArgs(j)) a.push_back(s);
  } else {
    for (std::size_t k = 0; k < j.sections.size(); ++k) a.push_back(SectionName(k));
  }
  for (const std::string& s : ChoiceArgs(j)) a.push_back(s);
  const std::vector<std::string> rest{j.sections.empty() ? "--pages" : "--each",
                                      std::to_string(j.sections.empty() ? j.pages : j.each),
                                      "--form",
                                      j.missing ? "missing" : "plain",
                                      "--mixed",
                                      kMixed[j.mixed],
                                      "--style",
                                      j.modern ? "modern" : "classic",
                                      "--answers",
                                      j.worked ? "worked" : "plain",
                                      "--seed",
                                      std::to_string(j.seed),
                                      "--output",
                                      output,
                                      "--force"};
  a.insert(a.end(), rest.begin(), rest.end());
  if (j.versions > 0) {
    a.insert(a.end(),
             {"--versions", std::to_string(j.versions), "--keys", j.keysEnd ? "end" : "after"});
  }
  return a;
}

// Text of a command for the failure report. It joins the arguments with single spaces and quotes
// none of them.
std::string Command(const std::vector<std::string>& args) {
  std::string c = "kalvor2";
  for (const std::string& a : args) c += " " + a;
  return c;
}

// Draws one job. Each pick consumes the shared source, so adding, removing or reordering a pick
// changes every later job drawn for a given --seed.
Job RandomJob(std::mt19937_64& r) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(r); };
  Job j;
  j.type = kTypes[pick(0, 4)];
  j.across = pick(3, 5);
  j.down = pick(3, 10);
  for (int k = 1; k <= 4; ++k) {
    // About 3 slots in 10 get two digits.
    j.digits[k] = pick(0, 9) < 3 ? 2 : 1;
    const int low = j.digits[k] == 2 ? 10 : 1;
    const int high = j.digits[k] == 2 ? 99 : 9;
    // The low end is drawn either from the digits' floor alone or up to the middle of their span,
    // and the high end from there up. Example: two digits give lo in 10..10 or 10..54, then hi in
    // lo..99, so lo never exceeds hi.
    j.lo[k] = pick(low, pick(0, 1) == 0 ? low : (low + high) / 2);
    j.hi[k] = pick(j.lo[k], high);
  }
  // Seven jobs in ten are one page; the rest are 2 or 3 pages.
  j.pages = pick(0, 9) < 7 ? 1 : pick(2, 3);
  const bool twoDigits = j.digits[1] + j.digits[2] + j.digits[3] + j.digits[4] > 4;
  // The missing-number form is never drawn for a comparison, or for five across when any slot has
  // two digits (a digit total above 4). MakeReview applies the same test to each section.
  j.missing = j.type != "comparison" && !(j.across == 5 && twoDigits) && pick(0, 9) < 3;
  j.mixed = pick(0, 3);
  // Six in ten use any denominators; the rest pick like or unlike evenly.
  j.denominators = pick(0, 9) < 6 ? 0 : pick(1, 2);
  j.proper = pick(0, 9) < 2;
  j.noWhole = pick(0, 9) < 2;
  j.distinct = pick(0, 9) < 2;
  j.modern = pick(0, 9) < 6;
  j.worked = pick(0, 1) == 1;
  // Two jobs in ten are class sets of 1 to 3 versions.
  j.versions = pick(0, 9) < 2 ? pick(1, 3) : 0;
  j.keysEnd = pick(0, 1) == 1;
  // The job's own seed also drives MakeReview, the review test (seed % 6), the reprinted version
  // (seed % versions) and the export test (seed % 4).
  j.seed = std::uniform_int_distribution<std::uint64_t>(0, 999999999)(r);
  return j;
}

// Makes the job a review of 2 to 4 formats of its own, drawn from a source
// of its own seed, so that the jobs drawn after it stay as they were.
void MakeReview(Job& j) {
  // The review depends on j.seed alone, so the same job seed always gives the same sections.
  std::mt19937_64 r(j.seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(r); };
  const int count = pick(2, 4);
  // The per-section count is 13 to 40 one time in four, and 1 to 12 otherwise.
  j.each = pick(0, 3) == 0 ? pick(13, 40) : pick(1, 12);
  for (int k = 0; k < count; ++k) {
    // Each section is a whole random job. Later code reads only its format fields, through
    // FormatArgs when saving and its type through TypeAt.
    const Job s = RandomJob(r);
    const bool twoDigits = s.digits[1] + s.digits[2] + s.digits[3] + s.digits[4] > 4;
    // The missing-number form is refused for a format that does not offer it.
    if (s.type == "comparison" || (s.across == 5 && twoDigits)) j.missing = false;
    j.sections.push_back(s);
  }
  // Reviews always print in the modern style.
  j.modern = true;
  j.pages = 1;
}

// Runs the program in dir; its status, its standard output and error.
struct Ran {
  int status = -1;
  std::string out, err;
};

// Reads the whole file as bytes. A file that cannot be opened yields an empty string.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Forks, points the child's standard output and error at two files in dir, changes into dir and
// execs the program, then waits and reads both files back. Each call truncates the same two file
// names, so calls sharing a dir must not overlap. main gives each thread its own dir for this
// reason.
Ran Run(const std::string& program, const fs::path& dir, const std::vector<std::string>& args) {
  const fs::path out = dir / "stdout.txt";
  const fs::path err = dir / "stderr.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    // Plain descriptors: the parent's stdio buffers stay untouched.
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The files are opened before chdir, so their paths are resolved against the parent's working
    // directory.
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Any failure before exec, and a failed exec, leave through _exit(127). This runs no
    // destructors and flushes none of the stdio buffers copied from the parent.
    if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || chdir(dir.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  Ran ran;
  int st = 0;
  waitpid(pid, &st, 0);
  // A death by signal is reported as 128 plus the signal number, so it can never read as status 0
  // or as the program's own small refusal codes.
  ran.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  ran.out = Slurp(out);
  ran.err = Slurp(err);
  return ran;
}

// ---- What the sheets show ----

struct Problem {
  Q a, b;               // the two fractions (b unknown in the missing-number form)
  std::int64_t d2 = 0;  // the missing form: the denominator under the box
  Q result;             // the missing form: the result printed on the sheet
};

// Everything read for one class-set version, keyed by its code. The code is empty when a page
// shows none. problems and problemTokens grow together, one entry per problem. keyEntries is
// indexed by key number minus 1 and may hold empty slots left by a resize.
struct Version {
  std::string code;
  std::vector<Problem> problems;
  std::vector<std::vector<Tok>> problemTokens;  // as read, for the reprint
  std::vector<std::vector<Tok>> keyEntries;     // the key's entries by number
  bool workedKeyClassic = false;
};

// The least room between a mixed number's whole part and its fraction, in
// heights of its type: a reader must see two numbers, not one ("11 2/4",
// never "112/4").
constexpr double kWholeGap = 0.15;

// A problem label such as "12.". A new regex is built on each call.
bool IsLabel(const std::string& t) { return std::regex_match(t, std::regex("[0-9]+\\.")); }
// A version code is an uppercase letter followed by five or seven more uppercase letters or digits
// 2 to 9. "ANSWER" fits that shape, so it is excluded by name.
bool IsCode(const std::string& t) {
  return std::regex_match(t, std::regex("[A-Z][A-Z2-9]{5}([A-Z2-9]{2})?")) && t != "ANSWER" &&
         t != "SHEET";
}

struct Failures {
  std::vector<std::string> list;
  void Add(const std::string& s) { list.push_back(s); }
};

// Compares with Q's cross-multiplying operator<, so equal values in different forms, such as 1/2
// and 2/4, give "=".
std::string Sign(Q a, Q b) { return a < b ? "<" : (b < a ? ">" : "="); }

// Any type other than addition, subtraction or multiplication is treated as division. Every caller
// handles comparison before it gets here.
Q Apply(const std::string& type, Q a, Q b) {
  if (type == "addition") return a + b;
  if (type == "subtraction") return a - b;
  if (type == "multiplication") return a * b;
  return a / b;
}

// The value of "?" in a op ?/d = r.
std::optional<std::int64_t> MissingNumber(const std::string& type, const Problem& p) {
  // Solves the printed equation for the whole fraction ?/d2 first, and only then recovers the
  // numerator.
  Q x;  // ?/d
  if (type == "addition")
    x = p.result - p.a;
  else if (type == "subtraction")
    x = p.a - p.result;
  else if (type == "multiplication")
    x = p.result / p.a;
  else
    x = p.a / p.result;
  // Multiplying by d2 turns ?/d2 into ?. Example: 1/4 + ?/8 = 5/8 gives x = 5/8 - 1/4 = 3/8, and
  // 3/8 times 8 is 3. A value that is not whole, or is below 1, means no answer.
  const Q n = x * Q::Make(p.d2, 1);
  if (!n.Whole() || n.n < 1) return std::nullopt;
  return n.n;
}

// A whole value must print as a plain number token. A value above 1 must print as a mixed token
// whose b is below its c with b/c already reduced. Anything else must be a fraction token already
// in lowest terms. Example: 7/4 passes only as 1 3/4; a fraction token 6/8 fails because Make(6,
// 8) has d 4, not 8.
bool LowestAndShaped(const Tok& t) {
  const Q v = t.Value();
  if (v.Whole()) return t.kind == TokKind::kNumber;
  if (v.n > v.d) return t.kind == TokKind::kMixed && t.b < t.c && Q::Make(t.b, t.c).d == t.c;
  return t.kind == TokKind::kFraction && Q::Make(t.a, t.b).d == t.b;
}

// The value of a chunk: one value, or two with an operation between.
std::optional<Q> ChunkValue(const std::vector<Tok>& c) {
  // A fraction, product or mixed token with a zero in any of the parts tested here makes the chunk
  // unreadable before any Value is taken.
  for (const Tok& t : c) {
    if ((t.kind == TokKind::kFraction && t.b == 0) ||
        (t.kind == TokKind::kProduct && t.f[2] * t.f[3] == 0) ||
        (t.kind == TokKind::kMixed && t.c == 0)) {
      return std::nullopt;
    }
  }
  // A single token that is a value, other than the ? box, stands for itself.
  if (c.size() == 1 && c[0].IsValue() && c[0].kind != TokKind::kMissing) return c[0].Value();
  // Three tokens must be value, sign, value. Division by a zero value, or a sign other than + - x
  // div, falls through to nullopt.
  if (c.size() == 3 && c[0].IsValue() && c[2].IsValue() && c[1].kind == TokKind::kSign &&
      c[0].kind != TokKind::kMissing && c[2].kind != TokKind::kMissing) {
    const std::string& s = c[1].sign;
    if (s == "+") return c[0].Value() + c[2].Value();
    if (s == "-") return c[0].Value() - c[2].Value();
    if (s == "x") return c[0].Value() * c[2].Value();
    if (s == "div" && c[2].Value().n != 0) return c[0].Value() / c[2].Value();
  }
  return std::nullopt;
}

// Splits at every sign token equal to sign and drops those tokens. The result always has at least
// one part; a leading, trailing or doubled sign yields an empty part. Example: "1/2 + 1/4 = 3/4"
// split on "=" gives [1/2 + 1/4] and [3/4].
std::vector<std::vector<Tok>> SplitOn(const std::vector<Tok>& toks, const std::string& sign) {
  std::vector<std::vector<Tok>> parts(1);
  for (const Tok& t : toks) {
    if (t.kind == TokKind::kSign && t.sign == sign) {
      parts.emplace_back();
    } else {
      parts.back().push_back(t);
    }
  }
  return parts;
}

// Checks the steps of an equation: each chunk equals `value`, the first is
// the problem (a, b), the last stands in lowest terms, in its shape.
void CheckEquation(const std::vector<Tok>& steps, Q a, Q b, Q value, bool modern,
                   const std::string& where, Failures& f) {
  const std::vector<std::vector<Tok>> chunks = SplitOn(steps, "=");
  // A working needs two chunks or more. A lone three-token chunk also passes this gate, but it
  // then fails the last-step test below, since that needs one token.
  if (chunks.size() < 2 && !(chunks.size() == 1 && chunks[0].size() == 3)) {
    f.Add(where + ": no steps: " + TokensText(steps));
    return;
  }
  // Each chunk must equal value. The first mismatch is reported and ends the check, so the start
  // and end tests below run only on a working whose every step agrees.
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    const std::optional<Q> v = ChunkValue(chunks[i]);
    if (!v || !(*v == value)) {
      f.Add(where + ": step " + std::to_string(i + 1) + " \"" + TokensText(chunks[i]) +
            "\" is not " + value.Text() + " in \"" + TokensText(steps) + "\"");
      return;
    }
  }
  const std::vector<Tok>& first = chunks.front();
  // The first chunk is compared by value, not form, so a working that starts 2/4 + 1/3 matches a
  // problem read as 1/2 + 1/3.
  if (first.size() != 3 || !(first[0].Value() == a) || !(first[2].Value() == b)) {
    f.Add(where + ": the working does not start with the problem: " + TokensText(steps));
  }
  const std::vector<Tok>& last = chunks.back();
  if (last.size() != 1 || !LowestAndShaped(last[0])) {
    f.Add(where + ": the last step is not in lowest terms and shape: " + TokensText(last));
  }
  // Only the modern style is held to the gap, which must be at least kWholeGap times the whole
  // part's height; for example, 0.15 x 10 = 1.5 for a whole part 10 high.
  if (modern) {
    for (const Tok& t : steps) {
      if (t.kind == TokKind::kMixed && t.wholeGap < kWholeGap * t.wholeHeight) {
        f.Add(where + ": the whole part of " + t.Text() + " touches its fraction (" +
              std::to_string(t.wholeGap) + " pt)");
      }
    }
  }
}

// Any of the joints between the parts of a working.
bool IsJoint(const Tok& t) {
  return t.kind == TokKind::kSign && (t.sign == ":" || t.sign == "," || t.sign == "->");
}

// Checks one worked answer in one of three shapes. A comparison has three parts. A plain problem
// is one equation from the problem to its value. The missing form states ? first and then works
// the problem through with it.
void CheckWorked(const std::string& type, bool missingForm, const Problem& p,
                 const std::vector<Tok>& toks, bool modern, const std::string& where, Failures& f) {
  if (type == "comparison") {
    // Joints and "so" split the working. Empty parts are not opened, so two separators in a row
    // still count as one.
    std::vector<std::vector<Tok>> parts(1);
    for (const Tok& t : toks) {
      if (IsJoint(t) || (t.kind == TokKind::kSign && t.sign == "so")) {
        if (!parts.back().empty()) parts.emplace_back();
      } else {
        parts.back().push_back(t);
      }
    }
    const std::string sign = Sign(p.a, p.b);
    // The middle part must be the two fractions rewritten as fraction tokens with the same b,
    // equal in value to a and b and carrying the true sign. The third part's middle token must
    // carry the same sign.
    if (parts.size() != 3 || parts[1].size() != 3 || parts[2].size() != 3) {
      f.Add(where + ": a comparison's working is not three parts: " + TokensText(toks));
      return;
    }
    const std::vector<Tok>& common = parts[1];
    if (!(common[0].Value() == p.a) || !(common[2].Value() == p.b) ||
        common[0].kind != TokKind::kFraction || common[2].kind != TokKind::kFraction ||
        common[0].b != common[2].b || common[1].sign != sign || parts[2][1].sign != sign) {
      f.Add(where + ": wrong comparison working (" + sign + "): " + TokensText(toks));
    }
    return;
  }
  if (!missingForm) {
    CheckEquation(toks, p.a, p.b, Apply(type, p.a, p.b), modern, where, f);
    return;
  }
  // problem : finding , so ? = N : steps
  std::size_t so = toks.size();
  // The last "so ? = N" in the tokens wins, because each later match overwrites so.
  for (std::size_t i = 0; i + 3 < toks.size(); ++i) {
    if (toks[i].sign == "so" && toks[i + 1].sign == "?" && toks[i + 2].sign == "=" &&
        toks[i + 3].kind == TokKind::kNumber) {
      so = i;
    }
  }
  if (so == toks.size()) {
    f.Add(where + ": the value of ? is not stated (\"? = N\"): " + TokensText(toks));
    return;
  }
  const std::optional<std::int64_t> n = MissingNumber(type, p);
  // The N stated after "? =" must be the whole number MissingNumber finds from the problem itself.
  if (!n || toks[so + 3].a != *n) {
    f.Add(where + ": \"? = " + std::to_string(toks[so + 3].a) + "\" but ? is " +
          (n ? std::to_string(*n) : std::string("no whole number")));
    return;
  }
  // The missing fraction, N over the printed denominator, such as 3/8. Both the finding and the
  // final equation are checked against it.
  const Q missing = Q::Make(*n, p.d2);
  // Before "so": the problem with its unknown, then the finding.
  std::vector<std::vector<Tok>> before(1);
  for (std::size_t i = 0; i < so; ++i) {
    if (IsJoint(toks[i])) {
      if (!before.back().empty()) before.emplace_back();
    } else {
      before.back().push_back(toks[i]);
    }
  }
  // The problem part must be five tokens, with the ? box third and the result fifth. Its a, its
  // box's b and its result are then compared with the sheet.
  if (before.size() < 2 || before[0].size() != 5 || before[0][2].kind != TokKind::kMissing) {
    f.Add(where + ": the problem with its unknown does not come first: " + TokensText(toks));
    return;
  }
  const std::vector<Tok>& problem = before[0];
  if (!(problem[0].Value() == p.a) || problem[2].b != p.d2 || !(problem[4].Value() == p.result)) {
    f.Add(where + ": the problem \"" + TokensText(problem) + "\" is not the one on the sheet");
  }
  // The finding runs "?/d2 = ..." and every step after the first must equal the missing fraction.
  const std::vector<std::vector<Tok>> finding = SplitOn(before[1], "=");
  if (finding.front().size() != 1 || finding.front()[0].kind != TokKind::kMissing) {
    f.Add(where + ": the finding does not start at ?/" + std::to_string(p.d2) + ": " +
          TokensText(before[1]));
  }
  for (std::size_t i = 1; i < finding.size(); ++i) {
    const std::optional<Q> v = ChunkValue(finding[i]);
    // The finding's first step is the problem turned round: it has the
    // value of the missing fraction.
    if (!v || !(*v == missing)) {
      f.Add(where + ": finding step \"" + TokensText(finding[i]) + "\" is not " + missing.Text());
      return;
    }
  }
  // The steps after "so ? = N", with leading joints dropped. They must run a op N/d2 through to
  // the printed result.
  std::vector<Tok> steps;
  for (std::size_t i = so + 4; i < toks.size(); ++i) {
    if (!steps.empty() || !IsJoint(toks[i])) steps.push_back(toks[i]);
  }
  CheckEquation(steps, p.a, missing, p.result, modern, where, f);
}

// The words of a page that belong to each label: the label of the row at or
// above them, the nearest on their left.
std::map<int, std::vector<Word>> WordsByLabel(const PageWords& page, double top,
                                              std::vector<std::pair<int, Word>>& labels) {
  // Only words below top count. Label words also need x0 below 560. labels is left sorted in
  // reading order: by row, with rows within 3 units counted as one, then left to right.
  std::map<int, std::vector<Word>> by;
  for (const Word& w : page) {
    if (w.Yc() > top && IsLabel(w.text) && w.x0 < 560) {
      labels.emplace_back(std::stoi(w.text), w);
    }
  }
  for (const Word& w : page) {
    if (w.Yc() <= top) continue;
    // Words that are themselves labels are skipped, so no label counts as part of its own problem.
    if (IsLabel(w.text) && std::any_of(labels.begin(), labels.end(), [&](const auto& l) {
          return l.second.x0 == w.x0 && l.second.y0 == w.y0;
        })) {
      continue;
    }
    const std::pair<int, Word>* best = nullptr;
    for (const auto& l : labels) {
      // A label may start at most 1 unit right of the word and sit at most three quarters of the
      // word's height below it. Of these, the lowest row wins, and within 3 units of that row the
      // rightmost. A word with no such label is dropped.
      if (l.second.x0 > w.x0 + 1 || l.second.Yc() > w.Yc() + 0.75 * w.H()) continue;
      if (best == nullptr || l.second.Yc() > best->second.Yc() + 3 ||
          (std::abs(l.second.Yc() - best->second.Yc()) <= 3 && l.second.x0 > best->second.x0)) {
        best = &l;
      }
    }
    if (best != nullptr) by[best->first].push_back(w);
  }
  std::sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) {
    return a.second.Yc() < b.second.Yc() - 3 ||
           (std::abs(a.second.Yc() - b.second.Yc()) <= 3 && a.second.x0 < b.second.x0);
  });
  return by;
}

// Returns the first code-shaped word whose bottom is above headerBottom. With none, the page goes
// to the version with the empty code.
std::string PageCode(const PageWords& page, double headerBottom) {
  for (const Word& w : page) {
    if (w.y1 < headerBottom && IsCode(w.text)) return w.text;
  }
  return {};
}

// Reads a problem from its value tokens alone, ignoring signs. Comparison and plain forms need two
// values; the missing form needs three with the box second. On false, p keeps its defaults and
// callers still record it, so later counts stay aligned.
bool ProblemOf(const std::string& type, bool missingForm, const std::vector<Tok>& t, Problem& p) {
  std::vector<Tok> values;
  for (const Tok& x : t) {
    if (x.IsValue()) values.push_back(x);
  }
  if (type == "comparison") {
    if (values.size() != 2) return false;
    p.a = values[0].Value();
    p.b = values[1].Value();
    return true;
  }
  if (missingForm) {
    if (values.size() != 3 || values[1].kind != TokKind::kMissing) return false;
    p.a = values[0].Value();
    p.d2 = values[1].b;
    p.result = values[2].Value();
    return true;
  }
  if (values.size() != 2) return false;
  p.a = values[0].Value();
  p.b = values[1].Value();
  return true;
}

// The decimal text's value.
Q DecimalValue(const std::string& s) {
  // Example: "0.375" builds n 375 and d 1000, which Make reduces to 3/8.
  std::int64_t n = 0, d = 1;
  bool after = false;
  for (const char c : s) {
    if (c == '.') {
      after = true;
      continue;
    }
    n = n * 10 + (c - '0');
    if (after) d *= 10;
  }
  return Q::Make(n, d);
}

// A key entry as answer tokens: the answer of problem p.
void CheckAnswer(const std::string& type, bool missingForm, bool classic, const Problem& p,
                 const std::vector<Tok>& answer, const std::string& where, Failures& f) {
  std::vector<Tok> values;
  for (const Tok& t : answer) {
    // Only value tokens and the signs <, > and = count, and the first of them is taken as the
    // answer.
    if (t.IsValue() ||
        (t.kind == TokKind::kSign && (t.sign == "<" || t.sign == ">" || t.sign == "=")))
      values.push_back(t);
  }
  if (values.empty()) {
    f.Add(where + ": no answer");
    return;
  }
  const Tok& a = values[0];
  if (type == "comparison") {
    if (a.kind != TokKind::kSign || a.sign != Sign(p.a, p.b)) {
      f.Add(where + ": answer " + a.Text() + ", but " + p.a.Text() + " " + Sign(p.a, p.b) + " " +
            p.b.Text());
    }
    return;
  }
  if (missingForm) {
    const std::optional<std::int64_t> n = MissingNumber(type, p);
    if (a.kind != TokKind::kNumber || !n || a.a != *n) {
      f.Add(where + ": answer " + a.Text() + ", but ? is " +
            (n ? std::to_string(*n) : std::string("no whole number")));
    }
    return;
  }
  const Q value = Apply(type, p.a, p.b);
  if (!a.IsValue() || !(a.Value() == value)) {
    f.Add(where + ": answer " + a.Text() + ", but " + p.a.Text() + " " + type + " " + p.b.Text() +
          " is " + value.Text());
    return;
  }
  // A classic answer must be a fraction token already in lowest terms, even for a whole value or a
  // value above 1. A modern answer must follow LowestAndShaped.
  if (classic ? (a.kind != TokKind::kFraction || Q::Make(a.a, a.b).d != a.b)
              : !LowestAndShaped(a)) {
    f.Add(where + ": answer " + a.Text() + " is not in lowest terms and shape");
  }
  // A decimal after "=" is exact, after "~" within half its last place.
  for (std::size_t i = 0; i + 1 < answer.size(); ++i) {
    if (answer[i + 1].sign != "dec") continue;
    const Q dec = DecimalValue(answer[i + 1].decimal);
    if (answer[i].sign == "=" && !(dec == value)) {
      f.Add(where + ": " + answer[i + 1].decimal + " is not " + value.Text());
    }
    if (answer[i].sign == "~") {
      const double diff = std::abs(static_cast<double>(dec.n) / static_cast<double>(dec.d) -
                                   static_cast<double>(value.n) / static_cast<double>(value.d));
      // The tolerance is half of a fourth decimal place, plus a small margin for double rounding.
      // Example: 1/3 given as 0.3333 is off by about 0.0000333 and passes.
      if (diff > 0.00005 + 1e-12) {
        f.Add(where + ": " + answer[i + 1].decimal + " is not about " + value.Text());
      }
    }
  }
}

// ---- One job ----

struct Reading {
  std::vector<Version> versions;  // in the order their worksheets come
};

// Finds the version with this code or appends a new one at the end, so versions keep the order in
// which their codes are first seen.
Version& VersionFor(Reading& r, const std::string& code) {
  for (Version& v : r.versions) {
    if (v.code == code) return v;
  }
  r.versions.push_back({code, {}, {}, {}, false});
  return r.versions.back();
}

// Plants the fault once, at the first place it fits, and sets done. For key-off-by-one, the first
// all-digit word on a key page lying below y 100 with x0 between 60 and 150 is raised by 1.
// Code-loses-choice changes nothing here; OneJob plants it and counts it.
void Doctor(std::vector<PageWords>& pages, Plant plant, bool& done) {
  if (plant == Plant::kNone || done) return;
  for (PageWords& page : pages) {
    const bool key = std::any_of(page.begin(), page.end(), [](const Word& w) {
      return w.text == "key:" || w.text == "ANSWER";
    });
    if (!key) continue;
    for (Word& w : page) {
      if (plant == Plant::kKeyOffByOne && w.Yc() > 100 && w.x0 > 60 && w.x0 < 150 &&
          std::regex_match(w.text, std::regex("[0-9]+"))) {
        w.text = std::to_string(std::stoll(w.text) + 1);
        done = true;
        return;
      }
    }
  }
  // Wrong-denominator looks only at pages with "key:", and at words right of x 200 that have
  // another number stacked 0.6 to 1.25 heights above them and overlapping across.
  if (plant != Plant::kWrongDenominator) return;
  for (PageWords& page : pages) {
    if (std::none_of(page.begin(), page.end(), [](const Word& w) { return w.text == "key:"; }))
      continue;
    // The lowest of a stack in the steps: a denominator.
    for (std::size_t i = 0; i < page.size(); ++i) {
      Word& w = page[i];
      if (w.x0 < 200 || !std::regex_match(w.text, std::regex("[0-9]+"))) continue;
      const bool below = std::any_of(page.begin(), page.end(), [&](const Word& o) {
        return o.x0 < w.x1 && o.x1 > w.x0 && w.Yc() - o.Yc() > 0.6 * w.H() &&
               w.Yc() - o.Yc() < 1.25 * w.H() && std::regex_match(o.text, std::regex("[0-9]+"));
      });
      if (below) {
        w.text = std::to_string(std::stoll(w.text) + 1);
        done = true;
        return;
      }
    }
  }
}

// Sorts each page into one of five kinds, tested in this order: the compact keys of a class set, a
// modern worksheet or key page, a classic answer page, or else a classic worksheet. A classic
// worked key can run over several pages, so the current version, the pending key number and its
// text live outside the page loop. flush writes a pending entry before anything new starts, and
// once more at the end.
void ReadJob(const Job& j, std::vector<PageWords> pages, Reading& r, Failures& f) {
  const std::string type = j.type;
  std::string lastCode;
  // A classic answer sheet runs on over the pages it needs.
  Version* v = nullptr;
  bool take = true;
  bool dashed = false;
  std::string text;
  int number = 0;
  // Stores the gathered text as key number's entry, growing the list when needed. Nothing is
  // pending when number is 0.
  auto flush = [&] {
    if (number == 0 || v == nullptr) return;
    if (static_cast<std::size_t>(number) > v->keyEntries.size()) {
      v->keyEntries.resize(static_cast<std::size_t>(number));
    }
    v->keyEntries[static_cast<std::size_t>(number) - 1] = TokensOfText(text);
    number = 0;
  };
  for (std::size_t pi = 0; pi < pages.size(); ++pi) {
    const PageWords& page = pages[pi];
    // A sheet of paper left blank between versions.
    if (page.empty()) continue;
    const std::string where = "page " + std::to_string(pi + 1);
    // A modern key page carries "key:" near its top, above y1 70.
    const bool modernKey = std::any_of(page.begin(), page.end(),
                                       [](const Word& w) { return w.text == "key:" && w.y1 < 70; });
    const bool modernSheet =
        std::any_of(page.begin(), page.end(), [](const Word& w) { return w.text == "Score"; });
    // A classic worksheet has the name line at its head; every other classic
    // page is answers.
    const bool classicAnswers = std::none_of(page.begin(), page.end(), [](const Word& w) {
      return w.y1 < 40 && w.text.rfind("____", 0) == 0;
    });
    // The plain keys of a class set at its end: blocks of small type, each
    // under "Version N CODE".
    const bool compactKeys = std::any_of(
        page.begin(), page.end(), [](const Word& w) { return w.text == "keys:" && w.y1 < 70; });
    if (compactKeys) {
      std::vector<Word> heads;
      for (const Word& w : page) {
        if (w.text == "Version" && w.y0 > 70) heads.push_back(w);
      }
      std::sort(heads.begin(), heads.end(),
                [](const Word& a, const Word& b) { return a.y0 < b.y0; });
      // Each block runs from one Version heading's bottom to the next heading's top, and the last
      // block runs to the page's end. Its code is the code-shaped word whose centre lies within 2
      // units of the heading's line.
      for (std::size_t h = 0; h < heads.size(); ++h) {
        const double from = heads[h].y1;
        const double to = h + 1 < heads.size() ? heads[h + 1].y0 : 1e9;
        std::string code;
        PageWords block;
        for (const Word& w : page) {
          if (std::abs(w.Yc() - heads[h].Yc()) < 2 && IsCode(w.text)) code = w.text;
          if (w.y0 > from - 0.5 && w.y1 < to + 0.5 && w.Yc() > from) block.push_back(w);
        }
        Version& version = VersionFor(r, code);
        std::vector<std::pair<int, Word>> labels;
        const auto by = WordsByLabel(block, from, labels);
        for (const auto& l : labels) {
          const auto it = by.find(l.first);
          if (static_cast<std::size_t>(l.first) > version.keyEntries.size()) {
            version.keyEntries.resize(static_cast<std::size_t>(l.first));
          }
          // A label with no words gets an empty entry, which the answer check then reports as no
          // answer.
          version.keyEntries[static_cast<std::size_t>(l.first) - 1] =
              TokensOf(it == by.end() ? std::vector<Word>{} : it->second, 1.25);
        }
      }
      continue;
    }
    if (modernSheet || modernKey) {
      const std::string code = PageCode(page, 70);
      Version& version = VersionFor(r, code);
      std::vector<std::pair<int, Word>> labels;
      const auto by = WordsByLabel(page, 100, labels);
      if (modernSheet) {
        // Numbered on through the version, in reading order.
        int expected = static_cast<int>(version.problems.size()) + 1;
        for (const auto& l : labels) {
          if (l.first != expected) {
            f.Add(where + ": problem " + std::to_string(l.first) + " stands where " +
                  std::to_string(expected) + " should");
          }
          ++expected;
          const auto it = by.find(l.first);
          const std::vector<Tok> toks =
              TokensOf(it == by.end() ? std::vector<Word>{} : it->second, 1.25);
          Problem p;
          // The type is looked up by the count of problems read so far, so a review's section
          // follows the problem's place in the whole version.
          if (!ProblemOf(TypeAt(j, version.problems.size()), j.missing, toks, p)) {
            f.Add(where + ": problem " + std::to_string(l.first) +
                  " cannot be read: " + TokensText(toks));
          }
          for (const Tok& t : toks) {
            if (t.kind == TokKind::kMixed && t.wholeGap < kWholeGap * t.wholeHeight) {
              f.Add(where + ": problem " + std::to_string(l.first) + ": the whole part of " +
                    t.Text() + " touches its fraction");
            }
          }
          // The result the pupil works back from is written as the key
          // writes answers.
          if (j.missing && !toks.empty() && toks.back().IsValue() &&
              !LowestAndShaped(toks.back())) {
            f.Add(where + ": problem " + std::to_string(l.first) + ": the result " +
                  toks.back().Text() + " is not written as the key writes it");
          }
          version.problems.push_back(p);
          version.problemTokens.push_back(toks);
        }
        // The Score total.
        for (std::size_t i = 0; i + 1 < page.size(); ++i) {
          // A "/" in the header must be followed by this page's problem count, e.g. "/ 20" for 4
          // across and 5 down.
          if (page[i].text == "/" && page[i].y1 < 100) {
            if (page[i + 1].text != std::to_string(labels.size())) {
              f.Add(where + ": Score total " + page[i + 1].text + " for " +
                    std::to_string(labels.size()) + " problems");
            }
          }
        }
        if (labels.empty()) f.Add(where + ": a worksheet without problems");
      } else {
        for (const auto& l : labels) {
          const auto it = by.find(l.first);
          std::vector<Word> ws = it == by.end() ? std::vector<Word>{} : it->second;
          if (static_cast<std::size_t>(l.first) > version.keyEntries.size()) {
            version.keyEntries.resize(static_cast<std::size_t>(l.first));
          }
          // The answer as text, then (worked) the steps from the steps' column on.
          std::vector<Word> answer, steps;
          // In a worked key, words right of x 180 or below the label's line are steps, and the
          // rest form the answer. A "|" sign token is put between the two so that CheckVersions
          // can split them apart again.
          for (const Word& w : ws) {
            (j.worked && (w.x0 > 180 || w.Yc() > l.second.y1 + 2) ? steps : answer).push_back(w);
          }
          std::vector<Tok> entry = TokensOf(answer, 1.25);
          if (j.worked) {
            entry.push_back(Tok{TokKind::kSign, 0, 1, 1, {}, "|", "", 0, 0, 0, 0, 0});
            const std::vector<Tok> s = TokensOf(steps, 1.25);
            entry.insert(entry.end(), s.begin(), s.end());
          }
          version.keyEntries[static_cast<std::size_t>(l.first) - 1] = entry;
        }
      }
      continue;
    }
    if (classicAnswers) {
      // Lines, top to bottom; a short answer sheet shares its page with the
      // next one, each under its own "ANSWER SHEET" line.
      std::vector<Word> body(page.begin(), page.end());
      // Words are sorted by row, then left to right, and grouped into lines of centres within 2
      // units of the line's first word.
      std::sort(body.begin(), body.end(), [](const Word& a, const Word& b) {
        return a.Yc() < b.Yc() - 2 || (std::abs(a.Yc() - b.Yc()) <= 2 && a.x0 < b.x0);
      });
      std::vector<std::vector<Word>> lines;
      for (const Word& w : body) {
        if (lines.empty() || std::abs(lines.back().front().Yc() - w.Yc()) > 2) lines.emplace_back();
        lines.back().push_back(w);
      }
      for (std::size_t li = 0; li < lines.size(); ++li) {
        const std::vector<Word>& line = lines[li];
        // An "ANSWER SHEET" line starts a version's key. It takes the code on that line, or the
        // code of the last classic worksheet when the line has none.
        if (line.front().text == "ANSWER") {
          flush();
          std::string code = lastCode;
          for (const Word& w : line) {
            if (IsCode(w.text)) code = w.text;
          }
          v = &VersionFor(r, code);
          take = true;
          // Dashes between the rows of answers: only each row's first line
          // holds the fractions.
          dashed = false;
          // Looks ahead to the next ANSWER line to see whether this sheet's rows are separated by
          // dashes. If they are, only the first line after each dash line is taken.
          for (std::size_t k = li + 1; k < lines.size() && lines[k].front().text != "ANSWER"; ++k) {
            dashed = dashed || lines[k].front().text.rfind("----", 0) == 0;
          }
          continue;
        }
        if (v == nullptr) continue;
        if (line.front().text == "SHEET") continue;
        // A label near the left margin starts a worked entry. Its number is the next free slot,
        // and its text runs on across later lines, and across pages, until the next flush.
        if (IsLabel(line.front().text) && line.front().x0 < 60) {
          flush();
          v->workedKeyClassic = true;
          number = static_cast<int>(v->keyEntries.size()) + 1;
          text.clear();
          for (std::size_t i = 1; i < line.size(); ++i) text += " " + line[i].text;
          continue;
        }
        // A line without a label, while an entry is pending, continues that entry's text.
        if (number != 0) {
          for (const Word& w : line) text += " " + w.text;
          continue;
        }
        if (line.front().text.rfind("----", 0) == 0) {
          take = true;
          continue;
        }
        if (!take) continue;
        // Each word of a taken line becomes one plain answer, in order. With dashes, take turns
        // off after this line and back on at the next dash line.
        for (const Word& w : line) v->keyEntries.push_back(TokensOfText(w.text));
        take = !dashed;
      }
      continue;
    }
    // A classic worksheet page ends any key entry still being gathered and any key version in
    // progress.
    flush();
    v = nullptr;
    // A classic worksheet page.
    const std::string code = PageCode(page, 40);
    lastCode = code;
    Version& sheet = VersionFor(r, code);
    std::vector<Word> body;
    for (const Word& w : page) {
      if (w.y0 > 40) body.push_back(w);
    }
    const std::vector<Tok> toks = TokensOf(body, 2.0, true);
    std::vector<Tok> current;
    auto close = [&] {
      Problem p;
      if (!ProblemOf(type, j.missing, current, p)) {
        f.Add(where + ": a classic problem cannot be read: " + TokensText(current));
      }
      sheet.problems.push_back(p);
      sheet.problemTokens.push_back(current);
      current.clear();
    };
    // Tokens build up the current problem while they stay on one line. The problem closes at two
    // values for a comparison, or otherwise at an "=" plus two values (three in the missing form).
    // A line change discards an unclosed part.
    for (std::size_t i = 0; i < toks.size(); ++i) {
      if (!current.empty() && current.back().line != toks[i].line) current.clear();
      current.push_back(toks[i]);
      std::size_t values = 0;
      bool equals = false;
      for (const Tok& t : current) {
        values += t.IsValue() ? 1U : 0U;
        equals = equals || t.sign == "=";
      }
      if (type == "comparison" ? values == 2 : (equals && values == (j.missing ? 3U : 2U))) {
        close();
      }
    }
  }
  flush();
}

// Compares what was read with the job: the number of versions, problems per version, key entries
// per problem, and each key entry against its problem. Example: 4 across, 5 down and 2 pages give
// 40 problems per version; a review of 3 sections with each 6 gives 18.
void CheckVersions(const Job& j, const Reading& r, Failures& f) {
  const std::size_t want = j.versions > 0 ? static_cast<std::size_t>(j.versions) : 1;
  if (r.versions.size() != want) {
    f.Add("versions read: " + std::to_string(r.versions.size()) + ", printed " +
          std::to_string(want));
  }
  for (const Version& v : r.versions) {
    const std::size_t count =
        j.sections.empty() ? static_cast<std::size_t>(j.across) * static_cast<std::size_t>(j.down) *
                                 static_cast<std::size_t>(j.pages)
                           : j.sections.size() * static_cast<std::size_t>(j.each);
    const std::string where = "version " + (v.code.empty() ? std::string("-") : v.code);
    if (v.problems.size() != count) {
      f.Add(where + ": " + std::to_string(v.problems.size()) + " problems read, " +
            std::to_string(count) + " printed");
    }
    // With --distinct no problem of a version repeats: no two with the
    // same four numbers in the same places.
    if (j.distinct) {
      for (std::size_t a = 0; a < v.problemTokens.size(); ++a) {
        for (std::size_t b = a + 1; b < v.problemTokens.size(); ++b) {
          if (TokensText(v.problemTokens[a]) == TokensText(v.problemTokens[b])) {
            f.Add(where + ": --distinct, but problems " + std::to_string(a + 1) + " and " +
                  std::to_string(b + 1) + " are both " + TokensText(v.problemTokens[a]));
            // Setting both indexes to the end stops both loops after the first repeat is reported.
            a = b = v.problemTokens.size();
          }
        }
      }
    }
    if (v.keyEntries.size() != v.problems.size()) {
      f.Add(where + ": " + std::to_string(v.keyEntries.size()) + " key entries for " +
            std::to_string(v.problems.size()) + " problems");
    }
    // Only the problems that have a key entry are checked, since a count mismatch was already
    // reported above.
    const std::size_t n = std::min(v.keyEntries.size(), v.problems.size());
    for (std::size_t k = 0; k < n; ++k) {
      const std::string at = where + " key " + std::to_string(k + 1);
      const std::vector<Tok>& e = v.keyEntries[k];
      // A classic worked key is one run of steps, checked without the whole-part gap. A modern
      // worked key is split at the "|" that ReadJob inserted, into an answer and its steps.
      if (j.worked && !j.modern) {
        CheckWorked(TypeAt(j, k), j.missing, v.problems[k], e, false, at, f);
        continue;
      }
      if (j.worked) {
        std::vector<Tok> answer, steps;
        bool past = false;
        for (const Tok& t : e) {
          if (t.sign == "|") {
            past = true;
            continue;
          }
          (past ? steps : answer).push_back(t);
        }
        CheckAnswer(TypeAt(j, k), j.missing, false, v.problems[k], answer, at, f);
        CheckWorked(TypeAt(j, k), j.missing, v.problems[k], steps, true, at, f);
        continue;
      }
      CheckAnswer(TypeAt(j, k), j.missing, !j.modern, v.problems[k], e, at, f);
    }
  }
}

// Shared by the worker threads. The counters are atomic, and report is guarded by m.
struct Totals {
  std::atomic<int> jobs{0}, reviews{0}, refused{0}, failedJobs{0}, reprints{0}, exports{0},
      doctored{0};
  std::mutex m;
  std::vector<std::string> report;
};

// Runs one job in dir. It saves a review's sections, prints the job, and reads and checks the PDF.
// A class set also gets one version reprinted from its code, and a single sheet whose seed divides
// by 4 is also exported. Refused jobs are counted but not checked.
void OneJob(const std::string& program, const fs::path& dir, const Job& j, Plant plant,
            Totals& totals) {
  // The formats of a review, saved where the job runs.
  for (std::size_t k = 0; k < j.sections.size(); ++k) {
    std::vector<std::string> save{"save", SectionName(k), "--replace"};
    for (const std::string& x : FormatArgs(j.sections[k])) save.push_back(x);
    Ran saved = Run(program, dir, save);
    // When save with --replace fails, it is tried once more without that flag.
    if (saved.status != 0) {
      save.erase(save.begin() + 2);
      saved = Run(program, dir, save);
    }
    if (saved.status != 0) {
      ++totals.refused;
      return;
    }
  }
  const std::vector<std::string> args = PrintArgs(j, "job.pdf");
  const Ran ran = Run(program, dir, args);
  Failures f;
  // A format the Create flow would refuse, or choices its ranges cannot keep.
  if (ran.status == 4 || (ran.status == 2 && (ran.err.rfind("kalvor2: --ranges:", 0) == 0 ||
                                              ran.err.rfind("kalvor2: --digits:", 0) == 0))) {
    // A refusal is neither counted as a job nor as a failure.
    ++totals.refused;
    return;
  }
  ++totals.jobs;
  if (!j.sections.empty()) ++totals.reviews;
  if (ran.status != 0) {
    f.Add("status " + std::to_string(ran.status) + ": " + ran.err.substr(0, ran.err.find('\n')));
  } else {
    // The plant is applied to the words before they are read, so the checks below see the doctored
    // text.
    std::vector<PageWords> pages = ReadPdfWords((dir / "job.pdf").string());
    bool doctored = false;
    Doctor(pages, plant, doctored);
    if (doctored) ++totals.doctored;
    Reading r;
    ReadJob(j, pages, r, f);
    CheckVersions(j, r, f);
    // The code on a version's pages reprints them.
    for (std::size_t vi = 0; vi < r.versions.size() && j.versions > 0; ++vi) {
      const Version& v = r.versions[vi];
      if (v.code.empty()) {
        f.Add("a version of a class set without its code");
        continue;
      }
      // Only one version per class set is reprinted, chosen by the job seed. Seed 7 with 3
      // versions gives index 1, the second version.
      if (vi != j.seed % r.versions.size()) continue;
      Job again = j;
      again.versions = 0;
      // The code alone settles the sheet: the format, the code and how the
      // pages look, nothing of the choices, form, mixed sides or pages.
      std::vector<std::string> a{"print"};
      if (j.sections.empty()) {
        for (const std::string& x : FormatArgs(j)) a.push_back(x);
      } else {
        for (std::size_t k = 0; k < j.sections.size(); ++k) a.push_back(SectionName(k));
        a.insert(a.end(), {"--each", std::to_string(j.each)});
      }
      const std::vector<std::string> rest{"--style",   j.modern ? "modern" : "classic",
                                          "--answers", j.worked ? "worked" : "plain",
                                          "--seed",    v.code,
                                          "--output",  "again.pdf",
                                          "--force"};
      a.insert(a.end(), rest.begin(), rest.end());
      // The plant swaps in the full print command with the version's own seed, but with
      // --denominators any and without --proper and --no-whole. The reprint is thus drawn without
      // the job's choices and can be compared with the printed sheet.
      if (plant == Plant::kCodeLosesChoice && j.sections.empty()) {
        ++totals.doctored;
        // The reprint as a code would draw it that had lost its choices:
        // the version's own seed (its stderr line) with everything else
        // but the choices.
        std::istringstream seeds(ran.err);
        std::string line;
        for (std::size_t n = 0; std::getline(seeds, line);) {
          // The nth line starting with "seed " on the first run's standard error is taken as the
          // seed of version vi; n counts only those lines.
          if (line.rfind("seed ", 0) == 0 && n++ == vi) {
            a = PrintArgs(again, "again.pdf");
            const auto seedAt = std::find(a.begin(), a.end(), "--seed");
            *(seedAt + 1) = line.substr(5);
            const auto d = std::find(a.begin(), a.end(), "--denominators");
            *(d + 1) = "any";
            a.erase(std::remove(a.begin(), a.end(), "--proper"), a.end());
            a.erase(std::remove(a.begin(), a.end(), "--no-whole"), a.end());
          }
        }
      }
      const Ran re = Run(program, dir, a);
      ++totals.reprints;
      if (re.status != 0) {
        f.Add("reprint of " + v.code + ": status " + std::to_string(re.status) + ": " +
              re.err.substr(0, re.err.find('\n')));
        continue;
      }
      Reading rr;
      Failures ignored;
      // The reprint is read as a single plain sheet and its own failures are dropped. Only whether
      // its problems read the same, text for text, counts.
      ReadJob(again, ReadPdfWords((dir / "again.pdf").string()), rr, ignored);
      if (rr.versions.size() != 1 ||
          rr.versions[0].problemTokens.size() != v.problemTokens.size()) {
        f.Add("reprint of " + v.code + ": not the same sheet");
        continue;
      }
      for (std::size_t k = 0; k < v.problemTokens.size(); ++k) {
        if (TokensText(rr.versions[0].problemTokens[k]) != TokensText(v.problemTokens[k])) {
          f.Add("reprint of " + v.code + ": problem " + std::to_string(k + 1) + " is " +
                TokensText(rr.versions[0].problemTokens[k]) + ", printed " +
                TokensText(v.problemTokens[k]));
          break;
        }
      }
    }
    // The export's questions are the problems of the page (the plain form:
    // the export writes the problems, not their missing numbers).
    if (j.versions == 0 && r.versions.size() == 1 && j.seed % 4 == 0) {
      const Version& v = r.versions[0];
      std::vector<std::string> e{"export"};
      if (j.sections.empty()) {
        // A plain job's format is saved under the name oracle first, using the same --replace
        // fallback.
        std::vector<std::string> save{"save", "oracle", "--replace"};
        for (const std::string& s : FormatArgs(j)) save.push_back(s);
        Ran saved = Run(program, dir, save);
        if (saved.status != 0) {
          save.erase(save.begin() + 2);
          saved = Run(program, dir, save);
        }
        e.emplace_back("oracle");
      } else {
        // A review's questions: each format's, in the order of the sheet.
        for (std::size_t k = 0; k < j.sections.size(); ++k) e.push_back(SectionName(k));
      }
      // --questions is the whole sheet's count for a plain job, and each for a review.
      const std::vector<std::string> rest{
          "--to",
          "gift",
          "--math",
          "text",
          "--seed",
          std::to_string(j.seed),
          "--questions",
          std::to_string(j.sections.empty() ? v.problems.size()
                                            : static_cast<std::size_t>(j.each))};
      e.insert(e.end(), rest.begin(), rest.end());
      for (const std::string& s : ChoiceArgs(j)) e.push_back(s);
      e.insert(e.end(), {"--form", j.missing ? "missing" : "plain", "--mixed", kMixed[j.mixed]});
      const Ran ex = Run(program, dir, e);
      ++totals.exports;
      if (ex.status != 0) {
        f.Add("export: status " + std::to_string(ex.status) + ": " +
              ex.err.substr(0, ex.err.find('\n')));
      } else {
        std::istringstream in(ex.out);
        std::string line;
        std::size_t k = 0;
        bool wantAnswer = false;
        while (std::getline(in, line)) {
          // GIFT's escapes of its own signs.
          for (std::size_t at = line.find('\\'); at != std::string::npos;
               at = line.find('\\', at + 1)) {
            line.erase(at, 1);
          }
          // A question line starts with "::". Its problem text is cut out after one of three
          // lead-ins, whose lengths are 25, 9 and 24, up to ". Write" or the "?". Example: "Work
          // out 1/2 + 1/3. Write ..." gives "1/2 + 1/3".
          if (line.rfind("::", 0) == 0) {
            std::string q;
            const std::size_t find = line.find("Find the missing number: ");
            const std::size_t work = line.find("Work out ");
            const std::size_t which = line.find("Which sign goes between ");
            if (find != std::string::npos && line.find(". Write") != std::string::npos) {
              q = line.substr(find + 25, line.find(". Write") - find - 25);
            } else if (work != std::string::npos && line.find(". Write") != std::string::npos) {
              q = line.substr(work + 9, line.find(". Write") - work - 9);
            } else if (which != std::string::npos && line.find('?') != std::string::npos) {
              q = line.substr(which + 24, line.find('?') - which - 24);
            }
            if (q.empty() || k >= v.problems.size()) {
              f.Add("export: question " + std::to_string(k + 1) + " unread: " + line);
              break;
            }
            Problem p;
            const bool read = ProblemOf(TypeAt(j, k), j.missing, TokensOfText(q), p);
            // In the missing form, the question is matched on a, the box's denominator and the
            // result; otherwise on a and b.
            const bool same = j.missing
                                  ? p.d2 == v.problems[k].d2 && p.result == v.problems[k].result
                                  : p.b == v.problems[k].b;
            if (!read || !(p.a == v.problems[k].a) || !same) {
              f.Add("export: question " + std::to_string(k + 1) + " \"" + q + "\" is not problem " +
                    std::to_string(k + 1) + " " + TokensText(v.problemTokens[k]));
            }
            ++k;
            wantAnswer = true;
          } else if (wantAnswer && line.rfind("\t=", 0) == 0) {
            // The first answer with full marks.
            wantAnswer = false;
            // k has already moved past the question, so its answer belongs to problem k - 1.
            const Problem& p = v.problems[k - 1];
            const std::string given = line.substr(2);
            if (TypeAt(j, k - 1) == "comparison") {
              // A sign answer may come as &lt;, &gt; or \=; anything else is compared as it
              // stands.
              const std::string sign = given == "&lt;"   ? "<"
                                       : given == "&gt;" ? ">"
                                       : given == "\\="  ? "="
                                                         : given;
              if (sign != Sign(p.a, p.b)) {
                f.Add("export: question " + std::to_string(k) + "'s answer " + given + " for " +
                      p.a.Text() + " " + Sign(p.a, p.b) + " " + p.b.Text());
              }
              continue;
            }
            const std::vector<Tok> at = TokensOfText(given);
            if (j.missing) {
              const std::optional<std::int64_t> n = MissingNumber(TypeAt(j, k - 1), p);
              if (at.size() != 1 || at[0].kind != TokKind::kNumber || !n || at[0].a != *n) {
                f.Add("export: question " + std::to_string(k) + "'s answer " + given +
                      " is not the missing number");
              }
              continue;
            }
            // The question just read is k - 1 from 0.
            const Q value = Apply(TypeAt(j, k - 1), p.a, p.b);
            if (at.size() != 1 || !at[0].IsValue() || !(at[0].Value() == value)) {
              f.Add("export: question " + std::to_string(k) + "'s answer " + given + " is not " +
                    value.Text());
            }
          }
        }
        // The export must hold exactly as many questions as were read from the sheet.
        if (k != v.problems.size()) {
          f.Add("export: " + std::to_string(k) + " questions for " +
                std::to_string(v.problems.size()) + " problems");
        }
      }
    }
  }
  // failedJobs counts every failing job. The report keeps only the first 40, each with its command
  // and up to six failures.
  if (!f.list.empty()) {
    ++totals.failedJobs;
    const std::lock_guard<std::mutex> lock(totals.m);
    if (totals.report.size() < 40) {
      std::string s = Command(args) + "\n";
      for (std::size_t i = 0; i < f.list.size() && i < 6; ++i) s += "  " + f.list[i] + "\n";
      totals.report.push_back(s);
    }
  }
}

}  // namespace

// Options come in name-value pairs, so a lone option left at the end is never read. --read skips
// the run: it prints what ReadJob makes of one PDF for the given --type and --form, with any
// failures.
int main(int argc, char** argv) {
  std::string program;
  int jobs = 40;
  int threads = 2;
  std::uint64_t seed = 1;
  Plant plant = Plant::kNone;
  std::string dump, dumpType = "addition";
  bool dumpMissing = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string o = argv[i];
    const std::string v = argv[i + 1];
    if (o == "--program")
      program = v;
    else if (o == "--read")
      dump = v;
    else if (o == "--type")
      dumpType = v;
    else if (o == "--form")
      dumpMissing = v == "missing";
    else if (o == "--jobs")
      jobs = std::stoi(v);
    else if (o == "--threads")
      threads = std::stoi(v);
    else if (o == "--seed")
      seed = std::stoull(v);
    else if (o == "--plant") {
      plant = v == "key-off-by-one"      ? Plant::kKeyOffByOne
              : v == "wrong-denominator" ? Plant::kWrongDenominator
              : v == "code-loses-choice" ? Plant::kCodeLosesChoice
                                         : Plant::kNone;
      if (plant == Plant::kNone) {
        std::cerr << "oracle: unknown fault " << v << "\n";
        return 2;
      }
    } else {
      std::cerr << "oracle: unknown option " << o << "\n";
      return 2;
    }
  }
  if (!dump.empty()) {
    // What the oracle reads from one PDF of a job printed with --type etc.
    Job j;
    j.type = dumpType;
    j.missing = dumpMissing;
    Reading r;
    Failures f;
    ReadJob(j, ReadPdfWords(dump), r, f);
    for (const Version& v : r.versions) {
      std::cout << "version " << v.code << "\n";
      for (std::size_t k = 0; k < v.problemTokens.size(); ++k)
        std::cout << "  problem " << k + 1 << ": " << TokensText(v.problemTokens[k]) << "\n";
      for (std::size_t k = 0; k < v.keyEntries.size(); ++k)
        std::cout << "  key " << k + 1 << ": " << TokensText(v.keyEntries[k]) << "\n";
    }
    for (const std::string& s : f.list) std::cout << s << "\n";
    return 0;
  }
  if (program.empty()) {
    std::cerr << "usage: oracle --program PATH [--jobs N] [--seed S] [--threads T] [--plant F]\n";
    return 2;
  }
  program = fs::absolute(program).string();
  // A missing pdftotext only prints a warning; the run still goes on.
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
    std::cerr << "oracle: poppler is missing (scripts/install-packages --for-tests)\n";
  }
  const auto start = std::chrono::steady_clock::now();
  // All jobs are drawn up front from one source, in order, so the job list depends only on --seed
  // and --jobs and never on the thread count.
  std::mt19937_64 r(seed);
  std::vector<Job> all;
  for (int i = 0; i < jobs; ++i) {
    Job job = RandomJob(r);
    // One job in six is a review sheet of formats of its own.
    if (job.seed % 6 == 5) MakeReview(job);
    // The planted faults need what they doctor: keys, worked steps, codes.
    if (plant == Plant::kWrongDenominator) {
      job.modern = job.worked = true;
      if (job.type == "comparison") job.type = "addition";
    }
    if (plant == Plant::kKeyOffByOne) job.modern = true;
    // Two versions give a code to reprint. Proper and like denominators are choices for the
    // doctored reprint to lose.
    if (plant == Plant::kCodeLosesChoice) {
      job.versions = 2;
      job.proper = true;
      job.denominators = 1;
    }
    all.push_back(job);
  }
  Totals totals;
  std::atomic<std::size_t> next{0};
  // mkdtemp fills in the XXXXXX in place. Each thread works in its own numbered subfolder, since
  // Run reuses fixed file names.
  char base[] = "/tmp/kv-oracle-XXXXXX";
  if (mkdtemp(base) == nullptr) {
    std::cerr << "oracle: no temporary folder\n";
    return 1;
  }
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      const fs::path dir = fs::path(base) / std::to_string(t);
      fs::create_directories(dir);
      // Each thread takes the next job index from the shared atomic counter until the list runs
      // out, so reports come in the order jobs finish.
      for (std::size_t i = next++; i < all.size(); i = next++) {
        OneJob(program, dir, all[i], plant, totals);
      }
    });
  }
  for (std::thread& t : pool) t.join();
  std::error_code ignored;
  fs::remove_all(base, ignored);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (const std::string& s : totals.report) std::cout << s;
  std::cout << "oracle: " << totals.jobs << " jobs printed and read (" << totals.reviews
            << " of them review sheets; " << totals.refused << " refused as conflicting), "
            << totals.reprints << " reprints by code, " << totals.exports << " exports; "
            << totals.failedJobs << " with faults; " << static_cast<int>(seconds) << " s\n";
  if (plant != Plant::kNone) {
    // Every job the fault was planted in is caught, and no other fails.
    std::cout << "oracle: the fault was planted in " << totals.doctored << " jobs\n";
    // Only the counts are compared: as many failing jobs as doctored ones, and at least one of
    // each.
    if (totals.doctored == 0 || totals.failedJobs != totals.doctored) {
      std::cout << "oracle: the planted fault went unseen\n";
      return 1;
    }
    std::cout << "oracle: the planted fault was caught\n";
    return 0;
  }
  // Without a plant, success needs at least one job printed and read and none failing, so a run
  // where every job was refused exits 1.
  return totals.failedJobs == 0 && totals.jobs > 0 ? 0 : 1;
}
