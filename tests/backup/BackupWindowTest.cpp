// The back-up tool's window as it starts and ends: the template's texts,
// the start state, settings in A480BU.INI, Escape, Exit and About.
#include "tests/backup/BackupToolFixture.h"
#include "tests/platform/WidgetEvents.h"

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "tests/support/NoWait.h"

#include <QComboBox>
#include <QDir>

using namespace butool;
using platform::IdCancel;
using platform::IdOk;

namespace {

class BackupWindowTest : public BackupToolFixture {
protected:
    // The settings file lives in the fixture's temporary directory, so a test starts without one
    // unless it writes it first.
    std::string IniPath() const { return Path("A480BU.INI"); }
};

// Nothing is connected and no file is open, so only the three buttons that can start from nothing
// are expected enabled.
TEST_F(BackupWindowTest, StartsWithConnectFileOpenAndExitOnly)
{
    RunTool([&](CBackupToolDlg& main) {
        EXPECT_EQ(main.windowTitle().toStdString(), "KVD-A480 Data Back Up Tool");
        EXPECT_FALSE(main.windowIcon().isNull());
        const std::map<int, std::string> buttons = {
            {IdcConnect, "Connect"},       {IdcDisconnect, "Disconnect"},          {IdcFileOpen, "File-Open"},
            {IdcFileSaveAs, "File-Save as"}, {IdcBackup, "Back up (all) >>"},    {IdcSaveProgram, "> Save as *.kvd"},
            {IdcRestore, "<< Restore (all)  "}, {IdcStore, "<<   Store (1)"}, {IdcExit, "Exit"},
        };
        for (const auto& [id, text] : buttons) {
            auto* button = main.Item<QAbstractButton>(id);
            ASSERT_NE(button, nullptr) << id;
            EXPECT_EQ(button->text().toStdString(), text);
            // Every other button in the map must be disabled at start; the failure message names
            // the button by its text.
            const bool active = id == IdcConnect || id == IdcFileOpen || id == IdcExit;
            EXPECT_EQ(button->isEnabled(), active) << text;
        }
        for (int id : {IdcComPort, IdcIdNo, IdcFileDir, IdcFileName})
            EXPECT_FALSE(Enabled(main, id)) << id;
        // IdOk is an item of the window's template but must be both hidden and disabled.
        EXPECT_FALSE(main.GetDlgItem(IdOk)->isVisible());
        EXPECT_FALSE(Enabled(main, IdOk));
        for (QListWidget* list : {main.DeviceList(), main.FileList()})
            EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    });
}

TEST_F(BackupWindowTest, ExitWritesEverySettingAndTheNextStartReadsThem)
{
    // The defaults point the file dialogs at the current directory in native separator form, so
    // the expectation is built the same way.
    const std::string here = QDir::toNativeSeparators(QDir::currentPath()).toStdString();
    RunTool([&](CBackupToolDlg& main) {
        // Missing settings: unit 1 on COM1, the file dialogs in the current directory.
        EXPECT_EQ(g_lastIdNo, 1u);
        EXPECT_EQ(g_lastComPort, 1u);
        EXPECT_EQ(g_lastBackupFile, here);
        EXPECT_EQ(g_lastProgramFile, here);
        EXPECT_EQ(g_lastOpenFile, here);
        g_lastIdNo = 42;
        g_lastComPort = 3;
        g_lastBackupFile = "/shows/all.kvb";
        g_lastProgramFile = "/shows/one.kvd";
        g_lastOpenFile = "/shows/old.kvb";
        // Nothing is written while the tool runs: the file only appears once Exit has been
        // clicked.
        EXPECT_FALSE(platform::FileExists(IniPath()));
        Click(main, IdcExit);
        EXPECT_FALSE(main.isVisible());
    });
    // No question when nothing is connected.
    EXPECT_TRUE(boxes.Shown().empty());

    // "?" as the default makes a missing section or key fail the comparison rather than match a
    // real value.
    platform::ProfileFile ini(IniPath());
    EXPECT_EQ(ini.GetString("LAST_IDNo", "LastIDNo", "?"), "42");
    EXPECT_EQ(ini.GetString("LAST_COMPORT", "LastComPort", "?"), "3");
    EXPECT_EQ(ini.GetString("LAST_FILE", "LastFile", "?"), "/shows/all.kvb");
    EXPECT_EQ(ini.GetString("LAST_FILE_KVD", "LastFile_kvd", "?"), "/shows/one.kvd");
    EXPECT_EQ(ini.GetString("LAST_OPEN_FILE", "LastOpenfile", "?"), "/shows/old.kvb");

    // The globals go back to their defaults, so the second run proves the values come from the
    // file and not from memory left by the first run.
    ResetSettingsDefaults();
    RunTool([&](CBackupToolDlg&) {
        EXPECT_EQ(g_lastIdNo, 42u);
        EXPECT_EQ(g_lastComPort, 3u);
        EXPECT_EQ(g_lastBackupFile, "/shows/all.kvb");
        EXPECT_EQ(g_lastProgramFile, "/shows/one.kvd");
        EXPECT_EQ(g_lastOpenFile, "/shows/old.kvb");
    });
}

// A pipe in place of A480BU.INI is no settings file: the tool starts with
// the defaults and exits without waiting on it or replacing it.
TEST_F(BackupWindowTest, APipeAsTheSettingsFileIsPassedOver)
{
    ASSERT_TRUE(MakeFifo(IniPath()));
    NoWaitGuard guard;
    RunTool([&](CBackupToolDlg& main) {
        EXPECT_EQ(g_lastIdNo, 1u);
        EXPECT_EQ(g_lastComPort, 1u);
        g_lastIdNo = 42;
        Click(main, IdcExit);
        EXPECT_FALSE(main.isVisible());
    });
    // After Exit the path must still be a pipe, so the changed LastIDNo of 42 did not replace it
    // with a regular file.
    struct stat st {};
    ASSERT_EQ(::stat(IniPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(BackupWindowTest, OutOfRangeStoredValuesPreselectTheFirstItems)
{
    platform::ProfileFile ini(IniPath());
    // 150 and 9 are stored to check that the Connect dialog falls back to its first port and first
    // ID row, as the test's name says.
    ASSERT_TRUE(ini.WriteInt("LAST_IDNo", "LastIDNo", 150));
    ASSERT_TRUE(ini.WriteInt("LAST_COMPORT", "LastComPort", 9));
    RunTool([&](CBackupToolDlg& main) {
        // -2 marks "handler never ran", which is distinct from the -1 the handler stores when no
        // ID row is selected.
        int portIndex = -2, idRow = -2;
        dialogs[IddConnect] = [&](platform::Dialog& d) {
            portIndex = d.Item<QComboBox>(IdcPortCombo)->currentIndex();
            const auto chosen = d.Item<QListWidget>(IdcIdList)->selectedItems();
            idRow = chosen.isEmpty() ? -1 : d.Item<QListWidget>(IdcIdList)->row(chosen.front());
            Click(d, IdCancel);
        };
        Click(main, IdcConnect);
        EXPECT_EQ(portIndex, 0);
        EXPECT_EQ(idRow, 0);
        // Cancelling the Connect dialog leaves Connect enabled, so no link was made.
        EXPECT_TRUE(Enabled(main, IdcConnect));
    });
}

TEST_F(BackupWindowTest, EscapeNeverClosesAndExitWhileConnectedAsksTheDisconnectQuestion)
{
    // Both the global and the file are set to 7, so the Connect dialog offers the simulated unit
    // 7.
    g_lastIdNo = 7;
    ASSERT_TRUE(platform::ProfileFile(IniPath()).WriteInt("LAST_IDNo", "LastIDNo", 7));
    RunTool([&](CBackupToolDlg& main) {
        testinput::Key(&main, Qt::Key_Escape);
        EXPECT_TRUE(main.isVisible());

        Connect(main);
        ASSERT_EQ(g_connectedId, 7u);
        // Frames from the connect and the list read are dropped, so the final check sees only what
        // Exit sent.
        device->ClearFrames();

        // Cancel in the disconnect question must keep both the window and the connection.
        dialogs[IddDisconnect] = [](platform::Dialog& d) { Click(d, IdCancel); };
        Click(main, IdcExit);
        EXPECT_TRUE(main.isVisible());
        EXPECT_EQ(g_connectedId, 7u);

        dialogs[IddDisconnect] = [](platform::Dialog& d) { Click(d, IdOk); };
        Click(main, IdcExit);
        EXPECT_FALSE(main.isVisible());
    });
    // Each Exit while connected opens the disconnect question, so it is recorded twice after the
    // single Connect.
    EXPECT_EQ(opened, (std::vector<int>{IddConnect, IddDisconnect, IddDisconnect}));
    // Only the accepted disconnect sends "(07bye" to the unit.
    EXPECT_EQ(device->Frames(), std::vector<std::string>{"(07bye"});
    EXPECT_EQ(g_connectedId, 0u);
    EXPECT_EQ(platform::ProfileFile(IniPath()).GetInt("LAST_IDNo", "LastIDNo", 0), 7);
}

TEST_F(BackupWindowTest, CloseIsIgnoredWhileTheListIsRead)
{
    g_lastIdNo = 7;
    ASSERT_TRUE(platform::ProfileFile(IniPath()).WriteInt("LAST_IDNo", "LastIDNo", 7));
    RunTool([&](CBackupToolDlg& main) {
        dialogs[IddConnect] = [](platform::Dialog& d) { Click(d, IdOk); };
        Click(main, IdcConnect);
        // The list read is a timed sequence, and it is still running because the manual clock has
        // not been advanced yet.
        ASSERT_TRUE(main.SequenceRunning());
        // Neither the window nor another command acts mid-read.
        Click(main, IdcExit);
        // The handlers are called directly rather than through buttons, so the check does not rest
        // on which buttons are enabled.
        main.OnFileOpen();
        main.OnDisconnect();
        EXPECT_TRUE(main.isVisible());
        EXPECT_TRUE(opened == std::vector<int>{IddConnect});
        RunSequence(main);
        // 51 lines means the current program 00 plus programs 01 to 50 were all read once the
        // clock ran.
        EXPECT_EQ(main.DeviceList()->count(), 51);
    });
}

TEST_F(BackupWindowTest, WindowMenuCommandShowsTheAboutBox)
{
    RunTool([&](CBackupToolDlg& main) {
        std::string version;
        dialogs[IddAbout] = [&](platform::Dialog& d) {
            version = d.windowTitle().toStdString();
            Click(d, IdOk);
        };
        // The system-menu command id is sent straight to the handler, with no menu shown.
        main.OnSysCommand(CBackupToolDlg::SysCommandAbout);
        EXPECT_EQ(version, "About KVD-A480 Data Back Up Tool");
    });
    EXPECT_EQ(opened, std::vector<int>{IddAbout});
}

} // namespace
