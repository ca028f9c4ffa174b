/*
 * Checks MenuBar, built from nested MenuItemTemplate lists. Items can be looked up, enabled,
 * checked and triggered by id the way a user would choose them, and the bar is placed above the
 * client area of a Dialog.
 */
#include "platform/Dialog.h"
#include "platform/Menu.h"

#include <gtest/gtest.h>

#include <QMenuBar>

#include <vector>

using namespace platform;

namespace {

// Entries hold an id, text, sub-items and optional flags. An id of 0 with null text is a
// separator, and a tab separates the shortcut text. The popup "&Device" has its own id, 30, so it
// can be enabled and disabled.
std::vector<MenuItemTemplate> TestMenu()
{
    return {
        {0, "&File", {{10, "&Open...\tCtrl+O", {}}, {0, nullptr, {}}, {11, "E&xit", {}}}},
        {0, "&Option", {{20, "&Fine", {}, MfRadio | MfChecked}, {21, "&Coarse", {}, MfRadio}, {22, "&Lock", {}, MfGrayed}}},
        {30, "&Device", {{31, "&Connect", {}}}},
    };
}

TEST(MenuBarTest, EnableCheckAndTriggerAsTheUserWould)
{
    MenuBar menu(TestMenu());
    std::vector<int> commands;
    // Records every id that reaches the command handler, in order.
    menu.SetCommandHandler([&](int id) { commands.push_back(id); });

    EXPECT_EQ(menu.ItemText(10), "&Open...\tCtrl+O");
    EXPECT_TRUE(menu.IsItemChecked(20));
    EXPECT_FALSE(menu.IsItemChecked(21));
    EXPECT_FALSE(menu.IsItemEnabled(22));

    // Trigger answers whether the command ran. It is false for a greyed item, an unknown id, an
    // item under a disabled popup, or a popup itself.
    EXPECT_TRUE(menu.Trigger(10));
    EXPECT_FALSE(menu.Trigger(22));  // greyed
    menu.EnableItem(22, true);
    EXPECT_TRUE(menu.Trigger(22));
    EXPECT_FALSE(menu.Trigger(999));
    // Choosing an item does not change its check; the program does.
    EXPECT_TRUE(menu.Trigger(20));
    EXPECT_TRUE(menu.Trigger(21));
    EXPECT_TRUE(menu.IsItemChecked(20));
    EXPECT_FALSE(menu.IsItemChecked(21));
    menu.CheckItem(20, false);
    menu.CheckItem(21, true);
    EXPECT_FALSE(menu.IsItemChecked(20));
    EXPECT_TRUE(menu.IsItemChecked(21));

    // A disabled popup keeps its items from being chosen.
    menu.EnableItem(30, false);
    EXPECT_FALSE(menu.Trigger(31));
    menu.EnableItem(30, true);
    EXPECT_TRUE(menu.Trigger(31));
    EXPECT_FALSE(menu.Trigger(30));  // a popup is no command
    // Only the triggers that answered true reached the handler.
    EXPECT_EQ(commands, (std::vector<int>{10, 22, 20, 21, 31}));
}

TEST(MenuBarTest, ShownAboveTheClientAreaOfAWindow)
{
    // A window of 100 by 50 template units with no controls; the client's pixel size below follows
    // from these units.
    Dialog dlg(DialogTemplate{1, "Menu", 100, 50, "Arial", 8, {}});
    MenuBar* menu = dlg.SetMenu(TestMenu());
    dlg.ShowModeless();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Widget()->parentWidget(), &dlg);
    const int barHeight = menu->Widget()->height();
    EXPECT_GT(barHeight, 0);
    // The client starts just below the bar, and the window grows by the bar's height.
    EXPECT_EQ(dlg.Client()->geometry(), QRect(0, barHeight, 150, 81));
    EXPECT_EQ(dlg.height(), 81 + barHeight);
    dlg.DestroyWindow();
}

} // namespace
