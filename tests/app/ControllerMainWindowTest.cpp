// The main window: tabs and page windows, layout, keys, closing, About and
// the Option menu.
#include "tests/app/ControllerAppFixture.h"

#include "core/kvd/ProgramRecord.h"
#include "core/kvd/TypedEntry.h"
#include "tests/platform/WidgetEvents.h"

#include <QPointer>
#include <QTabBar>

namespace {

class ControllerMainWindowTest : public ControllerAppFixture {};

int g_disconnectRuns = 0;
int DisconnectAnswersOk(CControllerDlg&)
{
    ++g_disconnectRuns;
    return platform::IdOk;
}

// Fifteen tabs at indices 0 to 14; only the labels of tabs 0, 6, 13 and 14 are checked, and icons
// only on the other eleven.
TEST_F(ControllerMainWindowTest, StartsOnTheBlockTabAndEachTabShowsItsPage)
{
    RunController([&](CControllerDlg& main) {
        platform::TabControl* tab = main.TabCtrl();
        ASSERT_NE(tab, nullptr);
        ASSERT_EQ(tab->ItemCount(), 15);
        EXPECT_EQ(tab->Bar()->tabText(0).toStdString(), "Input");
        EXPECT_EQ(tab->Bar()->tabText(6).toStdString(), "Delay");
        EXPECT_EQ(tab->Bar()->tabText(13).toStdString(), "Display");
        EXPECT_EQ(tab->Bar()->tabText(14).toStdString(), "Block");
        for (int i : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12})
            EXPECT_FALSE(tab->Bar()->tabIcon(i).isNull()) << i;

        // Start-up selects the last tab, index 14, and g_currentPage follows the tab control's
        // selection.
        EXPECT_EQ(tab->GetCurSel(), 14);
        EXPECT_EQ(g_currentPage, 14);
        EXPECT_TRUE(main.m_blockPage.IsWindowCreated());
        EXPECT_EQ(main.m_blockPage.parentWidget(), main.Client());
        EXPECT_EQ(main.windowTitle().toStdString(), "KVD-A480 Controller");
        EXPECT_FALSE(main.windowIcon().isNull());
        EXPECT_EQ(main.minimumSize(), main.maximumSize()) << "fixed size";
        EXPECT_FALSE(main.windowFlags() & Qt::WindowMaximizeButtonHint);

        // Tab 7 is served by m_outputPage, and showing it destroys the block page window, so only
        // one page window exists at a time.
        ChooseTab(main, 7);
        EXPECT_EQ(g_currentPage, 7);  // output 1
        EXPECT_TRUE(main.m_outputPage.IsWindowCreated());
        EXPECT_FALSE(main.m_blockPage.IsWindowCreated());

        // Tab 12 uses the same m_outputPage object as tab 7; the inline comments name them output
        // 1 and output 6.
        ChooseTab(main, 12);
        EXPECT_EQ(g_currentPage, 12);  // output 6
        EXPECT_TRUE(main.m_outputPage.IsWindowCreated());

        // Tabs with their own page objects; m_outputPage is counted separately at the end because
        // it serves tabs 7 to 12.
        struct {
            int tab;
            platform::Dialog* page;
        } const pages[] = {{0, &main.m_inputPage},   {1, &main.m_geqPage},    {3, &main.m_peqPage},
                           {5, &main.m_compressorPage}, {6, &main.m_delayPage}, {13, &main.m_displayPage},
                           {14, &main.m_blockPage}};
        for (const auto& p : pages) {
            ChooseTab(main, p.tab);
            EXPECT_EQ(g_currentPage, p.tab);
            EXPECT_TRUE(p.page->IsWindowCreated()) << p.tab;
            // Each page pointer appears once in the table, so exactly one created window among
            // these plus m_outputPage means every other page window was destroyed.
            int windows = 0;
            for (const auto& q : pages)
                windows += q.page->IsWindowCreated() ? 1 : 0;
            windows += main.m_outputPage.IsWindowCreated() ? 1 : 0;
            EXPECT_EQ(windows, 1) << "one page window at a time, tab " << p.tab;
        }
    });
}

// Tabs 1 and 2 share m_geqPage, yet changing between them must build a new client window rather
// than reuse the old one.
TEST_F(ControllerMainWindowTest, GoingFromGeq1ToGeq2RebuildsTheGeqPageWindow)
{
    RunController([&](CControllerDlg& main) {
        ChooseTab(main, 1);
        ASSERT_TRUE(main.m_geqPage.IsWindowCreated());
        // QPointer becomes null once the widget is deleted, so it can watch the old client without
        // keeping it alive.
        QPointer<QWidget> first = main.m_geqPage.Client();
        ASSERT_TRUE(first);

        ChooseTab(main, 2);
        EXPECT_EQ(g_currentPage, 2);
        ASSERT_TRUE(main.m_geqPage.IsWindowCreated());
        EXPECT_NE(main.m_geqPage.Client(), first.data());
        // The old client is deleted through a deferred delete, so its QPointer only goes null
        // after the posted DeferredDelete events have been delivered here.
        FlushDeferredDeletes();
        EXPECT_TRUE(first.isNull()) << "the IN-1 window is destroyed";
    });
}

TEST_F(ControllerMainWindowTest, MutingRowAndEqModeGroupStandOverTheirTabsAndPagesFillTheTabArea)
{
    RunController([&](CControllerDlg& main) {
        platform::TabControl* tab = main.TabCtrl();
        const QRect T = tab->geometry();
        // Tab item rectangles are relative to the tab control; shifting them by its top-left puts
        // them in the same coordinates as the buttons' geometry.
        auto item = [&](int n) { return tab->GetItemRect(n).translated(T.topLeft()); };
        EXPECT_LT(tab->GetItemRect(14).right(), T.width()) << "all fifteen tabs fit without scrolling";

        // Mute button k stands over tab 7 + k, so k = 0 is over tab 7 and k = 5 over tab 12,
        // matching its left edge and width and lying wholly above the tab area.
        for (int k = 0; k < 6; ++k) {
            const QRect button = main.MuteButton(k)->geometry();
            EXPECT_EQ(button.left(), item(7 + k).left()) << k;
            EXPECT_EQ(button.width(), item(7 + k).width()) << k;
            EXPECT_LT(button.bottom(), T.top()) << k;
            EXPECT_GE(button.top(), 0) << k;
        }
        const QRect all = main.GetDlgItem(1397)->geometry();
        EXPECT_GT(all.left(), item(12).right());
        // The group's left edge matches tab 1 and its right edge tab 5, above the tab area; radios
        // 1202 and 1203 must lie inside it.
        const QRect group = main.GetDlgItem(1425)->geometry();
        EXPECT_EQ(group.left(), item(1).left());
        EXPECT_EQ(group.right(), item(5).right());
        EXPECT_GE(group.top(), 0);
        EXPECT_LT(group.bottom(), T.top());
        for (int id : {1202, 1203}) {
            const QRect radio = main.GetDlgItem(id)->geometry();
            EXPECT_TRUE(group.contains(radio)) << id;
        }

        // The page rectangle lies inside the tab control, below its bar, and is less than 8 pixels
        // short of the remaining area in each direction.
        EXPECT_TRUE(T.contains(g_pageRect));
        EXPECT_GE(g_pageRect.top(), T.top() + tab->Bar()->height());
        EXPECT_GT(g_pageRect.width(), T.width() - 8);
        EXPECT_GT(g_pageRect.height(), T.height() - tab->Bar()->height() - 8);
        // The pages' pixel layouts reach x 694 and y 306.
        EXPECT_GE(g_pageRect.width(), 694);
        EXPECT_GE(g_pageRect.height(), 306);
        EXPECT_EQ(main.m_blockPage.geometry(), g_pageRect);
    });
}

TEST_F(ControllerMainWindowTest, EnterAndEscapeCloseNothing)
{
    RunController([&](CControllerDlg& main) {
        // Each key goes to both the main window and the shown page, since either could turn Enter
        // or Escape into a close.
        for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            testinput::Key(&main, key);
            testinput::Key(&main.m_blockPage, key);
        }
        // Calling reject() directly must not close the window either.
        main.reject();  // as the dialog manager's cancel
        EXPECT_TRUE(main.isVisible());
        EXPECT_TRUE(main.m_blockPage.IsWindowCreated());
        EXPECT_TRUE(boxes.Shown().empty());
    });
    // Nothing here confirms an exit, so no profile is written.
    EXPECT_FALSE(platform::FileExists(ProfilePath()));
}

TEST_F(ControllerMainWindowTest, ClosingWhileConnectedAsksCautionThenDisconnectsThenAsksToExit)
{
    SetDisconnectDialogRunner(&DisconnectAnswersOk);
    g_disconnectRuns = 0;
    RunController([&](CControllerDlg& main) {
        // A nonzero g_connectedId is what counts as connected.
        g_connectedId = 5;
        // One kept PEQ type is enough for HasValuesBehindOffBands to return 1, which is what
        // brings up the dialog with template id 1048.
        g_offButtonMemory.peqBand[4][1].type = EqTypePeaking;  // kept behind an IN-2 Off button
        ASSERT_EQ(main.HasValuesBehindOffBands(), 1);

        // Cancelling that dialog stops the close at once: no disconnect run, still connected, no
        // message box.
        dialogs[1048] = [](platform::Dialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "Caution");
            Click(d, platform::IdCancel);
        };
        main.close();
        EXPECT_TRUE(main.isVisible());
        EXPECT_EQ(g_connectedId, 5u);
        EXPECT_EQ(g_disconnectRuns, 0);
        EXPECT_TRUE(boxes.Shown().empty());

        // With OK, the close runs the disconnect runner, which clears g_connectedId, and then asks
        // to exit; answering Cancel leaves the window open in the disconnected state.
        dialogs[1048] = [](platform::Dialog& d) { Click(d, platform::IdOk); };
        boxes.Answer(platform::IdCancel);
        main.close();
        EXPECT_EQ(g_disconnectRuns, 1);
        EXPECT_EQ(g_connectedId, 0u);
        EXPECT_TRUE(main.isVisible());
        EXPECT_EQ(main.GetDlgItemText(1210), "Disconnected");
        EXPECT_TRUE(main.m_blockPage.IsWindowCreated());
        EXPECT_TRUE(main.GetMenuBar()->IsItemEnabled(MenuConnect));
    });
    // The dialog with id 1048 opened exactly twice and nothing else did; the cancelled exit wrote
    // no profile.
    EXPECT_EQ(opened, (std::vector<int>{1048, 1048}));
    EXPECT_FALSE(platform::FileExists(ProfilePath()));
}

TEST_F(ControllerMainWindowTest, ValuesBehindOffButtonsAreFoundWhereverKept)
{
    const std::function<void(OffButtonMemory&)> kept[] = {
        [](OffButtonMemory& m) { m.peqBand[0][0].type = EqTypeNotch; },
        [](OffButtonMemory& m) { m.peqBand[10][1].type = EqTypeHiShelf; },
        [](OffButtonMemory& m) { m.output[5].hpfFrequency = 12; },
        [](OffButtonMemory& m) { m.output[2].lpfFrequency = 100; },
        [](OffButtonMemory& m) { m.output[0].eq[2].type = EqTypeBandpass; },
    };
    RunController([&](CControllerDlg& main) {
        EXPECT_EQ(main.HasValuesBehindOffBands(), 0);
        int i = 0;
        // Memory is reset before each entry so that only the one field it sets can make the result
        // 1; i labels the failing entry.
        for (const auto& keep : kept) {
            ResetOffButtonMemory();
            keep(g_offButtonMemory);
            EXPECT_EQ(main.HasValuesBehindOffBands(), 1) << i++;
        }
        // Fields that are never kept do not count.
        ResetOffButtonMemory();
        g_offButtonMemory.peqBand[3][0].gain = 40;
        g_offButtonMemory.output[1].level = 3;
        EXPECT_EQ(main.HasValuesBehindOffBands(), 0);
    });
}

TEST_F(ControllerMainWindowTest, AboutShowsNameAndVersion)
{
    RunController([&](CControllerDlg& main) {
        dialogs[100] = [](platform::Dialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "About KVD-A480 Controller");
            bool found = false;
            // The name and version line is found by its text among the template's controls rather
            // than by a control id.
            for (const auto& c : d.Template().controls)
                found = found || (c.text && std::string(c.text) == "KVD-A480 Controller  Version 1.50");
            EXPECT_TRUE(found);
            Click(d, platform::IdOk);
        };
        ASSERT_TRUE(main.GetMenuBar()->Trigger(MenuAppAbout));
    });
    EXPECT_EQ(opened, std::vector<int>{100});
}

TEST_F(ControllerMainWindowTest, TypedEntryWarningIsShownWithTheApplicationCaption)
{
    RunController([&](CControllerDlg&) {
        boxes.Answer(platform::IdOk);
        // "12x" is refused with a return of 0 and a warning box; the box is checked after the run
        // ends, through the fixture's record.
        EXPECT_EQ(ValidateNumberText("12x", UnitNumber, true), 0);
    });
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Please enter a number.");
    EXPECT_EQ(boxes.Shown()[0].caption, "A480C");
    EXPECT_EQ(boxes.Shown()[0].type, unsigned(platform::MbOk | platform::MbIconExclamation));
}

TEST_F(ControllerMainWindowTest, OptionCommandsMoveTheChecksAndTheDelayUnitRebuildsTheShownPage)
{
    RunController([&](CControllerDlg& main) {
        platform::MenuBar* menu = main.GetMenuBar();
        EXPECT_TRUE(menu->IsItemChecked(MenuLevelMeterFine));
        EXPECT_FALSE(menu->IsItemChecked(MenuLevelMeterCoarse));
        // Triggering Coarse a second time gives the same state, so the command selects a mode
        // rather than toggling it.
        for (int twice = 0; twice < 2; ++twice) {
            menu->Trigger(MenuLevelMeterCoarse);
            EXPECT_EQ(g_levelMeterMode, 1u);
            EXPECT_TRUE(menu->IsItemChecked(MenuLevelMeterCoarse));
            EXPECT_FALSE(menu->IsItemChecked(MenuLevelMeterFine));
        }

        // With the Delay tab shown, changing the delay unit must replace the page's client window
        // while staying on tab 6.
        ChooseTab(main, 6);
        QPointer<QWidget> before = main.m_delayPage.Client();
        menu->Trigger(MenuDelayUnitFeet);
        EXPECT_EQ(g_delayUnit, 1u);
        EXPECT_TRUE(menu->IsItemChecked(MenuDelayUnitFeet));
        EXPECT_FALSE(menu->IsItemChecked(MenuDelayUnitMeters));
        EXPECT_EQ(g_currentPage, 6);
        ASSERT_TRUE(main.m_delayPage.IsWindowCreated());
        EXPECT_NE(main.m_delayPage.Client(), before.data());

        menu->Trigger(MenuDelayUnitMeters);
        EXPECT_EQ(g_delayUnit, 0u);
        EXPECT_TRUE(menu->IsItemChecked(MenuDelayUnitMeters));
    });
}

} // namespace
