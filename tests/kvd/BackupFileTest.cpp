#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "backup/kvd/BackupFile.h"
#include "core/kvd/ProgramDataText.h"
#include "core/kvd/ProgramRecord.h"

namespace {

ProgramRecord Program(int no, const char* name)
{
    SetDefaultProgram();
    ProgramRecord rec = g_programs[0];
    rec.programNo = static_cast<std::uint8_t>(no);
    rec.notUsed = 0;
    const std::string padded = (name + std::string(sizeof rec.name, ' ')).substr(0, sizeof rec.name);
    padded.copy(rec.name, sizeof rec.name);
    rec.geqGain[30][1] = static_cast<std::uint8_t>(no);
    return rec;
}

std::string Text(int no, const char* name = "P") { return EncodeProgramDataText(Program(no, name)); }

void Put(BackupData& d, int slot, const std::string& text)
{
    d.present[slot] = true;
    d.text[slot] = text;
}

// Programs 0 (numbered 3), 1, 4 and 10 ("0A"), unlocked, a device
// information of the length a device sends.
BackupData Sample()
{
    BackupData d;
    Put(d, 0, Text(3, "CURRENT"));
    Put(d, 1, Text(1, "ONE"));
    Put(d, 4, Text(4, "FOUR"));
    Put(d, 10, Text(10, "TEN"));
    d.panelLock = "E";
    d.deviceInfo = std::string(250, 'x') + "Hall A";
    return d;
}

TEST(BackupFileTest, WritesTheLayoutByteForByte)
{
    const BackupData d = Sample();
    const std::string expected = std::string("KVD-A480BUVER1.00\n")
        + "--" + d.text[0] + "\n" + d.text[1] + "\n" + d.text[4] + "\n" + d.text[10] + "\n"
        + "PanelLock Information\nPanel Lock = No\nDevice Information\n" + d.deviceInfo;
    const std::string bytes = BackupFileBytes(d);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.size(), 17u + 1 + (2 + 1019 + 1) + 3 * (1019 + 1) + 22 + 16 + 19 + 256);
    EXPECT_EQ(bytes.substr(18 + 2, 2), "03");
}

TEST(BackupFileTest, WriterLeavesOutWhatCouldNotBeReadBack)
{
    BackupData d = Sample();
    d.present[0] = false;                      // "--" alone
    Put(d, 5, Text(6));                        // numbered for another slot
    std::string bad = Text(7);
    bad[400] = 'G';
    Put(d, 7, bad);                            // not a program data text
    Put(d, 8, Text(8).substr(0, 1018));        // short
    Put(d, 9, Text(9) + "\n");                 // kept line feed: first 1019 used
    d.text[2] = Text(2);                       // not present
    d.panelLock = "";
    d.deviceInfo = std::string("line one\r\nline two");

    const std::string expected = std::string("KVD-A480BUVER1.00\n--\n")
        + d.text[1] + "\n" + d.text[4] + "\n" + Text(9) + "\n" + d.text[10] + "\n"
        + "PanelLock Information\nDevice Information\nline one";
    EXPECT_EQ(BackupFileBytes(d), expected);

    const struct { const char* state; const char* line; } states[] = {
        {"E", "Panel Lock = No\n"}, {"D", "Panel Lock = Yes\n"}, {"?", "Panel Lock = Yes\n"},
    };
    for (const auto& s : states) {
        d.panelLock = s.state;
        EXPECT_NE(BackupFileBytes(d).find(std::string("PanelLock Information\n") + s.line
                                          + "Device Information\n"),
                  std::string::npos) << s.state;
    }

    d.deviceInfo = std::string(400, 'y');
    const std::string bytes = BackupFileBytes(d);
    EXPECT_EQ(bytes.size() - bytes.rfind('\n') - 1, DeviceInfoCapacity);
}

void ExpectSame(const BackupData& read, const BackupData& written)
{
    for (int n = 0; n <= 50; ++n) {
        ASSERT_EQ(read.present[n], written.present[n]) << n;
        if (!written.present[n]) {
            EXPECT_EQ(read.info[n].notUsed, 255) << n;
            continue;
        }
        EXPECT_EQ(read.text[n], written.text[n]) << n;
        ProgramRecord rec{};
        ASSERT_TRUE(DecodeProgramDataText(written.text[n].data(), 1019, rec));
        EXPECT_EQ(read.info[n], ExtractProgramInfo(rec)) << n;
    }
    EXPECT_EQ(read.panelLock, written.panelLock);
    EXPECT_EQ(read.deviceInfo, written.deviceInfo);
}

TEST(BackupFileTest, RoundTripsWithLfAndCrLf)
{
    BackupData full = Sample();
    full.panelLock = "D";
    BackupData bare;          // no programs, no state, no device information
    BackupData noZero = Sample();
    noZero.present[0] = false;
    noZero.text[0].clear();
    noZero.panelLock = "";

    for (const BackupData* d : {&full, &bare, &noZero}) {
        std::string bytes = BackupFileBytes(*d);
        BackupData read;
        ASSERT_TRUE(ParseBackupFile(bytes, read));
        ExpectSame(read, *d);

        std::string crlf;
        for (char c : bytes) {
            if (c == '\n')
                crlf += '\r';
            crlf += c;
        }
        BackupData readCrlf;
        ASSERT_TRUE(ParseBackupFile(crlf + "\r\n", readCrlf));
        ExpectSame(readCrlf, *d);
    }
}

TEST(BackupFileTest, ReaderTakesLinesInAnyOrderAndOtherVersions)
{
    const std::string first = Text(4, "FIRST");
    const std::string second = Text(4, "SECOND");
    std::string lower = Text(10);
    lower[1] = 'a';   // "0a"
    const std::string bytes = "KVD-A480BUVER9.99\n" + first + "\nPanelLock Information\n"
        + lower + "\n--" + std::string(1019, '\0') + "\n" + second
        + "\nDevice Information\n";
    BackupData read;
    ASSERT_TRUE(ParseBackupFile(bytes, read));
    EXPECT_FALSE(read.present[0]);
    EXPECT_EQ(read.text[4], second);
    EXPECT_EQ(std::string(read.info[4].name, 6), "SECOND");
    EXPECT_TRUE(read.present[10]);
    EXPECT_EQ(read.info[10].programNo, 10);
    EXPECT_EQ(read.panelLock, "");
    EXPECT_EQ(read.deviceInfo, "");
}

TEST(BackupFileTest, RejectsMalformedFilesAndKeepsTheOldData)
{
    const std::string head = "KVD-A480BUVER1.00\n";
    const std::string tail = "PanelLock Information\nPanel Lock = No\nDevice Information\ninfo";
    const std::string t1 = Text(1);
    auto with = [&](std::string text, std::size_t at, char c) { text[at] = c; return text; };
    const struct { const char* what; std::string bytes; } cases[] = {
        {"empty", ""},
        {"header alone", head},
        {"program data file", "KVD-A480VER1.10\n" + t1},
        {"short header", "KVD-A480B\n" + tail},
        {"line 1018 long", head + t1.substr(0, 1018) + "\n" + tail},
        {"line 1020 long", head + t1 + "0\n" + tail},
        {"bad number", head + with(t1, 1, 'G') + "\n" + tail},
        {"bad group after info", head + with(t1, 298, 'z') + "\n" + tail},
        {"bad last group", head + with(t1, 1018, ' ') + "\n" + tail},
        {"program 00 line", head + with(t1, 1, '0') + "\n" + tail},
        {"program 51 line", head + with(with(t1, 0, '3'), 1, '3') + "\n" + tail},
        {"short current", head + "--" + t1.substr(0, 500) + "\n" + tail},
        {"current not hex", head + "--" + with(t1, 600, 'Q') + "\n" + tail},
        {"unknown state", head + "PanelLock Information\nPanel Lock = Maybe\nDevice Information\n"},
        {"stray line", head + "hello\n" + tail},
        {"empty line", head + "\n" + tail},
        {"no device title", head + t1 + "\nPanelLock Information\nPanel Lock = No\n"},
        {"device info too long", head + "Device Information\n" + std::string(320, 'x')},
        {"line after device info", head + tail + "\nmore"},
    };
    BackupData sentinel = Sample();
    sentinel.info[1].name[0] = '#';
    for (const auto& c : cases) {
        BackupData out = sentinel;
        EXPECT_FALSE(ParseBackupFile(c.bytes, out)) << c.what;
        EXPECT_TRUE(out.present == sentinel.present && out.text == sentinel.text
                    && out.info == sentinel.info && out.panelLock == sentinel.panelLock
                    && out.deviceInfo == sentinel.deviceInfo) << c.what;
    }
}

TEST(BackupFileTest, TruncatedFileFailsUntilTheDeviceTitle)
{
    const std::string bytes = BackupFileBytes(Sample());
    const std::size_t title = bytes.rfind("Device Information");
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        BackupData out;
        const bool ok = ParseBackupFile(bytes.substr(0, cut), out);
        EXPECT_EQ(ok, cut >= title + 18) << cut;
    }
}

}  // namespace
