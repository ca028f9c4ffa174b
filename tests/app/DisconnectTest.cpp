// The Disconnect dialog against a connected simulated unit: level stream
// off, bye, port closed, and nothing of the link left running, whatever the
// unit answers.
#include "ConnectTestFixture.h"

#include "core/ControllerApp.h"

using platform::IdCancel;
using platform::IdOk;
using namespace resources;

TEST_F(ConnectFixture, DisconnectStopsTheStreamSaysByeAndStopsTheLink)
{
    struct Case {
        const char* silent;  // command the unit does not answer, or none
        const char* text;
        unsigned icon;
    };
    for (const Case c : {Case{nullptr, "Disconnect Completed", platform::MbIconInformation},
                         Case{"MD", "Disconnect Not Completed", platform::MbIconExclamation},
                         Case{"bye", "Disconnect Not Completed", platform::MbIconExclamation}}) {
        SCOPED_TRACE(c.text);
        device->ClearFaults();
        Connected();
        if (c.silent) {
            // A unit that has gone quiet: no level packets either, which
            // would otherwise pass for the "(07M" echo of MD.
            device->Receive("(07MD", 5, clock.nowMs());
            device->TakeOutput(clock.nowMs());
            device->ClearFrames();
            device->SetFault(c.silent, sim::Fault::Silent);
        }
        actions[IddDisconnect] = [](platform::Dialog& d) {
            Click(d, IdOk);
            Click(d, IdCancel);  // ignored once it runs
        };

        EXPECT_EQ(RunDisconnect(*main), IdOk);
        clock.advance(2000);

        EXPECT_EQ(device->Frames(), (std::vector<std::string>{"(07MD", "(07bye"}));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.text});
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].type & platform::MbIconMask, c.icon);
        EXPECT_FALSE(main->m_serialPort.IsOpen());
        EXPECT_FALSE(AnyLinkTimerRunning());
        EXPECT_EQ(main->m_levelStreamOn, 0u);

        // What the callers do on OK.
        g_connectedId = 0;
        main->HidePage(g_currentPage);
        main->RefreshMainWindow();
        EXPECT_NE(main->GetDlgItemText(1210).find("Disconnected"), std::string::npos);
    }
}

TEST_F(ConnectFixture, DisconnectWithTheStreamOffGoesStraightToBye)
{
    Connected();
    main->m_levelStreamOn = 0;
    actions[IddDisconnect] = [](platform::Dialog& d) { Click(d, IdOk); };

    EXPECT_EQ(RunDisconnect(*main), IdOk);

    EXPECT_EQ(device->Frames(), std::vector<std::string>{"(07bye"});
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Disconnect Completed"});
    EXPECT_FALSE(AnyLinkTimerRunning());
}

TEST_F(ConnectFixture, DisconnectWaitsForALevelReadToFinish)
{
    Connected();
    actions[IddDisconnect] = [this](platform::Dialog& d) {
        // The poll sets and clears the flag within one tick; held here as
        // if a read were still under way.
        main->KillTimer(DeviceLink::TimerLevelPoll);
        main->m_levelReadBusy = 1;
        Click(d, IdOk);
        clock.advance(300);
        EXPECT_TRUE(device->Frames().empty());
        main->m_levelReadBusy = 0;
    };

    EXPECT_EQ(RunDisconnect(*main), IdOk);

    EXPECT_EQ(device->Frames(), (std::vector<std::string>{"(07MD", "(07bye"}));
}

TEST_F(ConnectFixture, CancelledDisconnectChangesNothing)
{
    Connected();
    actions[IddDisconnect] = [](platform::Dialog& d) { Click(d, IdCancel); };

    EXPECT_EQ(RunDisconnect(*main), IdCancel);
    clock.advance(500);

    EXPECT_TRUE(device->Frames().empty());
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(main->m_serialPort.IsOpen());
    EXPECT_EQ(main->m_levelStreamOn, 1u);
    EXPECT_TRUE(main->IsTimerRunning(DeviceLink::TimerLevelPoll));
    EXPECT_EQ(g_connectedId, 7u);
}

TEST_F(ConnectFixture, MenuCommandsConnectAndDisconnect)
{
    ResetOffButtonMemory();
    CControllerDlg* const previous = g_pMainDlg;
    g_pMainDlg = main.get();
    CControllerApp app;
    // Other fixtures replace the runner; this is the one the program starts with.
    SetDisconnectDialogRunner(&RunDisconnect);
    actions[IddConnect] = [](platform::Dialog& d) { Click(d, IdOk); };
    actions[IddDeviceInfo] = [](platform::Dialog& d) { Click(d, IdcSendInfo); };
    actions[IddSelectData] = [](platform::Dialog& d) {
        Click(d, IdcUpload);
        Click(d, IdOk);
    };
    actions[IddDisconnect] = [](platform::Dialog& d) { Click(d, IdOk); };

    EXPECT_TRUE(app.OnCommand(MenuConnect));
    clock.advance(200);
    EXPECT_EQ(g_connectedId, 7u);
    EXPECT_EQ(main->GetDlgItemText(1210).find("Disconnected"), std::string::npos);

    EXPECT_TRUE(app.OnCommand(MenuDisconnect));
    EXPECT_EQ(g_connectedId, 0u);
    EXPECT_EQ(device->Frames().back(), "(07bye");
    EXPECT_NE(main->GetDlgItemText(1210).find("Disconnected"), std::string::npos);
    EXPECT_FALSE(AnyLinkTimerRunning());
    g_pMainDlg = previous;
}

// Values kept behind Off buttons are lost with the link: the Caution dialog
// comes before the Disconnect dialog, and its Cancel keeps the unit connected.
TEST_F(ConnectFixture, MenuDisconnectWithValuesBehindOffButtonsAsksTheCautionFirst)
{
    constexpr int IddCaution = 1048;
    struct Case {
        bool kept;
        int caution;  // the Caution dialog's answer
        std::vector<int> opened;
    };
    CControllerDlg* const previous = g_pMainDlg;
    g_pMainDlg = main.get();
    SetDisconnectDialogRunner(&RunDisconnect);
    for (const Case& c : {Case{false, 0, {IddDisconnect}}, Case{true, IdOk, {IddCaution, IddDisconnect}},
                          Case{true, IdCancel, {IddCaution}}}) {
        SCOPED_TRACE(std::to_string(c.kept) + " " + std::to_string(c.caution));
        Connected();
        ResetOffButtonMemory();
        if (c.kept)
            g_offButtonMemory.output[2].eq[1].type = 3;
        ASSERT_EQ(main->HasValuesBehindOffBands(), c.kept ? 1 : 0);
        actions[IddCaution] = [&](platform::Dialog& d) { Click(d, c.caution); };
        actions[IddDisconnect] = [](platform::Dialog& d) { Click(d, IdOk); };

        CControllerApp app;
        EXPECT_TRUE(app.OnCommand(MenuDisconnect));
        clock.advance(500);

        EXPECT_EQ(opened, c.opened);
        const bool disconnected = c.opened.back() == IddDisconnect;
        EXPECT_EQ(g_connectedId, disconnected ? 0u : 7u);
        EXPECT_EQ(main->m_serialPort.IsOpen(), !disconnected);
        if (disconnected) {
            EXPECT_EQ(device->Frames().back(), "(07bye");
        } else {
            EXPECT_TRUE(device->Frames().empty());
            EXPECT_TRUE(main->IsTimerRunning(DeviceLink::TimerLevelPoll));
            main->ResetLink();
            main->m_serialPort.Close();
            g_connectedId = 0;
        }
    }
    ResetOffButtonMemory();
    g_pMainDlg = previous;
}

TEST_F(ConnectFixture, DisconnectAtLineSpeedCompletesWhateverPacketIsInFlight)
{
    // At 19200 baud a level packet takes 27 ms on the line: the Disconnect
    // sequence lands in the middle of one at some point of the 100 ms cycle.
    device->SetLinePacing(true);
    for (int phase = 0; phase < 100; phase += 13) {
        SCOPED_TRACE(phase);
        Connected();
        clock.advance(1000 + phase);
        actions[IddDisconnect] = [](platform::Dialog& d) { Click(d, IdOk); };
        EXPECT_EQ(RunDisconnect(*main), IdOk);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Disconnect Completed"});
        g_connectedId = 0;
        main->HidePage(g_currentPage);
        main->RefreshMainWindow();
        clock.advance(500);
    }
}
