// Program/Store: storing the current program into a free or a chosen
// memory of the simulated unit, the replace question, the unit's refusals,
// and the level stream that is off only while the dialog is open.
#include "ConnectTestFixture.h"

#include "core/ControllerApp.h"
#include "core/ProgramStoreDlg.h"
#include "resources/ProgramStoreTemplate.h"
#include "tests/support/QuickChoices.h"

#include <QListWidget>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using platform::IdCancel;
using platform::IdOk;
using namespace resources;

namespace {

// Checks the Program Store dialog against a simulated unit, driven only by a fake clock, scripted
// clicks and message-box answers. SetUpUnit fills memories 1, 2 and 4 and connects. Run installs a
// script keyed on IddProgramStore and opens the dialog modally. Each check then reads the frames
// the unit received, the boxes shown, the controller's copy g_programs[0] and the level stream.
// Every table case must start with SetUpUnit and end by resetting the link and port (mostly
// ForgetUnit), so the next case connects afresh.
constexpr char Caption[] = "Program Store";
// Exact text of the replace question; a case asks only when this string is the first box shown.
constexpr char Replace[] = "Replace existing KVD-A480 ProgramData ?";

// Pads the whole field with dots, then copies at most width characters without a terminator, so
// "CURRENT" becomes "CURRENT" followed by dots and a longer text is cut off.
void SetText(char* field, std::size_t width, const std::string& text)
{
    std::memset(field, '.', width);
    std::memcpy(field, text.data(), std::min(width, text.size()));
}

// Builds a record from the unit's default program with name and info set; overwriteEnable 0 is
// what marks memory 4 as protected here, and 255 leaves it writable.
ProgramRecord Named(const std::string& name, std::uint8_t overwriteEnable = 255)
{
    ProgramRecord rec = sim::Device::DefaultProgram();
    SetText(rec.name, sizeof rec.name, name);
    SetText(rec.info, sizeof rec.info, name + " info");
    rec.overwriteEnable = overwriteEnable;
    return rec;
}

class ProgramStoreFixture : public ConnectFixture {
protected:
    // Connected, with the unit holding OLD in 1 and 2, a protected program
    // in 4, and the controller's current program CURRENT with number 0.
    void SetUpUnit()
    {
        device->SetCurrentProgram(sim::Device::DefaultProgram());
        device->SetProgram(1, Named("OLD 1"));
        device->SetProgram(2, Named("OLD 2"));
        device->SetProgram(4, Named("LOCKED", 0));
        SetText(g_programs[0].name, sizeof g_programs[0].name, "CURRENT");
        SetText(g_programs[0].info, sizeof g_programs[0].info, "current info");
        g_programs[0].programNo = 0;
        Connected();
        ASSERT_EQ(device->CurrentProgram().programNo, 0);
    }

    // The program list of the open dialog; row n stands for memory n and row 0 for New.
    static QListWidget* List(platform::Dialog& d) { return d.Item<QListWidget>(IdcStoreProgramSelect); }

    // Chooses target n in the list and lets its preview finish.
    void Choose(platform::Dialog& d, int n)
    {
        List(d)->setCurrentRow(n);
        // 500 ms on the fake clock lets the preview's request and answer complete before the
        // script goes on.
        clock.advance(500);
    }

    // Opens the dialog, runs script in it and, unless the script ended it, Exit.
    void Run(const Action& script)
    {
        actions[IddProgramStore] = [this, script](platform::Dialog& d) {
            clock.advance(500);  // level stop and the first preview
            script(d);
            if (d.isVisible())
                Click(d, IdCancel);
        };
        CProgramStoreDlg dlg(main.get());
        dlg.DoModal();
    }

    // The link reset, the port closed and the unit's memories emptied, for
    // the next case of a table.
    void ForgetUnit()
    {
        // Resetting the link, closing the port and clearing g_connectedId make the next SetUpUnit
        // connect again rather than reuse this session.
        main->ResetLink();
        main->m_serialPort.Close();
        g_connectedId = 0;
        // Memories 1 to 50 are all the loop clears, which also removes whatever a case stored,
        // such as memory 3 or 9.
        for (int n = 1; n <= 50; ++n)
            device->DeleteProgram(n);
    }

    int Sent(const std::string& frame) const
    {
        // Counts exact matches only, so "(07S009" does not match "(07S00".
        return static_cast<int>(std::count(device->Frames().begin(), device->Frames().end(), frame));
    }

    void ExpectLevelStreamRunning()
    {
        // A second of fake time gives the stream time to restart after the dialog closes; the
        // unit, the poll timer and the controller's counter must then all agree it runs.
        clock.advance(1000);
        EXPECT_TRUE(device->LevelStreamOn());
        EXPECT_TRUE(main->IsTimerRunning(DeviceLink::TimerLevelPoll));
        EXPECT_EQ(main->m_levelStreamOn, 1u);
    }
};

} // namespace

TEST_F(ProgramStoreFixture, StoresIntoTheFirstFreeOrTheChosenMemory)
{
    struct Case {
        // With -1 the preselected New line is stored, which sends store number 0 (see the max
        // below).
        int choose;  // -1: keep the preselected line
        bool asks;
        int stored;
    };
    // New takes the first free memory; 2 is used and asks; 9 is free.
    for (const Case& c : {Case{-1, false, 3}, Case{2, true, 2}, Case{9, false, 9}}) {
        SCOPED_TRACE(c.stored);
        SetUpUnit();
        Run([&](platform::Dialog& d) {
            if (c.choose < 0) {
                // Number 0 preselects New and previews nothing.
                EXPECT_EQ(List(d)->currentRow(), 0);
                EXPECT_EQ(d.GetDlgItemText(IdcStoreTargetName), "..........");
                EXPECT_EQ(d.GetDlgItemText(IdcStoreOriginalNo), "00");
                EXPECT_EQ(d.GetDlgItemText(IdcStoreCurrentName), "CURRENT..............");
                EXPECT_FALSE(d.GetDlgItem(IdcStoreCurrentName)->isEnabled());
            } else {
                Choose(d, c.choose);
                EXPECT_EQ(d.GetDlgItemText(IdcStoreTargetName),
                          c.asks ? "OLD 2................" : "Not Used");
            }
            Click(d, IdOk);
            clock.advance(500);
            EXPECT_FALSE(d.isVisible());
        });
        // Number 0 means no target is previewed on opening, so memory 0 is never asked for.
        EXPECT_EQ(Sent("(07I000"), 0);
        EXPECT_EQ(device->Frames().front(), "(07MD");
        char store[16];
        // For example choose -1 gives "(07S000" and choose 9 gives "(07S009"; exactly one such
        // frame must be sent.
        std::snprintf(store, sizeof store, "(07S%03d", std::max(c.choose, 0));
        EXPECT_EQ(Sent(store), 1);
        EXPECT_EQ(device->Frames().back(), "(07ME");

        std::vector<std::string> texts;
        if (c.asks)
            texts.push_back(Replace);
        char ok[48];
        // The unit's chosen memory is shown with two digits, e.g. stored 3 gives "ProgramNo = 03".
        std::snprintf(ok, sizeof ok, "Program store OK!\nProgramNo = %02d", c.stored);
        texts.push_back(ok);
        EXPECT_EQ(boxes.Texts(), texts);
        EXPECT_EQ(boxes.Shown().back().caption, Caption);
        if (c.asks) {
            EXPECT_EQ(boxes.Shown().front().caption, "ProgramStore Message");
        }

        // After a store the controller's copy takes the unit's memory number, and the unit's
        // memory must encode the same text as that copy.
        EXPECT_EQ(g_programs[0].programNo, c.stored);
        EXPECT_EQ(g_programs[0].overwriteEnable, 255);
        ASSERT_TRUE(device->Program(c.stored).has_value());
        EXPECT_EQ(EncodeProgramDataText(*device->Program(c.stored)), EncodeProgramDataText(g_programs[0]));
        ExpectLevelStreamRunning();

        device->ClearFrames();
        ForgetUnit();
    }
}

TEST_F(ProgramStoreFixture, RefusedOrUnansweredStoreKeepsTheCurrentProgram)
{
    struct Case {
        int target;
        bool silent;
        const char* message;
    };
    for (const Case& c : {Case{4, false, "The program is protected.\nProgramNo = 04"},
                          Case{5, true, "Program store Err!"},
                          Case{5, false, "Non Err Code.\nProgramNo = 05"}}) {
        SCOPED_TRACE(c.message);
        SetUpUnit();
        // Silent leaves the store unanswered until its time-out; Error 99 makes the unit refuse
        // with a code that has no message of its own.
        if (c.silent)
            device->SetFault("S", sim::Fault::Silent);
        else if (c.target == 5)
            device->SetFault("S", sim::Fault::Error, 99);  // a code without a text
        // Snapshot taken before the dialog, so any change made by a refused store would show up
        // below.
        const ProgramRecord before = g_programs[0];
        Run([&](platform::Dialog& d) {
            Choose(d, c.target);
            Click(d, IdOk);
            clock.advance(10000);  // beyond the store's time-out
            EXPECT_FALSE(d.isVisible());
        });
        ASSERT_FALSE(boxes.Shown().empty());
        EXPECT_EQ(boxes.Shown().back().text, c.message);
        EXPECT_EQ(boxes.Shown().back().caption, Caption);
        EXPECT_EQ(boxes.Shown().back().type & platform::MbIconMask, platform::MbIconExclamation);
        // A refusal or time-out must keep both the old number and the old protection flag.
        EXPECT_EQ(g_programs[0].programNo, before.programNo);
        EXPECT_EQ(g_programs[0].overwriteEnable, before.overwriteEnable);
        // Nothing was written to 5, and memory 4 stays protected.
        EXPECT_FALSE(device->Program(5).has_value());
        EXPECT_EQ(device->Program(4)->overwriteEnable, 0);
        // Faults are cleared before the stream check so the restart itself is not refused.
        device->ClearFaults();
        ExpectLevelStreamRunning();

        ForgetUnit();
    }
}

TEST_F(ProgramStoreFixture, OpenedWithoutADeviceNumberLeavesTheCurrentProgramAlone)
{
    // 0 means no number, while 51 and 200 lie beyond memories 1 to 50; each should open on New.
    for (int number : {0, 51, 200}) {
        SCOPED_TRACE(number);
        SetUpUnit();
        g_programs[0].programNo = static_cast<std::uint8_t>(number);
        const ProgramRecord before = g_programs[0];
        Run([&](platform::Dialog& d) { EXPECT_EQ(List(d)->currentRow(), 0); });
        // The whole record is compared, not just the number, and no preview frame may be sent.
        EXPECT_EQ(g_programs[0], before);
        for (const std::string& f : device->Frames())
            EXPECT_NE(f.substr(0, 4), "(07I");
        ExpectLevelStreamRunning();

        // Only the link is reset here; memories 1, 2 and 4 are rewritten by the next SetUpUnit.
        device->ClearFrames();
        main->ResetLink();
        main->m_serialPort.Close();
        g_connectedId = 0;
    }
}

TEST_F(ProgramStoreFixture, UnansweredPreviewCountsAsUsedAndAsks)
{
    // Not answered, garbled, refused with an error other than 11, its text
    // damaged, or program 05's reply in its place: the target is unknown,
    // never "Not Used" nor the other program.
    ProgramRecord five = Named("FIVE");
    five.programNo = 5;
    // A reply that carries program 5's info in place of program 9's answer.
    const std::string fiveReply = "I0050297" + EncodeProgramInfoText(five);
    struct Case {
        sim::Fault fault;
        int parameter;
        std::string text;
    };
    const Case cases[] = {{sim::Fault::Silent, 0, ""},
                          {sim::Fault::Garble, 0, ""},
                          {sim::Fault::Error, 30, ""},
                          {sim::Fault::Damage, 11 + 2, ""},
                          {sim::Fault::Reply, 0, fiveReply}};
    for (const Case& c : cases) {
        const sim::Fault fault = c.fault;
        SCOPED_TRACE(static_cast<int>(fault));
        SetUpUnit();
        if (fault == sim::Fault::Damage)
            device->SetProgram(9, Named("NINE"));  // a text to damage
        // The fault hits every preview request, whatever program it asks for, with the case's
        // parameter and reply text.
        device->SetFault("I", fault, c.parameter, sim::Device::AnyProgram, c.text);
        // The controller's copy of 9 must survive a failed preview unchanged.
        g_programs[9] = Named("KEPT");
        // Answers the replace question with Cancel, so Store Exec ends with the dialog still open.
        boxes.Answer(IdCancel);
        Run([&](platform::Dialog& d) {
            Choose(d, 9);
            clock.advance(11000);  // beyond the preview's time-out
            EXPECT_NE(d.GetDlgItemText(IdcStoreTargetName), "Not Used");
            // An unknown target shows an empty name, neither "Not Used" nor the wrong program.
            EXPECT_EQ(d.GetDlgItemText(IdcStoreTargetName), "");
            EXPECT_EQ(g_programs[9], Named("KEPT"));
            Click(d, IdOk);
            EXPECT_TRUE(d.isVisible());
        });
        // An unknown target is treated as used: the replace question is the only box, and no store
        // frame follows.
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Replace});
        for (const std::string& f : device->Frames())
            EXPECT_NE(f.substr(0, 4), "(07S");
        device->ClearFaults();
        device->DeleteProgram(9);
        boxes.Clear();
        device->ClearFrames();
        main->ResetLink();
        main->m_serialPort.Close();
        g_connectedId = 0;
    }
}

TEST_F(ProgramStoreFixture, AStoredNumberTheUnitCannotHaveIsNotTaken)
{
    for (const char* echo : {"S077", "S051", "S000"}) {
        SCOPED_TRACE(echo);
        SetUpUnit();
        device->SetFault("S", sim::Fault::Reply, 0, sim::Device::AnyProgram, echo);
        const ProgramRecord before = g_programs[0];
        Run([&](platform::Dialog& d) {
            Choose(d, 9);
            Click(d, IdOk);
            clock.advance(500);
        });
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Non Err Code.\nProgramNo = 09"});
        EXPECT_EQ(g_programs[0], before);
        ExpectLevelStreamRunning();
        device->ClearFaults();
        boxes.Clear();
        ForgetUnit();
    }
}

TEST_F(ProgramStoreFixture, OpeningDoesNotCutAReplyStillAwaited)
{
    SetUpUnit();
    // Leaves a level-restart reply sent by the unit but not yet read when the dialog opens.
    ASSERT_NO_FATAL_FAILURE(LevelRestartAnsweredUnread());
    bool stopped = false;
    actions[IddProgramStore] = [&](platform::Dialog& d) {
        clock.advance(200);
        // Within 200 ms exactly one "(07MD" must have gone out, which the test reads as the level
        // stop sent after the pending answer rather than after its time-out.
        stopped = Sent("(07MD") == 1;
        device->ClearFaults();
        clock.advance(500);
        Click(d, IdCancel);
    };
    CProgramStoreDlg dlg(main.get());
    dlg.DoModal();
    EXPECT_TRUE(stopped) << "the level stop follows the answer, not its time-out";
}

TEST_F(ProgramStoreFixture, BusyPreviewAndDeclinedReplaceSendNoStore)
{
    SetUpUnit();
    boxes.Answer(IdCancel);
    Run([&](platform::Dialog& d) {
        // Row 1 is set without advancing the clock, so its preview request is still waiting for an
        // answer.
        List(d)->setCurrentRow(1);
        // The preview runs: Store Exec and Exit do nothing; the list stays
        // usable.
        EXPECT_TRUE(List(d)->isEnabled());
        Click(d, IdOk);
        Click(d, IdCancel);
        // Exit was ignored while the preview was out, so the dialog is still open.
        EXPECT_TRUE(d.isVisible());
        clock.advance(500);
        EXPECT_TRUE(List(d)->isEnabled());
        // Once the preview answers, OK with a used target must ask first.
        EXPECT_EQ(d.GetDlgItemText(IdcStoreTargetName), "OLD 1................");

        Click(d, IdOk);  // the replace question, answered Cancel
        clock.advance(500);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Replace});

        Choose(d, 0);
        // Going back to New resets both target fields to dots.
        EXPECT_EQ(d.GetDlgItemText(IdcStoreTargetName), "..........");
        EXPECT_EQ(d.GetDlgItemText(IdcStoreTargetInfo), "....................");
    });
    // Only one preview of 1 was sent, and the clicks made while it was out sent nothing.
    EXPECT_EQ(Sent("(07I001"), 1);
    for (const std::string& f : device->Frames())
        EXPECT_NE(f.substr(0, 4), "(07S");
    // Memory 1 still holds "OLD 1", so neither click replaced it.
    EXPECT_EQ(device->Program(1)->name[0], 'O');
    ExpectLevelStreamRunning();
}

// Quick presses in the list while the unit answers previews late: no press
// is lost, a line chosen meanwhile is previewed once the preview out has
// its answer, and Store Exec writes the highlighted line, and only once
// that line's own preview has answered.
TEST_F(ProgramStoreFixture, QuickChoicesDuringASlowPreviewStoreTheHighlightedLine)
{
    boxes.AnswerAllWith(IdOk);
    for (const testsupport::QuickChoiceCase& c : testsupport::QuickChoiceCases()) {
        SCOPED_TRACE(c.name);
        SetUpUnit();
        for (const auto& [n, name] : {std::pair{5, "OLD 5"}, {8, "OLD 8"}, {10, "OLD 10"}})
            device->SetProgram(n, Named(name));
        g_programs[0].programNo = 5;
        // Every preview answer is delayed by the parameter 300, so choices made in that time pile
        // up behind it.
        device->SetFault("I", sim::Fault::Late, 300);
        // A used line's target program is kept to decide whether the replace question must appear;
        // New has none.
        const std::optional<ProgramRecord> target = c.line == 0 ? std::nullopt : device->Program(c.line);
        int stored = c.line;
        // For New the loop steps past used memories: 1 and 2 are used and 3 is free, so stored
        // becomes 3.
        if (stored == 0)  // New: the unit's first free memory
            while (device->Program(++stored))
                ;
        // The unit's frames of the given commands, in order.
        const auto frames = [&](const std::string& commands) {
            std::vector<std::string> sent;
            for (const std::string& f : device->Frames())
                if (f.size() > 3 && commands.find(f[3]) != std::string::npos)
                    sent.push_back(f);
            return sent;
        };
        testsupport::QuickChoiceEnd end;
        actions[IddProgramStore] = [&](platform::Dialog& d) {
            // The shared helper does the clicking and timing; it gets the preview-frame count and
            // an OK press it can run once the line's own preview has answered.
            end = testsupport::RunQuickChoices(
                c, d, IdcStoreProgramSelect, IdcStoreTargetName, clock, [&] { return frames("I").size(); },
                [&] { Click(d, IdOk); });
        };
        CProgramStoreDlg dlg(main.get());
        dlg.DoModal();

        EXPECT_TRUE(end.openWhileOut);
        EXPECT_EQ(end.highlighted, c.line);
        EXPECT_EQ(end.shownName, testsupport::ShownTargetName(c.line, target));
        std::vector<std::string> expected = testsupport::PreviewFrames(c);
        char frame[48];
        // The store frame is expected once, after all previews, for the highlighted line, e.g.
        // "(07S000" for New.
        std::snprintf(frame, sizeof frame, "(07S%03d", c.line);
        expected.push_back(frame);
        EXPECT_EQ(frames("IS"), expected);
        std::vector<std::string> texts;
        if (target)
            texts.push_back(Replace);
        std::snprintf(frame, sizeof frame, "Program store OK!\nProgramNo = %02d", stored);
        texts.push_back(frame);
        EXPECT_EQ(boxes.Texts(), texts);
        // The controller's number is the memory the unit reports, which for New is the first free
        // one.
        EXPECT_EQ(g_programs[0].programNo, stored);

        device->ClearFaults();
        boxes.Clear();
        device->ClearFrames();
        ForgetUnit();
    }
}

TEST_F(ProgramStoreFixture, MenuCommandRunsOnlyWhileConnected)
{
    // Sets the global main-dialog pointer the app's handler reads, and clears it when the scope
    // ends, even if an assertion fails.
    struct MainPointer {
        explicit MainPointer(CControllerDlg* dlg) { g_pMainDlg = dlg; }
        ~MainPointer() { g_pMainDlg = nullptr; }
    } mainPointer(main.get());
    CControllerApp app;
    // No connection yet, so the handler must open no dialog.
    app.OnProgramStore();
    EXPECT_TRUE(opened.empty());

    SetUpUnit();
    actions[IddProgramStore] = [this](platform::Dialog& d) {
        clock.advance(500);
        Click(d, IdOk);
    };
    app.OnProgramStore();
    EXPECT_EQ(opened, std::vector<int>{IddProgramStore});
    // The preselected New line stored into 3, the first free memory after SetUpUnit.
    EXPECT_EQ(g_programs[0].programNo, 3);
    EXPECT_TRUE(device->Program(3).has_value());
    ExpectLevelStreamRunning();
}
