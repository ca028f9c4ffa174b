// Back up (all) and "> Save as *.kvd" against the simulated unit: the Q
// frames in order, the files byte for byte, and a back-up that breaks off.
#include "tests/backup/BackupToolFixture.h"

#include "core/kvd/ProgramFile.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"

using namespace butool;
using platform::IdCancel;
using platform::IdOk;

namespace {

// Builds the expected Q frame for each number; for example, {5, 9} gives "(07Q005" and "(07Q009".
std::vector<std::string> ProgramDataFrames(const std::vector<int>& numbers)
{
    std::vector<std::string> frames;
    char frame[16];
    for (int n : numbers) {
        std::snprintf(frame, sizeof frame, "(07Q%03d", n);
        frames.push_back(frame);
    }
    return frames;
}

// Every row of the program table, from 0 (the current data) up.
std::vector<int> AllPrograms()
{
    std::vector<int> numbers;
    for (int n = 0; n < ProgramTableSize; ++n)
        numbers.push_back(n);
    return numbers;
}

} // namespace

class BackupSequenceTest : public BackupToolFixture {
protected:
    void SetUp() override
    {
        BackupToolFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(RememberUnit7());
        device->SetDeviceInfo("Hall B rack");
        device->SetPanelLock('E');
        device->SetCurrentProgram(Program(9, "Matinee"));
        // Programs 3 and 7 are never set, so the unit lacks them. Multiples of 5 get the third
        // argument and multiples of 4 the fourth; program 20 gets both.
        for (int n = 1; n <= 50; ++n)
            if (n != 3 && n != 7)
                device->SetProgram(n, Program(n, "Prog " + std::to_string(n), n % 5 == 0, n % 4 == 0));
    }

    // After the connect: frames and boxes from here on.
    void ConnectFresh(CBackupToolDlg& main)
    {
        // Frames and boxes from connecting are discarded, so the tests see only the sequence under
        // test.
        Connect(main);
        device->ClearFrames();
        boxes.Clear();
    }

    void SelectDeviceLines(CBackupToolDlg& main, const std::vector<int>& lines)
    {
        // The list gets focus first and loses any earlier selection, so exactly the given rows end
        // up selected.
        QListWidget* list = main.DeviceList();
        Focus(list);
        list->clearSelection();
        for (int n : lines)
            list->item(n)->setSelected(true);
    }

    std::string ExpectedBackup() const
    {
        // The expected file is the header, then "--" before the current program's text, then each
        // program the unit holds from 1 to 50 on its own line; missing ones, such as 3 and 7, are
        // skipped. It ends with the panel-lock title and its No line, matching the unit's 'E', and
        // the device info with no newline after it.
        std::string bytes = std::string(BackupFileHeader) + "\n--" + EncodeProgramDataText(device->CurrentProgram()) + "\n";
        for (int n = 1; n <= 50; ++n)
            if (auto rec = device->Program(n))
                bytes += EncodeProgramDataText(*rec) + "\n";
        return bytes + PanelLockTitle + "\n" + PanelLockNoLine + "\n" + DeviceInfoTitle + "\n" + device->DeviceInfo();
    }
};

TEST_F(BackupSequenceTest, BackUpAllReadsEveryProgramIntoTheFileAndEnds)
{
    const std::string path = Path("all.kvb");
    RunTool([&](CBackupToolDlg& main) {
        ConnectFresh(main);
        fileAnswers.push_back(path);
        Click(main, IdcBackup);
        RunSequence(main);

        // Every row is read in order, including 3 and 7, which the unit lacks.
        EXPECT_EQ(device->Frames(), ProgramDataFrames(AllPrograms()));
        EXPECT_EQ(ReadFile(path), ExpectedBackup());
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"It will take a few minutes to download all program data.",
                                                           path + "\n\n  Completed."}));
        const std::vector<std::string> pcLines = Lines(main.FileList());
        ASSERT_EQ(pcLines.size(), 51u);
        // After a back-up, the PC side shows exactly what the device side shows, missing programs
        // included.
        EXPECT_EQ(pcLines, Lines(main.DeviceList()));
        EXPECT_NE(pcLines[3].find(" ( not used )"), std::string::npos);
        EXPECT_NE(pcLines[7].find(" ( not used )"), std::string::npos);
        // The sequence is over: the tool is usable and can be left.
        EXPECT_FALSE(main.SequenceRunning());
        EXPECT_TRUE(Enabled(main, IdcBackup));
        EXPECT_TRUE(Enabled(main, IdcRestore));
        EXPECT_TRUE(Enabled(main, IdcFileSaveAs));
        EXPECT_TRUE(main.FileList()->isEnabled());
    });
}

TEST_F(BackupSequenceTest, CancelledConfirmationSendsNothing)
{
    RunTool([&](CBackupToolDlg& main) {
        ConnectFresh(main);
        boxes.Answer(IdCancel);
        Click(main, IdcBackup);
        RunSequence(main);
        EXPECT_TRUE(device->Frames().empty());
        EXPECT_TRUE(requests.empty());
        EXPECT_FALSE(main.SequenceRunning());
    });
}

TEST_F(BackupSequenceTest, TimeOutMidwayWritesNoFileAndTheNextSaveAsKvdWritesOneProgram)
{
    const std::string kvd = Path("five.kvd");
    RunTool([&](CBackupToolDlg& main) {
        ConnectFresh(main);
        Click(main, IdcBackup);
        // The clock is advanced in 10 ms steps until ten Q frames have gone out. Then the unit
        // stops answering Q frames in the middle of the loop.
        while (device->Frames().size() < 10)
            clock.advance(10);
        device->SetFault("Q", sim::Fault::Silent);
        RunSequence(main);
        EXPECT_FALSE(main.SequenceRunning());
        EXPECT_TRUE(requests.empty()) << "no back-up file is asked for";
        ASSERT_EQ(boxes.Texts().size(), 2u);
        // rfind with position 0 checks only the prefix, because which program was in flight
        // depends on the timing above.
        EXPECT_EQ(boxes.Texts()[1].rfind("Program download Err!\nProgramNo = ", 0), 0u) << "the user is told";
        EXPECT_TRUE(Enabled(main, IdcBackup));

        device->ClearFaults();
        device->ClearFrames();
        boxes.Clear();
        SelectDeviceLines(main, {5, 9});
        fileAnswers.push_back(kvd);
        Click(main, IdcSaveProgram);
        RunSequence(main);

        // Both selected lines are read, but the file holds only program 5.
        EXPECT_EQ(device->Frames(), ProgramDataFrames({5, 9}));
        // The default extension passed to the file dialog is " .kvd", leading space included.
        EXPECT_EQ(requests.back().defaultExt, " .kvd");
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kvd + "\n\n  Completed."});
        const std::string bytes = ReadFile(kvd);
        EXPECT_EQ(bytes, "KVD-A480VER1.10\n" + EncodeProgramDataText(*device->Program(5)));
        // The controller opens it as the same program.
        ProgramRecord opened;
        ASSERT_TRUE(ParseProgramFile(bytes, opened));
        EXPECT_EQ(EncodeProgramDataText(opened), EncodeProgramDataText(*device->Program(5)));
        EXPECT_EQ(Lines(main.FileList())[9], Lines(main.DeviceList())[9]);
        // Afterwards only row 5 is selected.
        EXPECT_EQ(main.DeviceList()->selectedItems().size(), 1);
        EXPECT_EQ(main.DeviceList()->row(main.DeviceList()->selectedItems()[0]), 5);
    });
}

struct RefusedSave {
    const char* name;
    int line;
};

class SaveAsKvdRefused : public BackupSequenceTest, public ::testing::WithParamInterface<RefusedSave> {};

// Each line is refused before a frame is sent or a file name is asked for. Row 3 is a program the
// unit lacks, row 0 is the current data, and row 1 is program 01.
TEST_P(SaveAsKvdRefused, BeforeAnythingIsSentOrAsked)
{
    RunTool([&](CBackupToolDlg& main) {
        ConnectFresh(main);
        SelectDeviceLines(main, {GetParam().line});
        Click(main, IdcSaveProgram);
        RunSequence(main);
        EXPECT_TRUE(device->Frames().empty());
        EXPECT_TRUE(requests.empty());
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Select Data Not Infomation."});
    });
}

INSTANTIATE_TEST_SUITE_P(Lines, SaveAsKvdRefused,
                         ::testing::Values(RefusedSave{"NotUsed", 3}, RefusedSave{"CurrentProgram", 0},
                                           RefusedSave{"ProgramOne", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackupSequenceTest, StoreOneWritesThePcProgramIntoTheChosenSlotAndRereadsIt)
{
    RunTool([&](CBackupToolDlg& main) {
        ConnectFresh(main);
        fileAnswers.push_back(Path("all.kvb"));
        Click(main, IdcBackup);
        RunSequence(main);
        device->ClearFrames();
        boxes.Clear();

        dialogs[IddProgramStore] = [&](platform::Dialog& d) {
            // The clock is advanced around the row choice, so the dialog is used the way a person
            // would, with time passing.
            clock.advance(500);
            d.Item<QListWidget>(IdcStoreSelect)->setCurrentRow(7);
            clock.advance(500);
            Click(d, IdOk);
        };
        Focus(main.FileList());
        main.FileList()->item(5)->setSelected(true);
        Click(main, IdcStore);
        RunSequence(main);

        ASSERT_FALSE(device->Frames().empty());
        // The store ends with a re-read of slot 7, and the device line then shows what it holds.
        EXPECT_EQ(device->Frames().back(), "(07I007");
        ASSERT_TRUE(device->Program(7).has_value());
        EXPECT_EQ(std::string(device->Program(7)->name, 21), Name21("Prog 5"));
        EXPECT_NE(Lines(main.DeviceList())[7].find("Prog 5"), std::string::npos);
        EXPECT_FALSE(main.SequenceRunning());
    });
}

// A program the unit does not give is never backed up as an empty one: the
// sequence stops at it with a box, writes no file and leaves the tool usable.
struct FailedRead {
    const char* name;
    bool all;  // Back up (all), else "> Save as *.kvd" of line 13
    sim::Fault fault;
    int parameter;
    const char* message;
    // With Fault::Reply, program 13's reply carries this program's text instead, so the tool gets
    // a valid text for the wrong program.
    int textOf = 0;  // for Fault::Reply: 13's echo carrying this program's text
};

// gtest prints the case by its name instead of by its raw bytes.
void PrintTo(const FailedRead& c, std::ostream* os) { *os << c.name; }

class FailedProgramRead : public BackupSequenceTest, public ::testing::WithParamInterface<FailedRead> {};

TEST_P(FailedProgramRead, StopsWithItsBoxWritesNoFileAndExitWorks)
{
    const FailedRead& c = GetParam();
    RunTool([&](CBackupToolDlg& main) {
        ConnectFresh(main);
        // A back-up file on the PC side, which a failed back-up leaves as it was.
        BackupData pc;
        // The PC side holds only the current data and program 20, so any change to it from a
        // failed back-up would show in the compared lines.
        pc.present[0] = pc.present[20] = true;
        pc.text[0] = EncodeProgramDataText(Program(20, "Kept now"));
        pc.text[20] = EncodeProgramDataText(Program(20, "Kept twenty"));
        pc.panelLock = "D";
        pc.deviceInfo = "kept info";
        WriteFile(Path("pc.kvb"), BackupFileBytes(pc));
        fileAnswers.push_back(Path("pc.kvb"));
        Click(main, IdcFileOpen);
        boxes.Clear();
        requests.clear();
        const std::vector<std::string> pcLines = Lines(main.FileList());
        const std::string pcStatus = main.GetDlgItemText(IdcFileStatus);
        // Empty unless textOf names a program.
        const std::string text = c.textOf == 0 ? std::string()
                                               : "Q0131019" + EncodeProgramDataText(*device->Program(c.textOf));
        // The fault applies only to the Q frame for program 13, so the programs before it are read
        // normally.
        device->SetFault("Q", c.fault, c.parameter, 13, text);
        if (c.all) {
            Click(main, IdcBackup);
        } else {
            SelectDeviceLines(main, {13});
            Click(main, IdcSaveProgram);
        }
        RunSequence(main);

        std::vector<std::string> texts{c.message};
        if (c.all)
            texts.insert(texts.begin(), "It will take a few minutes to download all program data.");
        EXPECT_EQ(boxes.Texts(), texts);
        EXPECT_EQ(boxes.Shown().back().type & platform::MbIconMask, platform::MbIconExclamation);
        EXPECT_TRUE(requests.empty()) << "no file is asked for";
        // No Q frame follows the one for program 13: the sequence stopped there.
        EXPECT_EQ(device->Frames().back(), "(07Q013") << "nothing after the failed program";
        EXPECT_EQ(Lines(main.FileList()), pcLines) << "the PC side as it was";
        EXPECT_EQ(main.GetDlgItemText(IdcFileStatus), pcStatus);
        EXPECT_FALSE(main.SequenceRunning());
        EXPECT_EQ(platform::WaitCursorDepth(), 0);
        EXPECT_TRUE(Enabled(main, IdcBackup));

        // After a failed back-up, disconnecting and exiting must still close the main window.
        Disconnect(main);
        Click(main, IdcExit);
        EXPECT_FALSE(main.isVisible());
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedProgramRead,
    ::testing::Values(
        FailedRead{"AllErrorReply", true, sim::Fault::Error, 30,
                   "There was injustice data in the data that received it.\nProgramNo = 13"},
        FailedRead{"AllDamagedText", true, sim::Fault::Damage, 11 + 400, "Program download Err!\nProgramNo = 13"},
        FailedRead{"AllNotAnswered", true, sim::Fault::Silent, 0, "Program download Err!\nProgramNo = 13"},
        FailedRead{"KvdErrorReply", false, sim::Fault::Error, 30,
                   "There was injustice data in the data that received it.\nProgramNo = 13"},
        FailedRead{"KvdDamagedText", false, sim::Fault::Damage, 11 + 400, "Program download Err!\nProgramNo = 13"},
        FailedRead{"AllTextOfProgram14", true, sim::Fault::Reply, 0, "Program download Err!\nProgramNo = 13", 14},
        FailedRead{"KvdTextOfProgram14", false, sim::Fault::Reply, 0, "Program download Err!\nProgramNo = 13", 14}),
    [](const ::testing::TestParamInfo<FailedRead>& info) { return std::string(info.param.name); });

// Before anything was opened or backed up the PC side is empty; a back-up
// that fails leaves it so, never 51 lines of an empty unit.
TEST_F(BackupSequenceTest, AFailedBackUpLeavesAnEmptyPcSideEmpty)
{
    // Nothing is opened first, so the PC side starts with no lines.
    RunTool([&](CBackupToolDlg& main) {
        ConnectFresh(main);
        ASSERT_EQ(main.FileList()->count(), 0);
        device->SetFault("Q", sim::Fault::Error, 30, 13);
        Click(main, IdcBackup);
        RunSequence(main);
        EXPECT_EQ(boxes.Texts().back(), "There was injustice data in the data that received it.\nProgramNo = 13");
        EXPECT_EQ(main.FileList()->count(), 0);
        // Restore stays disabled because the PC side is still empty.
        EXPECT_FALSE(Enabled(main, IdcRestore));
        EXPECT_TRUE(Enabled(main, IdcBackup));
    });
}
