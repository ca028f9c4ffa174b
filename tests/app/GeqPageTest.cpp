// The GEQ page driven as a user would: knobs, tracks, Ctrl-drawing, keys,
// typed values, the level fader, the buttons and the EQ-mode rule.
#include "GeqFixture.h"

#include "platform/Drawing.h"

#include <QAbstractButton>
#include <QContextMenuEvent>

using namespace resources;

namespace {

// Fixture for the GEQ page tests; Flat puts the page into a known state, and the other helpers
// read it back. Gain byte 24 is 0.0 dB at 0.5 dB per step, and a band knob's top row is 204 - 2 ×
// gain.
class GeqPageTest : public GeqFixture {
protected:
    // IN-1 and IN-2 at 0.0 dB, link off, GEQ mode, shown on tab.
    void Flat(int tab = 1, std::uint8_t link = 0)
    {
        // What the user left in an edit is committed before the record
        // changes under the page.
        main->setFocus(Qt::OtherFocusReason);
        // The record is edited first and the page shown last, so Show builds every knob, edit and
        // button from these values.
        ProgramRecord& rec = Rec();
        rec.eqMode = 0;
        rec.geqLink = link;
        // Each band holds one byte per input: [0] for IN-1 (tab 1) and [1] for IN-2 (tab 2).
        for (auto& band : rec.geqGain)
            band[0] = band[1] = 24;
        // Level 181 reads 0.0 dB; the link test below types -10 and gets 161, so the level also
        // moves 0.5 dB per step.
        rec.geqLevel[0] = rec.geqLevel[1] = 181;
        rec.geqOn[0] = rec.geqOn[1] = 1;
        Show(tab);
    }
    std::string Text(QLineEdit* e) { return e->text().toStdString(); }
    QAbstractButton* Button(int id) { return Page().Item<QAbstractButton>(id); }
    // Tests whether a dialog item is visible by its own hidden flag, so it works whatever the
    // parent's state.
    bool Shown(int id) { return !Page().GetDlgItem(id)->isHidden(); }
};

TEST_F(GeqPageTest, ShowsTheShownInputsRecord)
{
    ProgramRecord& rec = Rec();
    rec.geqLink = 0;
    // IN-1 climbs 0..30 across the bands while IN-2 falls 48..18, so the two tabs can't show the
    // same knobs by accident.
    for (int b = 0; b < 31; ++b) {
        rec.geqGain[b][0] = std::uint8_t(b);
        rec.geqGain[b][1] = std::uint8_t(48 - b);
    }
    rec.geqGain[7][1] = 60;  // beyond the table, as from a file
    rec.geqLevel[0] = 0;
    rec.geqLevel[1] = 230;
    rec.geqOn[0] = 0;
    rec.geqOn[1] = 1;
    struct Case {
        int tab;
        int input;
        int levelTop;
        const char* level;
        const char* onOff;
    };
    // Tab 1 shows IN-1 with level 0 and the GEQ off: -Inf, knob at 261. Tab 2 shows IN-2 with
    // level 230, which is above the 205 maximum. It is drawn as 205 (top 253 - 205 = 48) and reads
    // 12.0 dB.
    for (const Case& c : {Case{1, 0, 261, " -Inf dB", "OFF"}, Case{2, 1, 48, "  12.0dB", "ON"}}) {
        Show(c.tab);
        for (int b = 0; b < 31; ++b) {
            // The display clamps gain at 48, so band 7's byte of 60 on IN-2 draws at top 108 and
            // reads 12.0.
            const int gain = std::min<int>(rec.geqGain[b][c.input], 48);
            EXPECT_EQ(KnobTop(b), 204 - 2 * gain) << "tab " << c.tab << " band " << b;
            EXPECT_EQ(Text(GainEdit(b)), std::string(" ") + GainText(gain)) << b;
            EXPECT_EQ(Page().m_freqEdit[b].text().toStdString(), GeqBandText(b)) << b;
            // Tracks are 17 px apart but 20 px wide, so neighbouring tracks overlap by 3 px; the
            // overlap test relies on this.
            EXPECT_EQ(Page().m_trackRect[b], QRect(40 + 17 * b, 100, 20, 128)) << b;
        }
        EXPECT_EQ(LevelKnobTop(), c.levelTop) << c.tab;
        EXPECT_EQ(Text(LevelEdit()), c.level) << c.tab;
        EXPECT_EQ(Button(IdcGeqOnOff)->text().toStdString(), c.onOff) << c.tab;
        EXPECT_EQ(Button(IdcGeqOnOff)->isChecked(), c.input == 1);
        EXPECT_FALSE(Button(IdcGeqChLink)->isChecked());
        EXPECT_FALSE(Shown(IdcGeqSelectedTrack));
    }
    // Tab 2 is still shown after the loop, and IN-2 band 0 holds 48, which is the top of the
    // range, 12.0.
    EXPECT_EQ(Text(GainEdit(0)), "  12.0");
    EXPECT_EQ(Page().m_freqEdit[30].text().toStdString(), "  20k");
    // Showing a byte beyond the table leaves it as it is.
    EXPECT_EQ(rec.geqGain[7][1], 60);
    EXPECT_EQ(rec.geqLevel[1], 230);
    EXPECT_EQ(Page().geometry(), g_pageRect);
}

// Band 5's knob (top 156 at 0.0 dB, centre 164) pressed at y 160 and moved.
TEST_F(GeqPageTest, KnobDragSetsTheGainUnderThePointer)
{
    struct Case {
        int toY;
        int gain;  // -1: nothing sent
    };
    // The press at y 160 is 4 rows below the knob's top of 156, and the drag keeps that grip. Gain
    // is (204 - (y - 4)) / 2, truncated and clamped to 0..48. So y 131 gives top 127 and gain 38,
    // y 161 gives 23, and y 160 gives 24, which is no change and sends nothing.
    for (const Case& c : {Case{131, 38}, Case{161, 23}, Case{160, -1}, Case{20, 48}, Case{260, 0}}) {
        Flat();
        const int x = KnobCentre(5).x();
        Press({x, 160});
        Move({x, c.toY});
        Release({x, c.toY});
        if (c.gain < 0) {
            EXPECT_TRUE(Sent().empty()) << c.toY;
            continue;
        }
        EXPECT_EQ(Rec().geqGain[5][0], c.gain) << c.toY;
        EXPECT_EQ(KnobTop(5), 204 - 2 * c.gain) << c.toY;
        EXPECT_EQ(Text(GainEdit(5)), std::string(" ") + GainText(c.gain)) << c.toY;
        EXPECT_EQ(Sent(), std::vector<std::string>{BandFrame('1', 5, c.gain)}) << c.toY;
        // Only the shown input changes while link is off; IN-2 keeps its 24.
        EXPECT_EQ(Rec().geqGain[5][1], 24) << c.toY;
    }
}

TEST_F(GeqPageTest, KnobDragSendsEveryStepItPasses)
{
    Flat();
    const int x = KnobCentre(9).x();
    Press({x, 164});
    // Grabbed at the centre, 8 rows under the top. y 162 gives 25 and y 160 gives 26. y 159 still
    // rounds to 26, so nothing is sent. y 156 jumps to 28, which is sent once with no frame for
    // 27.
    for (int y : {162, 160, 159, 156})
        Move({x, y});
    Release({x, 156});
    EXPECT_EQ(Sent(), (std::vector<std::string>{BandFrame('1', 9, 25), BandFrame('1', 9, 26), BandFrame('1', 9, 28)}));
    // The pressed band is the selected one, its gain edit has the focus.
    EXPECT_EQ(Page().m_selectedBand, 9);
    EXPECT_EQ(QApplication::focusWidget(), GainEdit(9));
}

TEST_F(GeqPageTest, TrackHoldStepsAt200Then50MsUntilTheKnobReachesThePointer)
{
    Flat();
    // A press on the track above the knob steps the gain up by one at once. A press below it steps
    // down.
    const QPoint at(TrackX(5), 150);  // above the knob (centre 164)
    Press(at);
    EXPECT_EQ(Rec().geqGain[5][0], 25);
    // No timed step comes before 250 ms from the press; after that one comes every 50 ms.
    clock.advance(200);
    EXPECT_EQ(Rec().geqGain[5][0], 25);
    clock.advance(49);
    EXPECT_EQ(Rec().geqGain[5][0], 25);
    clock.advance(1);
    EXPECT_EQ(Rec().geqGain[5][0], 26);
    clock.advance(50);
    EXPECT_EQ(Rec().geqGain[5][0], 27);
    // The hold runs on, one step at a time, until the knob's centre reaches the pointer, then
    // stops without passing it.
    clock.advance(1000);
    // The knob's centre stops at the pointer: top 142, gain 31.
    EXPECT_EQ(KnobCentre(5).y(), 150);
    EXPECT_EQ(Rec().geqGain[5][0], 31);
    Release(at);
    EXPECT_FALSE(Page().IsTimerRunning(CGeqPage::TimerBandFirst));
    EXPECT_FALSE(Page().IsTimerRunning(CGeqPage::TimerBandRepeat));
    // One frame is sent for each step, 25 through 31, so seven in all.
    std::vector<std::string> want;
    for (int g = 25; g <= 31; ++g)
        want.push_back(BandFrame('1', 5, g));
    EXPECT_EQ(Sent(), want);
}

TEST_F(GeqPageTest, TrackHoldEndsLevelWithThePointerWithoutSwinging)
{
    struct Case {
        int pointerY;
        int gain;
    };
    // An odd pointer row counts as the even row below it.
    for (const Case& c : {Case{151, 30}, Case{200, 6}, Case{226, 0}, Case{101, 48}}) {
        Flat();
        Press({TrackX(12), c.pointerY});
        clock.advance(3000);
        EXPECT_EQ(Rec().geqGain[12][0], c.gain) << c.pointerY;
        const std::vector<std::string> sent = Sent();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), BandFrame('1', 12, c.gain)) << c.pointerY;
        EXPECT_EQ(sent.size(), std::size_t(std::abs(c.gain - 24))) << c.pointerY;
        Release({TrackX(12), c.pointerY});
    }
}

TEST_F(GeqPageTest, PressWhereTracksOverlapActsOnTheLowerBand)
{
    Flat();
    // Track 4 spans x 108-127, track 5 x 125-144.
    Press({126, 120});
    Release({126, 120});
    EXPECT_EQ(Sent(), std::vector<std::string>{BandFrame('1', 4, 25)});
    EXPECT_EQ(Rec().geqGain[5][0], 24);
}

TEST_F(GeqPageTest, DoubleClickHoldsATrackAndDoesNothingOnAKnob)
{
    Flat();
    // A double click on a knob starts no drag, so the move after it sends nothing.
    DoubleClick(KnobCentre(6));
    Move(KnobCentre(6) - QPoint(0, 20));
    Release(KnobCentre(6));
    EXPECT_TRUE(Sent().empty());
    // On a track, a double click acts as a press: y 215 is below centre 164, so it steps down once
    // and starts the hold timer.
    DoubleClick({TrackX(6), 215});
    EXPECT_EQ(Rec().geqGain[6][0], 23);
    EXPECT_TRUE(Page().IsTimerRunning(CGeqPage::TimerBandFirst));
    Release({TrackX(6), 215});
    // With Ctrl held a double click does nothing at all.
    DoubleClick({TrackX(6), 215}, Qt::ControlModifier);
    Move({TrackX(9), 215});
    Release({TrackX(9), 215});
    EXPECT_EQ(Sent(), std::vector<std::string>{BandFrame('1', 6, 23)});
}

TEST_F(GeqPageTest, CtrlDrawingSetsEachBandThePointerLeftOnTheLineFromThePressPoint)
{
    Flat();
    // A Ctrl press starts drawing instead of a drag. Each band takes gain (212 - y) / 2, where y
    // is the height of the line at the point the pointer left that band.
    Press({100, 120}, Qt::ControlModifier);  // band 3
    // One move crossing seven bands still sets each of them from the line between the two points.
    // Band 3 gets y 120 and gain 46; band 9 gets y 180 and gain 16.
    Move({215, 190});                        // over band 10 in one move
    // Bands 3-9 on the line from y 120 to y 190, 10 rows per band.
    std::vector<std::string> want;
    const int gains[] = {46, 41, 36, 31, 26, 21, 16};
    for (int b = 3; b <= 9; ++b)
        want.push_back(BandFrame('1', b, gains[b - 3]));
    EXPECT_EQ(Sent(), want);
    EXPECT_EQ(Rec().geqGain[10][0], 24);
    // Band 10 is set only once the pointer leaves it: y 190 gives (212 - 190) / 2 = 11.
    Move({232, 190});  // band 10 is left to the right at y 190
    EXPECT_EQ(Sent(), std::vector<std::string>{BandFrame('1', 10, 11)});
    // Moving back over bands already left does not set them again.
    Move({130, 100});  // back to the left: nothing
    Release({130, 100});
    EXPECT_TRUE(Sent().empty());
    // Ctrl need not stay held, and the drawing never selects a band.
    EXPECT_FALSE(Shown(IdcGeqSelectedTrack));
}

TEST_F(GeqPageTest, CtrlDrawingStartsEachBandWhereThePointerLastWas)
{
    Flat();
    Press({100, 120}, Qt::ControlModifier);  // band 3
    // The line from (100,120) to (129,200) sets bands 3 and 4. Band 5 is where the pointer now
    // rests.
    Move({129, 200});                        // into band 5: bands 3 and 4 set
    // The next segment starts from the last pointer point, so band 5 gets y 200 and gain 6.
    Move({146, 200});                        // out of band 5 at the same height
    Release({146, 200});
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{BandFrame('1', 3, 46), BandFrame('1', 4, 26), BandFrame('1', 5, 6)}));
}

TEST_F(GeqPageTest, ArrowKeysInABandEditStepThatBand)
{
    Flat();
    GainEdit(20)->setFocus(Qt::MouseFocusReason);
    // Each arrow key steps the focused band's gain by one and sends a frame. Up, up, down leaves
    // gain 25, top 154, 0.5 dB.
    testinput::Key(GainEdit(20), Qt::Key_Up);
    testinput::Key(GainEdit(20), Qt::Key_Up);
    testinput::Key(GainEdit(20), Qt::Key_Down);
    EXPECT_EQ(Rec().geqGain[20][0], 25);
    EXPECT_EQ(KnobTop(20), 154);
    EXPECT_EQ(Text(GainEdit(20)), "   0.5");
    EXPECT_EQ(Sent(), (std::vector<std::string>{BandFrame('1', 20, 25), BandFrame('1', 20, 26),
                                                BandFrame('1', 20, 25)}));
}

TEST_F(GeqPageTest, TypedBandGains)
{
    struct Case {
        const char* typed;
        int gain;          // -1: refused
        const char* shown;
    };
    // Typed dB values round to the byte and clamp to ±12: 3 → 30, 12.5 → 48, -13 → 0, -0.3 → 23
    // (-0.5). Text with units, letters or nothing at all is refused with a box and reverts to the
    // shown value.
    const Case cases[] = {
        {"3", 30, "   3.0"}, {"12.5", 48, "  12.0"}, {"-13", 0, " -12.0"}, {"-0.3", 23, " - 0.5"},
        {"3dB", -1, "   0.0"}, {"abc", -1, "   0.0"}, {"", -1, "   0.0"},
    };
    for (const Case& c : cases) {
        Flat();
        boxes.Clear();
        boxes.Answer(platform::IdOk);
        Type(GainEdit(7), c.typed);
        EXPECT_FALSE(GainEdit(7)->isReadOnly()) << c.typed;  // the focused band is selected
        // The value is committed when focus leaves the edit with Tab.
        testinput::Key(GainEdit(7), Qt::Key_Tab);
        EXPECT_EQ(Text(GainEdit(7)), c.shown) << c.typed;
        if (c.gain < 0) {
            // After a refusal the focus goes back to the edit, and neither the record nor the
            // device changes.
            EXPECT_EQ(QApplication::focusWidget(), GainEdit(7)) << c.typed;
            ASSERT_EQ(boxes.Shown().size(), 1u) << c.typed;
            EXPECT_EQ(boxes.Shown()[0].text, "Please enter a number.");
            EXPECT_EQ(Rec().geqGain[7][0], 24);
            EXPECT_TRUE(Sent().empty()) << c.typed;
            continue;
        }
        EXPECT_TRUE(boxes.Shown().empty()) << c.typed;
        EXPECT_EQ(Rec().geqGain[7][0], c.gain) << c.typed;
        EXPECT_EQ(KnobTop(7), 204 - 2 * c.gain) << c.typed;
        EXPECT_EQ(Sent(), std::vector<std::string>{BandFrame('1', 7, c.gain)}) << c.typed;
        // Tab moved on to band 8: band 7 shows unselected, read-only again.
        EXPECT_EQ(QApplication::focusWidget(), GainEdit(8)) << c.typed;
        EXPECT_TRUE(GainEdit(7)->isReadOnly()) << c.typed;
        EXPECT_TRUE(Shown(IdcGeqTrack(7))) << c.typed;
    }
}

TEST_F(GeqPageTest, EveryChangeGoesToTheLinkedInputsWithChannelZero)
{
    struct Case {
        int tab;
        std::uint8_t link;
        char channel;
    };
    // Unlinked, frames carry channel '1' or '2' by tab and change only that input. Linked, they
    // carry '0' and write the same value into both inputs.
    for (const Case& c : {Case{1, 0, '1'}, Case{2, 0, '2'}, Case{1, 1, '0'}, Case{2, 1, '0'}}) {
        Flat(c.tab, c.link);
        const int in = c.tab - 1;
        const int other = 1 - in;
        GainEdit(2)->setFocus(Qt::MouseFocusReason);
        testinput::Key(GainEdit(2), Qt::Key_Up);
        Type(LevelEdit(), "-10");
        testinput::Key(LevelEdit(), Qt::Key_Return);
        Button(IdcGeqOnOff)->click();
        char onOff[32];
        // The on/off frame has the channel character inserted into a fixed pattern.
        std::snprintf(onOff, sizeof onOff, "(01$014%c000(01ME", c.channel);
        EXPECT_EQ(Sent(), (std::vector<std::string>{BandFrame(c.channel, 2, 25), LevelFrame(c.channel, 161), onOff}))
            << c.tab << int(c.link);
        EXPECT_EQ(Rec().geqGain[2][in], 25);
        EXPECT_EQ(Rec().geqLevel[in], 161);
        EXPECT_EQ(Rec().geqOn[in], 0);
        EXPECT_EQ(Button(IdcGeqOnOff)->text().toStdString(), "OFF");
        // The other input shows whether the change was mirrored: it is mirrored only when link is
        // on.
        EXPECT_EQ(Rec().geqGain[2][other], c.link ? 25 : 24) << c.tab << int(c.link);
        EXPECT_EQ(Rec().geqLevel[other], c.link ? 161 : 181) << c.tab << int(c.link);
        EXPECT_EQ(Rec().geqOn[other], c.link ? 0 : 1) << c.tab << int(c.link);
    }
}

// Level fader: knob top 253 - level, 261 at -Inf; level 1 at top 252.
TEST_F(GeqPageTest, LevelFaderReachesTheTopAndJumpsToAndFromMinusInf)
{
    struct Case {
        const char* name;
        int start;
        bool knob;    // press on the knob and drag, else hold the track
        int pressY;
        int toY;      // drag target, or the held pointer
        int level;
    };
    // The knob keeps the row where it was grabbed, and level = 253 - top, clamped to 1..205, with
    // top 253 meaning 0 (-Inf, drawn at 261). For example, start 100 (top 153) grabbed at 160 is 7
    // rows in; moving to 131 gives top 124 and level 129.
    const Case cases[] = {
        {"drag to the top", 181, true, 80, 0, 205},
        {"drag an odd distance", 100, true, 160, 131, 129},
        {"drag one row below level 1", 1, true, 256, 257, 0},
        {"drag to level 1", 0, true, 265, 256, 1},
        {"hold below level 1", 1, false, 275, 275, 0},
        {"hold above -Inf", 0, false, 200, 260, 1},
        {"hold below level 2", 2, false, 275, 275, 0},
    };
    for (const Case& c : cases) {
        Flat();
        // The start level is written after Flat and shown again, so the fader is built at that
        // level.
        Rec().geqLevel[0] = std::uint8_t(c.start);
        Show(1);
        Press({630, c.pressY});
        Move({630, c.toY});
        clock.advance(3000);
        Release({630, c.toY});
        EXPECT_EQ(Rec().geqLevel[0], c.level) << c.name;
        EXPECT_EQ(LevelKnobTop(), c.level == 0 ? 261 : 253 - c.level) << c.name;
        const std::vector<std::string> sent = Sent();
        ASSERT_FALSE(sent.empty()) << c.name;
        EXPECT_EQ(sent.back(), LevelFrame('1', c.level)) << c.name;
    }
}

TEST_F(GeqPageTest, LevelHoldStepsOnItsOwnTimers)
{
    Flat();
    Rec().geqLevel[0] = 2;
    Show(1);
    // The pointer is below the knob, so the press steps from 2 to 1 at once on the level's own
    // timer.
    Press({630, 275});
    EXPECT_EQ(Rec().geqLevel[0], 1);
    EXPECT_TRUE(Page().IsTimerRunning(CGeqPage::TimerLevelFirst));
    // The level's first timed step comes 250 ms after the press, reaching -Inf. It then stays
    // there because nothing lies below 0.
    clock.advance(249);
    EXPECT_EQ(Rec().geqLevel[0], 1);
    clock.advance(1);
    EXPECT_EQ(Rec().geqLevel[0], 0);
    clock.advance(500);  // stays at -Inf with the pointer below
    EXPECT_EQ(LevelKnobTop(), 261);
    Release({630, 275});
    EXPECT_FALSE(Page().IsTimerRunning(CGeqPage::TimerLevelRepeat));
    EXPECT_EQ(Sent(), (std::vector<std::string>{LevelFrame('1', 1), LevelFrame('1', 0)}));
    EXPECT_EQ(Text(LevelEdit()), " -Inf dB");
}

TEST_F(GeqPageTest, PeqCompModeWarnsOnFadersAndButtonsAndChangesNothing)
{
    Flat();
    Rec().eqMode = 1;
    Show(1);
    // A full copy is kept so that the end of the test can prove the record came through every
    // attempt unchanged.
    const ProgramRecord before = Rec();
    boxes.AnswerAllWith(platform::IdOk);
    struct Case {
        const char* name;
        QPoint at;
        bool warns;
    };
    // In PEQ+COMP mode, a press on any band or level knob or track shows one warning and changes
    // nothing; a press on the background shows none.
    for (const Case& c : {Case{"band knob", KnobCentre(3), true}, Case{"band track", {TrackX(10), 110}, true},
                          Case{"level knob", LevelKnobCentre(), true}, Case{"level track", {630, 250}, true},
                          Case{"background", {600, 45}, false}}) {
        boxes.Clear();
        Press(c.at, Qt::NoModifier);
        Move(c.at - QPoint(0, 30));
        clock.advance(1000);
        Release(c.at);
        ASSERT_EQ(boxes.Shown().size(), c.warns ? 1u : 0u) << c.name;
        if (c.warns) {
            EXPECT_EQ(boxes.Shown()[0].text, EqModeWarning) << c.name;
            EXPECT_EQ(boxes.Shown()[0].caption, "EQ Mode Warning") << c.name;
        }
    }
    boxes.Clear();
    // The on/off and link clicks, and focusing the level edit, each warn once and are undone,
    // which makes three warnings in all.
    Button(IdcGeqOnOff)->click();
    EXPECT_TRUE(Button(IdcGeqOnOff)->isChecked());
    EXPECT_EQ(Button(IdcGeqOnOff)->text().toStdString(), "ON");
    Button(IdcGeqChLink)->click();
    EXPECT_FALSE(Button(IdcGeqChLink)->isChecked());
    LevelEdit()->setFocus(Qt::MouseFocusReason);
    EXPECT_NE(QApplication::focusWidget(), LevelEdit());
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{EqModeWarning, EqModeWarning, EqModeWarning}));

    // No band can be selected, so nothing can be typed; keys and double
    // clicks do nothing and warn of nothing.
    boxes.Clear();
    // The gain edit takes focus but stays read-only because no band can be selected. Arrow keys
    // and the double click after it act on nothing.
    GainEdit(4)->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(GainEdit(4)->isReadOnly());
    testinput::Key(GainEdit(4), Qt::Key_Up);
    DoubleClick({TrackX(4), 110});
    Release({TrackX(4), 110});
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(before == Rec());
}

TEST_F(GeqPageTest, AFrequencyLabelSelectsItsBandAndOpensNoMenu)
{
    Flat();
    CFocusEdit& label = Page().m_freqEdit[12];
    const QPoint at(label.width() / 2, label.height() / 2);
    // A right press on a frequency label selects that band. The context-menu event sent after it
    // must open no popup.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(at), QPointF(label.mapToGlobal(at)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &right);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, label.mapToGlobal(at));
    QApplication::sendEvent(&label, &menu);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), GainEdit(12));
    EXPECT_EQ(Page().m_selectedBand, 12);
    EXPECT_FALSE(GainEdit(12)->isReadOnly());
    // The selected band is marked by moving the selected-track item over its track rectangle and
    // hiding the normal track.
    EXPECT_TRUE(Shown(IdcGeqSelectedTrack));
    EXPECT_EQ(Page().GetDlgItem(IdcGeqSelectedTrack)->geometry(), Page().m_trackRect[12]);
    EXPECT_FALSE(Shown(IdcGeqTrack(12)));

    // A left click on another label moves the selection.
    const QPoint label3 = Page().m_freqEdit[3].geometry().center();
    // A left click on another label moves the selection. The old band's track is shown again and
    // its edit becomes read-only.
    Press(label3);
    Release(label3);
    EXPECT_EQ(QApplication::focusWidget(), GainEdit(3));
    EXPECT_TRUE(Shown(IdcGeqTrack(12)));
    EXPECT_TRUE(GainEdit(12)->isReadOnly());
    EXPECT_EQ(Page().GetDlgItem(IdcGeqSelectedTrack)->geometry(), Page().m_trackRect[3]);
}

TEST_F(GeqPageTest, APressWhoseCommitIsRefusedStartsNoDrag)
{
    Flat();
    boxes.AnswerAllWith(platform::IdOk);
    // The invalid text is still in the edit when the knob is pressed. The press first tries to
    // commit it; the refusal shows a box and no drag starts.
    Type(GainEdit(3), "abc");
    const int x = KnobCentre(8).x();
    Press({x, 164});
    Move({x, 120});
    Release({x, 120});
    // The refusal gave focus back to band 3's edit, so typing again sets up the same refused
    // commit for the track hold.
    Type(GainEdit(3), "abc");  // the refused edit had the focus back
    Press({TrackX(8), 110});
    clock.advance(1000);
    Release({TrackX(8), 110});
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Please enter a number.", "Please enter a number."}));
    EXPECT_EQ(Rec().geqGain[8][0], 24);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(QApplication::focusWidget(), GainEdit(3));
}

TEST_F(GeqPageTest, DisconnectedChangesTheRecordAndSendsNothing)
{
    Flat();
    // With no device connected, changes still go into the record but no frames are sent.
    g_connectedId = 0;
    Press({TrackX(0), 110});
    Release({TrackX(0), 110});
    Button(IdcGeqOnOff)->click();
    EXPECT_EQ(Rec().geqGain[0][0], 25);
    EXPECT_EQ(Rec().geqOn[0], 0);
    EXPECT_TRUE(Sent().empty());
}

// The grabbed page: each knob's centre line (rows 7-8 of the cap) on the
// row its gain gives, and the OVER lamp as the level data says.
TEST_F(GeqPageTest, PictureShowsTheKnobsAtTheirGainsAndTheOverLamp)
{
    ProgramRecord& rec = Rec();
    rec.eqMode = 0;
    rec.geqLink = 0;
    for (int b = 0; b < 31; ++b)
        rec.geqGain[b][1] = std::uint8_t((b * 7) % 49);
    struct Case {
        int over;
        bool lit;
    };
    // An over value of 126 lights the lamp and 125 leaves it dark.
    for (const Case& c : {Case{126, true}, Case{125, false}}) {
        g_levels.geqOver[1] = std::uint8_t(c.over);
        Show(2);
        const QImage picture = Page().grab().toImage();
        for (int b = 0; b < 31; ++b) {
            // Rows 7 and 8 below the knob's top are its white centre line. The rows two above the
            // top and 17 below it must not be white, which places the whole cap at its gain's
            // height.
            const int top = 204 - 2 * ((b * 7) % 49);
            const int x = 43 + 17 * b + 7;
            EXPECT_EQ(picture.pixelColor(x, top + 7), QColor(Qt::white)) << b;
            EXPECT_EQ(picture.pixelColor(x, top + 8), QColor(Qt::white)) << b;
            EXPECT_NE(picture.pixelColor(x, top - 2), QColor(Qt::white)) << b;
            EXPECT_NE(picture.pixelColor(x, top + 17), QColor(Qt::white)) << b;
        }
        EXPECT_EQ(Shown(IdcGeqOverLit), c.lit) << c.over;
        EXPECT_EQ(Shown(IdcGeqOverUnlit), !c.lit) << c.over;
        const QColor lamp = picture.pixelColor(533, 25);
        EXPECT_EQ(lamp.red() > 180 && lamp.green() < 90, c.lit) << c.over << " " << lamp.name().toStdString();
    }
    // New level data while the page is shown switches the lamp.
    g_levels.geqOver[1] = 127;
    // UpdateOverLamp reads the level data again without rebuilding the page.
    Page().UpdateOverLamp();
    EXPECT_TRUE(Shown(IdcGeqOverLit));
}

} // namespace
