// The main menu walked as a user meets it: disconnected and connected to
// the simulated unit, in GEQ and in PEQ+Comp mode, every item greyed or
// enabled as the menu state rules say, and every enabled item opening
// what it stands for.
#include "tests/app/ControllerAppFixture.h"

#include "core/CautionDlg.h"
#include "platform/Menu.h"
#include "resources/ConnectTemplates.h"
#include "resources/EqDialogTemplates.h"
#include "resources/OutputDialogTemplates.h"
#include "resources/PanelLockTemplate.h"
#include "resources/PeqFlatTemplate.h"
#include "resources/ProgramListTemplates.h"
#include "resources/ProgramStoreTemplate.h"
#include "resources/ProgramTextTemplates.h"

#include <string>
#include <vector>

using namespace resources;

namespace {

// What choosing an item brings up, besides a dialog template id.
enum Opens : int {
    NotBuilt = 0,      // nothing to check
    FileDialog = -1,   // the open or save file dialog (answered Cancel)
    Question = -2,     // a question box (answered Cancel)
    CheckMark = -3,    // moves its radio check mark to itself
};

constexpr int AboutDialog = 100;

struct MenuItemCase {
    int id;
    const char* name;
    // Enabled ('x') or greyed ('.') in the four states: disconnected GEQ,
    // disconnected PEQ+Comp, connected GEQ, connected PEQ+Comp. The current
    // program has its GEQ inputs linked and its PEQ inputs not.
    const char* enabled;
    int opensDisconnected;
    int opensConnected;
};

// One row per item of the menu, in menu order.
const MenuItemCase Items[] = {
    {MenuFileNew, "File/New", "xx..", Question, Question},
    {MenuFileOpen, "File/Open", "xx..", FileDialog, FileDialog},
    {MenuFileSaveAs, "File/Save as", "xxxx", FileDialog, FileDialog},
    {MenuAppExit, "File/Exit", "xxxx", Question, IddDisconnect},
    {MenuProgramName, "Edit/Name", "xxxx", IddProgramName, IddProgramName},
    {MenuProgramInformation, "Edit/Information", "xxxx", IddProgramInfo, IddProgramInfo},
    {MenuGeqFlat, "Edit/GEQ Flat", "x.x.", IddGeqFlat, IddGeqFlat},
    {MenuGeqLinkOn, "Edit/GEQ Link On", "....", IddLink, IddLink},
    {MenuGeqLinkOff, "Edit/GEQ Link Off", "x.x.", IddLinkOff, IddLinkOff},
    {MenuPeqFlatInput, "Edit/PEQ Flat", ".x.x", IddPeqFlat, IddPeqFlat},
    {MenuPeqLinkOn, "Edit/PEQ Link On", ".x.x", IddLink, IddLink},
    {MenuPeqLinkOff, "Edit/PEQ Link Off", "....", IddLinkOff, IddLinkOff},
    {MenuOutputLinkCh, "Edit/OutputCh/LinkCh", "xxxx", IddChLink, IddChLink},
    {MenuPeqFlatOutput, "Edit/OutputCh/PEQ Flat", "xxxx", IddOutputEqFlat, IddOutputEqFlat},
    {MenuProgramStore, "Program/Store", "..xx", IddProgramStore, IddProgramStore},
    {MenuProgramList, "Program/List", "..xx", IddProgramList, IddProgramList},
    {MenuConnect, "Connect/Connect", "xx..", IddConnect, IddConnect},
    {MenuDisconnect, "Connect/Disconnect", "..xx", IddDisconnect, IddDisconnect},
    {MenuDeviceInformation, "Connect/Information", "..xx", IddDeviceInfo, IddDeviceInfo},
    {MenuPanelLock, "Connect/Panel Lock", "..xx", IddPanelLock, IddPanelLock},
    {MenuLevelMeterFine, "Option/Level Meter/Fine", "xxxx", CheckMark, CheckMark},
    {MenuLevelMeterCoarse, "Option/Level Meter/Coarse", "xxxx", CheckMark, CheckMark},
    {MenuDelayUnitMeters, "Option/Unit of Delay/meters", "xxxx", CheckMark, CheckMark},
    {MenuDelayUnitFeet, "Option/Unit of Delay/feet", "xxxx", CheckMark, CheckMark},
    {MenuAppAbout, "Help/About", "xxxx", AboutDialog, AboutDialog},
};

class MenuStatesTest : public ControllerAppFixture {
protected:
    // Ends a dialog as its Cancel (or, without one, its OK) would, and lets
    // its closing exchange with the unit run out.
    Action Dismiss(int button = platform::IdCancel)
    {
        return [this, button](platform::Dialog& d) {
            clock.advance(500);
            Click(d, d.GetDlgItem(button) ? button : platform::IdOk);
            for (int ms = 0; ms < 5000 && d.isVisible(); ms += 10)
                clock.advance(10);
            EXPECT_FALSE(d.isVisible()) << d.Template().id;
        };
    }

    // Every dialog an item can open, dismissed.
    void DismissAll()
    {
        dialogs.clear();
        for (const MenuItemCase& item : Items)
            for (int opens : {item.opensDisconnected, item.opensConnected})
                if (opens > 0)
                    dialogs[opens] = Dismiss(opens == AboutDialog ? platform::IdOk : platform::IdCancel);
    }

    // Connect... with OK at every step, uploading the controller's program.
    void ConnectByMenu(CControllerDlg& main)
    {
        auto press = [this](int first, int second) {
            return [this, first, second](platform::Dialog& d) {
                Click(d, first);
                if (second)
                    Click(d, second);
                for (int ms = 0; ms < 10000 && d.isVisible(); ms += 10)
                    clock.advance(10);
            };
        };
        dialogs[IddConnect] = press(platform::IdOk, 0);
        dialogs[IddDeviceInfo] = press(IdcSendInfo, 0);
        dialogs[IddSelectData] = press(IdcUpload, platform::IdOk);
        boxes.Answer(platform::IdOk);  // "Connection Completed"
        ASSERT_TRUE(main.GetMenuBar()->Trigger(MenuConnect));
        clock.advance(500);
        ASSERT_EQ(g_connectedId, 1u);
    }

    void DisconnectByMenu(CControllerDlg& main)
    {
        dialogs[IddDisconnect] = [this](platform::Dialog& d) {
            Click(d, platform::IdOk);
            for (int ms = 0; ms < 10000 && d.isVisible(); ms += 10)
                clock.advance(10);
        };
        boxes.Answer(platform::IdOk);  // "Disconnect Completed"
        ASSERT_TRUE(main.GetMenuBar()->Trigger(MenuDisconnect));
        ASSERT_EQ(g_connectedId, 0u);
    }

    // The item chosen in the state: what it opens, and nothing else.
    void ExpectOpens(CControllerDlg& main, const MenuItemCase& item, int opens)
    {
        platform::MenuBar* menu = main.GetMenuBar();
        DismissAll();
        opened.clear();
        boxes.Clear();
        requests.clear();
        if (opens == Question)
            boxes.Answer(platform::IdCancel);
        if (opens == FileDialog)
            fileAnswers.push_back(std::nullopt);
        ASSERT_TRUE(menu->Trigger(item.id));
        switch (opens) {
        case Question:
            EXPECT_EQ(boxes.Shown().size(), 1u);
            EXPECT_TRUE(opened.empty());
            break;
        case FileDialog:
            EXPECT_EQ(requests.size(), 1u);
            EXPECT_TRUE(opened.empty());
            break;
        case CheckMark:
            EXPECT_TRUE(menu->IsItemChecked(item.id));
            EXPECT_TRUE(opened.empty());
            break;
        default:
            EXPECT_EQ(opened, std::vector<int>{opens});
            EXPECT_TRUE(boxes.Shown().empty());
            break;
        }
    }
};

TEST_F(MenuStatesTest, EveryItemIsEnabledAsTheStateSaysAndOpensItsDialog)
{
    ResetOffButtonMemory();
    RunController([&](CControllerDlg& main) {
        g_programs[0].geqLink = 1;
        g_programs[0].peqLink = 0;
        platform::MenuBar* menu = main.GetMenuBar();
        for (int state = 0; state < 4; ++state) {
            const bool connected = state >= 2;
            const bool peq = state % 2 == 1;
            SCOPED_TRACE(std::string(connected ? "connected " : "disconnected ") + (peq ? "PEQ+Comp" : "GEQ"));
            if (state == 2)
                ConnectByMenu(main);
            main.Item<QAbstractButton>(peq ? 1203 : 1202)->click();
            ASSERT_EQ(g_programs[0].eqMode, peq ? 1 : 0);

            for (const MenuItemCase& item : Items) {
                SCOPED_TRACE(item.name);
                const bool enabled = item.enabled[state] == 'x';
                EXPECT_EQ(menu->IsItemEnabled(item.id), enabled);
                if (!enabled) {
                    opened.clear();
                    EXPECT_FALSE(menu->Trigger(item.id));
                    EXPECT_TRUE(opened.empty());
                    continue;
                }
                const int opens = connected ? item.opensConnected : item.opensDisconnected;
                if (opens != NotBuilt)
                    ExpectOpens(main, item, opens);
                // Nothing an item opened and dismissed changed the state.
                ASSERT_EQ(g_connectedId != 0, connected);
                ASSERT_EQ(g_programs[0].eqMode, peq ? 1 : 0);
            }
        }
        DisconnectByMenu(main);
    });
}

} // namespace
