// Shared pieces of the paper tests: formats and problem sets built from
// literal problems, a printer that fails at a step picked by what it prints,
// and a machine that prints on it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "print/printer_stream.h"
#include "problems/problem_signs.h"
#include "records/failure.h"
#include "records/problem_set.h"
#include "records/worksheet_format.h"
#include "testkit/format_builder.h"
#include "testkit/test_machine.h"

struct TestProblem {
  std::int16_t n1, d1, n2, d2, a, b;  // first and second fraction, answer
};

inline void Put(ProblemSet& set, int page, int row, int column, const TestProblem& p) {
  auto at = [&](int table) -> std::int16_t& {
    return set.tables[static_cast<std::size_t>(table)][static_cast<std::size_t>(page)]
                     [static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  };
  at(1) = p.n1;
  at(2) = p.n2;
  at(3) = p.d1;
  at(4) = p.d2;
  at(5) = p.a;
  at(6) = p.b;
}

// Every problem of every page the same.
inline ProblemSet UniformSet(const WorksheetFormat& f, int pages, const TestProblem& p) {
  ProblemSet set;
  set.pageCount = static_cast<std::int16_t>(pages);
  set.operatorSign = WorksheetSign(TypeOf(f));
  for (int page = 1; page <= pages; ++page)
    for (int row = 1; row <= f.downCount; ++row)
      for (int column = 1; column <= f.acrossCount; ++column) Put(set, page, row, column, p);
  return set;
}

// The first row of page 1 holds the given problems; the rest repeat the last.
inline ProblemSet RowSet(const WorksheetFormat& f, int pages, const std::vector<TestProblem>& row) {
  ProblemSet set = UniformSet(f, pages, row.back());
  for (std::size_t i = 0; i < row.size(); ++i) Put(set, 1, 1, static_cast<int>(i) + 1, row[i]);
  return set;
}

// Fails the sends of a job that `when` picks (given the job's bytes so far and
// the bytes about to go), `times` times, with `code`.
class StepFailPrinter : public CapturePrinter {
 public:
  std::function<bool(const std::string& sent, std::string_view next)> when;
  int code = 27;
  int times = 1;
  int failures = 0;

  void Send(std::string_view data) override {
    if (inJob && times > 0 && when && when(jobBytes, data)) {
      --times;
      ++failures;
      throw Failure{code};
    }
    if (inJob) jobBytes.append(data);
    CapturePrinter::Send(data);
  }
  void BeginJob() override {
    CapturePrinter::BeginJob();
    jobBytes.clear();
  }
  std::string jobBytes;
};

// Picks the first send made once `lines` whole lines of the job are out.
inline std::function<bool(const std::string&, std::string_view)> AfterLines(int lines) {
  return [lines](const std::string& sent, std::string_view) {
    int count = 0;
    for (std::size_t i = sent.find("\r\n"); i != std::string::npos; i = sent.find("\r\n", i + 2))
      ++count;
    return count == lines;
  };
}

// Picks the first send whose bytes contain the text.
inline std::function<bool(const std::string&, std::string_view)> Sending(std::string text) {
  return [text](const std::string&, std::string_view next) {
    return next.find(text) != std::string_view::npos;
  };
}

struct FailingMachine {
  TestMachine t;
  StepFailPrinter printer;
  Machine m{t.screen, t.keyboard, t.display, t.clock, t.random, t.disk, printer};
};

// The print column the stream stands at, as its next move shows it: a copy
// of the stream moves on to column 200, and the blanks it sends are taken off
// the paper again.
inline int ColumnOf(const PrinterStream& out, CapturePrinter& printer) {
  PrinterStream probe = out;
  const std::size_t bytes = printer.bytes.size();
  const std::size_t codes = printer.controlCodes.size();
  probe.MoveToColumn(200);
  const int sent = static_cast<int>(printer.bytes.size() - bytes);
  printer.bytes.resize(bytes);
  printer.controlCodes.resize(codes);
  return 200 - sent;
}

// The lines of the last finished job.
inline std::vector<std::string> JobLines(const CapturePrinter& p) {
  return p.jobs.empty() ? std::vector<std::string>{} : SplitPrintedLines(p.jobs.back());
}

inline std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

inline std::string Trim(std::string s) {
  s = TrimRight(s);
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}
