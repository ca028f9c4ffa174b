// The PEQ page driven as a user would, with what reaches the unit.
#include "tests/app/PeqPageFixture.h"

#include "core/ControllerApp.h"
#include "core/kvd/LevelData.h"
#include "core/kvd/ValueTables.h"
#include "platform/Drawing.h"
#include "resources/EqDialogTemplates.h"

#include <functional>

using namespace resources;

namespace {

// The casts keep only the low byte, so tests can store values past the tables, such as frequency
// 200 or gain 250.
EqBand Peq(EqType type, int frequency, int gain, int q = 46)
{
    return EqBand{type, std::uint8_t(frequency), std::uint8_t(gain), std::uint8_t(q)};
}

class PeqPageTest : public PeqPageFixture {
protected:
    bool Enabled(int id) { return Page().GetDlgItem(id)->isEnabled(); }
    QAbstractButton* OffButton(int b) { return Button(IdcPeqBandOff0 + b); }
    // Band button b shows icon id.
    bool BandIconIs(int b, int id)
    {
        const QImage want = platform::LoadImageResource(id);
        const QImage shown = Button(IdcPeqBand0 + b)->icon().pixmap(want.size()).toImage();
        return !want.isNull()
               && shown.convertToFormat(QImage::Format_ARGB32) == want.convertToFormat(QImage::Format_ARGB32);
    }
};

TEST_F(PeqPageTest, OpensWithNoBandSelectedAndNoFocus)
{
    // Band 2 gets a type while band 3 keeps its setup value. peqLevel 181 is what the level edit
    // should show.
    Band(2, 0) = Peq(EqTypePeaking, 40, 30);
    Rec().peqOn[0] = 1;
    Rec().peqLevel[0] = 181;
    ShowTab(3);
    // Opening selects nothing: no band, no combo entry, and the band value controls stay disabled
    // until a band is chosen.
    EXPECT_EQ(Page().m_shownInput, 0u);
    EXPECT_EQ(Page().m_selectedBand, -1);
    EXPECT_EQ(Combo()->currentIndex(), -1);
    for (int id : {IdcPeqType, IdcPeqFrequencyEdit, IdcPeqQEdit, IdcPeqGainEdit, IdcPeqFrequencySpin})
        EXPECT_FALSE(Enabled(id)) << id;
    // A band with a type shows its Off button checked and labelled "ON". Band 3 shows "OFF" and is
    // disabled, having no kept type to return to.
    EXPECT_TRUE(OffButton(2)->isChecked());
    EXPECT_EQ(OffButton(2)->text(), "ON");
    EXPECT_TRUE(Enabled(IdcPeqBandOff0 + 2));
    EXPECT_FALSE(OffButton(3)->isChecked());
    EXPECT_EQ(OffButton(3)->text(), "OFF");
    EXPECT_FALSE(Enabled(IdcPeqBandOff0 + 3));
    EXPECT_EQ(Button(IdcPeqOnOff)->text(), "ON");
    EXPECT_EQ(Text(IdcPeqLevelEdit), Page().FormatValue("%sdB", LevelText(181)));
    EXPECT_EQ(Page().GetDlgItem(IdcPeqGraph)->geometry(), QRect(5, 35, 435, 241));
    // Opening leaves the keyboard focus outside the page.
    QWidget* focus = QApplication::focusWidget();
    EXPECT_FALSE(focus && Page().isAncestorOf(focus));

    // In GEQ mode opening the tab warns of nothing.
    Rec().eqMode = 0;
    // Switching to IN-2 in GEQ mode rebuilds the page for input 1 without showing any box.
    ShowTab(4);
    EXPECT_EQ(Page().m_shownInput, 1u);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(PeqPageTest, SelectingShowsTheBandAndSelectingAgainDeselects)
{
    Band(4, 0) = Peq(EqTypeBandpass, 69, 30, 50);
    ShowTab(3);
    // Selecting fills the combo, the frequency edit and the Q edit from the record.
    SelectBand(4);
    EXPECT_EQ(Page().m_selectedBand, 4);
    EXPECT_EQ(Combo()->currentIndex(), EqTypeBandpass);
    EXPECT_EQ(Text(IdcPeqFrequencyEdit), Page().FormatValue("%sHz", FrequencyText(69)));
    EXPECT_EQ(Text(IdcPeqQEdit), QText(50));
    // A bandpass has no level.
    EXPECT_TRUE(Enabled(IdcPeqQSpin));
    // A bandpass has no gain, so its edit is disabled and empty while the Q spin stays enabled.
    EXPECT_FALSE(Enabled(IdcPeqGainEdit));
    EXPECT_EQ(Text(IdcPeqGainEdit), "");

    // A second click on the selected band clears the selection and every value field, and sends
    // nothing.
    SelectBand(4);
    EXPECT_EQ(Page().m_selectedBand, -1);
    EXPECT_FALSE(Button(IdcPeqBand0 + 4)->isChecked());
    EXPECT_EQ(Combo()->currentIndex(), -1);
    EXPECT_EQ(Text(IdcPeqFrequencyEdit), "");
    EXPECT_FALSE(Enabled(IdcPeqType));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PeqPageTest, TypeChangeSendsTheWholeBand)
{
    struct Case {
        const char* name;
        EqBand before;
        EqType type;
        EqBand after;
        const char* frame;
    };
    // Each change sends the whole band in one frame: "021", channel 1, band 06, then type,
    // frequency, gain and q as three digits each. For example, Lo-Shelf at 12 gives
    // "021106004012030020".
    const Case cases[] = {
        {"Lo-Shelf raises the frequency to 12", Peq(EqTypePeaking, 5, 30, 20), EqTypeLoShelf,
         Peq(EqTypeLoShelf, 12, 30, 20), "021106004012030020"},
        {"Hi-Shelf lowers the frequency to 110", Peq(EqTypePeaking, 115, 30, 20), EqTypeHiShelf,
         Peq(EqTypeHiShelf, 110, 30, 20), "021106003110030020"},
        {"Notch keeps the values", Peq(EqTypeHiShelf, 100, 10, 60), EqTypeNotch, Peq(EqTypeNotch, 100, 10, 60),
         "021106005100010060"},
        {"Off resets to 1 kHz, 0 dB, q 46", Peq(EqTypePeaking, 5, 30, 20), EqTypeOff, NeutralBand,
         "021106000069024046"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Band(6, 0) = c.before;
        // A kept type is planted before each case; any type change drops it back to 0.
        g_offButtonMemory.peqBand[6][0].type = EqTypeBandpass;
        ShowTab(3);
        SelectBand(6);
        ChooseType(c.type);
        EXPECT_EQ(Band(6, 0), c.after);
        EXPECT_EQ(g_offButtonMemory.peqBand[6][0].type, 0);
        EXPECT_EQ(Sent(), std::vector<std::string>{Frame(c.frame)});
        EXPECT_EQ(OffButton(6)->isChecked(), c.type != EqTypeOff);
        EXPECT_EQ(Enabled(IdcPeqBandOff0 + 6), c.type != EqTypeOff);
        // The band icon switches between one set for bands with a type and another set for bands
        // that are Off.
        EXPECT_TRUE(BandIconIs(6, c.type != EqTypeOff ? 383 + 6 : 394 + 6));
    }
    // Choosing the type it has changes and sends nothing.
    ChooseType(EqTypeOff);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PeqPageTest, LinkedTypeChangeCopiesTheBandAndSendsChannelZero)
{
    Rec().peqLink = 1;
    Band(0, 1) = Peq(EqTypePeaking, 50, 30);
    // On IN-2's page: Lo-Shelf keeps IN-2's frequency 50 and gain 30, while q 46 is Peq's default.
    // IN-1 receives a full copy, and the frame uses channel 0.
    Band(0, 0) = Peq(EqTypeNotch, 90, 10);
    ShowTab(4);
    SelectBand(0);
    ChooseType(EqTypeLoShelf);
    EXPECT_EQ(Band(0, 0), Peq(EqTypeLoShelf, 50, 30));
    EXPECT_EQ(Band(0, 1), Band(0, 0));
    EXPECT_EQ(Sent(), std::vector<std::string>{Frame("021000004050030046")});
}

TEST_F(PeqPageTest, OffButtonSwitchesTheBandOffAndOnAgain)
{
    Band(1, 0) = Peq(EqTypePeaking, 40, 30, 20);
    ShowTab(3);
    SelectBand(1);
    // The Off button sets only the type to Off, keeps frequency, gain and q, moves Peaking into
    // the memory, and deselects the band.
    Click(IdcPeqBandOff0 + 1);
    EXPECT_EQ(Band(1, 0), Peq(EqTypeOff, 40, 30, 20));
    EXPECT_EQ(g_offButtonMemory.peqBand[1][0].type, EqTypePeaking);
    EXPECT_EQ(OffButton(1)->text(), "OFF");
    EXPECT_TRUE(Enabled(IdcPeqBandOff0 + 1));  // it still holds a type
    EXPECT_EQ(Page().m_selectedBand, -1);
    EXPECT_EQ(Sent(), std::vector<std::string>{Frame("021101000040030020")});

    // A second click restores the kept type from memory, clears the memory and sends the band
    // again.
    Click(IdcPeqBandOff0 + 1);
    EXPECT_EQ(Band(1, 0), Peq(EqTypePeaking, 40, 30, 20));
    EXPECT_EQ(g_offButtonMemory.peqBand[1][0].type, 0);
    EXPECT_EQ(OffButton(1)->text(), "ON");
    EXPECT_EQ(Sent(), std::vector<std::string>{Frame("021101001040030020")});

    // Selecting a band held off switches it on.
    Click(IdcPeqBandOff0 + 1);
    Sent();
    // Selecting a held-off band switches it back on exactly as its Off button would, including the
    // frame.
    SelectBand(1);
    EXPECT_EQ(Band(1, 0).type, EqTypePeaking);
    EXPECT_TRUE(OffButton(1)->isChecked());
    EXPECT_EQ(Combo()->currentIndex(), EqTypePeaking);
    EXPECT_EQ(Sent(), std::vector<std::string>{Frame("021101001040030020")});
}

TEST_F(PeqPageTest, SelectingABandGivenATypeAgainDropsItsStaleKeptType)
{
    // IN-1's band 2 is held off; a link copy from IN-2 has given it a type since.
    g_offButtonMemory.peqBand[2][0].type = EqTypeNotch;
    Band(2, 0) = Peq(EqTypeHiShelf, 80, 40);
    ShowTab(3);
    // The record's Hi-Shelf wins over the stale kept Notch. Only the memory is cleared, and
    // nothing is sent because the band did not change.
    SelectBand(2);
    EXPECT_EQ(Band(2, 0), Peq(EqTypeHiShelf, 80, 40));
    EXPECT_EQ(g_offButtonMemory.peqBand[2][0].type, 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PeqPageTest, SpinsStepWithinTheTypesLimitsAndSendOnlyChanges)
{
    struct Case {
        const char* name;
        EqBand band;
        int spin;
        int delta;
        const char* frame;  // null: at the limit, nothing sent
    };
    const Case cases[] = {
        {"frequency up", Peq(EqTypePeaking, 69, 24), IdcPeqFrequencySpin, +1, "022103070"},
        {"Hi-Shelf stops at 110", Peq(EqTypeHiShelf, 110, 24), IdcPeqFrequencySpin, +1, nullptr},
        {"Lo-Shelf stops at 12", Peq(EqTypeLoShelf, 12, 24), IdcPeqFrequencySpin, -1, nullptr},
        {"Peaking stops at 121", Peq(EqTypePeaking, 121, 24), IdcPeqFrequencySpin, +1, nullptr},
        {"Q down", Peq(EqTypeNotch, 69, 24, 46), IdcPeqQSpin, -1, "024103045"},
        {"Q stops at 72", Peq(EqTypeNotch, 69, 24, 72), IdcPeqQSpin, +1, nullptr},
        {"level down", Peq(EqTypeLoShelf, 69, 24), IdcPeqGainSpin, -1, "023103023"},
        {"level stops at 0", Peq(EqTypePeaking, 69, 0), IdcPeqGainSpin, -1, nullptr},
        {"level past the table steps from the shown +12 dB", Peq(EqTypePeaking, 69, 200), IdcPeqGainSpin, -1,
         "023103047"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Band(3, 0) = c.band;
        ShowTab(3);
        SelectBand(3);
        Spin(c.spin, c.delta);
        // A step sends only the changed value: "022" for frequency, "023" for gain and "024" for
        // q, then channel, band and three digits. A gain stored as 200 shows as +12 dB (48), so
        // one step down sends 47.
        EXPECT_EQ(Sent(), c.frame ? std::vector<std::string>{Frame(c.frame)} : std::vector<std::string>{});
    }
}

TEST_F(PeqPageTest, QSpinOnInTwoSendsItsChannelOrZeroWhenLinked)
{
    // Unlinked, IN-2 sends channel 2 and leaves IN-1 alone. Linked, it sends channel 0 and copies
    // q 41 to IN-1.
    for (int linked : {0, 1}) {
        SCOPED_TRACE(linked ? "linked" : "not linked");
        Rec().peqLink = std::uint8_t(linked);
        Band(3, 0) = Band(3, 1) = Peq(EqTypePeaking, 69, 24, 40);
        ShowTab(4);
        SelectBand(3);
        Spin(IdcPeqQSpin, +1);
        EXPECT_EQ(Sent(), std::vector<std::string>{Frame(linked ? "024003041" : "024203041")});
        EXPECT_EQ(Band(3, 1).q, 41);
        EXPECT_EQ(Band(3, 0).q, linked ? 41 : 40);
        EXPECT_EQ(Text(IdcPeqQEdit), QText(41));
    }
}

TEST_F(PeqPageTest, GeqModeWarnsForEveryChangeButTheTypedBandValues)
{
    Band(0, 0) = Peq(EqTypePeaking, 69, 24);
    Rec().peqOn[0] = 1;
    Rec().eqMode = 0;
    ShowTab(3);
    SelectBand(0);  // selecting is allowed
    EXPECT_EQ(Page().m_selectedBand, 0);
    // Every warning box is answered with OK in advance.
    boxes.AnswerAllWith(platform::IdOk);
    // A copy kept to prove below that no refused change touched the record.
    const ProgramRecord before = Rec();

    // Each attempt is refused: the buttons spring back, the combo returns to Peaking, the link
    // stays off, and the edit and combo do not take the focus.
    Click(IdcPeqBandOff0);
    EXPECT_TRUE(OffButton(0)->isChecked());
    ChooseType(EqTypeNotch);
    EXPECT_EQ(Combo()->currentIndex(), EqTypePeaking);
    Click(IdcPeqOnOff);
    EXPECT_TRUE(Button(IdcPeqOnOff)->isChecked());
    Spin(IdcPeqFrequencySpin, +1);
    Click(IdcPeqChLink);
    EXPECT_FALSE(Button(IdcPeqChLink)->isChecked());
    testinput::Press(&Page(), QPoint(630, 150));  // the level fader
    testinput::Release(&Page(), QPoint(630, 150));
    Edit(IdcPeqLevelEdit)->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(Edit(IdcPeqLevelEdit)->hasFocus());
    Combo()->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(Combo()->hasFocus());
    // Eight identical warning boxes for the eight attempts above, each an OK box with the
    // exclamation icon.
    ASSERT_EQ(boxes.Shown().size(), 8u);
    for (const auto& box : boxes.Shown()) {
        EXPECT_EQ(box.text, "Now GEQ mode.");
        EXPECT_EQ(box.caption, "EQ Mode Warning");
        EXPECT_EQ(box.type, platform::MbOk | platform::MbIconExclamation);
    }
    EXPECT_TRUE(Rec() == before);
    EXPECT_TRUE(Sent().empty());

    // Typed band values go in all the same.
    boxes.Clear();
    // A typed band value skips the warning: "2k" stores frequency index 81 and sends the whole
    // band.
    TypeAndLeave(IdcPeqFrequencyEdit, "2k");
    EXPECT_EQ(Band(0, 0).frequency, 81);
    EXPECT_EQ(Sent(), std::vector<std::string>{Frame("021100001081024046")});
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(PeqPageTest, TypedBandValuesSendTheWholeBandWhenChanged)
{
    Band(7, 0) = Peq(EqTypeHiShelf, 100, 24);
    ShowTab(3);
    SelectBand(7);
    // "20k" lies above the Hi-Shelf limit, so it is cut to 110 and the edit shows the cut value.
    TypeAndLeave(IdcPeqFrequencyEdit, "20k");  // past the Hi-Shelf limit
    EXPECT_EQ(Band(7, 0).frequency, 110);
    EXPECT_EQ(Text(IdcPeqFrequencyEdit), Page().FormatValue("%sHz", FrequencyText(110)));
    // "3" stores gain 30. "3.0dB" parses to the same value, so only two frames go out in all.
    TypeAndLeave(IdcPeqGainEdit, "3");
    EXPECT_EQ(Band(7, 0).gain, 30);
    TypeAndLeave(IdcPeqGainEdit, "3.0dB");  // the same again
    EXPECT_EQ(Sent(), (std::vector<std::string>{Frame("021107003110024046"), Frame("021107003110030046")}));

    // Pre-answers the error box. "abc" is rejected, the edit shows the stored frequency again, and
    // nothing is sent.
    boxes.Answer(platform::IdOk);
    TypeAndLeave(IdcPeqFrequencyEdit, "abc");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Please enter a number.");
    EXPECT_EQ(Band(7, 0).frequency, 110);
    EXPECT_EQ(Text(IdcPeqFrequencyEdit), Page().FormatValue("%sHz", FrequencyText(110)));
    EXPECT_TRUE(Sent().empty());
}

// A stored band past its tables (from a file or a unit) through each path
// that sends the whole band: what reaches the unit is inside the tables,
// the record holds the same, and the page shows it.
TEST_F(PeqPageTest, StoredBytesPastTheTablesNeverReachTheUnit)
{
    struct Case {
        const char* name;
        EqBand stored;
        std::function<void()> act;
        std::vector<std::string> frames;
        EqBand after;
        int combo;  // -1: deselected
    };
    // choose makes one closure per case that picks the type when run. offTwice switches band 2 off
    // and then on again.
    const auto choose = [this](EqType type) { return [this, type] { ChooseType(type); }; };
    const auto offTwice = [this] {
        Click(IdcPeqBandOff0 + 2);
        Click(IdcPeqBandOff0 + 2);
    };
    // Values are cut to the type's limits before sending: frequency 0 goes out as 1, 200 as 121,
    // gain 60 and 200 as 48, q 90 as 72, and a Hi-Shelf at 115 or 121 as 110. The Off frame still
    // carries 121, and the cut happens when Hi-Shelf returns.
    const std::vector<Case> cases = {
        {"Hi-Shelf on frequency 0 (shown Off)", Peq(EqTypePeaking, 0, 30, 40), choose(EqTypeHiShelf),
         {Frame("021102003001030040")}, Peq(EqTypeHiShelf, 1, 30, 40), EqTypeHiShelf},
        {"Peaking on frequency 200 (shown Off)", Peq(EqTypePeaking, 200, 30, 40), choose(EqTypePeaking),
         {Frame("021102001121030040")}, Peq(EqTypePeaking, 121, 30, 40), EqTypePeaking},
        {"Notch on gain 60, q 90", Peq(EqTypePeaking, 69, 60, 90), choose(EqTypeNotch),
         {Frame("021102005069048072")}, Peq(EqTypeNotch, 69, 48, 72), EqTypeNotch},
        {"typed +12 dB over a stored 200", Peq(EqTypePeaking, 69, 200, 90),
         [this] { TypeAndLeave(IdcPeqGainEdit, "12"); }, {Frame("021102001069048072")},
         Peq(EqTypePeaking, 69, 48, 72), EqTypePeaking},
        {"typed +3 dB on a Hi-Shelf at 115", Peq(EqTypeHiShelf, 115, 24, 46),
         [this] { TypeAndLeave(IdcPeqGainEdit, "3"); }, {Frame("021102003110030046")},
         Peq(EqTypeHiShelf, 110, 30, 46), EqTypeHiShelf},
        {"Off and on again over gain 200", Peq(EqTypePeaking, 69, 200, 46), offTwice,
         {Frame("021102000069048046"), Frame("021102001069048046")}, Peq(EqTypePeaking, 69, 48, 46), -1},
        {"Off and on again of a Hi-Shelf at 121", Peq(EqTypeHiShelf, 121, 24, 46), offTwice,
         {Frame("021102000121024046"), Frame("021102003110024046")}, Peq(EqTypeHiShelf, 110, 24, 46), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Band(2, 0) = c.stored;
        ShowTab(3);
        SelectBand(2);
        c.act();
        EXPECT_EQ(Sent(), c.frames);
        EXPECT_EQ(Band(2, 0), c.after);
        // combo -1 marks the off-and-on cases, which end deselected, so no combo entry is checked
        // for them.
        if (c.combo >= 0) {
            EXPECT_EQ(Combo()->currentIndex(), c.combo);
        }
        EXPECT_TRUE(OffButton(2)->isChecked());
        EXPECT_EQ(OffButton(2)->text(), "ON");
        if (c.combo >= 0) {
            // The edits show the band as the unit has it, as a new page would.
            const auto edits = [this] {
                return std::vector<std::string>{Text(IdcPeqFrequencyEdit), Text(IdcPeqQEdit), Text(IdcPeqGainEdit)};
            };
            const std::vector<std::string> shown = edits();
            ShowTab(4);
            ShowTab(3);
            SelectBand(2);
            EXPECT_EQ(shown, edits());
        }
    }
    // The PEQ level likewise: +12 dB typed over a stored 250 is sent.
    Rec().peqLevel[0] = 250;
    ShowTab(3);
    EXPECT_EQ(Text(IdcPeqLevelEdit), Page().FormatValue("%sdB", LevelText(205)));
    TypeAndLeave(IdcPeqLevelEdit, "12");
    EXPECT_EQ(Sent(), std::vector<std::string>{Frame("0251205")});
    EXPECT_EQ(Rec().peqLevel[0], 205);
}

TEST_F(PeqPageTest, OnOffAndLevelFollowTheLink)
{
    Rec().peqLink = 1;
    Rec().peqOn[0] = Rec().peqOn[1] = 0;
    // On IN-2's page with the link on, the on/off button and the typed level change both inputs
    // and send channel 0 frames, "026" then "025".
    ShowTab(4);
    Click(IdcPeqOnOff);
    EXPECT_EQ(Button(IdcPeqOnOff)->text(), "ON");
    EXPECT_EQ(Rec().peqOn[0], 1);
    EXPECT_EQ(Rec().peqOn[1], 1);
    TypeAndLeave(IdcPeqLevelEdit, "-10");
    EXPECT_EQ(Rec().peqLevel[0], 161);
    EXPECT_EQ(Rec().peqLevel[1], 161);
    EXPECT_EQ(Sent(), (std::vector<std::string>{Frame("0260001"), Frame("0250161")}));
}

TEST_F(PeqPageTest, LevelFaderSnapsToMinusInfAndStepsBackToTheLowestStep)
{
    Rec().peqLevel[0] = 181;
    ShowTab(3);
    QWidget* knob = Page().GetDlgItem(IdcPeqKnob);
    // Level 181 (0.0 dB) puts the knob's top at 72.
    EXPECT_EQ(knob->geometry().top(), 72);  // 0.0 dB
    auto mouse = [&](QEvent::Type type, QPoint at) {
        testinput::Mouse(&Page(), type, at, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton);
    };

    // Dragged below the lowest step the knob snaps to -Inf.
    mouse(QEvent::MouseButtonPress, QPoint(630, 80));
    // The move to 250 sends level 11. Dragging past the lowest step snaps to -Inf, which is level
    // 0 with the knob top at 261.
    mouse(QEvent::MouseMove, QPoint(630, 250));
    mouse(QEvent::MouseMove, QPoint(630, 275));
    mouse(QEvent::MouseButtonRelease, QPoint(630, 275));
    EXPECT_EQ(Rec().peqLevel[0], 0);
    EXPECT_EQ(knob->geometry().top(), 261);
    EXPECT_EQ(Text(IdcPeqLevelEdit), Page().FormatValue("%sdB", LevelText(0)));
    EXPECT_EQ(Sent(), (std::vector<std::string>{Frame("0251011"), Frame("0251000")}));

    // A hold on the track just under the lowest step's centre keeps -Inf;
    // above it the first step up goes to the lowest step (-90.0 dB).
    mouse(QEvent::MouseButtonPress, QPoint(630, 263));
    mouse(QEvent::MouseButtonRelease, QPoint(630, 263));
    // A press just under the lowest step's centre keeps level 0.
    EXPECT_EQ(Rec().peqLevel[0], 0);
    mouse(QEvent::MouseButtonPress, QPoint(630, 120));
    // A higher press on the track steps at once to level 1 with the knob top at 252. Holding for
    // 250 ms more gives a second step, to 2.
    EXPECT_EQ(Rec().peqLevel[0], 1);
    EXPECT_EQ(knob->geometry().top(), 252);
    clock.advance(250);  // the second step, a pixel up
    mouse(QEvent::MouseButtonRelease, QPoint(630, 120));
    EXPECT_EQ(Rec().peqLevel[0], 2);
    EXPECT_EQ(Sent(), (std::vector<std::string>{Frame("0251001"), Frame("0251002")}));
}

TEST_F(PeqPageTest, LinkButtonAndEditMenuOpenThePeqLinkDialogs)
{
    std::vector<std::string> titles;
    // Answers every modal dialog: it records the title, picks the second radio where there is one,
    // then presses OK.
    platform::SetModalHandler([&](platform::Dialog& d) {
        titles.push_back(d.windowTitle().toStdString());
        if (auto* second = d.Item<QAbstractButton>(IdcLinkSecondRadio))
            second->click();
        d.Item<QAbstractButton>(platform::IdOk)->click();
    });
    Band(0, 1) = Peq(EqTypeNotch, 30, 24);
    Click(IdcPeqChLink);  // on IN-1's page, keeping IN-2's values
    // Lets the replaced page window go before the rebuilt one is checked.
    QApplication::processEvents();  // the old window goes now
    EXPECT_EQ(Rec().peqLink, 1);
    // IN-2's Notch at 30 is copied to IN-1, and the link frame "0202001" is sent.
    EXPECT_EQ(Band(0, 0), Peq(EqTypeNotch, 30, 24));
    EXPECT_EQ(Sent(), std::vector<std::string>{Frame("0202001")});
    ASSERT_TRUE(Page().IsWindowCreated());
    EXPECT_TRUE(Button(IdcPeqChLink)->isChecked());
    EXPECT_TRUE(OffButton(0)->isChecked());

    // Sets g_pMainDlg for the app's menu handlers and clears it when the scope ends.
    struct MainPointer {
        explicit MainPointer(CControllerDlg* dlg) { g_pMainDlg = dlg; }
        ~MainPointer() { g_pMainDlg = nullptr; }
    } mainPointer(main.get());
    CControllerApp app;
    // Turns the link off and then on through the app's menu handlers. The recorded titles show
    // which dialog each one opened.
    app.OnPeqLinkOff();
    EXPECT_EQ(Rec().peqLink, 0);
    app.OnPeqLinkOn();
    EXPECT_EQ(Rec().peqLink, 1);
    // Cleared so that later dialogs are not answered by this handler.
    platform::SetModalHandler(nullptr);
    EXPECT_EQ(titles, (std::vector<std::string>{"PEQ Link", "PEQ Link Off", "PEQ Link"}));
    EXPECT_EQ(Sent(), (std::vector<std::string>{Frame("0200000"), Frame("0202001")}));
}

TEST_F(PeqPageTest, OverLampFollowsTheShownInput)
{
    ShowTab(4);
    // Tab 4 shows IN-2, so peqOver[1] drives the lamp: 126 lights it and 125 does not, with IN-1's
    // value held at 0.
    for (int value : {125, 126}) {
        g_levels.peqOver[1] = std::uint8_t(value);
        g_levels.peqOver[0] = 0;
        Page().UpdateOverLamp();
        EXPECT_EQ(Page().GetDlgItem(IdcPeqOverLit)->isVisible(), value >= 126) << value;
        EXPECT_EQ(Page().GetDlgItem(IdcPeqOverUnlit)->isVisible(), value < 126) << value;
    }
    // Reset so later tests start from default level data.
    g_levels = LevelData{};
}

} // namespace
