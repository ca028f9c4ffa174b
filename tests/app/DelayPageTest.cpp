// The Delay page in the real main window, driven as a user would, with the
// simulated unit behind the port and the hold repeat on the manual clock.
#include "tests/app/PageTestHelpers.h"
#include "core/ControllerApp.h"
#include "core/ControllerDlg.h"
#include "core/kvd/ProgramRecord.h"
#include "core/kvd/Settings.h"
#include "pages/DelayPage.h"
#include "platform/Drawing.h"
#include "platform/SerialDevice.h"
#include "platform/Timers.h"
#include "resources/PageTemplates.h"
#include "sim/Device.h"
#include "sim/SimSerialDevice.h"
#include "tests/platform/WidgetEvents.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <memory>
#include <string>
#include <vector>

using namespace resources;

namespace {

class DelayPageTest : public testpages::PageFixture {
protected:
    void SetUp() override
    {
        // The unit is reset before the base SetUp builds the window, so the page opens in meters
        // (0 is meters; the feet command sets 1).
        g_delayUnit = 0;
        PageFixture::SetUp();
        // Page 6 is the Delay page; selecting it creates the page's window.
        main->SelectPage(6);
        ASSERT_TRUE(Page().IsWindowCreated());
    }

    void TearDown() override
    {
        // The unit is reset again so a later test does not open the page in feet.
        g_delayUnit = 0;
        PageFixture::TearDown();
    }

    CDelayPage& Page() { return main->m_delayPage; }
    // Program record 0 is the record the page reads and edits.
    static ProgramRecord& Rec() { return g_programs[0]; }
    // The record changed behind the page, as a loaded program would.
    template <class F>
    void Rebuild(F change)
    {
        // The page is hidden before the record changes, so the refresh builds it again from the
        // new values.
        main->HidePage(6);
        change();
        main->RefreshMainWindow();
    }

    std::string Text(QLineEdit* e) { return e ? e->text().toStdString() : "<none>"; }

    void Type(QLineEdit* e, const std::string& text) { testpages::TypeInto(e, text); }
    // Types and leaves the edit (the focus goes to the main window).
    void Commit(QLineEdit* e, const std::string& text)
    {
        Type(e, text);
        // Moving the focus away from the edit is what commits it; typing alone stores nothing.
        main->setFocus(Qt::OtherFocusReason);
    }

    // The up (true) or down half of an arrow icon, in page coordinates.
    QPoint ArrowPoint(int iconId, bool up)
    {
        QWidget* icon = Page().GetDlgItem(iconId);
        const QPoint corner = icon->mapTo(&Page(), QPoint(0, 0));
        // The arrow icon is 32x32. Point (8,5) falls in its up half and (8,16) in its down half.
        return corner + QPoint(8, up ? 5 : 16);
    }
    void Press(QPoint at) { testinput::Press(&Page(), at); }
    void Release(QPoint at) { testinput::Release(&Page(), at); }
    void Move(QPoint at) { testinput::Mouse(&Page(), QEvent::MouseMove, at, Qt::LeftButton); }

    // Frames wrap a code and a value in the same prefix and suffix that the unit's other commands
    // use.
    static std::string Frame(const std::string& codeAndValue) { return "(01$" + codeAndValue + "(01ME"; }
};

TEST_F(DelayPageTest, ShowsEveryDelayTotalsAndSourcesInBothUnits)
{
    Rebuild([] {
        Rec().masterDelay[0] = 96;
        Rec().masterDelay[1] = 131071;
        Rec().output[0].source = 0;  // MIX: the total is the channel delay
        Rec().output[0].delay = 96;
        Rec().output[1].source = 2;  // IN-2: the sum may pass the range
        Rec().output[1].delay = 131071;
        Rec().output[2].source = 9;  // unknown: IN-1, as the Output page shows it
        Rec().output[2].delay = 0;
    });
    CDelayPage& p = Page();

    // Delay is counted at 96 steps per millisecond: 96 gives 1.0000 ms, padded to nine characters.
    EXPECT_EQ(Text(p.MasterEdit(DelayMsec, 0)), "   1.0000");
    EXPECT_EQ(Text(p.MasterEdit(DelayMeters, 0)), "  0.3440");  // the master meter edits are one shorter
    // 131071 / 96 = 1365.3229 ms, the top of the range.
    EXPECT_EQ(Text(p.MasterEdit(DelayMsec, 1)), "1365.3229");
    EXPECT_EQ(Text(p.ChannelEdit(DelayMeters, 0)), "   0.3440");
    EXPECT_EQ(Text(p.TotalEdit(DelayMsec, 0)), "   1.0000");
    // A source of IN-2 adds master delay 2 to the channel delay: 131071 + 131071 = 262142, which
    // is 2730.6458 ms, past a single delay's range.
    EXPECT_EQ(Text(p.TotalEdit(DelayMsec, 1)), "2730.6458");
    // Meters are milliseconds times 0.344, so 2730.6458 ms gives 939.3422 m.
    EXPECT_EQ(Text(p.TotalEdit(DelayMeters, 1)), " 939.3422");
    // Source 9 counts as IN-1, so its total is master delay 1 (96) plus 0, which is 1.0000 ms.
    EXPECT_EQ(Text(p.TotalEdit(DelayMsec, 2)), "   1.0000");
    // Each channel's source label sits at its milliseconds edit id plus 3.
    EXPECT_EQ(p.GetDlgItemText(DelayChannelMsecIds[0] + 3), "MIX ");
    EXPECT_EQ(p.GetDlgItemText(DelayChannelMsecIds[1] + 3), "IN-2");
    EXPECT_EQ(p.GetDlgItemText(DelayChannelMsecIds[2] + 3), "IN-1");
    EXPECT_EQ(p.GetDlgItemText(IdcMasterUnitLabel1), "[meters]");
    EXPECT_EQ(p.GetDlgItemText(IdcChannelUnitHeader), "[meters]");
    EXPECT_TRUE(p.MasterEdit(DelayMeters, 0)->isVisible());
    EXPECT_FALSE(p.ChannelEdit(DelayFeet, 0)->isVisible());
    // Totals and source labels are shown only; they cannot be edited.
    EXPECT_FALSE(p.TotalEdit(DelayMsec, 0)->isEnabled());
    EXPECT_FALSE(p.GetDlgItem(DelayChannelMsecIds[0] + 3)->isEnabled());
    // The arrows are the icons, not the bitmaps that share their ids.
    EXPECT_EQ(p.Item<QLabel>(IdcMasterArrow1)->pixmap().size(), QSize(32, 32));
    EXPECT_EQ(p.Item<QLabel>(IdcInputNumber1)->pixmap().size(), platform::LoadImageResource(212).size());
    // The page opens with the caret in the IN-1 milliseconds.
    EXPECT_EQ(QApplication::focusWidget(), p.MasterEdit(DelayMsec, 0));

    // The Option menu's unit rebuilds the shown page at once.
    CControllerDlg* const previous = g_pMainDlg;
    // CControllerApp sends menu commands to g_pMainDlg, so it is pointed at this window and
    // restored at the end.
    g_pMainDlg = main.get();
    CControllerApp app;
    EXPECT_TRUE(app.OnCommand(MenuDelayUnitFeet));
    EXPECT_EQ(g_delayUnit, 1u);
    EXPECT_EQ(p.GetDlgItemText(IdcMasterUnitLabel2), "[ft./in.]");
    EXPECT_EQ(p.GetDlgItemText(IdcTotalUnitHeader), "[feet/inches]");
    EXPECT_FALSE(p.ChannelEdit(DelayMeters, 0)->isVisible());
    EXPECT_TRUE(p.TotalEdit(DelayInches, 1)->isVisible());
    // 1365.3229 ms × 0.344 = 469.671 m, which is 1540.91 ft. That shows as 1540' and 0.91 × 12 =
    // 10.98".
    EXPECT_EQ(Text(p.MasterEdit(DelayFeet, 1)), "1540'");
    EXPECT_EQ(Text(p.MasterEdit(DelayInches, 1)), "10.98\"");
    EXPECT_EQ(Text(p.TotalEdit(DelayFeet, 1)), "3081'");
    EXPECT_TRUE(app.OnCommand(MenuDelayUnitMeters));
    EXPECT_EQ(p.GetDlgItemText(IdcMasterUnitLabel1), "[meters]");
    EXPECT_TRUE(p.MasterEdit(DelayMeters, 0)->isVisible());
    g_pMainDlg = previous;
}

TEST_F(DelayPageTest, HeldArrowStepsOnceThenRepeatsWithGrowingStepsAndSendsAtRelease)
{
    Rec().masterDelay[0] = 0;
    // Sent() is called once to drain any earlier frames, so the later call returns only what the
    // press caused.
    Sent();
    const QPoint up = ArrowPoint(IdcMasterArrow1, true);
    Press(up);
    // The press steps once immediately, before any timer runs.
    EXPECT_EQ(Rec().masterDelay[0], 1u);
    EXPECT_TRUE(Page().GetDlgItem(IdcMasterUpPressed1)->isVisible());
    // One step is 1/96 ms, which shows as 0.0104.
    EXPECT_EQ(Text(Page().MasterEdit(DelayMsec, 0)), "   0.0104");
    clock.advance(1099);
    EXPECT_EQ(Rec().masterDelay[0], 1u);  // the repeat starts after a second
    // Then ten times a second: 29 steps of 1, 30 of 10, then 100s.
    std::vector<std::uint32_t> steps;
    std::uint32_t last = 1;
    // Collects 62 changes, enough to cover 29 steps of 1, 30 steps of 10 and 3 steps of 100.
    while (steps.size() < 62) {
        clock.advance(100);
        const std::uint32_t now = Rec().masterDelay[0];
        if (now != last)
            steps.push_back(now - last);
        last = now;
    }
    EXPECT_EQ(std::vector<std::uint32_t>(steps.begin(), steps.begin() + 29), std::vector<std::uint32_t>(29, 1));
    EXPECT_EQ(std::vector<std::uint32_t>(steps.begin() + 29, steps.begin() + 59), std::vector<std::uint32_t>(30, 10));
    EXPECT_EQ(std::vector<std::uint32_t>(steps.begin() + 59, steps.end()), std::vector<std::uint32_t>(3, 100));
    EXPECT_TRUE(testpages::TakeParamFrames(*device).empty());  // nothing while held

    Release(QPoint(1, 1));  // anywhere
    char value[8];
    // The value is sent as six zero-padded digits after code 0381, which is master delay 1.
    std::snprintf(value, sizeof value, "%06u", unsigned(Rec().masterDelay[0]));
    EXPECT_EQ(Sent(), std::vector<std::string>{Frame(std::string("0381") + value)});
    EXPECT_FALSE(Page().GetDlgItem(IdcMasterUpPressed1)->isVisible());
    // After the release neither repeat timer is left running.
    EXPECT_FALSE(Page().IsTimerRunning(CDelayArrowRepeat::FirstTimerId));
    EXPECT_FALSE(Page().IsTimerRunning(CDelayArrowRepeat::RepeatTimerId));
}

// One arrow limit case: which half is held, the starting and expected delay, and the six digits
// sent.
struct LimitCase {
    const char* name;
    bool up;
    std::uint32_t start;
    std::uint32_t end;
    const char* sent;
};

class DelayArrowLimitTest : public DelayPageTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(DelayArrowLimitTest, StopsAtTheLimitAndStillSendsOnce)
{
    const LimitCase& c = GetParam();
    // Output 5's channel delay is sent with code 0515.
    Rebuild([&] { Rec().output[5].delay = c.start; });
    Sent();
    const QPoint at = ArrowPoint(DelayChannelArrowIds[5], c.up);
    Press(at);
    // Twenty seconds of hold is far longer than either case needs to reach its limit.
    clock.advance(20000);
    EXPECT_EQ(Rec().output[5].delay, c.end);
    Release(at);
    // Exactly one frame is sent, even in the down case, where the delay stayed at 0.
    EXPECT_EQ(Sent(), std::vector<std::string>{Frame(std::string("0515") + c.sent)});
}

INSTANTIATE_TEST_SUITE_P(Arrows, DelayArrowLimitTest,
                         ::testing::Values(LimitCase{"DownAtZero", false, 0, 0, "000000"},
                                           LimitCase{"UpNearTheTop", true, 131000, 131071, "131071"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DelayPageTest, PointerOffTheHeldArrowPausesItAndHidesThePressedIcon)
{
    Rebuild([] { Rec().output[1].delay = 500; });
    const QPoint down = ArrowPoint(DelayChannelArrowIds[1], false);
    QWidget* pressed = Page().GetDlgItem(DelayChannelArrowIds[1] + 1);
    Press(down);
    // The press alone steps the delay from 500 to 499.
    EXPECT_EQ(Rec().output[1].delay, 499u);
    EXPECT_TRUE(pressed->isVisible());
    Move(ArrowPoint(DelayChannelArrowIds[1], true));  // the other half counts as off
    EXPECT_FALSE(pressed->isVisible());
    // While the pointer is off the arrow, no steps are taken, however long the hold lasts.
    clock.advance(3000);
    EXPECT_EQ(Rec().output[1].delay, 499u);
    Move(down);
    EXPECT_TRUE(pressed->isVisible());
    clock.advance(100);
    // Back on the arrow, the next 100 ms repeat steps the delay again.
    EXPECT_EQ(Rec().output[1].delay, 498u);
    device->ClearFrames();
    // Leaving the tab mid-press ends it as a release: the delay is sent.
    main->SelectPage(0);
    // Code 0511 is output 1; its value 498 is sent as if the button had been released.
    EXPECT_EQ(Sent(), std::vector<std::string>{Frame("0511000498")});
}

TEST_F(DelayPageTest, ChannelDelayGoesToTheLinkGroupButIsSentForTheEditedOutputOnly)
{
    Rebuild([] {
        for (int k : {0, 2, 3})
            Rec().output[k].linkMask = 0x20 | 0x08 | 0x04;  // A, C, D
        // Output 1 is in its own group (0x10), so it must keep its delay.
        Rec().output[1].linkMask = 0x10;
    });
    Sent();
    // 10 ms × 96 = 960 steps, copied to every output in the link group.
    Commit(Page().ChannelEdit(DelayMsec, 2), "10");
    for (int k : {0, 2, 3})
        EXPECT_EQ(Rec().output[k].delay, 960u) << k;
    EXPECT_EQ(Rec().output[1].delay, 0u);
    EXPECT_EQ(Text(Page().ChannelEdit(DelayMsec, 3)), "  10.0000");
    // Output 0 has source MIX, so its total equals the 10 ms channel delay copied to it.
    EXPECT_EQ(Text(Page().TotalEdit(DelayMsec, 0)), "  10.0000");
    // Only output 2, the edited one, is sent, with code 0512.
    EXPECT_EQ(Sent(), std::vector<std::string>{Frame("0512000960")});

    // The arrows copy too, and send for the held output.
    const QPoint up = ArrowPoint(DelayChannelArrowIds[0], true);
    Press(up);
    Release(up);
    for (int k : {0, 2, 3})
        EXPECT_EQ(Rec().output[k].delay, 961u) << k;
    // The arrow was held on output 0, so the frame is 0510 even though the whole group moved to
    // 961.
    EXPECT_EQ(Sent(), std::vector<std::string>{Frame("0510000961")});

    // Leaving an edit unchanged sends nothing.
    Commit(Page().ChannelEdit(DelayMsec, 2), "10.0104");
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DelayPageTest, TypedValuesInEachUnitStoreAndSend)
{
    // 1365.32 × 96 = 131070.72, which rounds to 131071.
    Commit(Page().MasterEdit(DelayMsec, 1), "1365.32");
    EXPECT_EQ(Rec().masterDelay[1], 131071u);
    // 0.344 m is 1 ms, which gives 96 steps, and the edit is redrawn in its eight-character form.
    Commit(Page().MasterEdit(DelayMeters, 0), "0.344");
    EXPECT_EQ(Rec().masterDelay[0], 96u);
    EXPECT_EQ(Text(Page().MasterEdit(DelayMeters, 0)), "  0.3440");
    EXPECT_EQ(Sent(), (std::vector<std::string>{Frame("0382131071"), Frame("0381000096")}));

    Rebuild([] { g_delayUnit = 1; });
    Commit(Page().ChannelEdit(DelayFeet, 4), "12'");
    // 12 ft = 3.6576 m; divided by 0.344 that is 10.633 ms, and times 96 it is 1020.7, which
    // rounds to 1021.
    EXPECT_EQ(Rec().output[4].delay, 1021u);
    Commit(Page().ChannelEdit(DelayInches, 4), "5.5\"");
    // 149.5 in = 3.7973 m, which is 11.039 ms and 1059.7 steps, rounding to 1060.
    EXPECT_EQ(Rec().output[4].delay, 1060u);  // 12' 5.5"
    EXPECT_EQ(Sent(), (std::vector<std::string>{Frame("0514001021"), Frame("0514001060")}));
    EXPECT_TRUE(boxes.Shown().empty());
}

// One refused entry: which edit, its unit, the typed text and the message box expected.
struct RefusalCase {
    const char* name;
    bool master;
    DelayEntryKind kind;
    const char* typed;
    const char* message;
    const char* caption;
};

class DelayRefusalTest : public DelayPageTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DelayRefusalTest, RestoresTheTextRefocusesAndShowsOneMessage)
{
    const RefusalCase& c = GetParam();
    Rebuild([&] {
        // Feet and inches cases need the page rebuilt in the feet unit, so those edits exist and
        // are visible.
        g_delayUnit = (c.kind == DelayFeet || c.kind == DelayInches) ? 1 : 0;
        Rec().masterDelay[0] = 96;
        Rec().output[3].delay = 96;
    });
    Sent();
    QLineEdit* edit = c.master ? Page().MasterEdit(c.kind, 0) : Page().ChannelEdit(c.kind, 3);
    const std::string before = Text(edit);
    // The OK answer is queued before the commit so the message box returns at once.
    boxes.Answer(platform::IdOk);
    Commit(edit, c.typed);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, c.message);
    EXPECT_EQ(boxes.Shown()[0].caption, c.caption);
    EXPECT_EQ(boxes.Shown()[0].type, platform::MbOk | platform::MbIconExclamation);
    // The refused text is replaced by the text shown before, and the focus returns to the same
    // edit.
    EXPECT_EQ(Text(edit), before);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(c.master ? Rec().masterDelay[0] : Rec().output[3].delay, 96u);
    EXPECT_TRUE(Sent().empty());

    // A press on an arrow while the refused text is typed again starts
    // nothing: the refusal ends it.
    boxes.Answer(platform::IdOk);
    // Leaving the edit for the arrow commits the retyped text again; that refusal is the second
    // box, and the arrow then neither steps nor sends.
    Type(edit, c.typed);
    Press(ArrowPoint(IdcMasterArrow1, true));
    Release(ArrowPoint(IdcMasterArrow1, true));
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(Rec().masterDelay[0], 96u);
    EXPECT_TRUE(Sent().empty());
}

// The not-a-number milliseconds cases use a different caption from the rest. Range cases sit just
// past each limit: 1365.33 is above 131071/96, and 469.68 m is above 469.671 m.
const RefusalCase kRefusals[] = {
    {"MasterMsecNotANumber", true, DelayMsec, "12ms", "Please enter a number.", "A480C"},
    {"MasterMsecRange", true, DelayMsec, "1365.33", "Master Delay can be\n0.0 - 1365.3 [msec]", "Master Delay"},
    {"MasterMsecNegative", true, DelayMsec, "-0.02", "Master Delay can be\n0.0 - 1365.3 [msec]", "Master Delay"},
    {"MasterMetersRange", true, DelayMeters, "469.68", "Master Delay can be\n0.0 - 469.6 [meter]", "Master Delay"},
    {"MasterMetersInfinite", true, DelayMeters, "inf", "Master Delay can be\n0.0 - 469.6 [meter]", "Master Delay"},
    {"MasterFeetNotInteger", true, DelayFeet, "1'2", "Please enter an integer.", "Master Delay"},
    {"MasterFeetRange", true, DelayFeet, "1541", "Master Delay can be\n0000' - 1540' [feet]", "Master Delay"},
    {"MasterInchesNotNumber", true, DelayInches, "\"5", "Please enter a number.", "Master Delay"},
    {"MasterInchesRange", true, DelayInches, "12", "Master Delay can be\n00.00\" - 11.99\" [inch]", "Master Delay"},
    {"ChannelMsecNotANumber", false, DelayMsec, "", "Please enter a number.", "A480C"},
    {"ChannelMsecRange", false, DelayMsec, "1e30", "Channel Delay can be\n0.0 - 1365.3 [msec]", "Channel Delay"},
    {"ChannelMetersRange", false, DelayMeters, "469.68", "Channel Delay can be\n0.0 - 469.6 [meter]", "Channel Delay"},
    {"ChannelFeetNotInteger", false, DelayFeet, "'12", "Please enter an integer.", "Channel Delay"},
    {"ChannelFeetRange", false, DelayFeet, "99999999999999999999999999", "Channel Delay can be\n0000' - 1540' [feet]",
     "Channel Delay"},
    {"ChannelInchesNotNumber", false, DelayInches, "5x", "Please enter a number.", "Channel Delay"},
    {"ChannelInchesRange", false, DelayInches, "11.999", "Channel Delay can be\n00.00\" - 11.99\" [inch]",
     "Channel Delay"},
};

INSTANTIATE_TEST_SUITE_P(Typed, DelayRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DelayPageTest, FeetAndInchesPastTheRangeNameTheEditCommitted)
{
    // Each commit pairs one edit with the other already holding its largest value, so together
    // they pass the range.
    Rebuild([] { g_delayUnit = 1; });
    boxes.AnswerAllWith(platform::IdOk);
    QLineEdit* feet = Page().ChannelEdit(DelayFeet, 0);
    QLineEdit* inches = Page().ChannelEdit(DelayInches, 0);
    feet->setFocus();
    // setText does not commit; it only sets the companion value that the committed feet edit is
    // combined with.
    inches->setText("11.99");
    Commit(feet, "1540");
    inches->setFocus();
    feet->setText("1540");
    Commit(inches, "11.99");
    // Each message names the unit of the edit that was committed, not of the edit that holds the
    // larger part.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Channel Delay can be\n0000' - 1540' [feet]",
                                                        "Channel Delay can be\n00.00\" - 11.99\" [inch]"}));
    EXPECT_EQ(Rec().output[0].delay, 0u);
    // The focus ends on inches, the last edit that was refused.
    EXPECT_EQ(QApplication::focusWidget(), inches);
}

TEST_F(DelayPageTest, DisconnectedChangesTheRecordAndSendsNothing)
{
    g_connectedId = 0;
    Sent();
    // 1 ms stores 96 in master delay 1 even though nothing is sent.
    Commit(Page().MasterEdit(DelayMsec, 0), "1");
    // One press and release on master 2's up arrow steps its delay once, from 0 to 1.
    const QPoint up = ArrowPoint(IdcMasterArrow2, true);
    Press(up);
    Release(up);
    EXPECT_EQ(Rec().masterDelay[0], 96u);
    EXPECT_EQ(Rec().masterDelay[1], 1u);
    EXPECT_TRUE(Sent().empty());
}

} // namespace
