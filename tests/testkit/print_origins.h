// Print origins for the tests of printing and generation, which sit below the
// screens that own the real ones: side 1 stands where the Create flow prints
// (column 3, worksheet dialogs), side 2 where the format view prints (column
// 50, its dialogs). Each closes just its own print box.
#pragma once

#include "print/print_frame.h"
#include "records/machine.h"
#include "screen/draw.h"

inline PrintOrigin TestPrintOrigin(int side = 1) {
  if (side == 2) {
    return {50, DialogSet::kViewPrinting, [](Machine& m) { ClearArea(m.screen, 16, 50, 8, 25); }};
  }
  return {3, DialogSet::kWorksheet, [](Machine& m) { ClearArea(m.screen, 16, 3, 8, 25); }};
}
