#pragma once
// Driving a page's controls as a user does, and reading what reached the
// simulated unit, for the page tests.
#include "core/ControllerDlg.h"
#include "core/kvd/Settings.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/SerialDevice.h"
#include "platform/Timers.h"
#include "sim/Device.h"
#include "sim/SimSerialDevice.h"
#include "tests/platform/WidgetEvents.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

namespace pagedriving {

// One press of the upper (+1) or lower (-1) arrow of up-down control id.
inline void Spin(platform::Dialog& page, int id, int delta)
{
    auto* spin = page.Item<platform::UpDownControl>(id);
    ASSERT_NE(spin, nullptr) << id;
    const QPoint at(spin->width() / 2, delta > 0 ? 2 : spin->height() - 3);
    testinput::Press(spin, at);
    testinput::Release(spin, at);
}

// The parameter frames that reached the unit once the link has sent every
// queued command; the unit's record of frames is cleared.
inline std::vector<std::string> ParameterFrames(platform::ManualClock& clock, sim::Device& device)
{
    clock.advance(1000);
    std::vector<std::string> out;
    for (const std::string& f : device.Frames())
        if (f.find('$') != std::string::npos)
            out.push_back(f);
    device.ClearFrames();
    return out;
}

} // namespace pagedriving

// The real main window, shown, with the simulated unit 1 connected behind
// COM1; message boxes are scripted and time is a manual clock.
class PageWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetAppName("A480C");
        device->SetLinePacing(false);
        platform::SetSerialDeviceFactory([this] { return sim::CreateSimSerialDevice(device); });
        g_connectedId = 0;
        main = std::make_unique<CControllerDlg>();
        main->ShowModeless();
        QApplication::processEvents();
        g_connectedId = 1;
        std::string port = "1";
        ASSERT_EQ(main->OpenDevicePort(port), 1);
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

    // What reached the unit since the last call: its parameter frames.
    std::vector<std::string> Sent() { return pagedriving::ParameterFrames(clock, *device); }

    platform::ManualClock clock;
    std::shared_ptr<sim::Device> device = std::make_shared<sim::Device>(1);
    testsupport::ScriptedMessageBoxes boxes;
    std::unique_ptr<CControllerDlg> main;
};
