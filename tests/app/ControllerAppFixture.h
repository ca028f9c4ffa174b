#pragma once
// The whole controller as it starts: CControllerApp::InitInstance with the
// Windows directory in a fresh temporary directory, the main window's modal
// run handed to the test body, and every other modal dialog to the action
// registered for its template id. Message boxes and file dialogs are
// scripted; time is a manual clock; the simulated unit 1 is behind COM1.
#include "core/ConnectionDialogs.h"
#include "core/ControllerApp.h"
#include "core/ControllerDlg.h"
#include "core/kvd/ProgramRecord.h"
#include "core/kvd/Settings.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/FileDialogs.h"
#include "platform/Paths.h"
#include "platform/SerialDevice.h"
#include "platform/Timers.h"
#include "sim/Device.h"
#include "sim/SimSerialDevice.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QTabBar>
#include <QTemporaryDir>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

class ControllerAppFixture : public ::testing::Test {
protected:
    using Body = std::function<void(CControllerDlg&)>;
    using Action = std::function<void(platform::Dialog&)>;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ::setenv("A480_WINDIR", dir.path().toLocal8Bit().constData(), 1);
        ResetSettingsDefaults();
        device->SetLinePacing(false);
        platform::SetSerialDeviceFactory([this] { return sim::CreateSimSerialDevice(device); });
        platform::SetModalHandler([this](platform::Dialog& d) { Dispatch(d); });
        platform::SetFileDialogHandler([this](const platform::FileDialogRequest& request) {
            requests.push_back(request);
            if (fileAnswers.empty()) {
                ADD_FAILURE() << "unexpected file dialog";
                return std::optional<std::string>();
            }
            std::optional<std::string> answer = fileAnswers.front();
            fileAnswers.pop_front();
            return answer;
        });
    }

    void TearDown() override
    {
        platform::SetModalHandler(nullptr);
        platform::SetFileDialogHandler({});
        platform::SetSerialDeviceFactory({});
        SetDisconnectDialogRunner(&RunDisconnect);
        ::unsetenv("A480_WINDIR");
        g_connectedId = 0;
    }

    // Starts the controller; body runs while its main window is up. When
    // the body leaves the window open, the run ends without the exit path.
    void RunController(Body body)
    {
        mainBody = std::move(body);
        CControllerApp app;
        app.InitInstance();
        app.ExitInstance();
        mainBody = nullptr;
    }

    void Dispatch(platform::Dialog& d)
    {
        if (auto* main = dynamic_cast<CControllerDlg*>(&d)) {
            if (mainBody)
                mainBody(*main);
            return;
        }
        const int id = d.Template().id;
        opened.push_back(id);
        auto it = dialogs.find(id);
        if (it == dialogs.end()) {
            ADD_FAILURE() << "dialog " << id << " was not expected";
            return;
        }
        it->second(d);
    }

    static void Click(platform::Dialog& d, int id)
    {
        auto* button = d.Item<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }

    // "Connected" as the connect dialogs leave it: the unit's ID set and the
    // port open on the simulated unit, with the link idle.
    static void ConnectSimulated(CControllerDlg& main)
    {
        g_connectedId = 1;
        main.m_replyDone = 1;
        main.ResetLink();
        std::string port = "1";
        ASSERT_EQ(main.OpenDevicePort(port), 1);
    }

    // The user choosing tab index in the tab control.
    static void ChooseTab(CControllerDlg& main, int index) { main.TabCtrl()->Bar()->setCurrentIndex(index); }

    // Windows whose deletion was deferred are gone after this.
    static void FlushDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::string Path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }
    std::string ProfilePath() const { return Path("A480C.INI"); }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }

    QTemporaryDir dir;
    platform::ManualClock clock;
    std::shared_ptr<sim::Device> device = std::make_shared<sim::Device>(1);
    testsupport::ScriptedMessageBoxes boxes;
    std::map<int, Action> dialogs;
    std::vector<int> opened;
    std::deque<std::optional<std::string>> fileAnswers;
    std::vector<platform::FileDialogRequest> requests;
    Body mainBody;
};
