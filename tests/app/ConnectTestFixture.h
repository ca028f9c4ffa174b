#pragma once
// A main window on the manual clock with the simulated unit 7 behind its
// port, and a script for the modal dialogs of the connection commands: each
// dialog the code opens is handed to the action registered for its
// template id, then time runs until the dialog has ended.
#include "core/ConnectionDialogs.h"
#include "core/ControllerDlg.h"
#include "core/kvd/ProgramDataText.h"
#include "core/kvd/ProgramRecord.h"
#include "core/kvd/Settings.h"
#include "platform/Dialog.h"
#include "platform/SerialDevice.h"
#include "platform/Timers.h"
#include "resources/ConnectTemplates.h"
#include "sim/Device.h"
#include "sim/SimSerialDevice.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ConnectFixture : public ::testing::Test {
protected:
    using Action = std::function<void(platform::Dialog&)>;

    void SetUp() override
    {
        device->SetLinePacing(false);
        platform::SetSerialDeviceFactory([this] { return sim::CreateSimSerialDevice(device); });
        g_connectedId = 0;
        g_lastComPort = 1;
        g_lastIdNo = 7;
        main = std::make_unique<CControllerDlg>();
        main->Create(nullptr);
        platform::SetModalHandler([this](platform::Dialog& d) { RunScripted(d); });
        boxes.AnswerAllWith(platform::IdOk);
    }

    void TearDown() override
    {
        platform::SetModalHandler(nullptr);
        main->ResetLink();
        main->m_serialPort.Close();
        main->DestroyWindow();
        main.reset();
        platform::SetSerialDeviceFactory({});
        g_connectedId = 0;
    }

    void RunScripted(platform::Dialog& d)
    {
        const std::int64_t ran = testsupport::RunScriptedDialog(d, actions, opened, clock);
        if (ran >= 0)
            ranMs[d.Template().id] = ran;
    }

    static void Click(platform::Dialog& d, int id)
    {
        auto* button = d.Item<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }

    // The whole road with OK at every step; upload or download.
    int ConnectWith(int radio)
    {
        actions[resources::IddConnect] = [](platform::Dialog& d) { Click(d, platform::IdOk); };
        actions[resources::IddDeviceInfo] = [](platform::Dialog& d) { Click(d, resources::IdcSendInfo); };
        actions[resources::IddSelectData] = [radio](platform::Dialog& d) {
            Click(d, radio);
            Click(d, platform::IdOk);
        };
        return RunConnectRoad(*main);
    }

    // Connected with the level stream running and the frames of the road cleared.
    void Connected()
    {
        ASSERT_EQ(ConnectWith(resources::IdcUpload), platform::IdOk);
        clock.advance(200);
        ASSERT_TRUE(device->LevelStreamOn());
        ASSERT_TRUE(main->IsTimerRunning(DeviceLink::TimerLevelPoll));
        device->ClearFrames();
        boxes.Clear();
        opened.clear();
        actions.clear();
    }

    // A level restart's ME out and answered but not yet read: refused, after
    // a command that paused the stream, so no level packet can stand in for
    // the answer.
    void LevelRestartAnsweredUnread()
    {
        main->SendCommand(CmdGetPanelLock);
        clock.advance(100);
        ASSERT_TRUE(main->IsLinkIdle());
        device->SetFault("ME", sim::Fault::Error, 3);
        main->SendCommand(CmdLevelOn);
        ASSERT_EQ(main->m_replyDone, 0u);
    }

    bool AnyLinkTimerRunning() const
    {
        for (int id : {DeviceLink::TimerReplyPoll, DeviceLink::TimerDeferred, DeviceLink::TimerLevelRestart,
                       DeviceLink::TimerLevelPoll})
            if (main->IsTimerRunning(id))
                return true;
        return false;
    }

    static std::string Info(const ProgramRecord& r) { return std::string(r.info, sizeof r.info); }

    platform::ManualClock clock;
    std::shared_ptr<sim::Device> device = std::make_shared<sim::Device>(7);
    testsupport::ScriptedMessageBoxes boxes;
    std::unique_ptr<CControllerDlg> main;
    std::map<int, Action> actions;
    std::vector<int> opened;
    std::map<int, std::int64_t> ranMs;
};
