#pragma once
// The whole back-up tool as it starts: CBackupToolApp::InitInstance with the
// settings directory in a fresh temporary directory, the main window's
// modal run handed to the test body, and every other modal dialog to the
// action registered for its template id (time then runs until that dialog
// has ended). Message boxes and file dialogs are scripted, time is a manual
// clock, and the simulated unit 7 is behind every port.
#include "backup/BackupToolApp.h"
#include "backup/BackupToolDlg.h"
#include "backup/BackupToolTemplates.h"
#include "backup/kvd/BackupFile.h"
#include "backup/kvd/BackupTables.h"
#include "core/kvd/ProgramDataText.h"
#include "core/kvd/Settings.h"
#include "platform/Dialog.h"
#include "platform/FileDialogs.h"
#include "platform/Latin1.h"
#include "platform/Profile.h"
#include "platform/SerialDevice.h"
#include "platform/Timers.h"
#include "sim/Device.h"
#include "sim/SimSerialDevice.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QListWidget>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

class BackupToolFixture : public ::testing::Test {
protected:
    using Body = std::function<void(CBackupToolDlg&)>;
    using Action = testsupport::DialogAction;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ::setenv("A480_WINDIR", dir.path().toLocal8Bit().constData(), 1);
        ResetSettingsDefaults();
        device->SetLinePacing(false);
        platform::SetSerialDeviceFactory([this] { return sim::CreateSimSerialDevice(device); });
        platform::SetModalHandler([this](platform::Dialog& d) { Dispatch(d); });
        // Every box is recorded; those a test does not script are answered OK.
        boxes.AnswerAllWith(platform::IdOk);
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
        testsupport::RunScriptedDialog(d, dialogs, opened, clock);
    }

    static void Click(platform::Dialog& d, int id)
    {
        auto* button = d.Item<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }

    // Runs the clock until the window's sequence has ended (at most 60 s).
    void RunSequence(CBackupToolDlg& main)
    {
        const std::int64_t start = clock.nowMs();
        while (main.SequenceRunning() && clock.nowMs() - start < 60000)
            clock.advance(10);
    }

    // Connect pressed, OK in the Connect dialog, and the list read run out.
    void Connect(CBackupToolDlg& main)
    {
        dialogs[butool::IddConnect] = [](platform::Dialog& d) { Click(d, platform::IdOk); };
        Click(main, butool::IdcConnect);
        RunSequence(main);
    }

    void Disconnect(CBackupToolDlg& main)
    {
        dialogs[butool::IddDisconnect] = [](platform::Dialog& d) { Click(d, platform::IdOk); };
        Click(main, butool::IdcDisconnect);
    }

    static std::vector<std::string> Lines(QListWidget* list)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < list->count(); ++i)
            lines.push_back(platform::ToLatin1(list->item(i)->text()));
        return lines;
    }

    // The Connect dialog offers unit 7, the one stored last.
    void RememberUnit7()
    {
        g_lastIdNo = 7;
        ASSERT_TRUE(platform::ProfileFile(Path("A480BU.INI")).WriteInt("LAST_IDNo", "LastIDNo", 7));
    }

    // A click into w, as far as the window's focus handlers see it.
    static void Focus(QWidget* w)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(w, &in);
    }

    static bool Enabled(CBackupToolDlg& main, int id) { return main.GetDlgItem(id)->isEnabled(); }

public:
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

    static std::string Name21(const std::string& name)
    {
        std::string padded = name;
        padded.resize(21, ' ');
        return padded;
    }

protected:
    std::string Path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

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
    std::shared_ptr<sim::Device> device = std::make_shared<sim::Device>(7);
    testsupport::ScriptedMessageBoxes boxes;
    std::map<int, Action> dialogs;
    std::vector<int> opened;
    std::deque<std::optional<std::string>> fileAnswers;
    std::vector<platform::FileDialogRequest> requests;
    Body mainBody;
};
