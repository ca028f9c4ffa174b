// Connect/Panel Lock...: the lock command, its repeats and the state read
// that the status display shows, against the simulated unit.
#include "ConnectTestFixture.h"

#include "core/ControllerApp.h"
#include "core/PanelLockDlg.h"
#include "resources/PanelLockTemplate.h"

#include <string>
#include <vector>

using platform::IdCancel;
using platform::IdOk;
using namespace resources;

namespace {

// Control id of the main window's status text. Status() reads it, and the tests search it for
// "Panel Lock = Yes" or "Panel Lock = No".
constexpr int IdcDeviceStatus = 1210;
constexpr char Caption[] = "Panel Operation Lock";
// Expected text when the lock ends in IdCancel. Unlike the release message, it keeps the
// zero-padded ID "07".
constexpr char Failed[] = "The lock of panel operation failed.\nKVD-A480 ID = 07";

// Adds the steps these tests repeat to the connected fixture: connecting with a chosen unit state,
// running the dialog, reading the status and counting the frames sent.
class PanelLockFixture : public ConnectFixture {
protected:
    // Connected with the unit in lockState, then the dialog with radio
    // chosen and OK; its end code.
    int LockWith(int radio)
    {
        // The handler runs when a dialog with this template opens modally. The radio is clicked
        // before OK because OK stays disabled until a radio is clicked, as
        // MenuCommandOpensTheDialogOnlyWhileConnected checks.
        actions[IddPanelLock] = [radio](platform::Dialog& d) {
            Click(d, radio);
            Click(d, IdOk);
        };
        // The dialog is built directly on the main window, so the menu command's connection check
        // is not part of these runs.
        CPanelLockDlg dlg(main.get());
        return dlg.DoModal();
    }

    void ConnectedWithPanel(char state)
    {
        // Set before Connected() so that the state the connection reads is this one. The assertion
        // shows the main window copied it into m_panelLockState[0].
        device->SetPanelLock(state);
        Connected();
        ASSERT_EQ(main->m_panelLockState[0], state);
    }

    std::string Status() const { return main->GetDlgItemText(IdcDeviceStatus); }
    int Sent(const std::string& frame) const
    {
        // Counts exact matches among every frame in device->Frames(). Each comparison adds 1 or 0,
        // so three "(07CD" sends give 3.
        int n = 0;
        for (const std::string& f : device->Frames())
            n += f == frame;
        return n;
    }
};

} // namespace

TEST_F(PanelLockFixture, LockAndReleaseReachTheUnitAndTheStatus)
{
    // The unit starts released ('E') and locking makes it 'D'. Each command is followed by the
    // "(07K" state read, whose answer the status then shows.
    ConnectedWithPanel('E');
    EXPECT_NE(Status().find("Panel Lock = No"), std::string::npos);

    EXPECT_EQ(LockWith(IdcPanelLockYes), IdOk);
    EXPECT_EQ(device->PanelLock(), 'D');
    EXPECT_EQ(device->Frames(), (std::vector<std::string>{"(07CD", "(07K"}));
    EXPECT_EQ(main->m_panelLockState[0], 'D');
    EXPECT_NE(Status().find("Panel Lock = Yes"), std::string::npos);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Panel operation was locked.\nKVD-A480 ID = 07");
    EXPECT_EQ(boxes.Shown()[0].caption, Caption);
    EXPECT_EQ(boxes.Shown()[0].type & platform::MbIconMask, platform::MbIconInformation);

    // Cleared so that the release round's frame list and its single message box are checked on
    // their own.
    device->ClearFrames();
    boxes.Clear();
    EXPECT_EQ(LockWith(IdcPanelLockNo), IdOk);
    EXPECT_EQ(device->PanelLock(), 'E');
    EXPECT_EQ(device->Frames(), (std::vector<std::string>{"(07CE", "(07K"}));
    EXPECT_NE(Status().find("Panel Lock = No"), std::string::npos);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // The release message has the ID without a leading zero.
    EXPECT_EQ(boxes.Shown()[0].text, "The lock of panel operation was canceled.\nKVD-A480 ID = 7");

    // The level stream was paused around the commands only.
    clock.advance(1000);
    // After a second of simulated time, the level stream and its poll timer are running again, so
    // the dialog did not leave them paused.
    EXPECT_TRUE(device->LevelStreamOn());
    EXPECT_TRUE(main->IsTimerRunning(DeviceLink::TimerLevelPoll));
}

TEST_F(PanelLockFixture, MenuCommandOpensTheDialogOnlyWhileConnected)
{
    // Sets g_pMainDlg so the app command can find the window. It is cleared when the scope ends,
    // even when an assertion returns early.
    struct MainPointer {
        explicit MainPointer(CControllerDlg* dlg) { g_pMainDlg = dlg; }
        ~MainPointer() { g_pMainDlg = nullptr; }
    } mainPointer(main.get());
    CControllerApp app;
    // Not yet connected, so the command opens no dialog and opened stays empty.
    app.OnPanelLock();
    EXPECT_TRUE(opened.empty());

    ConnectedWithPanel('D');
    // The shown state preselects its radio; OK waits for a click, Enter cancels.
    actions[IddPanelLock] = [](platform::Dialog& d) {
        // The shown state 'D' preselects Yes and leaves No clear.
        EXPECT_TRUE(d.Item<QAbstractButton>(IdcPanelLockYes)->isChecked());
        EXPECT_FALSE(d.Item<QAbstractButton>(IdcPanelLockNo)->isChecked());
        EXPECT_FALSE(d.Item<QPushButton>(IdOk)->isEnabled());
        // The same choice as the unit's state still enables OK and sends CD.
        Click(d, IdcPanelLockYes);
        EXPECT_TRUE(d.Item<QPushButton>(IdOk)->isEnabled());
        Click(d, IdOk);
        // Busy: Cancel does nothing now.
        Click(d, IdCancel);
        // Clicking Cancel while the command is in progress leaves the dialog on screen.
        EXPECT_TRUE(d.isVisible());
    };
    app.OnPanelLock();
    EXPECT_EQ(opened, std::vector<int>{IddPanelLock});
    // Choosing the unit's own state still sends the lock command followed by the state read.
    EXPECT_EQ(device->Frames(), (std::vector<std::string>{"(07CD", "(07K"}));
    EXPECT_EQ(main->m_panelLockState[0], 'D');
}

TEST_F(PanelLockFixture, UnknownStateSetsNoRadioAndCancelSendsNothing)
{
    Connected();
    // 0 is neither 'D' nor 'E', so no radio is preselected.
    main->m_panelLockState[0] = 0;
    actions[IddPanelLock] = [](platform::Dialog& d) {
        EXPECT_FALSE(d.Item<QAbstractButton>(IdcPanelLockYes)->isChecked());
        EXPECT_FALSE(d.Item<QAbstractButton>(IdcPanelLockNo)->isChecked());
        EXPECT_FALSE(d.Item<QPushButton>(IdOk)->isEnabled());
        Click(d, IdCancel);
    };
    CPanelLockDlg dlg(main.get());
    EXPECT_EQ(dlg.DoModal(), IdCancel);
    // Cancelling sends no frame at all.
    EXPECT_TRUE(device->Frames().empty());
}

TEST_F(PanelLockFixture, SilentUnitFailsAndKeepsTheShownState)
{
    struct Case {
        const char* silent;
        std::vector<std::string> frames;
    };
    // Silent on "CD": only the lock frame goes out and no state is read. Silent on "K": the lock
    // goes out but the read gets no reply. Both cases end in IdCancel with the earlier 'E' kept in
    // the window and the status.
    for (const Case& c : {Case{"CD", {"(07CD"}}, Case{"K", {"(07CD", "(07K"}}}) {
        SCOPED_TRACE(c.silent);
        ConnectedWithPanel('E');
        device->SetFault(c.silent, sim::Fault::Silent);
        EXPECT_EQ(LockWith(IdcPanelLockYes), IdCancel);
        EXPECT_EQ(device->Frames(), c.frames);
        EXPECT_EQ(main->m_panelLockState[0], 'E');
        EXPECT_NE(Status().find("Panel Lock = No"), std::string::npos);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, Failed);
        EXPECT_EQ(boxes.Shown()[0].caption, Caption);
        EXPECT_EQ(boxes.Shown()[0].type & platform::MbIconMask, platform::MbIconExclamation);
        // Back to a fresh connection for the next case.
        device->ClearFaults();
        main->ResetLink();
        main->m_serialPort.Close();
        g_connectedId = 0;
    }
}

TEST_F(PanelLockFixture, ErrorRepliesAreShownAfterTheStateRead)
{
    struct Case {
        int error;
        const char* message;
        int lockSends;
    };
    // An error reply still ends the dialog with IdOk. The code's message comes after the single
    // "(07K" read, which is the last frame. The window keeps 'D' because the unit refused the
    // release. lockSends counts "(07CE": one for code 13, three for code 99.
    const Case cases[] = {
        {13, "The program is protected.\nKVD-A480 ID = 07", 1},
        // A code without a text is repeated twice, then given up.
        {99, "Non Err Code.\nKVD-A480 ID = 07", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        ConnectedWithPanel('D');
        device->SetFault("CE", sim::Fault::Error, c.error);
        EXPECT_EQ(LockWith(IdcPanelLockNo), IdOk);
        EXPECT_EQ(Sent("(07CE"), c.lockSends);
        EXPECT_EQ(Sent("(07K"), 1);
        EXPECT_EQ(device->Frames().back(), "(07K");
        EXPECT_EQ(main->m_panelLockState[0], 'D');
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, c.message);
        EXPECT_EQ(boxes.Shown()[0].type & platform::MbIconMask, platform::MbIconExclamation);
        device->ClearFaults();
        main->ResetLink();
        main->m_serialPort.Close();
        g_connectedId = 0;
    }
}

TEST_F(PanelLockFixture, StateReadIsRepeatedTwiceAtMost)
{
    ConnectedWithPanel('E');
    device->SetFault("K", sim::Fault::Error, 99);
    // The state read answered with error 99 is sent three times in all, then the dialog fails with
    // IdCancel. The unit did lock ('D'), but the window keeps its earlier 'E'.
    EXPECT_EQ(LockWith(IdcPanelLockYes), IdCancel);
    EXPECT_EQ(Sent("(07K"), 3);
    EXPECT_EQ(device->PanelLock(), 'D');
    EXPECT_EQ(main->m_panelLockState[0], 'E');
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, Failed);
}

TEST_F(PanelLockFixture, GarbledEchoIsRepeatedAndTheStateIsReadAnyway)
{
    // The unit locks but its echo arrives garbled: not confirmed, so the
    // command is repeated, and the state read shows what the unit is in.
    ConnectedWithPanel('E');
    // A garbled echo counts as unconfirmed, so "(07CD" goes out three times. The single read then
    // finds 'D', OK is returned and the "Non Err Code." text is shown.
    device->SetFault("CD", sim::Fault::Garble);
    EXPECT_EQ(LockWith(IdcPanelLockYes), IdOk);
    EXPECT_EQ(Sent("(07CD"), 3);
    EXPECT_EQ(Sent("(07K"), 1);
    EXPECT_EQ(main->m_panelLockState[0], 'D');
    EXPECT_NE(Status().find("Panel Lock = Yes"), std::string::npos);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Non Err Code.\nKVD-A480 ID = 07");
}
