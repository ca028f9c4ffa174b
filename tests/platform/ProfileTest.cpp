/*
 * Checks ProfileFile reading and writing INI text in a temporary file, and the application-wide
 * profile calls whose folder comes from the environment. Lookups ignore the case of section and
 * key. Writes change only the line concerned and keep every other byte. The tests also cover
 * decimal integer parsing, files that are not regular files, refused writes, and the order in
 * which environment variables choose the folder. EnvironmentGuard puts back every variable a test
 * changed.
 */
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "tests/support/NoWait.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opened in binary mode so that bytes are compared exactly as stored.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is flushed and closed at the end of the statement, before the file is read.
void WriteAll(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// Sets environment variables for one test and puts the old values back.
class EnvironmentGuard {
public:
    // Restores in reverse order, so a name set more than once ends with the value it had before
    // the first Set.
    ~EnvironmentGuard()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }
    // A null value unsets the variable; the old value is saved before each change.
    void Set(const std::string& name, const char* value)
    {
        const char* old = std::getenv(name.c_str());
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

class ProfileFileTest : public testing::Test {
protected:
    QTemporaryDir dir;
    std::string path = dir.path().toStdString() + "/A480C.INI";
};

TEST_F(ProfileFileTest, ReadsCaseInsensitivelyAndWritesKeepingEverythingElse)
{
    // A hand-written file with a comment line, both CR LF and LF ends, spaces around '=' and after
    // a value, a line that is no key, and a last line with no end.
    WriteAll(path,
             "; written by hand\r\n"
             "[Set]\r\n"
             "Version=VER140\r\n"
             "LastComPort = 3\r\n"
             "Lastfile=  /home/u/prog \xE9.kvd  \r\n"
             "\r\n"
             "[Other]\n"
             "Keep=this\n"
             "not a key line\n"
             "[Option]\n"
             "LevelMeterMode=1");
    platform::ProfileFile profile(path);

    // Section and key match in any case; spaces around '=' and at the ends of a value are dropped,
    // but spaces inside it are kept.
    EXPECT_EQ(profile.GetString("set", "VERSION", "x"), "VER140");
    EXPECT_EQ(profile.GetInt("SET", "lastcomport", 1), 3);
    EXPECT_EQ(profile.GetString("Set", "Lastfile", ""), "/home/u/prog \xE9.kvd");
    EXPECT_EQ(profile.GetInt("option", "levelmetermode", 0), 1);
    EXPECT_EQ(profile.GetString("Set", "Missing", "dflt"), "dflt");
    EXPECT_EQ(profile.GetString("Nowhere", "Version", "dflt"), "dflt");
    // A key that is present but has no digits reads as 0; only a missing key gives the default.
    EXPECT_EQ(profile.GetInt("Other", "Keep", 7), 0); // no digits: 0, not the default
    EXPECT_EQ(profile.GetInt("Set", "Missing", 7), 7);

    // A rewritten line keeps the file's spelling of the key but loses its spaces. A new key goes
    // after the last key line of its section, and a new section goes at the end. A line that had
    // no end gets an LF.
    ASSERT_TRUE(profile.WriteString("SET", "version", "VER150"));
    ASSERT_TRUE(profile.WriteInt("set", "LASTCOMPORT", 4));
    ASSERT_TRUE(profile.WriteString("Other", "Added", "\x01\xFF bytes"));
    ASSERT_TRUE(profile.WriteInt("Option", "DelayUnit", 1));
    ASSERT_TRUE(profile.WriteString("Fresh", "Key", "v"));

    EXPECT_EQ(ReadAll(path),
              "; written by hand\r\n"
              "[Set]\r\n"
              "Version=VER150\r\n"
              "LastComPort=4\r\n"
              "Lastfile=  /home/u/prog \xE9.kvd  \r\n"
              "\r\n"
              "[Other]\n"
              "Keep=this\n"
              "Added=\x01\xFF bytes\n"
              "not a key line\n"
              "[Option]\n"
              "LevelMeterMode=1\n"
              "DelayUnit=1\n"
              "[Fresh]\n"
              "Key=v\n");
    // Any bytes in a value read back as written.
    EXPECT_EQ(profile.GetString("other", "added", ""), "\x01\xFF bytes");
}

// A write changes its own line alone, whatever ends the others have, and
// writing the same value again changes nothing at all.
TEST_F(ProfileFileTest, WriteKeepsEveryOtherLineByteForByteAndRepeatsAreNoChange)
{
    // Each case is written twice, and the second write must leave the file as it was. CR CR LF and
    // a lone CR inside a line are kept as they are, while new lines take CR LF in a CR LF file and
    // LF otherwise.
    const struct {
        const char* what;
        const char* before;
        const char* section;
        const char* key;
        const char* after;
    } cases[] = {
        {"CR CR LF lines", "[S]\r\nA=1\r\r\nK=old\r\nZ=2\r\r\n", "S", "K", "[S]\r\nA=1\r\r\nK=v\r\nZ=2\r\r\n"},
        {"lone CR inside a line", "[S]\nA=1\r2\nK=old", "S", "K", "[S]\nA=1\r2\nK=v"},
        {"no end on the last line", "[S]\nA=1", "S", "K", "[S]\nA=1\nK=v\n"},
        {"CR alone at the end", "[S]\r\nA=1\r", "S", "K", "[S]\r\nA=1\r\nK=v\r\n"},
        {"CR alone at the end, new section", "e\r", "T", "K", "e\r\n[T]\r\nK=v\r\n"},
        {"CR LF file, new key", "[S]\r\nA=1\r\n[T]\n", "S", "K", "[S]\r\nA=1\r\nK=v\r\n[T]\n"},
        {"CR LF file, new section", "[S]\r\nA=1\r\n", "T", "K", "[S]\r\nA=1\r\n[T]\r\nK=v\r\n"},
        {"value already there", "[S]\r\nK=v\r\n", "S", "K", "[S]\r\nK=v\r\n"},
    };
    for (const auto& c : cases) {
        WriteAll(path, c.before);
        platform::ProfileFile profile(path);
        ASSERT_TRUE(profile.WriteString(c.section, c.key, "v")) << c.what;
        EXPECT_EQ(ReadAll(path), c.after) << c.what;
        ASSERT_TRUE(profile.WriteString(c.section, c.key, "v")) << c.what;
        EXPECT_EQ(ReadAll(path), c.after) << c.what;
    }
}

// Writing through a symbolic link changes the file it points to, and the link stays a link with
// the file's mode 0600.
TEST_F(ProfileFileTest, ALinkedProfileStaysALinkAndKeepsItsPermissions)
{
    const std::string real = dir.path().toStdString() + "/dotfiles.ini";
    WriteAll(real, "[S]\nK=old\n");
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    // The link target is relative, so it resolves in the link's own folder.
    ASSERT_EQ(::symlink("dotfiles.ini", path.c_str()), 0);

    ASSERT_TRUE(platform::ProfileFile(path).WriteString("S", "K", "new"));
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadAll(real), "[S]\nK=new\n");
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// Leading spaces and a sign are read, then decimal digits up to the first other character; "0x1F"
// stops at the x. Values out of range clamp to INT_MAX or INT_MIN, and an empty value counts as
// missing, so it gives the default 99.
TEST_F(ProfileFileTest, ReadsIntegersAsDecimalUpToTheFirstNonDigit)
{
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},     {"  -12abc", -12}, {"+7", 7},   {"0x1F", 0},
        {"abc", 0},     {"", 99},          {"3.9", 3},  {"99999999999999999999", INT_MAX},
        {"-99999999999999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        WriteAll(path, std::string("[S]\nK=") + c.text + "\n");
        EXPECT_EQ(platform::ProfileFile(path).GetInt("S", "K", 99), c.expected) << "'" << c.text << "'";
    }
}

// Only a regular file is a profile: a pipe or a directory of that name
// gives the defaults at once and is never written over.
TEST_F(ProfileFileTest, APipeOrADirectoryIsNoProfile)
{
    const std::string fifo = dir.path().toStdString() + "/pipe.ini";
    ASSERT_TRUE(MakeFifo(fifo));
    const std::string folder = dir.path().toStdString() + "/folder.ini";
    ASSERT_TRUE(platform::EnsureDirectory(folder));
    NoWaitGuard guard;
    for (const std::string& p : {fifo, folder}) {
        platform::ProfileFile ini(p);
        EXPECT_EQ(ini.GetString("Set", "Lastfile", "def"), "def") << p;
        EXPECT_EQ(ini.GetInt("Set", "LastIDNo", 5), 5) << p;
        EXPECT_FALSE(ini.WriteString("Set", "Lastfile", "x")) << p;
    }
    // The pipe is still a pipe after the refused write.
    struct stat st {};
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A line break in a value, a CR in a key, ']' in a section or '=' in a key would add or break
// lines, so each write is refused and the file stays byte for byte the same.
TEST_F(ProfileFileTest, RefusesWritesThatWouldPlantLines)
{
    const std::string before = "[Set]\nLastfile=/a.kvd\n";
    WriteAll(path, before);
    platform::ProfileFile profile(path);
    EXPECT_FALSE(profile.WriteString("Set", "Lastfile", "/x\n[Set]\nLastComPort=9"));
    EXPECT_FALSE(profile.WriteString("Set", "Last\rfile", "v"));
    EXPECT_FALSE(profile.WriteString("Se]t", "Key", "v"));
    EXPECT_FALSE(profile.WriteString("Set", "K=ey", "v"));
    EXPECT_EQ(ReadAll(path), before);
}

TEST(ProfileApplicationTest, FirstWriteCreatesDirectoryAndFile)
{
    QTemporaryDir dir;
    const std::string windir = dir.path().toStdString() + "/deep/windir";
    EnvironmentGuard env;
    env.Set("A480_WINDIR", windir.c_str());
    // The file name is joined to the folder that A480_WINDIR gives.
    platform::SetProfileFileName("A480C.INI");

    EXPECT_EQ(platform::ProfilePath(), windir + "/A480C.INI");
    EXPECT_EQ(platform::GetProfileInt("Set", "LastComPort", 1), 1);
    EXPECT_EQ(platform::GetProfileString("Set", "Lastfile", ""), "");
    EXPECT_FALSE(platform::FileExists(platform::ProfilePath())); // reading creates nothing

    ASSERT_TRUE(platform::WriteProfileString("Set", "Version", "VER150"));
    ASSERT_TRUE(platform::WriteProfileInt("Set", "LastIDNo", 42));
    EXPECT_TRUE(platform::FileExists(windir + "/A480C.INI"));
    // A profile created by the first write uses LF ends, and its folders are created with it.
    EXPECT_EQ(ReadAll(windir + "/A480C.INI"), "[Set]\nVersion=VER150\nLastIDNo=42\n");
    EXPECT_EQ(platform::GetProfileInt("set", "lastidno", 1), 42);
}

// The folder is A480_WINDIR if it is not empty. Otherwise it is XDG_CONFIG_HOME plus "/kvd-a480"
// if that is not empty, and otherwise HOME plus "/.config/kvd-a480". An empty variable counts as
// unset.
TEST(ProfilePathsTest, WindowsDirectoryComesFromTheEnvironment)
{
    EnvironmentGuard env;
    env.Set("A480_WINDIR", "/srv/win");
    env.Set("XDG_CONFIG_HOME", "/xdg");
    env.Set("HOME", "/home/u");
    EXPECT_EQ(platform::WindowsDirectory(), "/srv/win");

    env.Set("A480_WINDIR", "");
    EXPECT_EQ(platform::WindowsDirectory(), "/xdg/kvd-a480");

    env.Set("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(platform::WindowsDirectory(), "/home/u/.config/kvd-a480");

    env.Set("A480_WINDIR", nullptr);
    env.Set("XDG_CONFIG_HOME", "");
    EXPECT_EQ(platform::WindowsDirectory(), "/home/u/.config/kvd-a480");
}

} // namespace
