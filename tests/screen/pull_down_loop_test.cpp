/*
 * Drives RunPullDownLoop with keys queued in advance on a TestMachine. A three-item menu's draw
 * and choice callbacks record what was lit and what was chosen. Each case compares the exit, both
 * records, and the keyboard left empty.
 */
#include "screen/pull_down_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/keys.h"
#include "testkit/test_machine.h"

namespace {

// A three-item menu that records what it drew lit and what it chose.
struct Menu {
  explicit Menu(bool arrowsLeave, bool hotkeyBecomesCurrent) {
    menu.itemCount = 3;
    menu.arrowsLeave = arrowsLeave;
    menu.hotkeyBecomesCurrent = hotkeyBecomesCurrent;
    menu.draw = [this](int lit) { drawn.push_back(lit); };
    menu.hotkeyText = [](int item) {
      // Items count from 1, so index 0 is a blank placeholder; the mixed letter case lets the
      // cases press hotkeys in either case.
      return std::vector<std::string>{"", "View", "print", "Sort"}[static_cast<std::size_t>(item)];
    };
  }
  PullDownExit Run(const std::vector<std::string>& keys, int closeOn = 0) {
    for (const auto& k : keys) t.keyboard.Press(k);
    return RunPullDownLoop(t.m, menu, [&](int item) {
      chosen.push_back(item);
      // Returning false closes the menu, and closeOn 0 matches no item, so by default no choice
      // closes it.
      return item != closeOn;
    });
  }
  TestMachine t;
  PullDownMenu menu;
  std::vector<int> drawn;
  std::vector<int> chosen;
};

TEST(PullDownLoop, KeysChoicesAndExits) {
  struct Case {
    const char* what;
    bool arrowsLeave;
    bool hotkeyBecomesCurrent;
    std::vector<std::string> keys;
    int closeOn;
    PullDownExit exit;
    std::vector<int> drawn;
    std::vector<int> chosen;
  };
  // First case traced: item 1 is drawn, three Downs draw 2, 3 and wrap to 1, Enter chooses 1 and
  // redraws it, and Esc exits.
  const std::string D = key::kDown, E = key::kEnter;
  // clang-format off
  const Case cases[] = {
      {"Down goes round, Enter chooses the current item", true, false,
       {D, D, D, E, key::kEsc}, 0, PullDownExit::kEsc, {1, 2, 3, 1, 1}, {1}},
      {"a hotkey in either case lights its item while it runs", true, false,
       {D, "P", key::kRight}, 0, PullDownExit::kRight, {1, 2, 2, 2}, {2}},
      {"a hotkey can make its item the current one", true, true,
       {"s", E, key::kUp}, 0, PullDownExit::kUp, {1, 3, 3, 3}, {3, 3}},
      {"Up and Right count only where arrows leave", false, false,
       {key::kUp, key::kRight, D, E}, 2, PullDownExit::kChoice, {1, 2}, {2}},
  };
  // clang-format on
  for (const Case& c : cases) {
    Menu m(c.arrowsLeave, c.hotkeyBecomesCurrent);
    EXPECT_EQ(m.Run(c.keys, c.closeOn), c.exit) << c.what;
    EXPECT_EQ(m.drawn, c.drawn) << c.what;
    EXPECT_EQ(m.chosen, c.chosen) << c.what;
    // Each exit key is queued last, so an empty keyboard shows that no key went unread.
    EXPECT_TRUE(m.t.keyboard.Empty()) << c.what;
  }
}

}  // namespace
