/*
 * Builds and runs the pull-down boxes that hang from the menu bar. RunPullDown draws the box and
 * the two joints that tie it to its title, and hands the shared key loop a menu whose drawing and
 * hotkeys read the item texts. It turns each chosen item into a guarded call of the given action.
 * PullDown and UtilityPullDown only work out the shape and map item numbers to the screens they
 * open.
 */
#include "app/pull_down.h"

#include <functional>

#include "errors/error_dialogs.h"
#include "formats/recall.h"
#include "records/machine.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/number_text.h"
#include "screen/pull_down_loop.h"
#include "screen/text.h"
#include "screen/text_screen.h"
#include "transfer/transfer_data_file.h"
#include "utilities/calendar.h"
#include "utilities/printer_control.h"
#include "worksheet/create_flow.h"

void RunPullDown(Machine& m, const PullDownShape& shape, const PullDownItems& items,
                 const std::function<void(int)>& action, std::int16_t& moveRightFlag) {
  TextScreen& screen = m.screen;
  DrawBox(screen, shape.top, shape.left, shape.width, shape.height, pc_color::kBlue,
          pc_color::kCyan);
  const std::string joint(1, glyph::kBoxUpHorizontal);
  WriteAt(screen, shape.top, shape.leftJoint, pc_color::kBlue, pc_color::kCyan, joint);
  WriteAt(screen, shape.top, shape.rightJoint, pc_color::kBlue, pc_color::kCyan, joint);

  auto text = [&](int item) -> const std::string& { return items[static_cast<std::size_t>(item)]; };
  PullDownMenu menu;
  // Height counts the top border too, so a box of height 3 holds items 1 and 2.
  menu.itemCount = shape.height - 1;
  menu.arrowsLeave = true;
  menu.blankFooterOnChoice = shape.blankFooterFirst;
  menu.draw = [&](int lit) {
    for (int item = 1; item <= menu.itemCount; ++item) {
      DrawPullDownItem(screen, shape.top + item, shape.left + 2, text(item), false);
    }
    // The lit item is drawn last so it stands over its plain copy from the loop above.
    DrawPullDownItem(screen, shape.top + lit, shape.left + 2, text(lit), true);
  };
  menu.hotkeyText = text;
  const PullDownExit exit = RunPullDownLoop(m, menu, [&](int item) {
    // A failure that escapes an item's screen belongs to the menu, whose only
    // answer is the fallback dialog.
    Guarded(m, DialogSet::kMenu, [&] { action(item); });
    return true;
  });
  // Set only here, after the loop, so whatever a nested screen left in the flag is replaced by how
  // this box was closed. Any exit but Right gives 0.
  moveRightFlag = exit == PullDownExit::kRight ? 1 : 0;
  if (shape.footerOnClose) DrawFooterHint(screen);
}

void PullDown(Machine& m, int top, int left, int width, int height, int titleNumber,
              const MenuItems& menuItems, std::int16_t& moveRightFlag) {
  // 3 to the power of the title number: Worksheets hangs from columns 11 and
  // 14, Files from 26 and 28.
  int inset = 1;
  for (int k = 0; k < titleNumber; ++k) inset *= 3;
  PullDownShape shape{
      top, left, width, height, left + inset, left + width - inset - 1, titleNumber == 2, true};
  RunPullDown(
      m, shape, menuItems[static_cast<std::size_t>(titleNumber)],
      [&](int item) {
        if (titleNumber == 1) {
          if (item == 1) CreatePullDown(m, menuItems, moveRightFlag);
          if (item == 2) RecallMenu(m, menuItems, moveRightFlag);
        } else {
          // For Files the item number goes straight on: 1 is Load data file and 2 is Backup data
          // file in the item table.
          TransferDataFile(m, static_cast<std::int16_t>(item));
        }
      },
      moveRightFlag);
}

void UtilityPullDown(Machine& m, int top, int left, int width, int height,
                     const std::string& yearText, const std::string& monthText,
                     const std::string& dayText, const MenuItems& menuItems,
                     std::int16_t& moveRightFlag) {
  // With the bar's left 35 and width 12, the joints fall at columns 38 and 43. This box blanks the
  // footer on a choice and leaves the hint line alone on closing.
  PullDownShape shape{top, left, width, height, left + 3, left + width - 4, true, false};
  RunPullDown(
      m, shape, menuItems[3],
      [&](int item) {
        if (item == 1) {
          CalendarScreen(m, ToInt16(NumericValue(yearText)), ToInt16(NumericValue(monthText)),
                         dayText);
        } else {
          // Items 2 and 3 (1Printer, 2Printer) become printer numbers 1 and 2.
          PrinterControl(m, static_cast<std::int16_t>(item - 1));
        }
      },
      moveRightFlag);
}
