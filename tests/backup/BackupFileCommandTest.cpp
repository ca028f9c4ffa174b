// File-Open and File-Save as of back-up files through the window: what the
// PC side shows from a file, which lines a reader passes over, the refusals
// with their messages, and saves that either complete or keep the old file.
#include "tests/backup/BackupToolFixture.h"

#include "platform/Paths.h"
#include "tests/support/NoWait.h"
#include "tests/support/NonRegularFiles.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPlainTextEdit>

#include <algorithm>

using namespace butool;
using platform::IdCancel;
using platform::IdOk;

namespace {

std::string Text(const ProgramRecord& rec) { return EncodeProgramDataText(rec); }

// Header, "--" line, the given program lines, the panel-lock section and
// the device information, every line ended by lineEnd.
std::string BackupBytes(const std::vector<std::string>& programLines, const std::string& current,
                        const std::string& panelSection, const std::string& info, const std::string& lineEnd = "\n")
{
    std::string bytes = std::string(BackupFileHeader) + lineEnd + "--" + current + lineEnd;
    for (const std::string& line : programLines)
        bytes += line + lineEnd;
    // The panel section is appended exactly as given, with no lineEnd added, so callers put in its
    // own line ends; the device information also gets no final line end.
    bytes += panelSection;
    bytes += std::string(DeviceInfoTitle) + lineEnd + info;
    return bytes;
}

// Panel-lock title and its "No" line, each ended by "\n" even when the rest of a file uses another
// line end; the PC status edit then begins "Panel Lock = No".
const std::string PanelNo = std::string(PanelLockTitle) + "\n" + PanelLockNoLine + "\n";

class BackupFileCommandTest : public BackupToolFixture {
protected:
    // File-Open of path (answering the file dialog with it).
    void Open(CBackupToolDlg& main, const std::string& path)
    {
        // The path is queued as the fixture's answer to the next file dialog, so it must be pushed
        // before the click that opens the dialog.
        fileAnswers.push_back(path);
        Click(main, IdcFileOpen);
    }

    void SaveAs(CBackupToolDlg& main, const std::string& path)
    {
        fileAnswers.push_back(path);
        Click(main, IdcFileSaveAs);
    }

    const ProgramRecord current = Program(4, "Now playing");
    const ProgramRecord one = Program(1, "Default");
    const ProgramRecord four = Program(4, "Band (live)", true, true);
};

TEST_F(BackupFileCommandTest, OpenShowsTheFileOnThePcSide)
{
    const std::string path = Path("show.kvb");
    WriteFile(path, BackupBytes({Text(one), Text(four)}, Text(current), PanelNo, "Hall A rack"));
    RunTool([&](CBackupToolDlg& main) {
        Open(main, path);
        EXPECT_TRUE(boxes.Shown().empty());
        const std::vector<std::string> lines = Lines(main.FileList());
        // 51 lines: 00 for the current program and one line for each program from 01 to 50.
        ASSERT_EQ(lines.size(), 51u);
        EXPECT_EQ(lines[0], " 00 :   :   :" + Name21("Now playing"));
        EXPECT_EQ(lines[1], " 01 :   :   :" + Name21("Default"));
        EXPECT_EQ(lines[2], " 02 : ( not used )");
        // A "(" in a name is shown and kept as it is.
        EXPECT_EQ(lines[4], " 04 : L : P :" + Name21("Band (live)"));
        EXPECT_EQ(main.m_programDataText[4], Text(four));
        EXPECT_TRUE(main.m_programDataText[2].empty());
        EXPECT_EQ(main.GetDlgItemText(IdcFileStatus), "Panel Lock = No\r\nHall A rack");
        EXPECT_EQ(main.GetDlgItemText(IdcFileName), "show.kvb");
        // After an open the directory edit has no trailing "/", unlike after a save.
        EXPECT_EQ(main.GetDlgItemText(IdcFileDir), dir.path().toStdString());
        EXPECT_EQ(g_lastOpenFile, path);
        EXPECT_EQ(main.m_fileLoaded, 1);
        EXPECT_TRUE(Enabled(main, IdcFileSaveAs));
        // Restore also needs a unit.
        EXPECT_FALSE(Enabled(main, IdcRestore));
    });
    // Only the open dialog was requested. Its default extension keeps the leading space exactly as
    // the tool passes it.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].open);
    EXPECT_EQ(requests[0].defaultExt, " .kvb");
    EXPECT_EQ(requests[0].filter, "KVD-A480 BackUpData(*.kvb)|*.kvb|All Files (*.*)|*.*||");
}

// Files that open, and what the PC side then holds.
struct OpenCase {
    const char* name;
    std::string bytes;
    std::vector<int> used;     // PC lines that show a program
    std::string line4;         // PC line 04
    std::string status;        // the PC status edit
    std::string box = {};      // the information box after the open, if any
};

ProgramRecord Four(const char* name) { return BackupToolFixture::Program(4, name); }

// Puts a 'G', which is not a hex digit, at position at so that line's data cannot be read; at must
// lie inside text.
std::string Damaged(std::string text, std::size_t at)
{
    text[at] = 'G';
    return text;
}

// The file as a system with CR line ends would write it.
std::string CrOnly(std::string bytes)
{
    // Every LF becomes CR, so with the default "\n" ends each line ends in CR alone.
    std::replace(bytes.begin(), bytes.end(), '\n', '\r');
    return bytes;
}

// Each OpenCase below runs ShowsWhatTheFileHolds once, named after its name field.
class BackupFileOpens : public BackupFileCommandTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(BackupFileOpens, ShowsWhatTheFileHolds)
{
    const OpenCase& c = GetParam();
    const std::string path = Path("in.kvb");
    WriteFile(path, c.bytes);
    RunTool([&](CBackupToolDlg& main) {
        Open(main, path);
        // An empty box field means the open must show no message box at all.
        if (c.box.empty()) {
            EXPECT_TRUE(boxes.Shown().empty());
        } else {
            ASSERT_EQ(boxes.Texts(), std::vector<std::string>{c.box});
            EXPECT_EQ(boxes.Shown()[0].type, unsigned(platform::MbOk | platform::MbIconInformation));
        }
        const std::vector<std::string> lines = Lines(main.FileList());
        ASSERT_EQ(lines.size(), 51u);
        std::vector<int> used;
        for (int n = 0; n < 51; ++n)
            if (lines[static_cast<std::size_t>(n)].find("( not used )") == std::string::npos)
                used.push_back(n);
        EXPECT_EQ(used, c.used);
        EXPECT_EQ(lines[4], c.line4);
        EXPECT_EQ(main.GetDlgItemText(IdcFileStatus), c.status);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Files, BackupFileOpens,
    ::testing::Values(
        OpenCase{"CrLfLineEnds",
                 BackupBytes({Text(Four("Crlf"))}, Text(Four("Now")), PanelNo, "info", "\r\n"),
                 {0, 4}, " 04 :   :   :" + BackupToolFixture::Name21("Crlf"), "Panel Lock = No\r\ninfo"},
        OpenCase{"LaterLineWins",
                 BackupBytes({Text(Four("First")), Text(Four("Second"))}, Text(Four("Now")), PanelNo, "info"),
                 {0, 4}, " 04 :   :   :" + BackupToolFixture::Name21("Second"), "Panel Lock = No\r\ninfo"},
        OpenCase{"MissingStateLine",
                 BackupBytes({Text(Four("Four"))}, Text(Four("Now")), std::string(PanelLockTitle) + "\n", "info"),
                 {0, 4}, " 04 :   :   :" + BackupToolFixture::Name21("Four"), "\r\ninfo"},
        OpenCase{"OverlongLineAndBadHexIgnored",
                 BackupBytes({Text(Four("Four")) + "extra", Damaged(Text(BackupToolFixture::Program(5, "Five")), 400),
                              Text(BackupToolFixture::Program(6, "Six"))},
                             Text(Four("Now")), PanelNo, "info"),
                 {0, 6}, " 04 : ( not used )", "Panel Lock = No\r\ninfo",
                 "These lines could not be read and are shown as not used:\n 04 05"},
        OpenCase{"Truncated",
                 BackupBytes({Text(Four("Four"))}, Text(Four("Now")), PanelNo, "info").substr(0, 18 + 1022 + 700),
                 {0}, " 04 : ( not used )", "\r\n", "These lines could not be read and are shown as not used:\n 04\n\n"
                 "This file ends before its Device Information: it may have been cut short."},
        OpenCase{"CrOnly",
                 CrOnly(BackupBytes({Text(Four("Four"))}, Text(Four("Now")), PanelNo, "info")),
                 {0, 4}, " 04 :   :   :" + BackupToolFixture::Name21("Four"), "Panel Lock = No\r\ninfo"},
        OpenCase{"ProgramLineAfterTheDeviceInformation",
                 BackupBytes({Text(Four("Four"))}, Text(Four("Now")), PanelNo, "info") + "\n"
                     + Text(BackupToolFixture::Program(6, "Six")),
                 {0, 4}, " 04 :   :   :" + BackupToolFixture::Name21("Four"), "Panel Lock = No\r\ninfo",
                 "These lines could not be read and are shown as not used:\n 06"},
        OpenCase{"NoProgramAndStrayLines", BackupBytes({"hello", "G5"}, "", PanelNo, "info"),
                 {}, " 04 : ( not used )", "Panel Lock = No\r\ninfo",
                 "No program could be read from this file.\n\nLines without a program number that could not be read: 2"},
        OpenCase{"NoCurrentProgram", BackupBytes({Text(Four("Four"))}, "", PanelNo, ""),
                 {4}, " 04 :   :   :" + BackupToolFixture::Name21("Four"), "Panel Lock = No\r\n"}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// Files that do not open: their message, and the PC side as it was.
struct RefusedCase {
    const char* name;
    std::optional<std::string> bytes;  // nullopt: no such file
    std::string message;               // "%s" stands for the path
    // When set, it is called on the bad path to create something other than a regular file there.
    bool (*make)(const std::string& path) = nullptr;  // in place of bytes
};

// Adapts EnsureDirectory to the make pointer's signature, putting a directory where the file is
// expected.
bool MakeDirectory(const std::string& path) { return platform::EnsureDirectory(path); }

class BackupFileRefused : public BackupFileCommandTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(BackupFileRefused, KeepsThePreviousPcSide)
{
    const RefusedCase& c = GetParam();
    const std::string good = Path("good.kvb");
    // The good file is opened first, so the test can check that the refused open leaves the PC
    // list, status, name and last-opened path as they were.
    WriteFile(good, BackupBytes({Text(four)}, Text(current), PanelNo, "kept"));
    const std::string bad = Path("bad.kvb");
    // With bytes unset and no make, bad.kvb is never created, which is the missing-file case.
    if (c.bytes)
        WriteFile(bad, *c.bytes);
    if (c.make) {
        ASSERT_TRUE(c.make(bad));
    }
    NoWaitGuard guard;
    RunTool([&](CBackupToolDlg& main) {
        Open(main, good);
        const std::vector<std::string> before = Lines(main.FileList());
        Open(main, bad);
        std::string message = c.message;
        // Only the first "%s" is replaced, with the full path of the refused file.
        if (message.find("%s") != std::string::npos)
            message.replace(message.find("%s"), 2, bad);
        ASSERT_EQ(boxes.Texts(), std::vector<std::string>{message});
        EXPECT_EQ(boxes.Shown()[0].type, unsigned(platform::MbOk | platform::MbIconExclamation));
        EXPECT_EQ(boxes.Shown()[0].caption, "A480BU");
        EXPECT_EQ(Lines(main.FileList()), before);
        EXPECT_EQ(main.GetDlgItemText(IdcFileStatus), "Panel Lock = No\r\nkept");
        EXPECT_EQ(main.GetDlgItemText(IdcFileName), "good.kvb");
        EXPECT_EQ(g_lastOpenFile, good);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Files, BackupFileRefused,
    ::testing::Values(RefusedCase{"MissingFile", std::nullopt, "File not found!"},
                      RefusedCase{"ProgramDataFileHeader", std::string("KVD-A480VER1.10\n") + std::string(1019, '0'),
                                  "%s\n\nNot KVD-A480 DATA BACK UP file."},
                      RefusedCase{"EmptyFile", std::string(), "%s\n\nNot KVD-A480 DATA BACK UP file."},
                      RefusedCase{"HeaderAlone", std::string(BackupFileHeader), "%s\n\nNot KVD-A480 DATA BACK UP file."},
                      RefusedCase{"NothingReadable",
                                  BackupBytes({"hello", Text(Four("Four")).substr(0, 900)}, "damaged", PanelNo, "info"),
                                  "%s\n\nNot KVD-A480 DATA BACK UP file."},
                      RefusedCase{"Fifo", std::nullopt, "File not found!", MakeFifo},
                      RefusedCase{"Directory", std::nullopt, "File not found!", MakeDirectory},
                      RefusedCase{"TooLarge", std::string(BackupFileHeader) + "\n" + std::string(1 << 20, '0'),
                                  "%s\n\nThis file is too large to open (more than 1024 KB)."}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(BackupFileCommandTest, OpenThenSaveGivesTheSameBytes)
{
    const std::string in = Path("in.kvb");
    const std::string out = Path("out.kvb");
    // A long device information of 256 'i' characters must also come back unchanged.
    const std::string bytes = BackupBytes({Text(one), Text(four)}, Text(current), PanelNo, std::string(256, 'i'));
    WriteFile(in, bytes);
    RunTool([&](CBackupToolDlg& main) {
        Open(main, in);
        SaveAs(main, out);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{out + "\n\n  Completed."});
        EXPECT_EQ(main.GetDlgItemText(IdcFileName), "out.kvb");
        // After a save the directory edit ends in "/", unlike after an open.
        EXPECT_EQ(main.GetDlgItemText(IdcFileDir), dir.path().toStdString() + "/");
        EXPECT_EQ(g_lastBackupFile, out);
    });
    // Opening and then saving with nothing changed writes back exactly the bytes that were read.
    EXPECT_EQ(ReadFile(out), bytes);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[1].open);
    // The save dialog's filter offers only *.kvb, without the "All Files" entry the open dialog
    // has.
    EXPECT_EQ(requests[1].filter, "KVD-A480 BackUpData(*.kvb)|*.kvb||");
}

TEST_F(BackupFileCommandTest, SavingOverAnExistingFileAsksFirst)
{
    const std::string in = Path("in.kvb");
    const std::string out = Path("out.kvb");
    WriteFile(in, BackupBytes({Text(four)}, Text(current), PanelNo, "info"));
    WriteFile(out, "old");
    RunTool([&](CBackupToolDlg& main) {
        Open(main, in);
        // Only the first overwrite question is answered Cancel; the second save gets the fixture's
        // default answer and goes ahead.
        boxes.Answer(IdCancel);
        SaveAs(main, out);
        EXPECT_EQ(ReadFile(out), "old");
        SaveAs(main, out);
    });
    const std::string question = out + "\n\nThis file already exists. Are you sure you want to save this file ?";
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{question, question, out + "\n\n  Completed."}));
    // The question defaults to its second button, so pressing Enter cancels the overwrite.
    EXPECT_EQ(boxes.Shown()[0].type,
              unsigned(platform::MbOkCancel | platform::MbIconQuestion | platform::MbDefButton2));
    EXPECT_EQ(ReadFile(out), ReadFile(in));
}

TEST_F(BackupFileCommandTest, ProgramsWithoutAValidTextAreNamedAndLeftOut)
{
    const std::string in = Path("in.kvb");
    const std::string out = Path("out.kvb");
    const ProgramRecord six = Program(6, "Six");
    WriteFile(in, BackupBytes({Text(one), Text(four), Text(six)}, Text(current), PanelNo, "info"));
    RunTool([&](CBackupToolDlg& main) {
        Open(main, in);
        // Entries 4 and 6 are broken after the open, one with text that is not program data and
        // one cut short. The save drops both and names them, padded to two digits.
        main.m_programDataText[4] = "04 broken";
        main.m_programDataText[6] = Text(six).substr(0, 500);
        SaveAs(main, out);
    });
    ASSERT_EQ(boxes.Texts(), std::vector<std::string>{out + "\n\nNot saved (no valid data): 04 06"});
    EXPECT_EQ(boxes.Shown()[0].type, unsigned(platform::MbOk | platform::MbIconExclamation));
    // The saved file is the same as one built from program 1 and the current program alone.
    EXPECT_EQ(ReadFile(out), BackupBytes({Text(one)}, Text(current), PanelNo, "info"));
}

TEST_F(BackupFileCommandTest, FailedSaveKeepsWhatWasThereAndTheShownNames)
{
    const std::string in = Path("in.kvb");
    WriteFile(in, BackupBytes({Text(four)}, Text(current), PanelNo, "info"));
    // The target cannot be replaced by a file: a directory holding a file.
    const std::string target = Path("taken.kvb");
    // A directory that holds a file cannot be replaced by a regular file, so the save has to fail.
    ASSERT_TRUE(platform::EnsureDirectory(target));
    WriteFile(target + "/inside", "kept");
    RunTool([&](CBackupToolDlg& main) {
        Open(main, in);
        const std::string lastBefore = g_lastBackupFile;
        SaveAs(main, target);
        EXPECT_EQ(boxes.Texts().back(), target + "\n\nThis file failed to save.");
        // A failed save leaves the shown file name and the last back-up path unchanged.
        EXPECT_EQ(main.GetDlgItemText(IdcFileName), "in.kvb");
        EXPECT_EQ(g_lastBackupFile, lastBefore);
    });
    EXPECT_EQ(ReadFile(target + "/inside"), "kept");
    // Nothing is left behind beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 1);
}

// A pipe or a device, or a link to one, is never replaced, by File-Save as
// nor by "> Save as *.kvd": the save fails with its message, nothing is
// written and the names kept stay.
TEST_F(BackupFileCommandTest, SavesLeaveAPipeOrADeviceAlone)
{
    const std::string in = Path("in.kvb");
    WriteFile(in, BackupBytes({Text(four)}, Text(current), PanelNo, "info"));
    // Named with an extension, which the file dialog then leaves as it is.
    bool device = false;
    // device reports whether a device node could be made; pipes are made either way, as the skip
    // message at the end says.
    const std::vector<NotRegularFile> names = MakeNotRegularFiles(dir.path().toStdString(), ".kvb", &device);
    ASSERT_FALSE(names.empty());
    const std::vector<std::string> before = DirectoryEntries(dir.path().toStdString());
    NoWaitGuard guard;
    RunTool([&](CBackupToolDlg& main) {
        Open(main, in);
        const std::string lastBackup = g_lastBackupFile;
        const std::string lastProgram = g_lastProgramFile;
        for (const NotRegularFile& n : names) {
            // Each name is tried both as a back-up save and as a program-data save.
            for (const bool programFile : {false, true}) {
                SCOPED_TRACE(n.path + (programFile ? " as a program data file" : " as a back-up file"));
                // Cleared before each attempt, so the check below sees only that attempt's
                // message.
                boxes.Clear();
                fileAnswers.push_back(n.path);
                if (programFile) {
                    // Selects program 4 so that SaveProgramFile has a program to write.
                    main.m_selection[0] = 4;
                    main.SaveProgramFile();
                } else {
                    Click(main, IdcFileSaveAs);
                }
                ASSERT_EQ(boxes.Texts(), std::vector<std::string>{n.path + "\n\nThis file failed to save."});
                EXPECT_EQ(boxes.Shown()[0].type, unsigned(platform::MbOk | platform::MbIconExclamation));
                // The pipe or device is still of the same kind, and the directory listing is as
                // before, so nothing was replaced or added.
                EXPECT_EQ(FileKind(n.path), n.kind);
                EXPECT_EQ(DirectoryEntries(dir.path().toStdString()), before);
            }
        }
        EXPECT_EQ(main.GetDlgItemText(IdcFileName), "in.kvb");
        EXPECT_EQ(g_lastBackupFile, lastBackup);
        EXPECT_EQ(g_lastProgramFile, lastProgram);
    });
    // Skipped only after the pipe cases have run, so a missing device node still leaves those
    // results checked.
    if (!device)
        GTEST_SKIP() << "no device node may be made here; the pipe cases ran";
}

// A file with nothing readable in it is not taken: no empty PC side is
// left for Restore (all) to offer deleting every program of the unit.
TEST_F(BackupFileCommandTest, NothingReadableLeavesRestoreOff)
{
    // The ID number is set both in memory and in the profile file before the tool starts.
    g_lastIdNo = 7;
    ASSERT_TRUE(platform::ProfileFile(Path("A480BU.INI")).WriteInt("LAST_IDNo", "LastIDNo", 7));
    const std::string path = Path("empty.kvb");
    WriteFile(path, BackupBytes({"hello"}, "damaged", PanelNo, "info"));
    RunTool([&](CBackupToolDlg& main) {
        Connect(main);
        // Cleared after connecting, so only the open's message is checked.
        boxes.Clear();
        Open(main, path);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{path + "\n\nNot KVD-A480 DATA BACK UP file."});
        // The file is not taken: nothing counts as loaded, no file name is shown, and neither
        // Restore nor Save as can be used.
        EXPECT_EQ(main.m_fileLoaded, 0);
        EXPECT_FALSE(Enabled(main, IdcRestore));
        EXPECT_FALSE(Enabled(main, IdcFileSaveAs));
        EXPECT_EQ(main.GetDlgItemText(IdcFileName), "");
    });
}

TEST_F(BackupFileCommandTest, OpenWhileConnectedEnablesRestoreAndANewFileDropsTheOldState)
{
    g_lastIdNo = 7;
    ASSERT_TRUE(platform::ProfileFile(Path("A480BU.INI")).WriteInt("LAST_IDNo", "LastIDNo", 7));
    const std::string locked = Path("locked.kvb");
    // This file has no program lines and a panel-lock "Yes" state, with device information "A".
    WriteFile(locked, BackupBytes({}, Text(current), std::string(PanelLockTitle) + "\n" + PanelLockYesLine + "\n",
                                  "A"));
    const std::string plain = Path("plain.kvb");
    // With no panel-lock section, opening this file must not carry over the lock state from
    // locked.kvb.
    WriteFile(plain, BackupBytes({}, Text(current), "", "B"));
    RunTool([&](CBackupToolDlg& main) {
        Connect(main);
        Open(main, locked);
        EXPECT_EQ(main.GetDlgItemText(IdcFileStatus), "Panel Lock = Yes\r\nA");
        EXPECT_TRUE(Enabled(main, IdcRestore));
        Open(main, plain);
        EXPECT_EQ(main.GetDlgItemText(IdcFileStatus), "\r\nB");
        // The panel lock read from the first file is reset to 0 when the second file has none.
        EXPECT_EQ(g_filePanelLock[0], 0);
    });
}

} // namespace

namespace {

TEST_F(BackupFileCommandTest, FocusOnAListChoosesBetweenSaveAsKvdAndStore)
{
    g_lastIdNo = 7;
    ASSERT_TRUE(platform::ProfileFile(Path("A480BU.INI")).WriteInt("LAST_IDNo", "LastIDNo", 7));
    const std::string path = Path("show.kvb");
    WriteFile(path, BackupBytes({Text(four)}, Text(current), PanelNo, "info"));
    RunTool([&](CBackupToolDlg& main) {
        // Not connected: focus changes no button.
        Open(main, path);
        // While not connected, focusing the PC list leaves Store off.
        Focus(main.FileList());
        EXPECT_FALSE(Enabled(main, IdcStore));

        Connect(main);
        // A PC-side selection is cleared when the unit's list takes focus, and focusing the unit's
        // list turns on the program save while Store stays off.
        main.FileList()->item(4)->setSelected(true);
        Focus(main.DeviceList());
        EXPECT_TRUE(Enabled(main, IdcSaveProgram));
        EXPECT_FALSE(Enabled(main, IdcStore));
        EXPECT_TRUE(main.FileList()->selectedItems().isEmpty());

        // The reverse: focusing the PC list clears the unit-side selection, turns Store on and
        // turns the program save off.
        main.DeviceList()->item(3)->setSelected(true);
        Focus(main.FileList());
        EXPECT_FALSE(Enabled(main, IdcSaveProgram));
        EXPECT_TRUE(Enabled(main, IdcStore));
        EXPECT_TRUE(main.DeviceList()->selectedItems().isEmpty());
    });
}

} // namespace
