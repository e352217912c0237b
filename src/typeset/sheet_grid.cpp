#include "typeset/sheet_grid.h"

#include <algorithm>
#include <cstddef>

namespace {

// The sizes tried, largest first: steps of a twentieth of the classic size.
std::vector<double> Scales() {
  std::vector<double> scales;
  for (int step = 0;; ++step) {
    const double scale = kLargestScale - 0.05 * step;
    if (scale < kLeastScale - 1e-9) break;
    scales.push_back(scale);
  }
  return scales;
}

std::vector<int> EqualShares(int count, int sheets) {
  std::vector<int> shares;
  shares.reserve(static_cast<std::size_t>(sheets));
  for (int s = 0; s < sheets; ++s) shares.push_back(count / sheets + (s < count % sheets ? 1 : 0));
  return shares;
}

int RowsFor(int count, int columns) { return (count + columns - 1) / columns; }

// The columns' widths at a size, each problem of every page in the column
// its place on its sheet gives it.
std::vector<double> ColumnWidths(const GridRequest& r, int columns, const std::vector<int>& shares,
                                 double size) {
  std::vector<double> widest(static_cast<std::size_t>(columns), 0.0);
  const int perPage = r.across * r.down;
  for (std::size_t i = 0; i < r.cellEms.size(); ++i) {
    int inPage = static_cast<int>(i) % perPage;
    for (int share : shares) {
      if (inPage < share) break;
      inPage -= share;
    }
    double& w = widest[static_cast<std::size_t>(inPage % columns)];
    w = std::max(w, r.cellEms[i] * size);
  }
  for (double& w : widest) w += r.labelWidth;
  return widest;
}

double Total(const std::vector<double>& widths, double gap) {
  double total = 0.0;
  for (double w : widths) total += w;
  return total + gap * static_cast<double>(widths.size() - 1);
}

bool RowsFit(const GridRequest& r, int rows, double size) {
  return static_cast<double>(rows) * (r.rowEms * size + kWorkingSpace) <= r.bodyHeight + 1e-6;
}

}  // namespace

int SheetGrid::RowsOn(int sheetOfPage) const {
  if (sheetOfPage < 0 || sheetOfPage >= SheetsPerPage() || columns <= 0) return 0;
  return RowsFor(sheetCounts[static_cast<std::size_t>(sheetOfPage)], columns);
}

double SheetGrid::RowPitch(int sheetOfPage, double bodyHeight, double rowHeight) const {
  const int rows = RowsOn(sheetOfPage);
  if (rows <= 0) return rowHeight + kWorkingSpace;
  return std::max(rowHeight + kWorkingSpace, bodyHeight / rows);
}

SheetGrid PlanSheets(const GridRequest& r) {
  SheetGrid best;
  const int perPage = std::max(1, r.across * r.down);
  best.problems = static_cast<int>(r.cellEms.size());
  best.pages = (best.problems + perPage - 1) / perPage;
  const std::vector<double> scales = Scales();
  for (int columns = std::max(1, r.across); columns >= 1; --columns) {
    bool found = false;
    for (double scale : scales) {
      const double size = scale * kClassicSize;
      // The fewest sheets a page takes at this size; a sheet holds one row
      // at least, whatever its height.
      int sheets = 1;
      while (sheets < perPage &&
             !RowsFit(r, RowsFor((perPage + sheets - 1) / sheets, columns), size)) {
        ++sheets;
      }
      const std::vector<int> shares = EqualShares(perPage, sheets);
      std::vector<double> widths = ColumnWidths(r, columns, shares, size);
      if (Total(widths, r.columnGap) > r.bodyWidth + 1e-6 && columns > 1) continue;
      // Fewer sheets win over a larger type; at equal sheets the larger
      // type, which was tried first, stays.
      if (!found || sheets < best.SheetsPerPage()) {
        best.scale = scale;
        best.size = size;
        best.columns = columns;
        best.sheetCounts = shares;
        best.columnWidths = std::move(widths);
        found = true;
      }
    }
    if (found) return best;
  }
  return best;
}

std::string GridChange(const SheetGrid& grid, int across) {
  if (grid.columns == across && grid.SheetsPerPage() <= 1) return {};
  std::string change;
  if (grid.columns != across) change = std::to_string(across) + " across do not fit; ";
  change += "printed " + std::to_string(grid.columns) + " across";
  if (grid.SheetsPerPage() > 1) {
    const int first = grid.sheetCounts.front();
    const int last = grid.sheetCounts.back();
    change += ", " + std::to_string(grid.SheetsPerPage()) + " sheets of " + std::to_string(first);
    if (last != first) change += " and " + std::to_string(last);
    if (grid.pages > 1) change += " for each page";
  }
  return change;
}

std::string JobGridChange(const std::vector<std::string>& changes) {
  std::vector<std::string> kinds;
  for (const std::string& c : changes) {
    if (!c.empty() && std::find(kinds.begin(), kinds.end(), c) == kinds.end()) kinds.push_back(c);
  }
  if (kinds.empty()) return {};
  // Every version alike: the change as one version says it.
  if (kinds.size() == 1 && std::count(changes.begin(), changes.end(), kinds[0]) ==
                               static_cast<std::ptrdiff_t>(changes.size())) {
    return kinds[0];
  }
  // The reason stands once, in front, when every version that changed
  // shares it; the versions then say only what they printed.
  const std::string printed = "printed ";
  std::string reason = kinds[0].substr(0, kinds[0].find(printed));
  for (const std::string& kind : kinds) {
    if (kind.substr(0, kind.find(printed)) != reason) reason.clear();
  }
  std::string line = reason;
  bool first = true;
  for (const std::string& kind : kinds) {
    std::string numbers;
    int named = 0;
    for (std::size_t v = 0; v < changes.size(); ++v) {
      if (changes[v] != kind) continue;
      numbers += (numbers.empty() ? "" : ", ") + std::to_string(v + 1);
      ++named;
    }
    if (!first) line += "; ";
    first = false;
    line += (named == 1 ? "version " : "versions ") + numbers + ": " + kind.substr(reason.size());
  }
  return line;
}
