// Start-up settings: A480C.INI, the legacy file, the defaults, and the one
// path that writes them (the confirmed exit).
#include "tests/app/ControllerAppFixture.h"

#include "platform/Menu.h"
#include "platform/Profile.h"
#include "tests/support/NoWait.h"

namespace {

class ControllerSettingsTest : public ControllerAppFixture {};

// The temporary directory starts empty, so this run sees the defaults; changes made during the run
// are written only when the exit is confirmed.
TEST_F(ControllerSettingsTest, FirstRunUsesDefaultsAndConfirmedExitWritesEverySetting)
{
    RunController([&](CControllerDlg& main) {
        EXPECT_EQ(g_lastComPort, 1u);
        EXPECT_EQ(g_lastIdNo, 1u);
        EXPECT_EQ(g_lastFile, "");
        EXPECT_EQ(g_levelMeterMode, 0u);
        EXPECT_EQ(g_delayUnit, 0u);
        EXPECT_EQ(g_connectedId, 0u);

        g_lastComPort = 3;
        g_lastIdNo = 42;
        g_lastFile = "/shows/hall a.kvd";
        ASSERT_TRUE(main.GetMenuBar()->Trigger(MenuLevelMeterCoarse));
        ASSERT_TRUE(main.GetMenuBar()->Trigger(MenuDelayUnitFeet));
        // Changing settings or options writes nothing yet.
        EXPECT_FALSE(platform::FileExists(ProfilePath()));

        boxes.Answer(platform::IdOk);
        ASSERT_TRUE(main.GetMenuBar()->Trigger(MenuAppExit));
        EXPECT_FALSE(main.isVisible());
    });
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Are you sure you want to exit the KVD-A480 Controller ?");
    EXPECT_EQ(boxes.Shown()[0].caption, "A480C");
    EXPECT_EQ(boxes.Shown()[0].type,
              unsigned(platform::MbOkCancel | platform::MbIconQuestion | platform::MbDefButton2));

    platform::ProfileFile ini(ProfilePath());
    EXPECT_EQ(ini.GetString("Set", "Version", "?"), "VER150");
    EXPECT_EQ(ini.GetInt("Set", "LastComPort", 0), 3);
    EXPECT_EQ(ini.GetInt("Set", "LastIDNo", 0), 42);
    EXPECT_EQ(ini.GetString("Set", "Lastfile", "?"), "/shows/hall a.kvd");
    EXPECT_EQ(ini.GetInt("Option", "LevelMeterMode", 9), 1);
    EXPECT_EQ(ini.GetInt("Option", "DelayUnit", 9), 1);

    // The next start reads them back.
    ResetSettingsDefaults();
    RunController([&](CControllerDlg&) {
        EXPECT_EQ(g_lastComPort, 3u);
        EXPECT_EQ(g_lastIdNo, 42u);
        EXPECT_EQ(g_lastFile, "/shows/hall a.kvd");
        EXPECT_EQ(g_levelMeterMode, 1u);
        EXPECT_EQ(g_delayUnit, 1u);
    });
}

TEST_F(ControllerSettingsTest, ProfileValuesAreBoundedOnRead)
{
    // A 300-character path is read back cut to 255, and out-of-range option values 7 and -1 fall
    // back to 0.
    const std::string longPath = "/" + std::string(299, 'p');
    platform::ProfileFile ini(ProfilePath());
    ASSERT_TRUE(ini.WriteString("Set", "Lastfile", longPath));
    ASSERT_TRUE(ini.WriteInt("Option", "LevelMeterMode", 7));
    ASSERT_TRUE(ini.WriteInt("Option", "DelayUnit", -1));
    RunController([&](CControllerDlg&) {
        EXPECT_EQ(g_lastFile, longPath.substr(0, 255));
        EXPECT_EQ(g_levelMeterMode, 0u);
        EXPECT_EQ(g_delayUnit, 0u);
        // Missing keys give their defaults.
        EXPECT_EQ(g_lastComPort, 1u);
        EXPECT_EQ(g_lastIdNo, 1u);
    });
}

TEST_F(ControllerSettingsTest, LegacyFileIsUsedOnlyWithoutTheProfileAndNeverWritten)
{
    const std::string legacy = "VER1500312/home/u/show.kvd\r\n";
    // "A480C.ini" and the profile "A480C.INI" are separate files on a case-sensitive file system.
    WriteFile(Path("A480C.ini"), legacy);
    // Both options are preset to 1, so reading 0 at start-up shows the start-up read replaced
    // them.
    g_levelMeterMode = 1;
    g_delayUnit = 1;
    RunController([&](CControllerDlg& main) {
        EXPECT_EQ(g_lastComPort, 3u);
        EXPECT_EQ(g_lastIdNo, 12u);
        EXPECT_EQ(g_lastFile, "/home/u/show.kvd");
        EXPECT_EQ(g_levelMeterMode, 0u);
        EXPECT_EQ(g_delayUnit, 0u);
        boxes.Answer(platform::IdOk);
        main.OnClose();
    });
    // Exiting wrote the values to the profile and left the legacy file byte for byte as it was.
    EXPECT_EQ(ReadFile(Path("A480C.ini")), legacy);
    EXPECT_EQ(platform::ProfileFile(ProfilePath()).GetInt("Set", "LastIDNo", 0), 12);

    // From now on the profile decides.
    WriteFile(Path("A480C.ini"), "VER1500499/elsewhere.kvd");
    RunController([&](CControllerDlg&) {
        EXPECT_EQ(g_lastComPort, 3u);
        EXPECT_EQ(g_lastFile, "/home/u/show.kvd");
    });
}

// A pipe in place of either settings file is no settings file: start-up
// takes the defaults and the exit neither waits on it nor replaces it.
TEST_F(ControllerSettingsTest, APipeAsASettingsFileIsPassedOver)
{
    for (const char* name : {"A480C.ini", "A480C.INI"}) {
        SCOPED_TRACE(name);
        const std::string fifo = Path(name);
        ASSERT_TRUE(MakeFifo(fifo));
        ResetSettingsDefaults();
        // The preset 9 must give way to the default 1, showing the pipe was not read as settings.
        g_lastIdNo = 9;
        NoWaitGuard guard;
        RunController([&](CControllerDlg& main) {
            EXPECT_EQ(g_lastIdNo, 1u);
            EXPECT_EQ(g_lastFile, "");
            boxes.Answer(platform::IdOk);
            main.OnClose();
        });
        // The path is still a FIFO after the exit, so it was not replaced; both files are removed
        // so that each name is tried alone.
        struct stat st {};
        ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        ::unlink(fifo.c_str());
        ::unlink(ProfilePath().c_str());
    }
}

// Both the close box and Exit ask first, and Cancel leaves m_closing at 0 and the page shown.
TEST_F(ControllerSettingsTest, CancelledExitLeavesTheWindowOpenAndWritesNothing)
{
    RunController([&](CControllerDlg& main) {
        g_lastComPort = 4;
        boxes.Answer(platform::IdCancel);
        main.close();  // the close box
        EXPECT_TRUE(main.isVisible());
        EXPECT_EQ(main.m_closing, 0u);
        boxes.Answer(platform::IdCancel);
        main.GetMenuBar()->Trigger(MenuAppExit);
        EXPECT_TRUE(main.isVisible());
        EXPECT_EQ(g_currentPage, 14);
        EXPECT_TRUE(main.m_blockPage.IsWindowCreated());
    });
    // One question per attempt, two in all, and no profile written.
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_FALSE(platform::FileExists(ProfilePath()));
}

} // namespace
