// The main window's status texts, Muting buttons, EQ mode radios and menu
// states, against the simulated unit.
#include "tests/app/ControllerAppFixture.h"

#include "core/kvd/LevelData.h"
#include "platform/Menu.h"

#include <QPointer>
#include <QTabBar>

#include <cstring>

namespace {

// Adds two helpers: Radio fetches any button by its dialog id (the EQ mode radios here), and Dots
// builds the run of dots that the status text shows for an unfilled name or info field.
class ControllerStatusTest : public ControllerAppFixture {
protected:
    static QAbstractButton* Radio(CControllerDlg& main, int id) { return main.Item<QAbstractButton>(id); }
    static std::string Dots(std::size_t n) { return std::string(n, '.'); }
};

TEST_F(ControllerStatusTest, MutingOutput3TwiceSendsMuteThenUnmute)
{
    // Each check runs inside the callback, with the real main window already built and shown.
    RunController([&](CControllerDlg& main) {
        ConnectSimulated(main);
        // MuteButton takes a zero-based output index, so index 2 is the third output.
        QAbstractButton* button = main.MuteButton(2);
        ASSERT_FALSE(button->isChecked());

        button->click();
        EXPECT_TRUE(button->isChecked());
        // A muted output stores outputOn as 0 in the current record, and an unmuted one stores 1;
        // the button's checked state is the opposite of that byte.
        EXPECT_EQ(g_programs[0].output[2].outputOn, 0);
        EXPECT_EQ(button->icon().cacheKey(), main.m_iconMuted.cacheKey());

        button->click();
        EXPECT_FALSE(button->isChecked());
        EXPECT_EQ(g_programs[0].output[2].outputOn, 1);
        EXPECT_EQ(button->icon().cacheKey(), main.m_iconSounding.cacheKey());

        // The two frames differ only in their last digit, which follows outputOn (0, then 1). The
        // "0532" part addresses output index 2, as the All Muting test shows with 0530 through
        // 0535 for outputs 0 to 5.
        EXPECT_EQ(device->Frames(), (std::vector<std::string>{"(01$0532000(01ME", "(01$0532001(01ME"}));
        // No other output moved, links notwithstanding.
        for (int k : {0, 1, 3, 4, 5})
            EXPECT_EQ(g_programs[0].output[k].outputOn, 1) << k;
    });
}

TEST_F(ControllerStatusTest, AllMutingSendsSixCommandsInOutputOrder)
{
    RunController([&](CControllerDlg& main) {
        ConnectSimulated(main);
        main.MuteButton(4)->click();  // one muted already: it stays muted and is sent again
        device->ClearFrames();

        // Button 1397 is All Muting. It sends one frame per output in index order, including
        // output 4, which was already muted.
        main.Item<QAbstractButton>(1397)->click();
        EXPECT_EQ(device->Frames(),
                  (std::vector<std::string>{"(01$0530000(01ME", "(01$0531000(01ME", "(01$0532000(01ME",
                                            "(01$0533000(01ME", "(01$0534000(01ME", "(01$0535000(01ME"}));
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(g_programs[0].output[k].outputOn, 0) << k;
            EXPECT_TRUE(main.MuteButton(k)->isChecked()) << k;
        }
        // CurrentProgram is the simulated unit's own copy of the program, so this checks that the
        // frames were applied there and not only stored locally.
        EXPECT_EQ(device->CurrentProgram().output[5].outputOn, 0) << "the unit applied them";
    });
}

TEST_F(ControllerStatusTest, EqModeRadiosSendTheModeSwapTabImagesAndRebuildThePage)
{
    RunController([&](CControllerDlg& main) {
        ConnectSimulated(main);
        QTabBar* bar = main.TabCtrl()->Bar();
        // Renders each tab icon at a fixed 28x16 so that the QImage comparisons compare pixels
        // rather than icon objects.
        auto tabImage = [&](int tab) { return bar->tabIcon(tab).pixmap(QSize(28, 16)).toImage(); };
        ASSERT_FALSE(main.m_tabImagesGeq.empty());
        // Without distinct GEQ and PEQ images, the tab image checks below could not tell the two
        // modes apart.
        ASSERT_NE(main.m_tabImagesGeq[0].toImage(), main.m_tabImagesPeq[0].toImage());
        EXPECT_EQ(tabImage(1), main.m_tabImagesGeq[0].toImage());
        EXPECT_TRUE(Radio(main, 1202)->isChecked());
        // A QPointer turns null when its widget is deleted. If the page is rebuilt, the old client
        // is destroyed and the new one can never equal page.data().
        QPointer<QWidget> page = main.m_blockPage.Client();

        // The mode already set: nothing sent, nothing rebuilt.
        Radio(main, 1202)->click();
        EXPECT_TRUE(device->Frames().empty());
        EXPECT_EQ(main.m_blockPage.Client(), page.data());

        // Radio 1203 selects PEQ+Comp. and stores eqMode 1; radio 1202 selects GEQ and stores 0.
        Radio(main, 1203)->click();
        EXPECT_EQ(g_programs[0].eqMode, 1);
        EXPECT_EQ(device->Frames(), std::vector<std::string>{"(01$010001(01ME"});
        EXPECT_EQ(tabImage(1), main.m_tabImagesPeq[0].toImage());
        // Tabs 1 and 12 are checked to cover both ends of the swapped tab images.
        EXPECT_EQ(tabImage(12), main.m_tabImagesPeq[10].toImage());
        EXPECT_EQ(g_currentPage, 14);
        EXPECT_NE(main.m_blockPage.Client(), page.data());
        // The PEQ flat-input menu item is enabled only in PEQ mode, and GEQ Flat only in GEQ mode.
        EXPECT_TRUE(main.GetMenuBar()->IsItemEnabled(MenuPeqFlatInput));
        EXPECT_FALSE(main.GetMenuBar()->IsItemEnabled(MenuGeqFlat));

        device->ClearFrames();
        Radio(main, 1203)->click();
        EXPECT_TRUE(device->Frames().empty());

        Radio(main, 1202)->click();
        EXPECT_EQ(device->Frames(), std::vector<std::string>{"(01$010000(01ME"});
        EXPECT_EQ(tabImage(1), main.m_tabImagesGeq[0].toImage());
    });
}

TEST_F(ControllerStatusTest, AnEqModeByteOtherThanZeroAndOneIsPeqCompEverywhere)
{
    RunController([&](CControllerDlg& main) {
        ConnectSimulated(main);
        QTabBar* bar = main.TabCtrl()->Bar();
        auto tabImage = [&](int tab) { return bar->tabIcon(tab).pixmap(QSize(28, 16)).toImage(); };
        for (const std::uint8_t stored : {std::uint8_t(2), std::uint8_t(255)}) {
            SCOPED_TRACE(int(stored));
            g_programs[0].eqMode = stored;  // as a file or a unit may hold it
            // The images are set first and the window is refreshed afterwards, so the radios and
            // menus are read from the raw byte just written.
            main.SetTabImagesForEqMode();
            main.RefreshMainWindow();
            EXPECT_EQ(tabImage(1), main.m_tabImagesPeq[0].toImage());
            EXPECT_TRUE(Radio(main, 1203)->isChecked());
            EXPECT_FALSE(Radio(main, 1202)->isChecked());
            EXPECT_TRUE(main.GetMenuBar()->IsItemEnabled(MenuPeqFlatInput));
            EXPECT_FALSE(main.GetMenuBar()->IsItemEnabled(MenuGeqFlat));

            // Choosing PEQ+Comp. again changes nothing; the byte stays.
            device->ClearFrames();
            Radio(main, 1203)->click();
            EXPECT_TRUE(device->Frames().empty());
            // Clicking the mode that is already in effect writes nothing, so the byte stays at 2
            // or 255 instead of being rewritten as 1.
            EXPECT_EQ(g_programs[0].eqMode, stored);

            Radio(main, 1202)->click();
            // Choosing GEQ writes a plain 0 over the odd byte and sends it.
            EXPECT_EQ(g_programs[0].eqMode, 0);
            EXPECT_EQ(device->Frames(), std::vector<std::string>{"(01$010000(01ME"});
            EXPECT_EQ(tabImage(1), main.m_tabImagesGeq[0].toImage());
        }
    });
}

TEST_F(ControllerStatusTest, WhileDisconnectedNothingIsSentAndTheRecordStillChanges)
{
    RunController([&](CControllerDlg& main) {
        ConnectSimulated(main);
        // A connected id of 0 means no unit is connected; the port was opened by ConnectSimulated
        // and stays open.
        g_connectedId = 0;
        main.MuteButton(0)->click();
        main.Item<QAbstractButton>(1397)->click();
        Radio(main, 1203)->click();
        // The clock is advanced so that any pending timer could send, which makes the empty frame
        // list meaningful.
        clock.advance(1000);
        EXPECT_TRUE(device->Frames().empty());
        // All six outputs are muted: output 0 by its own button and the rest by All Muting.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(g_programs[0].output[k].outputOn, 0) << k;
        EXPECT_EQ(g_programs[0].eqMode, 1);
        EXPECT_TRUE(Radio(main, 1203)->isChecked());
    });
}

TEST_F(ControllerStatusTest, StatusTextsOfTheDefaultProgramAndOfAConnection)
{
    RunController([&](CControllerDlg& main) {
        // The default program shows number 00, 21 dots for its name, "No" for both locks, and 256
        // dots for its info.
        EXPECT_EQ(main.GetDlgItemText(1212), "Program number = 00\r\nName = " + Dots(21)
                                                 + "\r\nRecall Lock = No\r\nProtection = No\r\n" + Dots(256));
        EXPECT_EQ(main.GetDlgItemText(1210), "Disconnected");

        // Each case pairs a panel-lock byte with its text: 'E' shows No plus a note, 'D' shows
        // Yes, and 0 shows dashes.
        struct {
            char lock;
            const char* shown;
        } const locks[] = {
            {'E', "No(PANEL LOCK\r\nSTATUS IS KEPT WHILE\r\nCONNECTED)\r\n"},
            {'D', "Yes\r\n"},
            {0, "---\r\n"},
        };
        g_connectedId = 7;
        // The buffer is zeroed first so the device text ends right after the 13 copied characters.
        std::memset(main.m_deviceInfo, 0, sizeof main.m_deviceInfo);
        std::memcpy(main.m_deviceInfo, "HALL A RACK 2", 13);
        for (const auto& l : locks) {
            main.m_panelLockState[0] = l.lock;
            main.UpdateStatusDisplay();
            EXPECT_EQ(main.GetDlgItemText(1210),
                      std::string("KVD-A480 ID = 07\r\nPanel Lock = ") + l.shown + "HALL A RACK 2");
        }
        // The connected id is cleared so the rest of the run starts disconnected.
        g_connectedId = 0;
    });
}

TEST_F(ControllerStatusTest, ProgramStatusStopsAtNulAndNeverRunsPastTheRecord)
{
    RunController([&](CControllerDlg& main) {
        ProgramRecord& p = g_programs[0];
        p.programNo = 12;
        std::memset(p.name, 0, sizeof p.name);
        std::memcpy(p.name, "ABC", 3);
        std::memset(p.info, 'i', sizeof p.info);  // no NUL at all
        p.sourceMode = 'Z';                       // what follows info in the record
        // Any nonzero recallLock shows "Yes". Protection is shown as Yes when overwriteEnable is
        // 0.
        p.recallLock = 255;
        p.overwriteEnable = 0;
        main.UpdateStatusDisplay();
        const std::string expected = "Program number = 12\r\nName = ABC\r\nRecall Lock = Yes\r\nProtection = Yes\r\n"
                                     + std::string(256, 'i');
        EXPECT_EQ(main.GetDlgItemText(1212), expected);
        // The global status text must hold the same bounded string as the window.
        EXPECT_EQ(std::string(g_programStatusText), expected);
    });
}

TEST_F(ControllerStatusTest, LevelPacketsArriveThroughTheWindowTimers)
{
    // A zeroed LevelData with a few distinct values, so each value that arrives can be traced to
    // its own field.
    LevelData levels{};
    levels.inLevel[1] = 77;
    levels.outLevel[5] = 64;
    levels.compGr[0] = 81;
    levels.compGr[1] = 90;
    levels.limiter[2] = 1;
    // The levels are given to the unit before the window starts, so every packet it streams
    // carries them.
    device->SetLevels(levels);
    RunController([&](CControllerDlg& main) {
        ConnectSimulated(main);
        // g_levels is cleared after connecting, so the values seen later can only have come from
        // packets read by the window timers.
        ResetLevels(g_levels);
        main.m_levelStreamOn = 1;
        main.SendCommand(CmdLevelOn);
        // 600 ms of the manual clock lets the window timers run enough times to read level
        // packets.
        clock.advance(600);
        EXPECT_TRUE(device->LevelStreamOn());
        EXPECT_EQ(g_levels.inLevel[1], 77);
        EXPECT_EQ(g_levels.outLevel[5], 64);
        EXPECT_EQ(g_levels.compGr[0], 81);
        EXPECT_EQ(g_levels.limiter[2], 1);
        // Stops the link timers and clears the stream flag, so no level stream is left running
        // after the test.
        main.ResetLink();
        main.m_levelStreamOn = 0;
    });
}

TEST_F(ControllerStatusTest, MenuStatesFollowConnectionEqModeAndLinks)
{
    // This order matches the letter order of each case's enabled string.
    const int ids[] = {MenuFileNew,       MenuFileOpen,     MenuGeqFlat,      MenuGeqLinkOn,
                       MenuGeqLinkOff,    MenuPeqFlatInput, MenuPeqLinkOn,    MenuPeqLinkOff,
                       MenuProgramStore,  MenuProgramList,  MenuConnect,      MenuDisconnect,
                       MenuDeviceInformation, MenuPanelLock};
    struct Case {
        bool connected;
        int eqMode, geqLink, peqLink;
        const char* enabled;  // one letter per id above: 'x' enabled, '.' greyed
    } const cases[] = {
        {false, 0, 0, 0, "xxxx......x..."},
        {false, 0, 1, 1, "xxx.x.....x..."},
        {false, 1, 0, 0, "xx...xx...x..."},
        {false, 1, 1, 1, "xx...x.x..x..."},
        {true, 0, 0, 1, "..xx....xx.xxx"},
        {true, 1, 1, 0, ".....xx.xx.xxx"},
        {true, 1, 0, 1, ".....x.xxx.xxx"},
    };
    RunController([&](CControllerDlg& main) {
        platform::MenuBar* menu = main.GetMenuBar();
        for (const Case& c : cases) {
            g_connectedId = c.connected ? 3 : 0;
            g_programs[0].eqMode = static_cast<std::uint8_t>(c.eqMode);
            g_programs[0].geqLink = static_cast<std::uint8_t>(c.geqLink);
            g_programs[0].peqLink = static_cast<std::uint8_t>(c.peqLink);
            main.UpdateMenuStates();
            std::string states;
            for (int id : ids)
                states += menu->IsItemEnabled(id) ? 'x' : '.';
            EXPECT_EQ(states, c.enabled) << c.connected << c.eqMode << c.geqLink << c.peqLink;
            // These items stay enabled in every case.
            for (int id : {MenuFileSaveAs, MenuAppExit, MenuProgramName, MenuProgramInformation, MenuOutputLinkCh,
                           MenuPeqFlatOutput, MenuAppAbout})
                EXPECT_TRUE(menu->IsItemEnabled(id)) << id;
        }
        g_connectedId = 0;
    });
}

} // namespace
