#pragma once
// A page of the real main window shown with the simulated unit connected
// behind the port, on the manual clock, message boxes scripted.
#include "core/ControllerDlg.h"
#include "core/kvd/ProgramRecord.h"
#include "core/kvd/Settings.h"
#include "platform/SerialDevice.h"
#include "platform/Timers.h"
#include "sim/Device.h"
#include "sim/SimSerialDevice.h"
#include "tests/platform/WidgetEvents.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <memory>
#include <string>
#include <vector>

class ConnectedPageFixture : public ::testing::Test {
protected:
    explicit ConnectedPageFixture(int tab) : m_tab(tab) {}

    void SetUp() override
    {
        platform::SetAppName("A480C");
        device->SetLinePacing(false);
        platform::SetSerialDeviceFactory([this] { return sim::CreateSimSerialDevice(device); });
        g_connectedId = 0;
        main = std::make_unique<CControllerDlg>();
        main->ShowModeless();
        QApplication::processEvents();
        Connect();
        main->SelectPage(m_tab);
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

    void Connect()
    {
        g_connectedId = 1;
        std::string port = "1";
        ASSERT_EQ(main->OpenDevicePort(port), 1);
    }

    static ProgramRecord& Rec() { return g_programs[0]; }

    // Focus into the edit, replace its text by typing.
    static void TypeInto(QLineEdit* e, const std::string& text)
    {
        ASSERT_NE(e, nullptr);
        e->setFocus(Qt::MouseFocusReason);
        e->selectAll();
        testinput::Key(e, Qt::Key_Backspace);
        for (char c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
            QApplication::sendEvent(e, &press);
        }
    }

    // The parameter frames that reached the unit so far.
    std::vector<std::string> ParamFrames() const
    {
        std::vector<std::string> out;
        for (const std::string& f : device->Frames())
            if (f.find('$') != std::string::npos)
                out.push_back(f);
        return out;
    }
    // What reached the unit once the link has sent every queued command;
    // forgotten afterwards.
    std::vector<std::string> Sent()
    {
        clock.advance(1000);
        std::vector<std::string> out = ParamFrames();
        device->ClearFrames();
        return out;
    }

    platform::ManualClock clock;
    std::shared_ptr<sim::Device> device = std::make_shared<sim::Device>(1);
    testsupport::ScriptedMessageBoxes boxes;
    std::unique_ptr<CControllerDlg> main;

private:
    int m_tab;
};
