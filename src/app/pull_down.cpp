#include "app/pull_down.h"

#include <functional>

#include "errors/error_dialogs.h"
#include "formats/recall.h"
#include "records/machine.h"
#include "screen/draw.h"
#include "screen/keys.h"
#include "screen/number_text.h"
#include "screen/text_screen.h"
#include "transfer/transfer_data_file.h"
#include "utilities/calendar.h"
#include "utilities/printer_control.h"
#include "worksheet/create_flow.h"

namespace {
void DrawItem(TextScreen& screen, const PullDownShape& shape, const PullDownItems& items, int item,
              bool highlighted) {
  const std::string& text = items[static_cast<std::size_t>(item)];
  if (text.empty()) return;
  int row = shape.top + item;
  if (highlighted) {
    screen.SetColors(7, 4);
    screen.MoveCursor(row, shape.left + 2);
    screen.WriteText(text);
    return;
  }
  screen.SetColors(4, 3);
  screen.MoveCursor(row, shape.left + 2);
  screen.WriteText(text.substr(0, 1));
  screen.SetColors(0, 3);
  screen.MoveCursor(row, shape.left + 3);
  screen.WriteText(text.substr(1));
}

void DrawItems(TextScreen& screen, const PullDownShape& shape, const PullDownItems& items,
               int itemCount, int current) {
  for (int item = 1; item <= itemCount; ++item) DrawItem(screen, shape, items, item, false);
  DrawItem(screen, shape, items, current, true);
}
}  // namespace

void RunPullDown(Machine& m, const PullDownShape& shape, const PullDownItems& items,
                 const std::function<void(int)>& action, std::int16_t& moveRightFlag) {
  TextScreen& screen = m.screen;
  DrawBox(screen, shape.top, shape.left, shape.width, shape.height, 1, 3);
  screen.SetColors(1, 3);
  const std::string joint(1, static_cast<char>(193));
  screen.MoveCursor(shape.top, shape.leftJoint);
  screen.WriteText(joint);
  screen.MoveCursor(shape.top, shape.rightJoint);
  screen.WriteText(joint);

  const int itemCount = shape.height - 1;
  int current = 1;
  for (;;) {
    DrawItems(screen, shape, items, itemCount, current);
    std::string pressed;
    int hotkeyItem = 0;
    for (;;) {
      pressed = key::Upper(m.keyboard.ReadKey());
      if (pressed == key::kEnter || pressed == key::kEsc || pressed == key::kUp ||
          pressed == key::kDown || pressed == key::kRight) {
        break;
      }
      if (pressed.size() == 1) {
        for (int item = 1; item <= itemCount && hotkeyItem == 0; ++item) {
          const std::string& text = items[static_cast<std::size_t>(item)];
          if (!text.empty() && key::Upper(text.substr(0, 1)) == pressed) hotkeyItem = item;
        }
        if (hotkeyItem != 0) break;
      }
    }

    if (pressed == key::kEsc || pressed == key::kUp || pressed == key::kRight) {
      moveRightFlag = pressed == key::kRight ? 1 : 0;
      if (shape.footerOnClose) {
        DrawFooterHint(screen);
        screen.SetColors(3, 1);
        screen.MoveCursor(25, 80);
        screen.WriteText(" ");
      }
      return;
    }
    if (pressed == key::kDown) {
      current = current % itemCount + 1;
      continue;
    }
    if (shape.blankFooterFirst) BlankFooter(screen);
    int chosen = current;
    if (hotkeyItem != 0) {
      // The hotkey's item lights up for as long as its screen runs; the
      // current item is not changed by it.
      for (int item = 1; item <= itemCount; ++item) DrawItem(screen, shape, items, item, false);
      DrawItem(screen, shape, items, hotkeyItem, true);
      chosen = hotkeyItem;
    }
    // A failure that escapes an item's screen belongs to the menu, whose only
    // answer is the fallback dialog.
    Guarded(m, DialogSet::kMenu, [&] { action(chosen); });
  }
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
          TransferDataFile(m, static_cast<std::int16_t>(item));
        }
      },
      moveRightFlag);
}

void UtilityPullDown(Machine& m, int top, int left, int width, int height,
                     const std::string& yearText, const std::string& monthText,
                     const std::string& dayText, const MenuItems& menuItems,
                     std::int16_t& moveRightFlag) {
  PullDownShape shape{top, left, width, height, left + 3, left + width - 4, true, false};
  RunPullDown(
      m, shape, menuItems[3],
      [&](int item) {
        if (item == 1) {
          CalendarScreen(m, ToInt16(NumericValue(yearText)), ToInt16(NumericValue(monthText)),
                         dayText);
        } else {
          PrinterControl(m, static_cast<std::int16_t>(item - 1));
        }
      },
      moveRightFlag);
}
