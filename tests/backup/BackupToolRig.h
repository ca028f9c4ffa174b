#pragma once
// The whole back-up tool as it starts: CBackupToolApp::InitInstance with the
// settings directory in a fresh temporary directory, the main window's
// modal run handed to a body, and every other modal dialog to the action
// registered for its template id (time then runs until that dialog has
// ended). Message boxes and file dialogs are scripted and the simulated
// unit 7 is behind every port. BackupToolRunner leaves the time to its
// subclass; BackupToolRig runs it on a manual clock. Free of the test
// framework, so a measurement can drive the tool the same way.
#include "backup/BackupToolApp.h"
#include "backup/BackupToolDlg.h"
#include "backup/BackupToolTemplates.h"
#include "core/kvd/ProgramDataText.h"
#include "core/kvd/Settings.h"
#include "platform/Dialog.h"
#include "platform/FileDialogs.h"
#include "platform/Profile.h"
#include "platform/SerialDevice.h"
#include "platform/Timers.h"
#include "sim/Device.h"
#include "sim/SimSerialDevice.h"
#include "tests/support/Scripted.h"

#include <QAbstractButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BackupToolRunner {
public:
    using Body = std::function<void(CBackupToolDlg&)>;
    using Action = testsupport::DialogAction;

    virtual ~BackupToolRunner() = default;

    // False when there is no temporary directory for the settings.
    bool Install()
    {
        if (!dir.isValid())
            return false;
        ::setenv("A480_WINDIR", dir.path().toLocal8Bit().constData(), 1);
        ResetSettingsDefaults();
        device->SetLinePacing(false);
        platform::SetSerialDeviceFactory([this] { return sim::CreateSimSerialDevice(device); });
        platform::SetModalHandler([this](platform::Dialog& d) { Dispatch(d); });
        // Every box is recorded; those nobody scripts are answered OK.
        boxes.AnswerAllWith(platform::IdOk);
        platform::SetFileDialogHandler([this](const platform::FileDialogRequest& request) {
            requests.push_back(request);
            if (fileAnswers.empty()) {
                Unexpected("unexpected file dialog");
                return std::optional<std::string>();
            }
            std::optional<std::string> answer = fileAnswers.front();
            fileAnswers.pop_front();
            return answer;
        });
        return true;
    }

    void Uninstall()
    {
        platform::SetModalHandler(nullptr);
        platform::SetFileDialogHandler({});
        platform::SetSerialDeviceFactory({});
        ::unsetenv("A480_WINDIR");
        g_connectedId = 0;
    }

    // Starts the tool; body runs while its main window is up. When the body
    // leaves the window open, the run ends without the exit path.
    void RunTool(Body body)
    {
        mainBody = std::move(body);
        CBackupToolApp app;
        app.InitInstance();
        app.ExitInstance();
        mainBody = nullptr;
    }

    void Dispatch(platform::Dialog& d)
    {
        if (auto* main = dynamic_cast<CBackupToolDlg*>(&d)) {
            if (mainBody)
                mainBody(*main);
            // The link's port belongs to the run.
            main->ResetLink();
            main->m_serialPort.Close();
            return;
        }
        testsupport::RunScriptedDialog(d, dialogs, opened,
                                       [this](const std::function<bool()>& done, int limitMs) { RunUntil(done, limitMs); });
    }

    // False when d has no button id.
    static bool Press(platform::Dialog& d, int id)
    {
        auto* button = d.Item<QAbstractButton>(id);
        if (!button)
            return false;
        button->click();
        return true;
    }

    // Connect pressed, OK in the Connect dialog, and the list read run out.
    void Connect(CBackupToolDlg& main)
    {
        dialogs[butool::IddConnect] = [this](platform::Dialog& d) {
            if (!Press(d, platform::IdOk))
                Unexpected("no OK in the Connect dialog");
        };
        if (!Press(main, butool::IdcConnect))
            Unexpected("no Connect button");
        RunUntil([&main] { return !main.SequenceRunning(); }, 60000);
    }

    // The Connect dialog offers unit 7, the one stored last.
    bool RememberUnit7()
    {
        g_lastIdNo = 7;
        return platform::ProfileFile(Path("A480BU.INI")).WriteInt("LAST_IDNo", "LastIDNo", 7);
    }

    // A program with number n, name and recall lock / protection.
    static ProgramRecord Program(int n, const std::string& name, bool locked = false, bool isProtected = false)
    {
        ProgramRecord rec = sim::Device::DefaultProgram();
        rec.programNo = static_cast<std::uint8_t>(n);
        rec.notUsed = 0;
        std::memset(rec.name, ' ', sizeof rec.name);
        std::memcpy(rec.name, name.data(), std::min(name.size(), sizeof rec.name));
        rec.recallLock = locked ? 255 : 0;
        rec.overwriteEnable = isProtected ? 0 : 255;
        return rec;
    }

    std::string Path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

    QTemporaryDir dir;
    std::shared_ptr<sim::Device> device = std::make_shared<sim::Device>(7);
    testsupport::ScriptedMessageBoxes boxes;
    std::map<int, Action> dialogs;
    std::vector<int> opened;
    std::deque<std::optional<std::string>> fileAnswers;
    std::vector<platform::FileDialogRequest> requests;
    Body mainBody;

protected:
    // Runs time until done() holds, at most limitMs.
    virtual void RunUntil(const std::function<bool()>& done, int limitMs) = 0;
    // Something the tool did that the script did not expect.
    virtual void Unexpected(const std::string& what) { std::fprintf(stderr, "%s\n", what.c_str()); }
};

class BackupToolRig : public BackupToolRunner {
public:
    // Runs the clock in steps of stepMs until the window's sequence has
    // ended (at most 60 s).
    void RunSequence(CBackupToolDlg& main, int stepMs = 10)
    {
        testsupport::RunClockUntil(clock, [&main] { return !main.SequenceRunning(); }, 60000, stepMs);
    }

    platform::ManualClock clock;

protected:
    void RunUntil(const std::function<bool()>& done, int limitMs) override
    {
        testsupport::RunClockUntil(clock, done, limitMs, 10);
    }
};
