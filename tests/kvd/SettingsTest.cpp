/*
 * Checks how settings are read: ParseLegacySettings on its fixed-format text, the bounding helpers
 * CutLastFile and NormaliseMode, and ResetSettingsDefaults on the global settings.
 */
#include "core/kvd/Settings.h"

#include <gtest/gtest.h>

TEST(LegacySettings, ScansAsItsFixedFormat)
{
    const std::string longPath = "C:\\" + std::string(297, 'p');
    struct Case {
        const char* what;
        std::string content;
        bool ok;
        int port;
        int id;
        std::string path;
    };
    // After "VER150", the port and the ID are read as numbers at most two characters wide,
    // skipping blanks and line ends first. So "123x" gives port 12 and ID 3, and "x" is left as
    // the path. Failed cases keep 1 for fields not yet read, but "VER15007\n" has already set the
    // port to 7 when the ID turns out to be missing.
    const Case cases[] = {
        {"normal", "VER1500102C:\\KVD\\prog.kvd\n", true, 1, 2, "C:\\KVD\\prog.kvd"},
        {"CR LF", "VER1500304C:\\a.kvd\r\nnext line", true, 3, 4, "C:\\a.kvd"},
        {"no line end", "VER1500304C:\\a.kvd", true, 3, 4, "C:\\a.kvd"},
        {"no path", "VER1500304\r\n", true, 3, 4, ""},
        {"three digits", "VER150123x", true, 12, 3, "x"},
        {"blanks before numbers", "VER150 3\n 4 x", true, 3, 4, " x"},
        {"path cut to 255", "VER1500199" + longPath + "\r\n", true, 1, 99, longPath.substr(0, 255)},
        {"empty", "", false, 1, 1, ""},
        {"version cut short", "VER15", false, 1, 1, ""},
        {"ends after the port", "VER15007\n", false, 7, 1, ""},
        {"port not a number", "VER150xx0102", false, 1, 1, ""},
    };
    for (const Case& c : cases) {
        const LegacySettings s = ParseLegacySettings(c.content);
        EXPECT_EQ(s.ok, c.ok) << c.what;
        EXPECT_EQ(s.comPort, c.port) << c.what;
        EXPECT_EQ(s.idNo, c.id) << c.what;
        EXPECT_EQ(s.lastFile, c.path) << c.what;
    }
}

TEST(Settings, ValuesAreBoundedAsRead)
{
    EXPECT_EQ(CutLastFile(std::string(300, 'f')), std::string(255, 'f'));
    EXPECT_EQ(CutLastFile("C:\\x.kvd"), "C:\\x.kvd");

    // Only 0 and 1 survive; 65537 gives 0, not the 1 of its low 16 bits.
    const struct { long in; unsigned out; } modes[] = {{0, 0}, {1, 1}, {2, 0}, {-1, 0}, {65537, 0}};
    for (const auto& m : modes)
        EXPECT_EQ(NormaliseMode(m.in), m.out) << m.in;
}

TEST(Settings, DefaultsAreThoseOfAFirstRun)
{
    g_lastComPort = 4;
    g_lastIdNo = 42;
    g_lastFile = "x";
    g_levelMeterMode = 1;
    g_delayUnit = 1;
    g_comPort = 3;
    g_connectedId = 7;
    // Each global is first set away from its default, so the reset of every one of them is seen.
    ResetSettingsDefaults();
    EXPECT_EQ(g_lastComPort, 1u);
    EXPECT_EQ(g_lastIdNo, 1u);
    EXPECT_TRUE(g_lastFile.empty());
    EXPECT_EQ(g_levelMeterMode, 0u);
    EXPECT_EQ(g_delayUnit, 0u);
    EXPECT_EQ(g_comPort, 1u);
    EXPECT_EQ(g_connectedId, 0u);
}
