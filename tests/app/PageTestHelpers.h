#pragma once
// What the page tests share: the real main window connected to the
// simulated unit on the manual clock, typing into an edit as a user does,
// and the parameter frames the unit received.
#include "core/ControllerDlg.h"
#include "core/kvd/Settings.h"
#include "platform/SerialDevice.h"
#include "platform/Timers.h"
#include "sim/Device.h"
#include "sim/SimSerialDevice.h"
#include "tests/platform/WidgetEvents.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <memory>
#include <string>
#include <vector>

namespace testpages {

// Focus into the edit, then replace its text key by key.
inline void TypeInto(QLineEdit* e, const std::string& text) { testinput::TypeText(e, text); }

// The parameter frames ("$") the unit has received, which are then forgotten.
inline std::vector<std::string> TakeParamFrames(sim::Device& device)
{
    std::vector<std::string> out;
    for (const std::string& f : device.Frames())
        if (f.find('$') != std::string::npos)
            out.push_back(f);
    device.ClearFrames();
    return out;
}

// The main window shown, with unit 1 connected behind COM1.
class PageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetAppName("A480C");
        device->SetLinePacing(false);
        platform::SetSerialDeviceFactory([this] { return sim::CreateSimSerialDevice(device); });
        g_connectedId = 0;
        main = std::make_unique<CControllerDlg>();
        MainCreated();
        main->ShowModeless();
        QApplication::processEvents();
        Connect();
    }

    void TearDown() override
    {
        g_connectedId = 0;
        main->ResetLink();
        main->m_serialPort.Close();
        main->DestroyWindow();
        main.reset();
        platform::SetSerialDeviceFactory({});
    }

    // Runs between the main window's construction and its showing.
    virtual void MainCreated() {}

    void Connect()
    {
        g_connectedId = 1;
        std::string port = "1";
        ASSERT_EQ(main->OpenDevicePort(port), 1);
    }

    // The parameter frames that reached the unit, once the link has sent
    // every queued command.
    std::vector<std::string> Sent()
    {
        clock.advance(1000);
        return TakeParamFrames(*device);
    }

    platform::ManualClock clock;
    std::shared_ptr<sim::Device> device = std::make_shared<sim::Device>(1);
    testsupport::ScriptedMessageBoxes boxes;
    std::unique_ptr<CControllerDlg> main;
};

} // namespace testpages
