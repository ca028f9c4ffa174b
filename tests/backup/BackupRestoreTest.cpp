// Restore (all) against the simulated unit: the frames in order, the unit
// before and after, the delete question, the overwrite answers, and every
// step that can fail.
#include "tests/backup/BackupToolFixture.h"

#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"

using namespace butool;
using platform::IdCancel;
using platform::IdOk;

namespace {

// What a frame says without its payload: P and Y frames carry 1015 and 256
// characters that the tests compare on the unit instead.
std::string Head(const std::string& frame)
{
    // Keeps the frame code and the program number: a P frame "(07P020" followed by its payload
    // comes back as "(07P020", and a Y frame as "(07Y". Any other frame, such as "(07I050" or
    // "(07CD", is returned whole because its fourth character is neither 'P' nor 'Y'.
    if (frame.size() > 7 && frame[3] == 'P')
        return frame.substr(0, 7);
    if (frame.size() > 4 && frame[3] == 'Y')
        return frame.substr(0, 4);
    return frame;
}

// Keeps the order and any repeats, so tests can compare the whole sequence of frames the unit
// received.
std::vector<std::string> Heads(const std::vector<std::string>& frames)
{
    std::vector<std::string> heads;
    for (const std::string& f : frames)
        heads.push_back(Head(f));
    return heads;
}

// Formats one number into a short frame head. For example, Frame("(07I%03d", 7) gives "(07I007".
// snprintf cuts off any text longer than the 32-byte buffer.
std::string Frame(const char* format, int n)
{
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// The frames after the last re-read of the program loop.
std::vector<std::string> EndFrames(const std::vector<std::string>& heads)
{
    // std::find stops at the first "(07I050", the re-read of program 50. If it is missing, the
    // result is a one-element marker instead of an empty list, so an expected list of end frames
    // fails with a readable value.
    const auto last = std::find(heads.begin(), heads.end(), "(07I050");
    return last == heads.end() ? std::vector<std::string>{"no end of the loop"}
                               : std::vector<std::string>(last + 1, heads.end());
}

// Each element must match exactly, so "(07L001D" does not count as "(07L001E".
bool Contains(const std::vector<std::string>& heads, const std::string& head)
{
    return std::find(heads.begin(), heads.end(), head) != heads.end();
}

// Records are compared through their encoded text, so an equality check covers every field the
// encoding carries.
std::string Text(const ProgramRecord& rec) { return EncodeProgramDataText(rec); }

// Takes the whole fixed-size name array, padding included, so it compares equal to Name21 output.
// A missing program gives "(none)", so the test fails readably and nothing is dereferenced.
std::string Name(const std::optional<ProgramRecord>& rec)
{
    return rec ? std::string(rec->name, sizeof rec->name) : std::string("(none)");
}

} // namespace

// Each test starts with a unit and a PC side that differ on purpose. A single restore therefore
// exercises the write, skip, delete, lock and protection paths.
class BackupRestoreTest : public BackupToolFixture {
protected:
    void SetUp() override
    {
        BackupToolFixture::SetUp();
        // Setup stops here if remembering the unit failed, so no test runs against a half-prepared
        // fixture.
        ASSERT_NO_FATAL_FAILURE(RememberUnit7());
        // The unit: its own program 01, programs the PC side lacks (12, 30),
        // one it holds too (2) and a protected one (20).
        device->SetDeviceInfo("Unit info");
        // The unit's lock is 'E' and the PC side's is "D", so the "(07CD" end frame and the final
        // lock show that the PC value was sent.
        device->SetPanelLock('E');
        device->SetProgram(1, Program(1, "Factory"));
        device->SetProgram(2, Program(2, "Old 2"));
        device->SetProgram(12, Program(12, "Old 12"));
        // The last argument marks the program as protected. Writing over it needs the overwrite
        // question and a "(07W020E" frame first.
        device->SetProgram(20, Program(20, "Old 20", false, true));
        device->SetProgram(30, Program(30, "Old 30"));
        // The PC side: current data from program 11, program 01 locked.
        Put(0, Program(11, "Current"));
        // Program 01 is locked on the PC side, which produces only "(07L001D". Program 25 is
        // locked and protected, but it does not exist on the unit, so no question is asked for it.
        for (const ProgramRecord& rec : {Program(1, "PC 1", true), Program(2, "PC 2"), Program(11, "PC 11"),
                                         Program(20, "PC 20"), Program(25, "PC 25", true, true)})
            Put(rec.programNo, rec);
        // A non-empty lock and device info make the run send "(07CD" and a Y frame. The
        // RestoreEndSteps cases clear these to skip those frames.
        pc.panelLock = "D";
        pc.deviceInfo = "PC side info";
        // Each overwrite dialog shown records its two labels and is answered from the front of
        // overwriteAnswers. When the queue is empty it clicks IdOk, so by default every protected
        // program is overwritten.
        dialogs[IddOverwrite] = [this](platform::Dialog& d) {
            overwriteTexts.push_back(d.GetDlgItemText(IdcOverwriteNo) + " | " + d.GetDlgItemText(IdcOverwriteName));
            const int answer = overwriteAnswers.empty() ? IdOk : overwriteAnswers.front();
            if (!overwriteAnswers.empty())
                overwriteAnswers.pop_front();
            Click(d, answer);
        };
    }

    // Slot n of the PC side; slot 0 is the current data. Both arrays must be set, because the file
    // written by OpenAndConnect is built from them.
    void Put(int n, const ProgramRecord& rec)
    {
        pc.present[static_cast<std::size_t>(n)] = true;
        pc.text[static_cast<std::size_t>(n)] = Text(rec);
    }
    // Clears both arrays, so the saved file holds no record for n.
    void Drop(int n)
    {
        pc.present[static_cast<std::size_t>(n)] = false;
        pc.text[static_cast<std::size_t>(n)].clear();
    }

    // The PC side opened from its file, the unit connected; frames and
    // boxes from here on.
    void OpenAndConnect(CBackupToolDlg& main)
    {
        // The file is written, and its path is queued before the click that opens the file dialog.
        // The fixture answers that dialog from fileAnswers.
        WriteFile(Path("pc.kvb"), BackupFileBytes(pc));
        fileAnswers.push_back(Path("pc.kvb"));
        Click(main, IdcFileOpen);
        Connect(main);
        // Restore needs an opened PC side and a connected unit. Asserting here keeps a setup
        // failure from looking like a restore failure.
        ASSERT_TRUE(Enabled(main, IdcRestore));
        // Frames and boxes left over from opening and connecting are discarded, so the
        // expectations see only the restore.
        device->ClearFrames();
        boxes.Clear();
    }

    void Restore(CBackupToolDlg& main)
    {
        // The click only starts the run. RunSequence then carries it through to its end or its
        // stop.
        Click(main, IdcRestore);
        RunSequence(main);
    }

    // The run is over and the tool usable again.
    void ExpectEnded(CBackupToolDlg& main)
    {
        // These checks apply after both a completed run and a stopped one. No wait cursor may be
        // left, the lists and both buttons must be enabled, and no PC line may be selected.
        EXPECT_FALSE(main.SequenceRunning());
        EXPECT_EQ(platform::WaitCursorDepth(), 0);
        EXPECT_TRUE(main.DeviceList()->isEnabled());
        EXPECT_TRUE(Enabled(main, IdcRestore));
        EXPECT_TRUE(Enabled(main, IdcBackup));
        EXPECT_TRUE(main.FileList()->selectedItems().isEmpty());
    }

    // The text of row n in the device list, converted to Latin-1 for std::string searches.
    std::string Line(CBackupToolDlg& main, int n) { return platform::ToLatin1(main.DeviceList()->item(n)->text()); }

    // Tests change this before RunTool, because OpenAndConnect saves it as the file that is
    // opened.
    BackupData pc;
    // One answer is used per overwrite dialog, in order.
    std::deque<int> overwriteAnswers;
    // One entry per dialog shown, so its size counts the dialogs.
    std::vector<std::string> overwriteTexts;
};

TEST_F(BackupRestoreTest, WritesEveryProgramThenTheUnitsStateInOrder)
{
    RunTool([&](CBackupToolDlg& main) {
        OpenAndConnect(main);
        Restore(main);

        std::vector<std::string> expected;
        // The expected frames for each program, traced: 1 gives only "(07L001D"; 12 and 30 give a
        // delete; 20 gives "(07W020E" then "(07P020"; a program the PC side holds, such as 2,
        // gives "(07P002"; one the PC side lacks, such as 3, gives nothing. Every program,
        // including 0, then gets its re-read, "(07I%03d".
        for (int n = 0; n <= 50; ++n) {
            if (n == 1)
                expected.push_back("(07L001D");
            else if (n == 12 || n == 30)
                expected.push_back(Frame("(07G%03d", n));
            else if (n == 20)
                expected.insert(expected.end(), {"(07W020E", "(07P020"});
            else if (pc.present[static_cast<std::size_t>(n)])
                expected.push_back(Frame("(07P%03d", n));
            expected.push_back(Frame("(07I%03d", n));
        }
        // After the loop come the device info, the panel lock 'D', the recall of program 11 and
        // the upload of the current data.
        expected.insert(expected.end(), {"(07Y", "(07CD", "(07R011", "(07P000"});
        EXPECT_EQ(Heads(device->Frames()), expected);
        // The single delete question covers both 12 and 30.
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"It will take a few minutes to download all program data.",
                                                           "Data is not used.\nThis data Dalete OK?",
                                                           "Restoring Completed."}));
        // Only program 20 is asked about: it is protected on the unit. Program 25 is protected
        // too, but the unit does not hold it.
        EXPECT_EQ(overwriteTexts, std::vector<std::string>{"Overwrite data No.      [ 20 ] | Overwrite data Name [ " +
                                                           Name21("Old 20") + " ]"});

        // The unit now holds the PC side.
        for (int n : {2, 11, 20, 25})
            EXPECT_EQ(Text(*device->Program(n)), pc.text[static_cast<std::size_t>(n)]) << n;
        EXPECT_FALSE(device->Program(12).has_value());
        EXPECT_FALSE(device->Program(30).has_value());
        // Program 01 keeps its contents; the L frame changes only its recall lock.
        EXPECT_EQ(Name(device->Program(1)), Name21("Factory")) << "program 01 is never written";
        EXPECT_EQ(device->Program(1)->recallLock, 255);
        EXPECT_EQ(Text(device->CurrentProgram()), pc.text[0]);
        EXPECT_EQ(device->DeviceInfo(), DeviceInfoUploadText(pc.deviceInfo));
        EXPECT_EQ(device->PanelLock(), 'D');
        // The device side shows it, line by line and in its status.
        ASSERT_EQ(main.DeviceList()->count(), 51);
        EXPECT_NE(Line(main, 20).find("PC 20"), std::string::npos);
        EXPECT_NE(Line(main, 12).find(" ( not used )"), std::string::npos);
        EXPECT_NE(main.GetDlgItemText(IdcDeviceStatus).find("Panel Lock = Yes"), std::string::npos);
        // The tool's own copy of the unit's information, which the next
        // back-up writes, is the restored one.
        EXPECT_EQ(std::string(main.m_deviceInfo), device->DeviceInfo());
        EXPECT_NE(main.GetDlgItemText(IdcDeviceStatus).find("PC side info"), std::string::npos);
        ExpectEnded(main);
    });
}

TEST_F(BackupRestoreTest, BackUpOfOneUnitRestoredIntoAnEmptyUnitMakesItTheSame)
{
    // The unit backed up: every program but 3 and 7, some locked or protected.
    device->SetCurrentProgram(Program(9, "Matinee"));
    for (int n = 1; n <= 50; ++n)
        if (n != 3 && n != 7)
            device->SetProgram(n, Program(n, "Prog " + std::to_string(n), n % 5 == 0, n % 4 == 0));
    device->DeleteProgram(3);
    device->DeleteProgram(7);
    // This keeps the backed-up unit, because device is pointed at the empty unit before the
    // restore.
    const std::shared_ptr<sim::Device> original = device;
    // The empty unit holds its own program 01 only.
    auto empty = std::make_shared<sim::Device>(7);
    empty->SetProgram(1, Program(1, "Factory"));
    empty->SetPanelLock('D');

    RunTool([&](CBackupToolDlg& main) {
        Connect(main);
        fileAnswers.push_back(Path("all.kvb"));
        Click(main, IdcBackup);
        RunSequence(main);
        Disconnect(main);

        // The restore reaches the empty unit only because Connect runs after this assignment.
        device = empty;
        Connect(main);
        boxes.Clear();
        Restore(main);

        EXPECT_EQ(boxes.Texts().back(), "Restoring Completed.");
        // Program 01 is never written, so it is compared only by its recall lock, just below.
        for (int n = 2; n <= 50; ++n) {
            const std::optional<ProgramRecord> want = original->Program(n);
            const std::optional<ProgramRecord> got = empty->Program(n);
            ASSERT_EQ(got.has_value(), want.has_value()) << n;
            if (want) {
                EXPECT_EQ(Text(*got), Text(*want)) << n;
            }
        }
        EXPECT_EQ(empty->Program(1)->recallLock, original->Program(1)->recallLock);
        EXPECT_EQ(Text(empty->CurrentProgram()), Text(original->CurrentProgram()));
        EXPECT_EQ(empty->DeviceInfo(), original->DeviceInfo());
        EXPECT_EQ(empty->PanelLock(), original->PanelLock());
        // Programs 3 and 7 are missing on both sides, so no delete frame may appear.
        EXPECT_FALSE(Contains(Heads(empty->Frames()), "(07G003")) << "nothing to delete";
        ExpectEnded(main);
    });
}

TEST_F(BackupRestoreTest, CancelOnTheDeleteQuestionKeepsEveryProgramThePcSideLacks)
{
    RunTool([&](CBackupToolDlg& main) {
        OpenAndConnect(main);
        // Boxes are answered in the order they are shown. Only one cancel is needed, because a
        // single delete question covers both programs.
        boxes.Answer(IdOk);      // the confirmation
        boxes.Answer(IdCancel);  // the delete question, once for 12 and 30
        Restore(main);
        const std::vector<std::string> heads = Heads(device->Frames());
        EXPECT_FALSE(Contains(heads, "(07G012"));
        EXPECT_FALSE(Contains(heads, "(07G030"));
        EXPECT_EQ(Name(device->Program(12)), Name21("Old 12"));
        EXPECT_EQ(Name(device->Program(30)), Name21("Old 30"));
        EXPECT_EQ(boxes.Texts().back(), "Restoring Completed.");
        // Three boxes: the confirmation, the delete question and the completion message.
        EXPECT_EQ(boxes.Texts().size(), 3u);
    });
}

// The answers given in the overwrite dialog for the unit's protected
// programs 20 and 40, one per dialog shown.
struct OverwriteAnswerCase {
    const char* name;
    std::vector<int> answers;
    // The number of overwrite dialogs expected: two when each answer covers one program, one when
    // the first answer covers both or stops the run.
    int dialogsShown;
    bool written;   // both programs hold the PC side afterwards
    bool finished;  // the run went on to its end
};

// Runs the same fixture once for each row of answers.
class RestoreOverwriteAnswers : public BackupRestoreTest, public ::testing::WithParamInterface<OverwriteAnswerCase> {};

TEST_P(RestoreOverwriteAnswers, DecideWhatHappensToProtectedPrograms)
{
    const OverwriteAnswerCase& c = GetParam();
    // Program 40 is made protected on the unit and present on the PC side, so a run can show up to
    // two overwrite dialogs.
    device->SetProgram(40, Program(40, "Old 40", false, true));
    Put(40, Program(40, "PC 40"));
    overwriteAnswers.assign(c.answers.begin(), c.answers.end());
    RunTool([&](CBackupToolDlg& main) {
        OpenAndConnect(main);
        Restore(main);
        const std::vector<std::string> heads = Heads(device->Frames());
        EXPECT_EQ(static_cast<int>(overwriteTexts.size()), c.dialogsShown);
        EXPECT_EQ(Contains(heads, "(07W020E"), c.written);
        EXPECT_EQ(Contains(heads, "(07W040E"), c.written);
        EXPECT_EQ(Name(device->Program(20)), Name21(c.written ? "PC 20" : "Old 20"));
        EXPECT_EQ(Name(device->Program(40)), Name21(c.written ? "PC 40" : "Old 40"));
        EXPECT_EQ(Contains(heads, "(07Y"), c.finished);
        if (c.finished) {
            EXPECT_EQ(boxes.Texts().back(), "Restoring Completed.");
        } else {
            // Stopped at 20 without a message: the lines from 20 on show the
            // unit as it was read.
            EXPECT_EQ(Heads(device->Frames()).back(), "(07I019");
            EXPECT_EQ(boxes.Texts().back(), "Data is not used.\nThis data Dalete OK?");
            ASSERT_EQ(main.DeviceList()->count(), 51);
            EXPECT_NE(Line(main, 40).find("Old 40"), std::string::npos);
            EXPECT_NE(Line(main, 30).find("Old 30"), std::string::npos);
        }
        ExpectEnded(main);
    });
}

// Skip and Overwrite need one answer per program, so two dialogs each. OverwriteAll answers both
// at once. Cancel ends the run at the first dialog.
INSTANTIATE_TEST_SUITE_P(
    Answers, RestoreOverwriteAnswers,
    ::testing::Values(OverwriteAnswerCase{"Skip", {IdcSkip, IdcSkip}, 2, false, true},
                      OverwriteAnswerCase{"Overwrite", {IdOk, IdOk}, 2, true, true},
                      OverwriteAnswerCase{"OverwriteAll", {IdcOverwriteAll}, 1, true, true},
                      OverwriteAnswerCase{"Cancel", {IdCancel}, 1, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A step the unit does not answer or refuses, and what the user is told.
struct RestoreFailureCase {
    const char* name;
    // The frame letters the fault applies to, passed to SetFault as they stand.
    const char* code;
    sim::Fault fault;
    // The reply value used with Fault::Error, handed to the simulated unit as is.
    int parameter;
    std::string message;               // the last box
    // An empty list means the loop itself stopped. The test then checks that the device list still
    // has every row instead.
    std::vector<std::string> endFrames;  // after the program loop; empty: the loop stopped
    bool afterRecall = false;          // the fault starts once the recall went out
};

class RestoreFailures : public BackupRestoreTest, public ::testing::WithParamInterface<RestoreFailureCase> {};

TEST_P(RestoreFailures, StopOrGoOnAndAreReported)
{
    const RestoreFailureCase& c = GetParam();
    RunTool([&](CBackupToolDlg& main) {
        OpenAndConnect(main);
        // The click starts the run, and the clock is advanced until "(07R011" has gone out. The P
        // fault set afterwards then hits only the final "(07P000", not the first upload of program
        // 0.
        if (c.afterRecall) {
            Click(main, IdcRestore);
            while (main.SequenceRunning() && !Contains(device->Frames(), "(07R011"))
                clock.advance(10);
        }
        device->SetFault(c.code, c.fault, c.parameter);
        if (c.afterRecall)
            RunSequence(main);
        else
            Restore(main);

        const std::vector<std::string> heads = Heads(device->Frames());
        EXPECT_EQ(boxes.Texts().back(), c.message);
        // The low nibble is masked off so that only the icon bits are compared.
        EXPECT_EQ(boxes.Shown().back().type & 0xF0u, platform::MbIconExclamation);
        if (c.endFrames.empty()) {
            EXPECT_FALSE(Contains(heads, "(07Y")) << "the run stopped in the loop";
            // The programs it did not reach are still shown.
            ASSERT_EQ(main.DeviceList()->count(), ProgramTableSize);
            EXPECT_NE(Line(main, 30).find("Old 30"), std::string::npos);
        } else {
            EXPECT_EQ(EndFrames(heads), c.endFrames);
        }
        ExpectEnded(main);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RestoreFailures,
    ::testing::Values(
        RestoreFailureCase{"ProgramRefused", "P", sim::Fault::Error, 13, "The program is protected.\nProgramNo = 00", {}},
        RestoreFailureCase{"ProgramSilent", "P", sim::Fault::Silent, 0, "Program upload Err!\nProgramNo = 00", {}},
        RestoreFailureCase{"ProtectOffSilent", "W", sim::Fault::Silent, 0, "Program Protection Off Err!", {}},
        RestoreFailureCase{"ProtectOffRefused", "W", sim::Fault::Error, 11, "The program of the number is not effective.\nProgramNo = 20", {}},
        RestoreFailureCase{"RecallLockSilent", "L", sim::Fault::Silent, 0, "Recall lock failed\nProgramNo = 01", {}},
        RestoreFailureCase{"DeleteSilent", "G", sim::Fault::Silent, 0, "Program Delete Err!\nProgramNo = 12", {}},
        RestoreFailureCase{"DeviceInfoSilent", "Y", sim::Fault::Silent, 0, "Device Information Err!",
                           {"(07Y", "(07CD", "(07R011", "(07P000"}},
        RestoreFailureCase{"PanelLockSilent", "CD", sim::Fault::Silent, 0, "Panel Lock Err!", {"(07Y", "(07CD"}},
        RestoreFailureCase{"RecallRefused", "R", sim::Fault::Error, 11,
                           "Program recall Err!\nProgramNo = 11", {"(07Y", "(07CD", "(07R011", "(07P000"}},
        RestoreFailureCase{"CurrentUploadSilent", "P", sim::Fault::Silent, 0, "Program upload Err!\nProgramNo = 00",
                           {"(07Y", "(07CD", "(07R011", "(07P000"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackupRestoreTest, AStopMidwayShowsTheProgramsNotReachedAsLastKnown)
{
    Put(13, Program(13, "PC 13"));
    device->SetProgram(14, Program(14, "Old 14"));
    RunTool([&](CBackupToolDlg& main) {
        OpenAndConnect(main);
        const std::vector<std::string> before = Lines(main.DeviceList());
        // The fourth argument limits the fault to program 13, so programs 0 to 12 are handled
        // normally first.
        device->SetFault("P", sim::Fault::Error, 13, 13);
        Restore(main);
        EXPECT_EQ(boxes.Texts().back(), "The program is protected.\nProgramNo = 13");
        const std::vector<std::string> after = Lines(main.DeviceList());
        ASSERT_EQ(after.size(), before.size());
        // From row 13 on, every device row is unchanged: the run did not reach those programs, so
        // they show their last known text.
        EXPECT_EQ(std::vector<std::string>(after.begin() + 13, after.end()),
                  std::vector<std::string>(before.begin() + 13, before.end()));
        EXPECT_NE(after[14].find("Old 14"), std::string::npos);
        ExpectEnded(main);
    });
}

TEST_F(BackupRestoreTest, ProtectionOffOnTheDeletePathIsTriedTwiceThenStops)
{
    // Protected on the unit and absent on the PC side, program 12 must have its protection
    // switched off before it can be deleted.
    device->SetProgram(12, Program(12, "Old 12", false, true));
    device->SetFault("W", sim::Fault::Silent);
    RunTool([&](CBackupToolDlg& main) {
        OpenAndConnect(main);
        Restore(main);
        const std::vector<std::string> heads = Heads(device->Frames());
        // The last three frames show the protection-off tried, the program re-read and the
        // protection-off tried again; then the run stops.
        EXPECT_EQ(std::vector<std::string>(heads.end() - 3, heads.end()),
                  (std::vector<std::string>{"(07W012E", "(07I012", "(07W012E"}));
        EXPECT_EQ(boxes.Texts().back(), "Program Protection Off Err!");
        EXPECT_TRUE(overwriteTexts.empty()) << "no overwrite question on the delete path";
        EXPECT_EQ(Name(device->Program(12)), Name21("Old 12"));
        ExpectEnded(main);
    });
}

// The PC side's own state decides the last steps.
struct EndStepsCase {
    const char* name;
    // Applied to pc before the file is saved and opened.
    std::function<void(BackupData&)> change;
    std::vector<std::string> endFrames;
    // The frame heads up to and including "(07I000", joined without separators.
    std::string firstFrames;  // the frames for program 00
};

class RestoreEndSteps : public BackupRestoreTest, public ::testing::WithParamInterface<EndStepsCase> {};

TEST_P(RestoreEndSteps, FollowWhatThePcSideHolds)
{
    GetParam().change(pc);
    RunTool([&](CBackupToolDlg& main) {
        OpenAndConnect(main);
        Restore(main);
        const std::vector<std::string> heads = Heads(device->Frames());
        EXPECT_EQ(EndFrames(heads), GetParam().endFrames);
        // If "(07I000" is missing, first equals end and every head is joined, so the comparison
        // fails with the full list shown.
        const auto first = std::find(heads.begin(), heads.end(), "(07I000");
        std::string lead;
        for (auto it = heads.begin(); it != heads.end() && it <= first; ++it)
            lead += *it;
        EXPECT_EQ(lead, GetParam().firstFrames);
        EXPECT_EQ(boxes.Texts().back(), "Restoring Completed.");
        ExpectEnded(main);
    });
}

INSTANTIATE_TEST_SUITE_P(
    PcSide, RestoreEndSteps,
    ::testing::Values(
        EndStepsCase{"NoDeviceInfo", [](BackupData& d) { d.deviceInfo.clear(); },
                     {"(07CD", "(07R011", "(07P000"}, "(07P000(07I000"},
        EndStepsCase{"NoPanelState", [](BackupData& d) { d.panelLock.clear(); },
                     {"(07Y", "(07R011", "(07P000"}, "(07P000(07I000"},
        EndStepsCase{"PanelFree", [](BackupData& d) { d.panelLock = "E"; },
                     {"(07Y", "(07CE", "(07R011", "(07P000"}, "(07P000(07I000"},
        EndStepsCase{"SourceProgramMissing", [](BackupData& d) { d.present[11] = false; },
                     {"(07Y", "(07CD", "(07P000"}, "(07P000(07I000"},
        EndStepsCase{"NoCurrentData", [](BackupData& d) { d.present[0] = false; },
                     {"(07Y", "(07CD"}, "(07I000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackupRestoreTest, ProgramOneIsLeftAloneWhenThePcSideLacksIt)
{
    // With program 01 gone from the PC side, neither lock frame is sent, and the unit's program 01
    // must stay as it was.
    Drop(1);
    RunTool([&](CBackupToolDlg& main) {
        OpenAndConnect(main);
        Restore(main);
        const std::vector<std::string> heads = Heads(device->Frames());
        EXPECT_FALSE(Contains(heads, "(07L001D") || Contains(heads, "(07L001E"));
        EXPECT_FALSE(Contains(heads, "(07G001")) << "program 01 is never deleted";
        EXPECT_EQ(Name(device->Program(1)), Name21("Factory"));
        EXPECT_EQ(boxes.Texts().back(), "Restoring Completed.");
    });
}

TEST_F(BackupRestoreTest, TheCurrentProgramIsWrittenWhateverProtectionItWasRecalledWith)
{
    // The unit's current data is recalled from protected program 20. The upload of slot 0 must
    // still go out with no protection frame or question of its own.
    device->SetCurrentProgram(Program(20, "Old 20", false, true));
    RunTool([&](CBackupToolDlg& main) {
        OpenAndConnect(main);
        Restore(main);
        const std::vector<std::string> heads = Heads(device->Frames());
        ASSERT_GE(heads.size(), 2u);
        EXPECT_EQ(heads[0], "(07P000");
        EXPECT_FALSE(Contains(heads, "(07W000E"));
        EXPECT_EQ(overwriteTexts.size(), 1u) << "asked for program 20 only";
        EXPECT_EQ(boxes.Texts().back(), "Restoring Completed.");
    });
}

// A re-read of a program just handled that fails says where, then treats
// the unit as gone.
class RestoreRereadFailure : public BackupRestoreTest, public ::testing::WithParamInterface<ProgramFaultCase> {};

TEST_P(RestoreRereadFailure, SaysWhereAndTreatsTheUnitAsGone)
{
    const ProgramFaultCase& c = GetParam();
    RunTool([&](CBackupToolDlg& main) {
        OpenAndConnect(main);
        // The fourth argument names the program whose re-read fails.
        device->SetFault("I", c.fault, c.parameter, c.program);
        Restore(main);
        const std::vector<std::string> heads = Heads(device->Frames());
        // A failing re-read of program 0 ends the run after its first two frames. Any other
        // failing re-read ends it right after that re-read. In both cases the unit is then
        // disconnected with "(07bye".
        if (c.program == 0) {
            EXPECT_EQ(heads, (std::vector<std::string>{"(07P000", "(07I000", "(07bye"}));
        } else {
            ASSERT_GE(heads.size(), 2u);
            EXPECT_EQ(std::vector<std::string>(heads.end() - 2, heads.end()),
                      (std::vector<std::string>{Frame("(07I%03d", c.program), "(07bye"}));
        }
        ASSERT_FALSE(boxes.Shown().empty());
        EXPECT_EQ(boxes.Texts().back(), c.message);
        EXPECT_EQ(boxes.Shown().back().type & platform::MbIconMask, platform::MbIconExclamation);
        EXPECT_FALSE(Contains(heads, "(07R011")) << "nothing of the end of Restore";
        EXPECT_FALSE(main.SequenceRunning());
        EXPECT_EQ(platform::WaitCursorDepth(), 0);
        // The unit counts as gone: no connected id, Connect enabled again, and Restore disabled
        // because there is no unit to write to.
        EXPECT_EQ(g_connectedId, 0u);
        EXPECT_TRUE(Enabled(main, IdcConnect));
        EXPECT_FALSE(Enabled(main, IdcRestore));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreRereadFailure,
    ::testing::Values(ProgramFaultCase{"UnitStopsAnswering", sim::Fault::Silent, 0, 0,
                                   "Program download Err!\nProgramNo = 00"},
                      ProgramFaultCase{"ErrorThirtyAtProgram13", sim::Fault::Error, 30, 13,
                                   "There was injustice data in the data that received it.\nProgramNo = 13"}),
    [](const ::testing::TestParamInfo<ProgramFaultCase>& info) { return std::string(info.param.name); });

TEST_F(BackupRestoreTest, ThePcSideCannotBeEditedWhileItIsRestored)
{
    RunTool([&](CBackupToolDlg& main) {
        OpenAndConnect(main);
        // While the overwrite dialog is open, the handler tries to edit a PC line by
        // double-clicking it. Store must be disabled; the restore then goes on through IdOk.
        dialogs[IddOverwrite] = [&](platform::Dialog& d) {
            QListWidget* list = main.FileList();
            list->setCurrentRow(2);
            emit list->itemDoubleClicked(list->item(2));
            Focus(list);
            EXPECT_FALSE(Enabled(main, IdcStore));
            Click(d, IdOk);
        };
        Restore(main);
        // The double-click opened no program edit dialog.
        EXPECT_EQ(std::count(opened.begin(), opened.end(), IddProgramInfoEdit), 0);
        EXPECT_EQ(boxes.Texts().back(), "Restoring Completed.");
    });
}
