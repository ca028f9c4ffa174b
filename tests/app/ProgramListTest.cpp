// Program/List against the simulated unit: the reading of the 50 programs,
// Delete, Recall, Protection and Recall Lock with their answers and the
// unit's refusals, Exit at any moment, and the printed list.
#include "ConnectTestFixture.h"

#include "core/ControllerApp.h"
#include "core/ProgramListDlg.h"
#include "core/kvd/ProgramListLine.h"
#include "platform/DialogTemplate.h"
#include "platform/MessageBox.h"
#include "platform/Printing.h"
#include "platform/WaitCursor.h"
#include "resources/ProgramListTemplates.h"
#include "tests/support/LabelFit.h"
#include "tests/support/PdfText.h"
#include "tests/support/WhenShown.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using platform::IdCancel;
using platform::IdOk;
using namespace resources;

namespace {

constexpr int ReadAllMs = 20000;  // 50 requests at 60 ms steps, with room

// Fills the whole name field with '.' and copies at most the field's size from name, with no
// terminator. "ALPHA" is therefore listed as ALPHA followed by dots, as the expected lines below
// show.
void SetName(ProgramRecord& rec, const std::string& name)
{
    std::memset(rec.name, '.', sizeof rec.name);
    std::memcpy(rec.name, name.data(), std::min(sizeof rec.name, name.size()));
}

// Built from the simulator's default program. As BRAVO and CHARLIE show below, overwriteEnable 0
// is listed as P and recallLock 255 as L.
ProgramRecord Named(const std::string& name, std::uint8_t recallLock = 0, std::uint8_t overwriteEnable = 255)
{
    ProgramRecord rec = sim::Device::DefaultProgram();
    SetName(rec, name);
    rec.recallLock = recallLock;
    rec.overwriteEnable = overwriteEnable;
    return rec;
}

// Fixture for the Program List dialog against the simulated unit 7, whose frames all begin "(07".
class ProgramListFixture : public ConnectFixture {
protected:
    // Unit 7 holds ALPHA in 1, a protected BRAVO in 2, a recall-locked
    // CHARLIE in 3 and LAST in 50; the rest is empty.
    void SetUpUnit()
    {
        device->SetProgram(1, Named("ALPHA"));
        device->SetProgram(2, Named("BRAVO", 0, 0));
        device->SetProgram(3, Named("CHARLIE", 255));
        device->SetProgram(50, Named("LAST"));
        // What an earlier reading may have left behind.
        for (int n = 1; n <= 50; ++n)
            g_programs[n] = Named("STALE");
        // Slots 1 to 50 hold STALE before connecting, so a slot the reading never reached still
        // equals Named("STALE") afterwards.
        Connected();
    }

    static QListWidget* List(platform::Dialog& d) { return d.Item<QListWidget>(IdcListPrograms); }
    static std::string Line(platform::Dialog& d, int row)
    {
        // The row text as Latin-1 bytes, for comparison with std::string literals.
        return List(d)->item(row)->text().toLatin1().toStdString();
    }

    // Opens the dialog and runs script in it; Exit unless the script ended it.
    void Run(const Action& script)
    {
        // The action runs when the dialog with this id is shown. After the script it clicks Exit
        // if the dialog is still up, then steps the clock 10 ms at a time, for at most 5000 ms,
        // until the dialog closes.
        actions[IddProgramList] = [this, script](platform::Dialog& d) {
            script(d);
            if (d.isVisible())
                Click(d, IdOk);
            // Long scripts outrun the fixture's own wait for the end.
            for (int ms = 0; ms < 5000 && d.isVisible(); ms += 10)
                clock.advance(10);
            EXPECT_FALSE(d.isVisible()) << "Exit ends the dialog";
        };
        CProgramListDlg dlg(main.get());
        dlg.DoModal();
        // One more second passes after the modal loop returns, before the test's own checks.
        clock.advance(1000);
    }

    // Opens the dialog, lets the reading finish and selects program n.
    void RunOn(int n, const Action& script)
    {
        Run([this, n, script](platform::Dialog& d) {
            // Waits out the whole reading, then selects row n − 1, because rows count from 0 and
            // programs from 1.
            clock.advance(ReadAllMs);
            List(d)->setCurrentRow(n - 1);
            // Frames are cleared after the reading, so Sent and ProgramRequests count only what
            // the script causes.
            device->ClearFrames();
            script(d);
            clock.advance(2000);
        });
    }

    std::vector<std::string> ProgramRequests() const
    {
        // Keeps the frames that begin "(07I", the program reads; rfind at position 0 acts as a
        // prefix test.
        std::vector<std::string> requests;
        for (const std::string& f : device->Frames())
            if (f.rfind("(07I", 0) == 0)
                requests.push_back(f);
        return requests;
    }

    int Sent(const std::string& frame) const
    {
        // Counts exact matches only, so a longer frame that begins the same way is not counted.
        return static_cast<int>(std::count(device->Frames().begin(), device->Frames().end(), frame));
    }

    void ExpectLevelStreamRunning()
    {
        // Exactly one "(07ME" means the level stream was restarted once, not twice. A wait-cursor
        // depth back at 0 shows that every wait cursor was ended.
        EXPECT_EQ(Sent("(07ME"), 1);
        EXPECT_TRUE(device->LevelStreamOn());
        EXPECT_TRUE(main->IsTimerRunning(DeviceLink::TimerLevelPoll));
        EXPECT_EQ(main->m_levelStreamOn, 1u);
        EXPECT_EQ(platform::WaitCursorDepth(), 0);
    }
};

TEST_F(ProgramListFixture, ReadsTheFiftyProgramsInOrderAndListsThem)
{
    SetUpUnit();
    Run([&](platform::Dialog& d) {
        // While the reading runs, the list and Print stay disabled and the wait cursor is up.
        EXPECT_FALSE(List(d)->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(IdcListPrint)->isEnabled());
        clock.advance(1000);
        EXPECT_GT(platform::WaitCursorDepth(), 0) << "while reading";
        clock.advance(ReadAllMs);
        EXPECT_EQ(platform::WaitCursorDepth(), 0);

        ASSERT_EQ(List(d)->count(), 50);
        // Whole lines of the list's own fixed-pitch face, none cut.
        testsupport::ExpectWholeLines(List(d), platform::DialogUnitsToPixelsY(156), IdcListPrograms);
        EXPECT_EQ(Line(d, 0), " 01 :   :   :ALPHA................");
        EXPECT_EQ(Line(d, 1), " 02 :   : P :BRAVO................");
        EXPECT_EQ(Line(d, 2), " 03 : L :   :CHARLIE..............");
        // Program 4 is empty on the unit, so it is listed as not used and its slot's notUsed
        // becomes 255, replacing STALE.
        EXPECT_EQ(Line(d, 3), " 04 : ( not used )");
        EXPECT_EQ(Line(d, 49), " 50 :   :   :LAST.................");
        EXPECT_EQ(g_programs[4].notUsed, 255);
        EXPECT_EQ(g_programs[2].overwriteEnable, 0);

        EXPECT_TRUE(List(d)->isEnabled());
        EXPECT_TRUE(d.GetDlgItem(IdcListPrint)->isEnabled());
        // With no row selected the four program commands stay disabled; selecting a row enables
        // them.
        for (int id : {IdcListDelete, IdcListRecall, IdcListProtection, IdcListRecallLock})
            EXPECT_FALSE(d.GetDlgItem(id)->isEnabled()) << id;
        List(d)->setCurrentRow(2);
        for (int id : {IdcListDelete, IdcListRecall, IdcListProtection, IdcListRecallLock})
            EXPECT_TRUE(d.GetDlgItem(id)->isEnabled()) << id;
    });
    std::vector<std::string> expected;
    // The expected requests run from "(07I001" to "(07I050", and 16 bytes hold the 7 characters
    // plus the terminator.
    for (int n = 1; n <= 50; ++n) {
        char frame[16];
        std::snprintf(frame, sizeof frame, "(07I%03d", n);
        expected.push_back(frame);
    }
    // The reading is bracketed by "(07MD" first and "(07ME" last.
    EXPECT_EQ(device->Frames().front(), "(07MD");
    EXPECT_EQ(ProgramRequests(), expected);
    EXPECT_EQ(device->Frames().back(), "(07ME");
    EXPECT_TRUE(boxes.Shown().empty());
    ExpectLevelStreamRunning();
}

TEST_F(ProgramListFixture, ExitAtAnyPointOfTheReadingEndsItWithOneLevelRestart)
{
    // 0: before the level stop is answered; then in the middle of the reading.
    for (int exitAfterMs : {0, 1000}) {
        // With 0 the Exit comes before the level stop is answered; with 1000 it comes in the
        // middle of the reading.
        SCOPED_TRACE(exitAfterMs);
        SetUpUnit();
        std::size_t requestsAtExit = 0;
        Run([&](platform::Dialog& d) {
            clock.advance(exitAfterMs);
            // The requests sent up to the Exit click, used as the bound in the check after the
            // run.
            requestsAtExit = ProgramRequests().size();
            Click(d, IdOk);
            Click(d, IdOk);   // ignored
            Click(d, IdCancel);  // Escape: ignored as well
            clock.advance(5000);
            EXPECT_FALSE(d.isVisible());
        });
        // At most the request in flight was answered; none followed.
        EXPECT_LE(ProgramRequests().size(), requestsAtExit + 1);
        EXPECT_EQ(device->Frames().back(), "(07ME");
        ExpectLevelStreamRunning();
        // Disconnects and closes the port so the next iteration's SetUpUnit connects afresh.
        main->ResetLink();
        main->m_serialPort.Close();
        g_connectedId = 0;
    }
}

TEST_F(ProgramListFixture, AFailedReadingLeavesTheListUsableAsFarAsItWasRead)
{
    SetUpUnit();
    Run([&](platform::Dialog& d) {
        // 700 ms in, the unit stops answering "I", so the reading stops part way through.
        clock.advance(700);
        device->SetFault("I", sim::Fault::Silent);
        clock.advance(ReadAllMs);
        EXPECT_EQ(platform::WaitCursorDepth(), 0);
        const int read = List(d)->count();
        // Some programs but not all 50 were listed, and the rows that were read stay selectable
        // with their commands enabled.
        EXPECT_GT(read, 0);
        EXPECT_LT(read, 50);
        EXPECT_TRUE(List(d)->isEnabled());
        // The printout has all 50 programs, which were not read.
        EXPECT_FALSE(d.GetDlgItem(IdcListPrint)->isEnabled());
        List(d)->setCurrentRow(0);
        EXPECT_TRUE(d.GetDlgItem(IdcListDelete)->isEnabled());
        device->ClearFaults();
    });
    // The user is told where the reading stopped.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // The last request, "(07Innn", was the one not answered.
    EXPECT_EQ(boxes.Shown()[0].text, "Program download Err!\nProgramNo = " + ProgramRequests().back().substr(5));
    EXPECT_EQ(boxes.Shown()[0].caption, "ProgramDownLoad");
    EXPECT_EQ(boxes.Shown()[0].type & platform::MbIconMask, platform::MbIconExclamation);
    ExpectLevelStreamRunning();
}

TEST_F(ProgramListFixture, AReplyOtherThanErrorElevenEndsTheReadingAndMarksNothing)
{
    // Another program's reply, under its own number or under 04's.
    ProgramRecord five = Named("FIVE");
    five.programNo = 5;
    // Program 5's info text, used to build replies that are well formed but belong to the wrong
    // program.
    const std::string fiveInfo = EncodeProgramInfoText(five);
    struct Case {
        const char* what;
        sim::Fault fault;
        int parameter;
        std::string text;
        const char* message;
    };
    // Each case spoils only the reply to program 4, so programs 1 to 3 are listed and the reading
    // stops there.
    const Case cases[] = {
        {"error 30", sim::Fault::Error, 30, "",
         "There was injustice data in the data that received it.\nProgramNo = 04"},
        {"damaged text", sim::Fault::Damage, 11 + 2, "", "Program download Err!\nProgramNo = 04"},
        {"program 05's reply", sim::Fault::Reply, 0, "I0050297" + fiveInfo, "Program download Err!\nProgramNo = 04"},
        {"program 05's text under 04's echo", sim::Fault::Reply, 0, "I0040297" + fiveInfo,
         "Program download Err!\nProgramNo = 04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUpUnit();
        device->SetProgram(4, Named("DELTA"));
        device->SetFault("I", c.fault, c.parameter, 4, c.text);
        boxes.Clear();
        Run([&](platform::Dialog& d) {
            clock.advance(ReadAllMs);
            // Three rows, programs 1 to 3, before the bad reply to 4; Print stays disabled while
            // the list is incomplete.
            EXPECT_EQ(List(d)->count(), 3);
            EXPECT_FALSE(d.GetDlgItem(IdcListPrint)->isEnabled());
        });
        // Slot 4 keeps STALE, because a bad reply is not taken to mean an empty program.
        EXPECT_EQ(g_programs[4], Named("STALE")) << "not marked not used";
        EXPECT_EQ(ProgramRequests().back(), "(07I004");
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message});
        ExpectLevelStreamRunning();
        // Faults and frames are cleared and the link closed, so the next case starts with a fresh
        // unit and connection.
        device->ClearFaults();
        device->ClearFrames();
        main->ResetLink();
        main->m_serialPort.Close();
        g_connectedId = 0;
    }
}

TEST_F(ProgramListFixture, OpeningDoesNotCutAReplyStillAwaited)
{
    SetUpUnit();
    // Sets up a level restart whose answer is still awaited as the dialog opens. The check below
    // requires exactly one level stop within 200 ms.
    ASSERT_NO_FATAL_FAILURE(LevelRestartAnsweredUnread());
    Run([&](platform::Dialog&) {
        clock.advance(200);
        EXPECT_EQ(Sent("(07MD"), 1) << "the level stop follows the answer, not its time-out";
    });
    device->ClearFaults();
}

// ---------------------------------------------------------------- program commands

struct CommandCase {
    const char* name;
    int program;
    int button;
    int radio;  // in the Protection or Recall Lock dialog; 0: none
    const char* frame;
    const char* message;
    const char* caption;
    const char* line;  // the program's line afterwards
};

std::ostream& operator<<(std::ostream& os, const CommandCase& c) { return os << c.name; }

// Parameterised over the CommandCase values below, with each test named after its case's name
// field.
class ProgramCommandTest : public ProgramListFixture, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(ProgramCommandTest, SendsItsFrameAndUpdatesLineAndSlot)
{
    const CommandCase& c = GetParam();
    SetUpUnit();
    const int dialogId = c.button == IdcListProtection ? IddProgramProtect : IddRecallLock;
    if (c.radio) {
        // Scripts the Protection or Recall Lock dialog. It clicks the radio for the program's
        // current state first, with OK disabled, then the target radio, with OK enabled.
        actions[dialogId] = [&](platform::Dialog& d) {
            // The program's own state leaves OK disabled.
            const int same = c.radio == IdcProtectSet || c.radio == IdcRecallLockSet ? c.radio + 1 : c.radio - 1;
            Click(d, same);
            EXPECT_FALSE(d.GetDlgItem(IdOk)->isEnabled());
            Click(d, c.radio);
            EXPECT_TRUE(d.GetDlgItem(IdOk)->isEnabled());
            Click(d, IdOk);
        };
    }
    RunOn(c.program, [&](platform::Dialog& d) {
        // The command is sent and answered within the second. Afterwards the line, the selection
        // and the slot g_programs[n] must all agree.
        Click(d, c.button);
        clock.advance(1000);
        EXPECT_EQ(Line(d, c.program - 1), c.line);
        EXPECT_EQ(List(d)->currentRow(), c.program - 1) << "selected again";
        EXPECT_EQ(ProgramListLine(c.program, g_programs[c.program]), c.line);
    });
    // Each command sends its frame exactly once; for example, "(07W001D" sets protection on 1 and
    // "(07W002E" clears it on 2.
    EXPECT_EQ(Sent(c.frame), 1);
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.Shown().back().text, c.message);
    EXPECT_EQ(boxes.Shown().back().caption, c.caption);
    // The last box is the success message, shown with the information icon.
    EXPECT_EQ(boxes.Shown().back().type & platform::MbIconMask, platform::MbIconInformation);
    ExpectLevelStreamRunning();
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ProgramCommandTest,
    ::testing::Values(
        CommandCase{"Delete", 1, IdcListDelete, 0, "(07G001", "The program was deleted.\nProgramNo = 01",
                    "List Delete", " 01 : ( not used )"},
        CommandCase{"ProtectionSet", 1, IdcListProtection, IdcProtectSet, "(07W001D",
                    "The program was done protection.\nProgramNo = 01", "Program Protection",
                    " 01 :   : P :ALPHA................"},
        CommandCase{"ProtectionClear", 2, IdcListProtection, IdcProtectClear, "(07W002E",
                    "The program removed protection.\nProgramNo = 02", "Program Protection",
                    " 02 :   :   :BRAVO................"},
        CommandCase{"RecallLockSet", 1, IdcListRecallLock, IdcRecallLockSet, "(07L001D",
                    "The program was locked and was recall.\nProgramNo = 01", "RecallLock",
                    " 01 : L :   :ALPHA................"},
        CommandCase{"RecallLockClear", 3, IdcListRecallLock, IdcRecallLockClear, "(07L003E",
                    "The program was removed recall lock.\nProgramNo = 03", "RecallLock",
                    " 03 :   :   :CHARLIE.............."}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST_F(ProgramListFixture, DeviceStateFollowsEachCommand)
{
    // The unit itself changed, so a second reading shows the same.
    SetUpUnit();
    actions[IddProgramProtect] = [](platform::Dialog& d) {
        Click(d, IdcProtectSet);
        Click(d, IdOk);
    };
    RunOn(1, [&](platform::Dialog& d) { Click(d, IdcListProtection); });
    // The simulated unit's own record changed: program 1 now has overwriteEnable 0, and after
    // Delete program 50 is gone.
    EXPECT_EQ(device->Program(1)->overwriteEnable, 0);
    actions.erase(IddProgramProtect);
    RunOn(50, [&](platform::Dialog& d) { Click(d, IdcListDelete); });
    EXPECT_FALSE(device->Program(50).has_value());
    EXPECT_EQ(boxes.Shown().back().text, "The program was deleted.\nProgramNo = 50");
}

// One failing command: the button, the command letter whose reply the simulator spoils, the fault
// with its parameter, and the expected last box.
struct FailureCase {
    const char* name;
    int button;
    const char* faultCode;
    sim::Fault fault;
    int parameter;
    const char* message;
    const char* caption;
};

std::ostream& operator<<(std::ostream& os, const FailureCase& c) { return os << c.name; }

class ProgramFailureTest : public ProgramListFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ProgramFailureTest, GivesItsMessageAndChangesNothing)
{
    const FailureCase& c = GetParam();
    SetUpUnit();
    // Both dialogs are scripted to Set, so a Protection or Recall Lock command gets as far as
    // sending its frame.
    actions[IddProgramProtect] = [](platform::Dialog& d) {
        Click(d, IdcProtectSet);
        Click(d, IdOk);
    };
    actions[IddRecallLock] = [](platform::Dialog& d) {
        Click(d, IdcRecallLockSet);
        Click(d, IdOk);
    };
    // Slot 0 before the command, because a failed recall must leave its encoded text unchanged.
    const ProgramRecord current = g_programs[0];
    RunOn(1, [&](platform::Dialog& d) {
        // The fault is set after the reading, so only the command's reply is spoiled.
        device->SetFault(c.faultCode, c.fault, c.parameter);
        boxes.Clear();
        Click(d, c.button);
        clock.advance(12000);  // beyond every time-out
        EXPECT_EQ(Line(d, 0), " 01 :   :   :ALPHA................");
        device->ClearFaults();
    });
    // Only the question comes first, and the recall's confirmation when
    // just the download failed.
    std::vector<std::string> texts;
    // Delete and Recall ask before sending. When only "Q", the download after the recall, fails,
    // the recall's confirmation comes before the failure message.
    if (c.button == IdcListDelete)
        texts.push_back("Are you sure want to delete program 01 ?");
    if (c.button == IdcListRecall)
        texts.push_back("Are you sure you want to recall program 01 ?");
    if (std::string(c.faultCode) == "Q")
        texts.push_back("The program was recalled.\nProgramNo = 01");
    texts.push_back(c.message);
    EXPECT_EQ(boxes.Texts(), texts);
    EXPECT_EQ(boxes.Shown().back().caption, c.caption);
    EXPECT_EQ(boxes.Shown().back().type & platform::MbIconMask, platform::MbIconExclamation);
    // Slot 1 keeps ALPHA's values: in use, not protected and not locked.
    EXPECT_EQ(g_programs[1].notUsed, 0);
    EXPECT_EQ(g_programs[1].overwriteEnable, 255);
    EXPECT_EQ(g_programs[1].recallLock, 0);
    // Slot 0 is compared through its encoded text.
    EXPECT_EQ(EncodeProgramDataText(g_programs[0]), EncodeProgramDataText(current));
    ExpectLevelStreamRunning();
}

// Recall appears twice: "R" spoils the recall itself and "Q" the download that follows it.
INSTANTIATE_TEST_SUITE_P(
    Failures, ProgramFailureTest,
    ::testing::Values(
        FailureCase{"DeleteUnanswered", IdcListDelete, "G", sim::Fault::Silent, 0,
                    "The deletion of the program failed.\nProgramNo = 01", "List Delete"},
        FailureCase{"DeleteProtected", IdcListDelete, "G", sim::Fault::Error, 13,
                    "The program is protected.\nProgramNo = 01", "List Delete"},
        FailureCase{"DeleteCodeWithoutText", IdcListDelete, "G", sim::Fault::Error, 99,
                    "Non Err Code.\nProgramNo = 01", "List Delete"},
        FailureCase{"DeleteErrorCodeZero", IdcListDelete, "G", sim::Fault::Error, 0,
                    "ID_No differs.\nProgramNo = 01", "List Delete"},
        FailureCase{"ProtectionUnanswered", IdcListProtection, "W", sim::Fault::Silent, 0,
                    "The protection of the program failed.\nProgramNo = 01", "Program Protection"},
        FailureCase{"ProtectionRefused", IdcListProtection, "W", sim::Fault::Error, 11,
                    "The program of the number is not effective.\nProgramNo = 01", "Program Protection"},
        FailureCase{"RecallLockUnanswered", IdcListRecallLock, "L", sim::Fault::Silent, 0,
                    "The recall lock of the program failed\nProgramNo = 01", "RecallLock"},
        FailureCase{"RecallLockRefused", IdcListRecallLock, "L", sim::Fault::Error, 2,
                    "The argument of the command is wrong.\nProgramNo = 01", "RecallLock"},
        FailureCase{"RecallUnanswered", IdcListRecall, "R", sim::Fault::Silent, 0,
                    "The recall of the program failed.\nProgramNo = 01", "Program Recall"},
        FailureCase{"RecallRefused", IdcListRecall, "R", sim::Fault::Error, 10,
                    "The program number that I sent is wrong.  \nProgramNo = 01", "Program Recall"},
        FailureCase{"DownloadUnanswered", IdcListRecall, "Q", sim::Fault::Silent, 0,
                    "Program Download Err !!\nProgramNo = 01", "ProgramDownLoad"},
        FailureCase{"DownloadGarbled", IdcListRecall, "Q", sim::Fault::Garble, 0,
                    "Program Download Err !!\nProgramNo = 01", "ProgramDownLoad"},
        FailureCase{"DownloadRefused", IdcListRecall, "Q", sim::Fault::Error, 30,
                    "There was injustice data in the data that received it.\nProgramNo = 01", "ProgramDownLoad"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- recall

TEST_F(ProgramListFixture, RecallAsksFirstThenDownloadsTheRecalledProgram)
{
    struct Case {
        bool kept;       // values kept behind Off buttons
        int caution;     // the Caution dialog's answer
        int question;    // the recall question's answer
        bool recalled;
    };
    // Without a kept value only the recall question is asked. With one, the Caution dialog 1048
    // comes first, and Cancel there skips the question.
    for (const Case& c : {Case{false, 0, IdOk, true}, Case{false, 0, IdCancel, false}, Case{true, IdOk, IdOk, true},
                          Case{true, IdCancel, IdOk, false}}) {
        SCOPED_TRACE(std::to_string(c.kept) + " " + std::to_string(c.caution) + " " + std::to_string(c.question));
        SetUpUnit();
        ResetOffButtonMemory();
        if (c.kept)
            g_offButtonMemory.output[2].eq[1].type = 3;
        ProgramRecord recalled = Named("CHARLIE", 255);
        recalled.eqMode = 1;
        // Program 3 on the unit gets eqMode 1, so a recalled slot 0 can be told apart from the
        // edited one.
        device->SetProgram(3, recalled);
        g_programs[0] = Named("EDITED");
        if (c.kept)
            actions[1048] = [&](platform::Dialog& d) { Click(d, c.caution); };
        boxes.Clear();
        boxes.Answer(c.question);
        RunOn(3, [&](platform::Dialog& d) { Click(d, IdcListRecall); });

        // The question is asked unless the Caution dialog was cancelled.
        const bool asked = !c.kept || c.caution == IdOk;
        EXPECT_EQ(std::count(opened.begin(), opened.end(), 1048), c.kept ? 1 : 0);
        std::vector<std::string> texts;
        if (asked)
            texts.push_back("Are you sure you want to recall program 03 ?");
        if (c.recalled)
            texts.push_back("The program was recalled.\nProgramNo = 03");
        EXPECT_EQ(boxes.Texts(), texts);
        // A recall sends "(07R003" and downloads with "(07Q000", each once; when declined, it
        // sends neither.
        EXPECT_EQ(Sent("(07R003"), c.recalled ? 1 : 0);
        EXPECT_EQ(Sent("(07Q000"), c.recalled ? 1 : 0);
        if (c.recalled) {
            EXPECT_EQ(std::string(g_programs[0].name, 7), "CHARLIE");
            EXPECT_EQ(g_programs[0].eqMode, 1);
            EXPECT_EQ(main->HasValuesBehindOffBands(), 0) << "the new program keeps nothing behind Off";
            EXPECT_NE(std::string(g_programStatusText).find("Name = CHARLIE"), std::string::npos);
        } else {
            EXPECT_EQ(std::string(g_programs[0].name, 6), "EDITED");
            EXPECT_EQ(main->HasValuesBehindOffBands(), c.kept ? 1 : 0);
        }
        ExpectLevelStreamRunning();
        main->ResetLink();
        main->m_serialPort.Close();
        g_connectedId = 0;
        // The opened dialogs and their scripts are cleared between cases.
        opened.clear();
        actions.clear();
    }
    // Kept values are reset so later tests start without them.
    ResetOffButtonMemory();
}

// ---------------------------------------------------------------- printing

// Each test prints from a fresh printer, whatever the ones before chose.
class ProgramListPrintTest : public ProgramListFixture {
protected:
    void SetUp() override
    {
        // Printing is reset before the base SetUp and after its TearDown, so no test sees another
        // test's printer choice.
        platform::ResetPrinting();
        ProgramListFixture::SetUp();
    }
    void TearDown() override
    {
        platform::ResetPrinting();
        ProgramListFixture::TearDown();
    }
    // Holds the PDF files and is removed along with the fixture.
    QTemporaryDir dir;
};

// The title at (400, 300), the heading at (600, 500), the dashes at
// (600, 590) and program n at (600, 580 + 110 n), in units of 1/600 inch
// (72/600 points) from the title, whatever the printer's resolution.
void ExpectPrintedPlaces(const testsupport::PdfDocument& doc)
{
    // 53 texts: the title, the heading, the dashes and 50 program lines.
    ASSERT_EQ(doc.texts.size(), 53u);
    // 72/600 = 0.12 point per layout unit.
    constexpr double Points = 72.0 / 600;
    const testsupport::PdfText& title = doc.texts[0];
    for (std::size_t i = 1; i < doc.texts.size(); ++i) {
        // i = 1 is the heading at 500, i = 2 the dashes at 590, and i ≥ 3 is program i − 2 at 580
        // + 110(i − 2). That puts program 1 at 690 and program 50 at 6080.
        const int y = i == 1 ? 500 : i == 2 ? 590 : 580 + 110 * static_cast<int>(i - 2);
        // Every line starts 200 units, 24 points, to the right of the title.
        EXPECT_NEAR(doc.texts[i].left - title.left, (600 - 400) * Points, 0.05) << doc.texts[i].text;
        // PDF y grows upward, so a lower line has a smaller bottom. Program 1, for example, lies
        // (690 − 300) × 0.12 = 46.8 points below the title.
        EXPECT_NEAR(title.bottom - doc.texts[i].bottom, (y - 300) * Points, 0.05) << doc.texts[i].text;
    }
}

// The 53 lines of the list as the unit holds it.
std::vector<std::string> ExpectedPrintLines()
{
    // Builds the lines the print should hold: title, heading, 53 dashes, then ProgramPrintLine for
    // slots 1 to 50 as the reading left them.
    std::vector<std::string> expected = {"KVD-A480 <ID=07>   Program List",
                                         "Number : Name              : Recall Lock : Protection", std::string(53, '-')};
    for (int n = 1; n <= 50; ++n)
        expected.push_back(ProgramPrintLine(n, g_programs[n]));
    return expected;
}

TEST_F(ProgramListPrintTest, EachCopyIsOneDocumentWithTheWholeListOnItsPage)
{
    struct Case {
        int dpi;
        const char* name;
    };
    // The list was laid out at 600 dpi; other resolutions are scaled.
    for (const Case& c : {Case{600, "at600"}, Case{300, "at300"}, Case{1200, "at1200"}}) {
        SCOPED_TRACE(c.name);
        const std::string pdf = dir.filePath(QString::fromLatin1(c.name) + ".pdf").toStdString();
        // Prints into a PDF file at this resolution rather than to a printer.
        platform::SetPrintToFile(pdf, c.dpi);
        // The print dialog is answered with 2 copies, so copies 1 and 2 must exist as separate
        // files and copy 3 must not.
        platform::SetPrintDialogHandler([] { return platform::PrintSetup{2}; });
        SetUpUnit();
        Run([&](platform::Dialog& d) {
            clock.advance(ReadAllMs);
            Click(d, IdcListPrint);
        });
        for (int copy = 1; copy <= 3; ++copy) {
            const std::string file = platform::PrintFileName(pdf, copy);
            if (copy == 3) {
                EXPECT_FALSE(QFile::exists(QString::fromStdString(file))) << "two copies, two documents";
                continue;
            }
            const testsupport::PdfDocument doc = testsupport::ReadPdf(file);
            // The whole list fits on one page at every resolution.
            ASSERT_EQ(doc.pages, 1) << file;
            EXPECT_EQ(doc.title, "ProgramList");
            std::vector<std::string> lines;
            for (const testsupport::PdfText& t : doc.texts) {
                lines.push_back(t.text);
                // Every line lies on the page.
                EXPECT_GE(t.left, 0) << t.text;
                EXPECT_GE(t.bottom, 0) << t.text;
                EXPECT_LE(t.right, doc.pageWidth) << t.text;
                EXPECT_LE(t.top, doc.pageHeight) << t.text;
            }
            std::vector<std::string> expected = {"KVD-A480 <ID=07>   Program List",
                                                 "Number : Name              : Recall Lock : Protection",
                                                 std::string(53, '-')};
            for (int n = 1; n <= 50; ++n)
                expected.push_back(ProgramPrintLine(n, g_programs[n]));
            EXPECT_EQ(lines, expected);
            ASSERT_EQ(doc.texts.size(), expected.size());
            // Print lines differ from list lines: the number comes first with no leading blank,
            // then the name, then the Recall Lock and Protection columns.
            EXPECT_EQ(doc.texts[3].text, "01 : ALPHA................ :             :          ");
            EXPECT_EQ(doc.texts[4].text, "02 : BRAVO................ :             : Protected");
            EXPECT_EQ(doc.texts[5].text, "03 : CHARLIE.............. :  Locked     :          ");
            EXPECT_EQ(doc.texts[6].text, "04 :  ( not used ) ");
            // Lines run down the page 110 layout units apart.
            EXPECT_GT(doc.texts[3].top, doc.texts[52].top);
            ExpectPrintedPlaces(doc);
        }
        main->ResetLink();
        main->m_serialPort.Close();
        g_connectedId = 0;
    }
}

// The print dialog itself, its PDF file output chosen: the one way to print
// on a machine with no printer.
TEST_F(ProgramListPrintTest, ThePrintDialogPrintsTheListIntoAPdfFile)
{
    const QString pdf = dir.filePath("dialog.pdf");
    bool shown = false;
    SetUpUnit();
    Run([&](platform::Dialog& d) {
        clock.advance(ReadAllMs);
        // Runs when the print dialog shows: it picks the PDF entry in the printer box, names the
        // file and accepts.
        testsupport::WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
            shown = true;
            auto* printers = dialog->findChild<QComboBox*>("printers");
            auto* file = dialog->findChild<QLineEdit*>("filename");
            ASSERT_TRUE(printers && file);
            const int toFile = printers->findText("Print to File (PDF)");
            ASSERT_GE(toFile, 0) << "the dialog offers PDF file output";
            printers->setCurrentIndex(toFile);
            file->setText(pdf);
            dialog->accept();
        });
        Click(d, IdcListPrint);
    });
    // The dialog really was shown, no box followed it, and the file holds the same single page as
    // a direct print.
    EXPECT_TRUE(shown);
    EXPECT_TRUE(boxes.Texts().empty());
    const testsupport::PdfDocument doc = testsupport::ReadPdf(pdf.toStdString());
    EXPECT_EQ(doc.pages, 1);
    EXPECT_EQ(doc.title, "ProgramList");
    std::vector<std::string> lines;
    for (const testsupport::PdfText& t : doc.texts)
        lines.push_back(t.text);
    EXPECT_EQ(lines, ExpectedPrintLines());
    ExpectPrintedPlaces(doc);
}

// A print that cannot start, or whose file does not take the document
// (a full disk), says so once, naming the file it was to go to.
TEST_F(ProgramListPrintTest, APrintThatFailsShowsABox)
{
    // A path in a directory that does not exist, and /dev/full, where writes fail for lack of
    // space.
    for (const std::string& pdf : {dir.filePath("missing/list.pdf").toStdString(), std::string("/dev/full")}) {
        SCOPED_TRACE(pdf);
        platform::SetPrintToFile(pdf);
        platform::SetPrintDialogHandler([] { return platform::PrintSetup{2}; });
        SetUpUnit();
        Run([&](platform::Dialog& d) {
            clock.advance(ReadAllMs);
            boxes.Clear();
            Click(d, IdcListPrint);
            // The failure leaves the dialog open.
            EXPECT_TRUE(d.isVisible());
        });
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "The program list could not be printed.\nFile = " + pdf);
        EXPECT_EQ(boxes.Shown()[0].caption, "Program List");
        EXPECT_EQ(boxes.Shown()[0].type & platform::MbIconMask, platform::MbIconExclamation);
        // Disconnects so the next path's SetUpUnit starts afresh.
        main->ResetLink();
        main->m_serialPort.Close();
        g_connectedId = 0;
    }
}

TEST_F(ProgramListPrintTest, CancelledPrintDialogPrintsNothing)
{
    const std::string pdf = dir.filePath("none.pdf").toStdString();
    platform::SetPrintToFile(pdf);
    int asked = 0;
    // Returning an empty optional means the dialog was cancelled; the handler counts how often it
    // is asked.
    platform::SetPrintDialogHandler([&] {
        ++asked;
        return std::optional<platform::PrintSetup>();
    });
    SetUpUnit();
    Run([&](platform::Dialog& d) {
        clock.advance(ReadAllMs);
        Click(d, IdcListPrint);
    });
    // The dialog was asked once, and no file was made.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
}

} // namespace
