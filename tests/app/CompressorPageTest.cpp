// The Compressor page in the real main window, driven as a user would, with
// the simulated unit behind the port.
#include "core/ControllerDlg.h"
#include "core/kvd/LevelData.h"
#include "core/kvd/Settings.h"
#include "controls/kvd/CompressorDrawing.h"
#include "core/kvd/ProgramRecord.h"
#include "core/kvd/ValueTables.h"
#include "pages/CompressorPage.h"
#include "platform/Controls.h"
#include "platform/SerialDevice.h"
#include "platform/Timers.h"
#include "resources/CompressorPageLayout.h"
#include "sim/Device.h"
#include "sim/SimSerialDevice.h"
#include "tests/app/PageTestHelpers.h"
#include "tests/platform/WidgetEvents.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <functional>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace resources;
using Frames = std::vector<std::string>;

namespace {

class CompressorPageTest : public testpages::PageFixture {
protected:
    void SetUp() override
    {
        // The default record is kept before the fixture switches to PEQ mode and INDIVIDUAL, the
        // state in which both inputs' controls accept input.
        PageFixture::SetUp();
        defaults = Rec();
        Rec().eqMode = 1;
        Rec().compLinkMode = CompLinkIndividual;
        Show();
    }

    // The tab built anew from the record.
    void Show()
    {
        // Leaving for the Block tab (14) and coming back to tab 5 rebuilds the Compressor page
        // from the record, even if it was already showing.
        main->SelectPage(14);
        main->SelectPage(5);
        ASSERT_TRUE(Page().IsWindowCreated());
        // Drops the frames sent while opening, so a later Sent() holds only what the test's own
        // actions sent.
        Sent();
    }

    CCompressorPage& Page() { return main->m_compressorPage; }
    static ProgramRecord& Rec() { return g_programs[0]; }
    QLineEdit* Edit(int id) { return Page().Item<QLineEdit>(id); }
    std::string Text(int id) { return Edit(id)->text().toStdString(); }
    QComboBox* Combo(int id) { return Page().Item<QComboBox>(id); }
    QAbstractButton* Button(int id) { return Page().Item<QAbstractButton>(id); }

    void Spin(int id, int delta)
    {
        auto* spin = Page().Item<platform::UpDownControl>(id);
        ASSERT_NE(spin, nullptr) << id;
        testinput::ClickArrow(spin, delta);
    }
    void Type(int id, const std::string& text) { testinput::TypeText(Edit(id), text); }
    void Enter(int id, const std::string& text)
    {
        Type(id, text);
        testinput::Key(Edit(id), Qt::Key_Return);
    }
    // The user picks an item of a drop list.
    void Choose(int id, int index)
    {
        QComboBox* box = Combo(id);
        // setCurrentIndex alone does not emit activated, so the signal is emitted here as a user's
        // choice would emit it. The page reacts to that signal.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    void PressPage(QPoint at) { testinput::Press(&Page(), at); }
    void MovePage(QPoint at) { testinput::Mouse(&Page(), QEvent::MouseMove, at, Qt::LeftButton); }
    void ReleasePage(QPoint at) { testinput::Release(&Page(), at); }
    // x 600 and 656 lie inside the two fader tracks (x 590-610 and 646-666), and +8 is the middle
    // of the 16-pixel-high knob.
    QPoint KnobCentre(int input) { return QPoint(input == 0 ? 600 : 656, Page().KnobTop(input) + 8); }
    bool Shown(int id) { return Page().GetDlgItem(id)->isVisible(); }

    std::vector<std::string> Boxes() { return boxes.Take(); }

    ProgramRecord defaults{};
};

const CompInputIds& In1 = CompInputs[0];
const CompInputIds& In2 = CompInputs[1];

TEST_F(CompressorPageTest, ShowsTheDefaultProgramAtItsPlaces)
{
    Rec() = defaults;
    Show();
    EXPECT_EQ(Combo(IdcCompLinkMode)->currentText().toStdString(), "LINK(STEREO)");
    EXPECT_EQ(Combo(IdcCompLinkMode)->count(), 4);
    EXPECT_TRUE(Shown(In1.numberLit));
    EXPECT_FALSE(Shown(In1.numberGrey));
    EXPECT_FALSE(Shown(In2.numberLit));
    EXPECT_TRUE(Shown(In2.numberGrey));
    for (const CompInputIds* in : {&In1, &In2}) {
        // in == &In2 turns the input into record index 0 or 1.
        EXPECT_EQ(Button(in->onOff)->text().toStdString(), Rec().compOn[in == &In2] == 1 ? "ON" : "OFF");
        EXPECT_EQ(Combo(in->sideEqType)->count(), 6);
    }
    Rec().compLinkMode = CompLinkIndividual;
    // Expected results: attack 59 shows 820 msec, threshold 40 shows -20 dBFS at 0.5 dB per step,
    // and ratio 100 shows Inf:1. Gain make 205 is 24 steps of 0.5 dB above 181, so it shows +12
    // dB, and its knob top is 251 - 205 = 46.
    Rec().attack[1] = 59;
    Rec().threshold[1] = 40;
    Rec().ratio[1] = 100;
    Rec().gainMake[1] = 205;
    Rec().sideEq[1] = EqBand{EqTypePeaking, 81, 30, 46};
    Show();
    EXPECT_EQ(Text(In2.edits[0]), "  820msec");
    EXPECT_EQ(Text(In2.edits[2]), "-20.0dBFS");
    EXPECT_EQ(Text(In2.edits[3]), " Inf:1");
    EXPECT_EQ(Text(In2.gainMakeEdit), " 12.0dB");
    EXPECT_EQ(Text(In2.sideEqEdits[0]), " 2.00kHz");
    EXPECT_EQ(Combo(In2.sideEqType)->currentText().toStdString(), "Peaking");
    EXPECT_EQ(Page().KnobTop(1), 46);

    // Places in page pixels.
    struct Place {
        int id;
        QRect rect;
    };
    for (const Place& p : {Place{In1.edits[2], {251, 101, 75, 24}}, Place{In2.spins[3], {490, 128, 18, 24}},
                           Place{In2.sideEqEdits[1], {414, 228, 71, 24}}, Place{In1.onOff, {271, 16, 55, 26}},
                           Place{In2.gainMakeEdit, {522, 135, 58, 20}}, Place{In1.track, {590, 2, 20, 281}},
                           Place{In2.track, {646, 2, 20, 281}}, Place{In2.knob, {649, 46, 14, 16}},
                           Place{1030, {614, 12, 32, 32}}, Place{1104, {614, 268, 32, 32}},
                           Place{IdcCompGraph, {32, 89, 150, 150}}, Place{IdcCompGraphFrame, {30, 87, 154, 154}},
                           Place{1024, {155, 244, 32, 32}}, Place{1029, {0, 217, 32, 32}},
                           Place{IdcCompReductionBar1, {77, 50, 100, 10}}, Place{IdcCompReductionBar2, {77, 67, 100, 10}},
                           Place{1039, {156, 65, 32, 32}}, Place{IdcCompGainCaption, {5, 50, 55, 16}},
                           Place{IdcCompReductionCaption, {5, 68, 55, 16}}})
        EXPECT_EQ(Page().GetDlgItem(p.id)->geometry(), p.rect) << p.id;
    EXPECT_EQ(Page().GetDlgItemText(IdcCompGainCaption), "Gain");
    EXPECT_EQ(Page().GetDlgItemText(IdcCompReductionCaption), "Reduction");
    QWidget* focus = QApplication::focusWidget();
    // Opening the page must not put the focus on any of its controls.
    EXPECT_FALSE(focus && Page().isAncestorOf(focus));
}

// A field of the compressor record of one input.
using FieldOf = std::uint8_t& (*)(int input);
// These accessors let one case table address the same field of either input.
std::uint8_t& AttackOf(int i) { return g_programs[0].attack[i]; }
std::uint8_t& ReleaseOf(int i) { return g_programs[0].release[i]; }
std::uint8_t& ThresholdOf(int i) { return g_programs[0].threshold[i]; }
std::uint8_t& RatioOf(int i) { return g_programs[0].ratio[i]; }
std::uint8_t& SideFrequencyOf(int i) { return g_programs[0].sideEq[i].frequency; }
std::uint8_t& SideQOf(int i) { return g_programs[0].sideEq[i].q; }
std::uint8_t& SideLevelOf(int i) { return g_programs[0].sideEq[i].gain; }

TEST_F(CompressorPageTest, SpinsStepWithTheirInputDigitAndSendOnlyChanges)
{
    struct Case {
        const char* name;
        int spin, edit;
        FieldOf field;
        int input, start, delta, expected;
        const char* text;   // null: not checked
        const char* frame;  // null: nothing sent
    };
    // Frames differ only in a field code, the input digit (1 or 2) and a three-digit value; for
    // example, input 1's attack at 11 ends in 321011. The threshold arrows are inverted: -1 raises
    // the byte from 0 to 1 (-0.5 dBFS), and +1 lowers it from 40 to 39. A spin that hits a limit
    // changes nothing and sends nothing, while the out-of-range attack 90 steps down to 60, the
    // top.
    const Case cases[] = {
        {"attack up", In1.spins[0], In1.edits[0], AttackOf, 0, 10, +1, 11, "0.082msec", "(01$0321011(01ME"},
        {"attack at top", In2.spins[0], In2.edits[0], AttackOf, 1, 60, +1, 60, " 1000msec", nullptr},
        {"release down", In2.spins[1], In2.edits[1], ReleaseOf, 1, 20, -1, 19, nullptr, "(01$0332019(01ME"},
        {"threshold up at 0 dBFS", In1.spins[2], In1.edits[2], ThresholdOf, 0, 0, +1, 0, "  0.0dBFS", nullptr},
        {"threshold down arrow lowers it", In1.spins[2], In1.edits[2], ThresholdOf, 0, 0, -1, 1, " -0.5dBFS",
         "(01$0341001(01ME"},
        {"threshold up arrow raises it", In2.spins[2], In2.edits[2], ThresholdOf, 1, 40, +1, 39, "-19.5dBFS",
         "(01$0342039(01ME"},
        {"ratio to inf", In2.spins[3], In2.edits[3], RatioOf, 1, 99, +1, 100, " Inf:1", "(01$0352100(01ME"},
        {"side frequency", In2.sideEqSpins[0], In2.sideEqEdits[0], SideFrequencyOf, 1, 69, +1, 70, " 1.06kHz",
         "(01$0292070(01ME"},
        {"side Q", In1.sideEqSpins[1], In1.sideEqEdits[1], SideQOf, 0, 46, -1, 45, nullptr, "(01$0311045(01ME"},
        {"side level at top", In2.sideEqSpins[2], In2.sideEqEdits[2], SideLevelOf, 1, 48, +1, 48, nullptr, nullptr},
        {"an out-of-range attack steps into range", In1.spins[0], In1.edits[0], AttackOf, 0, 90, -1, 60, nullptr,
         "(01$0321060(01ME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The side band is reset to Peaking 69 each time, so the side EQ spins always start on an
        // enabled band.
        Rec().sideEq[c.input] = EqBand{EqTypePeaking, 69, 24, 46};
        c.field(c.input) = std::uint8_t(c.start);
        Show();
        Spin(c.spin, c.delta);
        EXPECT_EQ(c.field(c.input), c.expected);
        if (c.text) {
            EXPECT_EQ(Text(c.edit), c.text);
        }
        EXPECT_EQ(Sent(), c.frame ? Frames{c.frame} : Frames{});
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(CompressorPageTest, TypedValuesTakeTheNearestEntryAndSendWhenChanged)
{
    Rec().sideEq[0] = EqBand{EqTypePeaking, 69, 24, 46};
    Rec().sideEq[1] = EqBand{EqTypeLoShelf, 69, 24, 46};
    Show();
    struct Case {
        int edit;
        const char* typed;
        FieldOf field;
        int input, index;
        const char* shown;  // null: not checked
        const char* frame;  // null: nothing sent
    };
    // Typed 830 snaps to the nearest entry, 59 (820 msec). A lowercase "-20.0dbfs" gives the
    // stored 40 again, so nothing is sent. On the Lo-Shelf, a typed 20 stops at frequency 12. The
    // +3 dB level becomes 30, that is 0 dB at 24 plus 6 half-dB steps. A typed side EQ value sends
    // the whole band as type, frequency, gain and q.
    const Case cases[] = {
        {In1.edits[0], "830", AttackOf, 0, 59, "  820msec", "(01$0321059(01ME"},
        {In2.edits[3], "inf", RatioOf, 1, 100, " Inf:1", "(01$0352100(01ME"},
        {In1.edits[2], "-20", ThresholdOf, 0, 40, "-20.0dBFS", "(01$0341040(01ME"},
        {In1.edits[2], "-20.0dbfs", ThresholdOf, 0, 40, "-20.0dBFS", nullptr},
        // Lo-Shelf stops at its lowest frequency; a typed side EQ value sends the band.
        {In2.sideEqEdits[0], "20", SideFrequencyOf, 1, 12, nullptr, "(01$0282004012024046(01ME"},
        {In1.sideEqEdits[2], "3", SideLevelOf, 0, 30, "  3.0dB", "(01$0281001069030046(01ME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Enter(c.edit, c.typed);
        EXPECT_EQ(c.field(c.input), c.index);
        if (c.shown) {
            EXPECT_EQ(Text(c.edit), c.shown);
        }
        EXPECT_EQ(Sent(), c.frame ? Frames{c.frame} : Frames{});
        // The page records the edit that was just committed.
        EXPECT_EQ(Page().m_pLastEdit, Edit(c.edit));
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(CompressorPageTest, TypedGainMakeStopsAtTwelveDecibelsAndMovesTheKnobs)
{
    // A typed gain make stops at 205 (+12 dB), although the fader reaches 241 (+30 dB). Input 2's
    // knob stays at 251 - 181 = 70.
    Enter(In1.gainMakeEdit, "30");
    EXPECT_EQ(Rec().gainMake[0], 205);
    EXPECT_EQ(Text(In1.gainMakeEdit), " 12.0dB");
    EXPECT_EQ(Page().KnobTop(0), 46);
    EXPECT_EQ(Page().KnobTop(1), 70);
    EXPECT_EQ(Sent(), Frames{"(01$0361205(01ME"});

    // In a link mode the other input follows; only the typed one is sent.
    Rec().compLinkMode = CompLinkIn2;
    Show();
    // -Inf is stored as 0, and its knob sits at 259, below the top of 250 used by the lowest step.
    Enter(In2.gainMakeEdit, "-inf");
    EXPECT_EQ(Rec().gainMake[0], 0);
    EXPECT_EQ(Rec().gainMake[1], 0);
    EXPECT_EQ(Page().KnobTop(0), 259);
    EXPECT_EQ(Text(In1.gainMakeEdit), "-Inf dB");
    EXPECT_EQ(Sent(), Frames{"(01$0362000(01ME"});
}

TEST_F(CompressorPageTest, RefusedTextShowsOneMessageAndKeepsTheStoredValue)
{
    boxes.AnswerAllWith(platform::IdOk);
    Rec().attack[1] = 30;
    Show();
    Type(In2.edits[0], "abc");
    // Moving the focus commits the typed text. The refused text raises one message, restores the
    // display of the stored 30, sends nothing and gives the focus back to the edit.
    Button(In2.onOff)->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"A480C: Please enter a number."});
    EXPECT_EQ(Rec().attack[1], 30);
    EXPECT_EQ(Text(In2.edits[0]), "  3.3msec");
    EXPECT_EQ(QApplication::focusWidget(), Edit(In2.edits[0]));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CompressorPageTest, LinkModeCopiesTheGainMakeAndSendsOnlyTheMode)
{
    struct Case {
        int mode;
        int gainMake1, gainMake2;  // after the change, from 181 / 170
        bool lit1, lit2;
        const char* frame;
    };
    // Changing the mode copies the valid input's gain make to the other input. STEREO and IN-1
    // copy 181 to input 2, IN-2 copies 170 to input 1, and INDIVIDUAL keeps both. Only the mode
    // frame is sent, and the simulated unit's program takes the new mode.
    const Case cases[] = {
        {CompLinkIndividual, 181, 170, true, true, "(01$037000(01ME"},
        {CompLinkStereo, 181, 181, true, false, "(01$037001(01ME"},
        {CompLinkIn1, 181, 181, true, false, "(01$037002(01ME"},
        {CompLinkIn2, 170, 170, false, true, "(01$037003(01ME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Rec().compLinkMode = 0;
        Rec().gainMake[0] = 181;
        Rec().gainMake[1] = 170;
        Show();
        Choose(IdcCompLinkMode, c.mode);
        EXPECT_EQ(Rec().compLinkMode, c.mode);
        EXPECT_EQ(Rec().gainMake[0], c.gainMake1);
        EXPECT_EQ(Rec().gainMake[1], c.gainMake2);
        // Every case checks the knob position rule: top = 251 - gainMake.
        EXPECT_EQ(Page().KnobTop(0), 251 - c.gainMake1);
        EXPECT_EQ(Page().KnobTop(1), 251 - c.gainMake2);
        EXPECT_EQ(Shown(In1.numberLit), c.lit1);
        EXPECT_EQ(Shown(In1.numberGrey), !c.lit1);
        EXPECT_EQ(Shown(In2.numberLit), c.lit2);
        EXPECT_EQ(Shown(In2.numberGrey), !c.lit2);
        EXPECT_EQ(Sent(), Frames{c.frame});
        EXPECT_EQ(device->CurrentProgram().compLinkMode, c.mode);
    }
}

TEST_F(CompressorPageTest, TheInputThatIsNotValidRefusesEveryControl)
{
    struct Case {
        int mode, input;
        const char* box;
    };
    const Case cases[] = {
        {CompLinkStereo, 1, "Link Mode Warning: In LINK(STEREO) mode, IN-1 block is valid."},
        {CompLinkIn1, 1, "Link Mode Warning: In LINK(IN-1) mode, IN-1 block is valid."},
        {CompLinkIn2, 0, "Link Mode Warning: In LINK(IN-2) mode, IN-2 block is valid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const CompInputIds& in = CompInputs[c.input];
        Rec().compLinkMode = std::uint8_t(c.mode);
        Rec().sideEq[c.input] = EqBand{EqTypePeaking, 69, 24, 46};
        const ProgramRecord before = Rec();
        Show();
        boxes.AnswerAllWith(platform::IdOk);
        // Focusing an edit of the input that is not valid warns once and moves the focus to the
        // main window.
        for (int edit : {in.edits[2], in.sideEqEdits[1], in.gainMakeEdit}) {
            Edit(edit)->setFocus(Qt::MouseFocusReason);
            EXPECT_EQ(Boxes(), std::vector<std::string>{c.box}) << edit;
            EXPECT_EQ(QApplication::focusWidget(), main.get()) << edit;
        }
        Spin(in.spins[2], -1);
        Spin(in.sideEqSpins[0], +1);
        Button(in.onOff)->click();
        Choose(in.sideEqType, EqTypeNotch);
        // Each of the four control actions warns once, and none of them alters a byte of the
        // record or sends a frame.
        EXPECT_EQ(Boxes(), (std::vector<std::string>{c.box, c.box, c.box, c.box}));
        EXPECT_FALSE(Button(in.onOff)->isChecked());
        EXPECT_EQ(Combo(in.sideEqType)->currentIndex(), EqTypePeaking);
        EXPECT_EQ(std::memcmp(&Rec(), &before, sizeof before), 0);
        EXPECT_TRUE(Sent().empty());
        // The valid input takes the same controls.
        const CompInputIds& valid = CompInputs[1 - c.input];
        Spin(valid.spins[2], -1);
        Edit(valid.edits[1])->setFocus(Qt::MouseFocusReason);
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(Sent().size(), 1u);
    }
}

TEST_F(CompressorPageTest, InGeqModeNothingChangesAndTheSideEqSpinsStaySilent)
{
    // In GEQ mode (eqMode 0), opening the page and using the side EQ spins raise no warning. Each
    // of the eight later actions, down to the press on the bare surface, warns once, and the
    // record and the unit stay unchanged.
    Rec().eqMode = 0;
    Rec().sideEq[0] = EqBand{EqTypePeaking, 69, 24, 46};
    const ProgramRecord before = Rec();
    Show();
    EXPECT_TRUE(Boxes().empty());  // opening the tab warns of nothing
    boxes.AnswerAllWith(platform::IdOk);
    const std::string warning = "EQ Mode Warning: Now GEQ mode.";

    Spin(In1.sideEqSpins[0], +1);
    Spin(In1.sideEqSpins[1], +1);
    Spin(In1.sideEqSpins[2], +1);
    EXPECT_TRUE(Boxes().empty());

    Spin(In1.spins[0], +1);
    Spin(In2.spins[3], -1);
    Edit(In1.edits[1])->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), main.get());
    Button(In2.onOff)->click();
    Choose(In1.sideEqType, EqTypeOff);
    Choose(IdcCompLinkMode, CompLinkIn2);
    PressPage(KnobCentre(0));
    ReleasePage(KnobCentre(0));
    PressPage(QPoint(20, 300));  // the page's bare surface
    EXPECT_EQ(Boxes(), std::vector<std::string>(8, warning));
    EXPECT_EQ(Combo(IdcCompLinkMode)->currentIndex(), 0);
    EXPECT_EQ(Combo(In1.sideEqType)->currentIndex(), EqTypePeaking);
    EXPECT_FALSE(Button(In2.onOff)->isChecked());
    EXPECT_EQ(std::memcmp(&Rec(), &before, sizeof before), 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CompressorPageTest, SideEqTypeChangeKeepsTheBandInItsLimits)
{
    struct Case {
        int from, fromFrequency, to;
        EqBand band;
        bool freq, q, level;  // enabled afterwards
        const char* frame;
    };
    // Off disables all three fields but sends the band bytes unchanged. Lo-Shelf raises frequency
    // 5 to its lowest, 12. Hi-Shelf lowers 115 to 110. Both shelves disable Q. Notch keeps the
    // frequency and disables the level. Choosing Notch again sends nothing.
    const Case cases[] = {
        {EqTypePeaking, 30, EqTypeOff, {0, 69, 24, 46}, false, false, false, "(01$0281000069024046(01ME"},
        {EqTypePeaking, 5, EqTypeLoShelf, {4, 12, 30, 40}, true, false, true, "(01$0281004012030040(01ME"},
        {EqTypePeaking, 115, EqTypeHiShelf, {3, 110, 30, 40}, true, false, true, "(01$0281003110030040(01ME"},
        {EqTypePeaking, 115, EqTypeNotch, {5, 115, 30, 40}, true, true, false, "(01$0281005115030040(01ME"},
        {EqTypeNotch, 115, EqTypeNotch, {5, 115, 30, 40}, true, true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        Rec().sideEq[0] = EqBand{std::uint8_t(c.from), std::uint8_t(c.fromFrequency), 30, 40};
        Show();
        Choose(In1.sideEqType, c.to);
        const EqBand& b = Rec().sideEq[0];
        EXPECT_EQ((std::vector<int>{b.type, b.frequency, b.gain, b.q}),
                  (std::vector<int>{c.band.type, c.band.frequency, c.band.gain, c.band.q}));
        EXPECT_EQ(Sent(), c.frame ? Frames{c.frame} : Frames{});
        const bool enabled[3] = {c.freq, c.q, c.level};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(Edit(In1.sideEqEdits[k])->isEnabled(), enabled[k]) << k;
            EXPECT_EQ(Page().GetDlgItem(In1.sideEqSpins[k])->isEnabled(), enabled[k]) << k;
            EXPECT_EQ(Page().GetDlgItem(In1.sideEqCaptions[k + 1])->isEnabled(), enabled[k]) << k;
            // A disabled field's edit is left empty.
            EXPECT_EQ(Edit(In1.sideEqEdits[k])->text().isEmpty(), !enabled[k]) << k;
        }
    }
    // The frequency spin then stops at the shelf's limit and sends nothing.
    Rec().sideEq[0] = EqBand{EqTypeHiShelf, 110, 24, 46};
    Show();
    Spin(In1.sideEqSpins[0], +1);
    EXPECT_EQ(Rec().sideEq[0].frequency, 110);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CompressorPageTest, OnOffSendsEveryClick)
{
    // Every click toggles the flag and sends a frame; nothing is batched or skipped.
    Button(In2.onOff)->click();
    EXPECT_EQ(Rec().compOn[1], 1);
    EXPECT_EQ(Button(In2.onOff)->text().toStdString(), "ON");
    Button(In2.onOff)->click();
    EXPECT_EQ(Rec().compOn[1], 0);
    EXPECT_EQ(Button(In2.onOff)->text().toStdString(), "OFF");
    EXPECT_EQ(Sent(), (Frames{"(01$0272001(01ME", "(01$0272000(01ME"}));
}

// A stored side EQ band past its tables: a type change or a typed value
// sends only bytes inside them, and the record holds what was sent.
TEST_F(CompressorPageTest, SideEqBytesPastTheTablesNeverReachTheUnit)
{
    struct Case {
        const char* name;
        EqBand stored;
        std::function<void()> act;
        const char* frame;
        EqBand after;
    };
    // Out-of-table bytes are pulled into the tables before sending: gain 60 becomes 48 (+12 dB), q
    // 90 becomes 72, frequency 0 becomes 1, and the Hi-Shelf's 115 becomes 110. The record then
    // holds exactly what was sent.
    const Case cases[] = {
        {"Notch over gain 60, q 90", {EqTypePeaking, 69, 60, 90}, [this] { Choose(In1.sideEqType, EqTypeNotch); },
         "(01$0281005069048072(01ME", {EqTypeNotch, 69, 48, 72}},
        {"Peaking over a frequency 0 shown Off", {EqTypePeaking, 0, 30, 40},
         [this] { Choose(In1.sideEqType, EqTypePeaking); }, "(01$0281001001030040(01ME", {EqTypePeaking, 1, 30, 40}},
        {"typed +12 dB over gain 60", {EqTypePeaking, 69, 60, 90}, [this] { Enter(In1.sideEqEdits[2], "12"); },
         "(01$0281001069048072(01ME", {EqTypePeaking, 69, 48, 72}},
        {"typed +3 dB on a Hi-Shelf at 115", {EqTypeHiShelf, 115, 24, 46},
         [this] { Enter(In1.sideEqEdits[2], "3"); }, "(01$0281003110030046(01ME", {EqTypeHiShelf, 110, 30, 46}},
    };
    const auto edits = [this] {
        std::vector<std::string> texts;
        for (int id : In1.sideEqEdits)
            texts.push_back(Text(id));
        return texts;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rec().sideEq[0] = c.stored;
        Show();
        c.act();
        EXPECT_EQ(Sent(), Frames{c.frame});
        EXPECT_EQ(Rec().sideEq[0], c.after);
        EXPECT_EQ(Combo(In1.sideEqType)->currentIndex(), c.after.type);
        EXPECT_TRUE(Edit(In1.sideEqEdits[0])->isEnabled());
        // The edits show what the unit has, as a new page would.
        const std::vector<std::string> shown = edits();
        Show();
        EXPECT_EQ(shown, edits());
        Sent();
    }
}

TEST_F(CompressorPageTest, GainMakeFaderDragsAndStepsOutsideTheValidityRule)
{
    // LINK(IN-1): IN-2's fader still moves, and both knobs go with it.
    Rec().compLinkMode = CompLinkIn1;
    Show();
    const QPoint grab = KnobCentre(1);
    PressPage(grab);
    // From knob top 70 (gain 181), 60 px up gives top 10, and 251 - 10 = 241, which is +30 dB.
    MovePage(grab + QPoint(0, -60));  // top 10: +30.0 dB, the fader's top
    EXPECT_EQ(Rec().gainMake[1], 241);
    EXPECT_EQ(Rec().gainMake[0], 241);
    EXPECT_EQ(Page().KnobTop(0), 10);
    EXPECT_EQ(Text(In1.gainMakeEdit), " 30.0dB");
    MovePage(grab + QPoint(0, -100));  // clamped at the top
    // Moving past the lowest step gives -Inf (0), with the knob at 259.
    MovePage(grab + QPoint(0, 181));   // below the lowest step: -Inf
    EXPECT_EQ(Rec().gainMake[1], 0);
    EXPECT_EQ(Page().KnobTop(1), 259);
    ReleasePage(grab);
    // Three moves give two frames, because the move clamped at the top leaves 241 unchanged.
    EXPECT_EQ(Sent(), (Frames{"(01$0362241(01ME", "(01$0362000(01ME"}));
    EXPECT_TRUE(Boxes().empty());

    // A press above the knob at -Inf jumps to the lowest step, then steps on.
    PressPage(QPoint(656, 200));
    EXPECT_EQ(Page().KnobTop(1), 250);
    EXPECT_EQ(Rec().gainMake[1], 1);
    clock.advance(250);
    EXPECT_EQ(Page().KnobTop(1), 249);
    ReleasePage(QPoint(656, 200));
    clock.advance(500);
    EXPECT_EQ(Page().KnobTop(1), 249);
    EXPECT_EQ(Sent(), (Frames{"(01$0362001(01ME", "(01$0362002(01ME"}));
}

TEST_F(CompressorPageTest, OutOfRangeBytesShowClampedAndStayStored)
{
    // Every byte here lies outside its table. Mode 9 shows index 0 and lights both inputs'
    // numbers. Attack 61, threshold 97, ratio 101, gain make 250 and side gain 60 show at their
    // tables' ends. Side type 7 shows Off with the frequency disabled.
    Rec().compLinkMode = 9;
    Rec().attack[0] = 61;
    Rec().release[0] = 200;
    Rec().threshold[0] = 97;
    Rec().ratio[0] = 101;
    Rec().gainMake[0] = 250;
    Rec().sideEq[0] = EqBand{EqTypePeaking, 69, 60, 90};
    Rec().sideEq[1] = EqBand{7, 69, 24, 46};
    Show();
    EXPECT_EQ(Combo(IdcCompLinkMode)->currentIndex(), 0);
    EXPECT_TRUE(Shown(In1.numberLit));
    EXPECT_TRUE(Shown(In2.numberLit));
    EXPECT_EQ(Text(In1.edits[0]), " 1000msec");
    EXPECT_EQ(Text(In1.edits[2]), "-48.0dBFS");
    EXPECT_EQ(Text(In1.edits[3]), " Inf:1");
    EXPECT_EQ(Text(In1.gainMakeEdit), " 30.0dB");
    EXPECT_EQ(Page().KnobTop(0), 10);
    EXPECT_EQ(Text(In1.sideEqEdits[2]), " 12.0dB");
    EXPECT_EQ(Combo(In2.sideEqType)->currentIndex(), EqTypeOff);
    EXPECT_FALSE(Edit(In2.sideEqEdits[0])->isEnabled());
    // Both inputs may be edited, as in INDIVIDUAL.
    Spin(In2.spins[0], +1);
    EXPECT_TRUE(Boxes().empty());
    // Editing input 2 rewrites none of input 1's out-of-range bytes or the mode byte.
    EXPECT_EQ(Rec().compLinkMode, 9);
    EXPECT_EQ(Rec().gainMake[0], 250);
    EXPECT_EQ(Rec().attack[0], 61);
}

TEST_F(CompressorPageTest, EnterBouncesBackIntoTheEditJustCommitted)
{
    Type(In1.edits[1], "100");
    testinput::Key(Edit(In1.edits[1]), Qt::Key_Return);
    // After Return, the focus stays in the committed edit, and the text is redrawn in the page's
    // format.
    EXPECT_EQ(QApplication::focusWidget(), Edit(In1.edits[1]));
    EXPECT_EQ(Text(In1.edits[1]), "  100msec");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(CompressorPageTest, EveryPacketRepaintsOnlyTheBars)
{
    // The level stream's call asks for the bars and nothing else of the page.
    QApplication::processEvents();
    int graphPaints = 0;
    int barPaints = 0;
    struct Counter : QObject {
        int* count;
        Counter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } graphCounter(&graphPaints), barCounter(&barPaints);
    Page().m_graph.installEventFilter(&graphCounter);
    Page().m_bars[0].installEventFilter(&barCounter);
    Page().m_bars[1].installEventFilter(&barCounter);
    QApplication::processEvents();
    graphPaints = barPaints = 0;
    for (int k = 0; k < 3; ++k) {
        g_levels.compGr[0] = std::uint8_t(80 + k);
        Page().RefreshGainReductionMeters();
        QApplication::processEvents();
    }
    EXPECT_EQ(graphPaints, 0);
    // Three refreshes must paint the bars at least three times in all and never paint the graph.
    EXPECT_GE(barPaints, 3);
    // g_levels is global, so the changed reduction values are reset before later tests run.
    ResetLevels(g_levels);
}

} // namespace
