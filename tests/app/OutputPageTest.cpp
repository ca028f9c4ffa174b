// The Output page: what it shows of a record, what each control sends, the
// typed values and their refusals, the link group copies, the delay arrows
// and the level fader on the manual clock.
#include "tests/app/OutputPageFixture.h"

#include "core/kvd/LinkGroup.h"

#include <cmath>
#include <functional>

namespace {

using OutputPageTest = OutputPageFixture;

// Output B of a known record, linked with D (mask 0x14 on both).
void KnownRecord()
{
    // Output B of program 0 is set field by field; D shares only its mask.
    OutputRecord& b = g_programs[0].output[1];
    b.linkMask = 0x14;
    g_programs[0].output[3].linkMask = 0x14;
    b.source = 2;
    b.hpfType = 3;
    b.hpfFrequency = 40;
    b.lpfType = 5;
    b.lpfFrequency = 100;
    b.eq[0] = {EqTypePeaking, 69, 30, 46};
    b.eq[1] = {EqTypeOff, 69, 24, 46};
    b.eq[2] = {EqTypeLoShelf, 20, 18, 46};
    b.level = 171;
    b.limiter = 13;
    // 960 units is 10 ms, at 96 units per millisecond.
    b.delay = 960;
    b.phase = 0;
}

TEST_F(OutputPageTest, ShowsTheShownOutputsRecordAndLinkLetters)
{
    KnownRecord();
    Show(1);
    EXPECT_EQ(Page().m_shownOutput, 1);
    EXPECT_EQ(Page().Item<QComboBox>(IdcSourceCombo)->currentText().toStdString(), "IN-2");
    EXPECT_EQ(Button(IdcPhaseButton)->text().toStdString(), "Normal");
    EXPECT_FALSE(Button(IdcPhaseButton)->isChecked());
    EXPECT_EQ(Text(IdcLimiterEdit), std::string(LimiterText(13)) + "dBFS");
    EXPECT_EQ(Text(IdcChLevelEdit), std::string(LevelText(171)) + "dB");
    // 10 ms shows as 3.44 m, which is 0.344 m per millisecond.
    EXPECT_EQ(Text(IdcMsecEdit), "  10.0000");
    EXPECT_EQ(Text(IdcMetersEdit), "   3.4400");
    EXPECT_EQ(Text(IdcUnitLabel), "[meters]");
    // Off buttons by use; nothing selected, so the section is disabled and empty.
    const bool on[5] = {true, true, true, false, true};
    // HPF 40, LPF 100, the peaking EQ1 and the shelf EQ3 are in use and show ON, enabled. The Off
    // band EQ2 shows OFF and is disabled.
    for (int f = 0; f < 5; ++f) {
        EXPECT_EQ(Button(IdcFilterOff0 + f)->text().toStdString(), on[f] ? "ON" : "OFF") << f;
        EXPECT_EQ(Button(IdcFilterOff0 + f)->isEnabled(), on[f]) << f;
    }
    EXPECT_FALSE(Page().GetDlgItem(IdcFilterTypeCombo)->isEnabled());
    EXPECT_EQ(Text(IdcOutFrequencyEdit), "");
    // Selecting the LPF fills the frequency edit and the type combo; the Q edit stays disabled for
    // a filter.
    Click(IdcFilterButton0 + 1);
    EXPECT_EQ(Text(IdcOutFrequencyEdit), std::string(FrequencyText(100)) + "Hz");
    EXPECT_EQ(Page().Item<QComboBox>(IdcFilterTypeCombo)->currentText().toStdString(), FilterTypeText(5));
    EXPECT_FALSE(Page().GetDlgItem(IdcOutQEdit)->isEnabled());
    // Letters of B's group: B and D.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(Page().GetDlgItem(IdcLinkLetterA + k)->isVisible(), k == 1 || k == 3) << k;
    // The page sits exactly on the shared page rectangle.
    EXPECT_EQ(Page().geometry(), g_pageRect);
}

TEST_F(OutputPageTest, OutOfRangeStoredBytesShowClampedAndStayStored)
{
    OutputRecord& a = Out(0);
    a.level = 250;
    a.limiter = 99;
    a.hpfType = 40;
    a.hpfFrequency = 200;
    // Type 9, gain 60 and q 90 all lie past the tables.
    a.eq[0] = {9, 69, 60, 90};
    const OutputRecord stored = a;
    Show(0);
    // Level 250 shows as 205, the +12 dB top, and the knob sits at 48 as it does for 205 in the
    // fader test.
    EXPECT_EQ(Text(IdcChLevelEdit), std::string(LevelText(205)) + "dB");
    EXPECT_EQ(Page().GetDlgItem(IdcFaderKnob)->y(), 48);
    EXPECT_EQ(Text(IdcLimiterEdit), std::string(LimiterText(53)) + "dBFS");
    Click(IdcFilterButton0);
    // HPF frequency 200 shows Off, and HPF type 40 selects combo index 11.
    EXPECT_EQ(Text(IdcOutFrequencyEdit), " Off  ");
    EXPECT_EQ(Page().Item<QComboBox>(IdcFilterTypeCombo)->currentIndex(), 11);
    Click(IdcFilterButton0 + 2);
    // The band's type 9 shows as Off, which disables the frequency edit.
    EXPECT_EQ(Page().Item<QComboBox>(IdcFilterTypeCombo)->currentIndex(), EqTypeOff);
    EXPECT_FALSE(Page().GetDlgItem(IdcOutFrequencyEdit)->isEnabled());
    EXPECT_FALSE(Page().m_graph.RenderPicture().isNull());
    // Only the display is clamped: the record bytes stay as stored and nothing is sent.
    EXPECT_EQ(Out(0), stored);
    EXPECT_TRUE(Params().empty());
}

// Stored bytes past the tables through the Off buttons, a type change and a
// typed value: a filter or band shown Off has its Off button off, and what
// reaches the unit is inside the tables, the record holding the same.
TEST_F(OutputPageTest, StoredBytesPastTheTablesNeverReachTheUnit)
{
    struct Case {
        const char* name;
        std::function<void(OutputRecord&)> stored;
        int filter;
        bool inUse;  // the Off button's state when shown
        std::function<void()> act;
        std::vector<std::string> sent;
        // A predicate the record must satisfy after act.
        std::function<bool(const OutputRecord&)> after;
    };
    const std::vector<Case> cases = {
        {"HPF 200 is off", [](OutputRecord& o) { o.hpfFrequency = 200; }, 0, false, [] {}, {},
         [](const OutputRecord& o) { return o.hpfFrequency == 200; }},
        {"LPF 0 is off", [](OutputRecord& o) { o.lpfFrequency = 0; }, 1, false, [] {}, {},
         [](const OutputRecord& o) { return o.lpfFrequency == 0; }},
        {"HPF 200 steps up from Off", [](OutputRecord& o) { o.hpfFrequency = 200; }, 0, false,
         [this] { Spin(IdcOutFrequencySpin, +1); }, {"0420001"},
         [](const OutputRecord& o) { return o.hpfFrequency == 1; }},
        {"LPF 0 steps down from Off", [](OutputRecord& o) { o.lpfFrequency = 0; }, 1, false,
         [this] { Spin(IdcOutFrequencySpin, -1); }, {"0440121"},
         [](const OutputRecord& o) { return o.lpfFrequency == 121; }},
        {"Q 90 steps down from its end", [](OutputRecord& o) { o.eq[1] = {EqTypeNotch, 69, 24, 90}; }, 3, true,
         [this] { Spin(IdcOutQSpin, -1); }, {"048001071"},
         [](const OutputRecord& o) { return o.eq[1] == EqBand{EqTypeNotch, 69, 24, 71}; }},
        {"EQ at frequency 0 is off", [](OutputRecord& o) { o.eq[0] = {EqTypePeaking, 0, 24, 46}; }, 2, false, [] {},
         {}, [](const OutputRecord& o) { return o.eq[0] == EqBand{EqTypePeaking, 0, 24, 46}; }},
        {"Peaking chosen for it", [](OutputRecord& o) { o.eq[0] = {EqTypePeaking, 0, 24, 46}; }, 2, false,
         [this] { Choose(IdcFilterTypeCombo, EqTypePeaking); }, {"045000001001024046"},
         [](const OutputRecord& o) { return o.eq[0] == EqBand{EqTypePeaking, 1, 24, 46}; }},
        {"Notch over gain 60, q 90", [](OutputRecord& o) { o.eq[1] = {EqTypePeaking, 69, 60, 90}; }, 3, true,
         [this] { Choose(IdcFilterTypeCombo, EqTypeNotch); }, {"045001005069048072"},
         [](const OutputRecord& o) { return o.eq[1] == EqBand{EqTypeNotch, 69, 48, 72}; }},
        {"Off and on again over gain 60, q 90", [](OutputRecord& o) { o.eq[1] = {EqTypePeaking, 69, 60, 90}; }, 3,
         true,
         [this] {
             // Clicking the Off button twice turns the band off and on again. Each click sends a
             // full 045 frame whose gain and q are already brought inside the tables, 48 and 72.
             Click(IdcFilterOff0 + 3);
             Click(IdcFilterOff0 + 3);
         },
         {"045001000069048072", "045001001069048072"},
         [](const OutputRecord& o) { return o.eq[1] == EqBand{EqTypePeaking, 69, 48, 72}; }},
        {"typed +12 dB over gain 200", [](OutputRecord& o) { o.eq[2] = {EqTypeLoShelf, 3, 200, 46}; }, 4, true,
         [this] { Type(IdcOutLevelEdit, "12"); }, {"045002004012048046"},
         [](const OutputRecord& o) { return o.eq[2] == EqBand{EqTypeLoShelf, 12, 48, 46}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case restarts from the default program so no case sees another's record.
        SetDefaultProgram();
        c.stored(Out(0));
        Show(0);
        EXPECT_EQ(Button(IdcFilterOff0 + c.filter)->isChecked(), c.inUse);
        EXPECT_EQ(Button(IdcFilterOff0 + c.filter)->text().toStdString(), c.inUse ? "ON" : "OFF");
        EXPECT_EQ(Button(IdcFilterOff0 + c.filter)->isEnabled(), c.inUse);
        Click(IdcFilterButton0 + c.filter);
        // For HPF and LPF a stored byte past the table reads Off in the frequency edit.
        if (c.filter < 2) {
            EXPECT_EQ(Text(IdcOutFrequencyEdit), " Off  ");
        }
        EXPECT_EQ(Button(IdcFilterOff0 + c.filter)->isEnabled(), c.inUse);
        c.act();
        EXPECT_EQ(Params(), c.sent);
        EXPECT_TRUE(c.after(Out(0)));
        // The edits show what the unit has, as a new page would.
        const auto edits = [this] {
            return std::vector<std::string>{Text(IdcOutFrequencyEdit), Text(IdcOutQEdit), Text(IdcOutLevelEdit)};
        };
        const std::vector<std::string> shown = edits();
        if (shown[0].empty())
            continue;  // the band is no longer selected
        // Switching to B and back rebuilds the page from the record, so equal edits prove the
        // record holds what the page showed.
        Show(1);
        Show(0);
        Click(IdcFilterButton0 + c.filter);
        EXPECT_EQ(shown, edits());
        // Drains whatever the rebuild sent before the next case.
        Params();
    }
}

TEST_F(OutputPageTest, PageAreaHoldsEveryControlThePagePlaces)
{
    QRect all;
    // Unites the geometry of the client's direct children.
    for (QWidget* w : Page().Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        all |= w->geometry();
    // The shared page rectangle must hold every control, and the controls reach at least 690 by
    // 300.
    EXPECT_GE(g_pageRect.width(), all.right() + 1);
    EXPECT_GE(g_pageRect.height(), all.bottom() + 1);
    EXPECT_GE(all.right() + 1, 690);
    EXPECT_GE(all.bottom() + 1, 300);
}

// Each control sends its code with the shown output's digit, and the change
// reaches both members of the group.
TEST_F(OutputPageTest, EachControlSendsItsCodeAndValueAndCopiesToTheGroup)
{
    struct Case {
        const char* name;
        std::function<void(OutputPageTest&)> act;
        const char* sent;
        std::function<bool(const OutputRecord&)> stored;
    };
    // Each frame is the code, output digit 1 and the value. Phase gives "0521001". EQ frames
    // insert a two-digit band, so "046100070" is band 00 at frequency 070.
    const std::vector<Case> cases = {
        {"phase", [](OutputPageTest& t) { t.Click(IdcPhaseButton); }, "0521001", [](const OutputRecord& o) { return o.phase == 1; }},
        {"limiter up arrow", [](OutputPageTest& t) { t.Spin(IdcLimiterSpin, +1); }, "0501012", [](const OutputRecord& o) { return o.limiter == 12; }},
        {"HPF type", [](OutputPageTest& t) { t.Click(IdcFilterButton0); t.Choose(IdcFilterTypeCombo, 7); }, "0411007",
         [](const OutputRecord& o) { return o.hpfType == 7; }},
        {"HPF frequency up", [](OutputPageTest& t) { t.Click(IdcFilterButton0); t.Spin(IdcOutFrequencySpin, +1); }, "0421041",
         [](const OutputRecord& o) { return o.hpfFrequency == 41; }},
        {"LPF frequency down", [](OutputPageTest& t) { t.Click(IdcFilterButton0 + 1); t.Spin(IdcOutFrequencySpin, -1); }, "0441099",
         [](const OutputRecord& o) { return o.lpfFrequency == 99; }},
        {"LPF type", [](OutputPageTest& t) { t.Click(IdcFilterButton0 + 1); t.Choose(IdcFilterTypeCombo, 0); }, "0431000",
         [](const OutputRecord& o) { return o.lpfType == 0; }},
        {"EQ1 frequency", [](OutputPageTest& t) { t.Click(IdcFilterButton0 + 2); t.Spin(IdcOutFrequencySpin, +1); }, "046100070",
         [](const OutputRecord& o) { return o.eq[0].frequency == 70; }},
        {"EQ1 level", [](OutputPageTest& t) { t.Click(IdcFilterButton0 + 2); t.Spin(IdcOutLevelSpin, -1); }, "047100029",
         [](const OutputRecord& o) { return o.eq[0].gain == 29; }},
        {"EQ1 Q", [](OutputPageTest& t) { t.Click(IdcFilterButton0 + 2); t.Spin(IdcOutQSpin, +1); }, "048100047",
         [](const OutputRecord& o) { return o.eq[0].q == 47; }},
        {"EQ3 type Hi-Shelf", [](OutputPageTest& t) { t.Click(IdcFilterButton0 + 4); t.Choose(IdcFilterTypeCombo, 3); }, "045102003020018046",
         [](const OutputRecord& o) { return o.eq[2] == EqBand{EqTypeHiShelf, 20, 18, 46}; }},
        {"EQ1 typed level", [](OutputPageTest& t) { t.Click(IdcFilterButton0 + 2); t.Type(IdcOutLevelEdit, "-3"); }, "045100001069018046",
         [](const OutputRecord& o) { return o.eq[0].gain == 18; }},
        {"typed CH level", [](OutputPageTest& t) { t.Type(IdcChLevelEdit, "-10"); }, "0491161", [](const OutputRecord& o) { return o.level == 161; }},
        {"typed delay", [](OutputPageTest& t) { t.Type(IdcMsecEdit, "20"); }, "0511001920", [](const OutputRecord& o) { return o.delay == 1920; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case restarts from the default program plus KnownRecord: B is linked with D, and A
        // stands apart.
        SetDefaultProgram();
        KnownRecord();
        Show(1);
        c.act(*this);
        EXPECT_EQ(Params(), std::vector<std::string>{c.sent});
        EXPECT_TRUE(c.stored(Out(1)));
        EXPECT_TRUE(c.stored(Out(3))) << "D, in B's group";
        EXPECT_FALSE(c.stored(Out(0))) << "A, not linked";
    }
}

TEST_F(OutputPageTest, SourceIsNotCopiedToTheGroup)
{
    KnownRecord();
    const std::uint8_t d = Out(3).source;
    Show(1);
    // The choice sends 040 with value 000 and changes B alone; D keeps its source.
    Choose(IdcSourceCombo, 2);
    EXPECT_EQ(Params(), std::vector<std::string>{"0401000"});
    EXPECT_EQ(Out(1).source, 0);
    EXPECT_EQ(Out(3).source, d);
}

struct TypedCase {
    const char* name;
    int filter;  // -1: no filter selected
    int edit;
    const char* typed;
    const char* shown;
    // The byte expected in the limiter, or in the selected filter's frequency.
    int stored;
};

class OutputTypedTest : public OutputPageFixture, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(OutputTypedTest, StoresTheNearestIndexAndShowsItNormalised)
{
    const TypedCase& c = GetParam();
    Show(0);
    if (c.filter >= 0)
        Click(IdcFilterButton0 + c.filter);
    Type(c.edit, c.typed);
    EXPECT_EQ(Text(c.edit), c.shown);
    const OutputRecord& a = Out(0);
    // The limiter is checked when its edit was typed; otherwise the HPF frequency for filter 0 and
    // the LPF frequency for filter 1.
    const int stored = c.edit == IdcLimiterEdit ? a.limiter : c.filter == 0 ? a.hpfFrequency : a.lpfFrequency;
    EXPECT_EQ(stored, c.stored);
    // No message box appears: values past these ends are taken as Off rather than refused.
    EXPECT_TRUE(boxes.Shown().empty());
}

// Limiter 7 lies beyond the top and reads as Off (0), while 6 stores 1. HPF below 20 Hz, or the
// word off, stores 0. LPF above 20 kHz, or off, stores 122.
INSTANTIATE_TEST_SUITE_P(
    Limits, OutputTypedTest,
    ::testing::Values(TypedCase{"LimiterSevenIsOff", -1, IdcLimiterEdit, "7", " Off ", 0},
                      TypedCase{"LimiterSix", -1, IdcLimiterEdit, "6", "  6.0dBFS", 1},
                      TypedCase{"HpfBelowTwentyIsOff", 0, IdcOutFrequencyEdit, "19.9", " Off  ", 0},
                      TypedCase{"HpfOffWord", 0, IdcOutFrequencyEdit, "off", " Off  ", 0},
                      TypedCase{"LpfAboveTwentyKIsOff", 1, IdcOutFrequencyEdit, "20001", " Off  ", 122},
                      TypedCase{"LpfOffWord", 1, IdcOutFrequencyEdit, "off", " Off  ", 122}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

TEST_F(OutputPageTest, RefusedTypedValueRestoresTheTextAndKeepsTheFocus)
{
    Show(0);
    const std::uint8_t before = Out(0).level;
    // Text that is not a number is refused with a message box. The level stays, the text is
    // restored and the focus stays on the edit for retyping.
    Type(IdcChLevelEdit, "abc");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter a number."});
    EXPECT_EQ(Out(0).level, before);
    EXPECT_EQ(Text(IdcChLevelEdit), std::string(LevelText(before)) + "dB");
    EXPECT_EQ(QApplication::focusWidget(), Edit(IdcChLevelEdit));
    EXPECT_TRUE(Params().empty());
}

TEST_F(OutputPageTest, OffButtonKeepsTheValueAndTheFilterButtonBringsItBack)
{
    Out(0).eq[1] = {EqTypeNotch, 80, 24, 50};
    Show(0);
    Click(IdcFilterButton0 + 3);
    ASSERT_EQ(Page().m_selectedFilter, 3);
    // The Off button stores type Off in the record but keeps Notch in the Off-button memory, and
    // it deselects the band.
    Click(IdcFilterOff0 + 3);
    EXPECT_EQ(Page().m_selectedFilter, -1);
    EXPECT_EQ(Out(0).eq[1].type, EqTypeOff);
    EXPECT_EQ(g_offButtonMemory.output[0].eq[1].type, EqTypeNotch);
    EXPECT_EQ(Button(IdcFilterOff0 + 3)->text().toStdString(), "OFF");
    // The frame sends type 000 with the band's other values, 080 024 050, kept.
    EXPECT_EQ(Params(), std::vector<std::string>{"04500100008002405" "0"});
    // Clicking the band button restores Notch from memory, sets the memory to Off and sends type
    // 005.
    Click(IdcFilterButton0 + 3);
    EXPECT_EQ(Out(0).eq[1].type, EqTypeNotch);
    EXPECT_EQ(g_offButtonMemory.output[0].eq[1].type, EqTypeOff);
    EXPECT_EQ(Button(IdcFilterOff0 + 3)->text().toStdString(), "ON");
    EXPECT_EQ(Params(), std::vector<std::string>{"045001005080024050"});
}

TEST_F(OutputPageTest, FrequencySpinForgetsWhatTheGroupKeptAndTypeOffResetsTheBand)
{
    // A and C are linked (0x28).
    for (int k : {0, 2})
        Out(k).linkMask = 0x28;
    g_offButtonMemory.output[2].hpfFrequency = 50;
    Out(0).hpfFrequency = 1;
    Out(0).eq[0] = {EqTypePeaking, 30, 40, 10};
    Show(0);
    Click(IdcFilterButton0);
    // HPF index 1 stepped down reaches 0, Off. Both linked records get 0, and C's kept value is
    // cleared too.
    Spin(IdcOutFrequencySpin, -1);
    EXPECT_EQ(Out(0).hpfFrequency, 0);
    EXPECT_EQ(Out(2).hpfFrequency, 0);
    EXPECT_EQ(g_offButtonMemory.output[2].hpfFrequency, 0) << "C's kept value would come back stale";
    EXPECT_EQ(Text(IdcOutFrequencyEdit), " Off  ");
    EXPECT_FALSE(Button(IdcFilterOff0)->isEnabled());
    EXPECT_EQ(Params(), std::vector<std::string>{"0420000"});

    Click(IdcFilterButton0 + 2);
    // Choosing Off for EQ1 resets the whole band to the neutral values, not just its type, on both
    // members.
    Choose(IdcFilterTypeCombo, EqTypeOff);
    EXPECT_EQ(Out(0).eq[0], NeutralBand);
    EXPECT_EQ(Out(2).eq[0], NeutralBand);
    EXPECT_EQ(Params(), std::vector<std::string>{"045000000069024046"});
    EXPECT_FALSE(Page().GetDlgItem(IdcOutQEdit)->isEnabled());
}

// ------------------------------------------------------------- delays

struct DelayCase {
    const char* name;
    int unit;   // g_delayUnit
    // The edit the text is typed into.
    int edit;
    const char* typed;
    const char* other;  // the feet or inch edit's text, for the feet/inch kinds
    long stored;        // -1: refused
    // The expected text of the refusal box; empty when the value is stored.
    const char* message;
};

class OutputDelayTest : public OutputPageFixture, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(OutputDelayTest, TypedDelayIsStoredOrRefusedWithItsMessage)
{
    const DelayCase& c = GetParam();
    g_delayUnit = std::uint32_t(c.unit);
    Out(0).delay = 500;
    Show(0);
    // Feet and inches are read together, so the other edit is filled before typing.
    if (c.edit == IdcFeetEdit)
        Page().SetDlgItemText(IdcInchesEdit, c.other);
    if (c.edit == IdcInchesEdit)
        Page().SetDlgItemText(IdcFeetEdit, c.other);
    Type(c.edit, c.typed);
    if (c.stored >= 0) {
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_EQ(Out(0).delay, std::uint32_t(c.stored));
        // The expected frame is 051, output 0, then the delay zero-padded to six digits.
        EXPECT_EQ(Params(), std::vector<std::string>{"0510" + std::string(6 - std::to_string(c.stored).size(), '0') + std::to_string(c.stored)});
    } else {
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, c.message);
        EXPECT_EQ(boxes.Shown()[0].caption, "Channel Delay");
        EXPECT_EQ(Out(0).delay, 500u);
        EXPECT_TRUE(Params().empty());
        // A refusal leaves the focus and m_pLastEdit on the typed edit.
        EXPECT_EQ(QApplication::focusWidget(), Edit(c.edit));
        EXPECT_EQ(Page().m_pLastEdit, Edit(c.edit));
    }
}

constexpr const char* MsecRange = "Channel Delay can be\n0.0 - 1365.3 [msec]";
constexpr const char* MeterRange = "Channel Delay can be\n0.0 - 469.6 [meter]";
constexpr const char* FeetRange = "Channel Delay can be\n0000' - 1540' [feet]";
constexpr const char* InchRange = "Channel Delay can be\n00.00\" - 11.99\" [inch]";

// At 96 units per millisecond, 1365.32 ms is about 131070.7 and rounds to 131071, the top, while
// 1365.33 passes it. At 3.44 m per 960 units, 469.67 m is about 131071. 12' (3.6576 m) gives about
// 1020.7, so 1021, and 5.5" gives about 39. -0.01 ms rounds to 0 rather than being refused.
INSTANTIATE_TEST_SUITE_P(
    Units, OutputDelayTest,
    ::testing::Values(DelayCase{"MsecTop", 0, IdcMsecEdit, "1365.32", "", 131071, ""},
                      DelayCase{"MsecPastTop", 0, IdcMsecEdit, "1365.33", "", -1, MsecRange},
                      DelayCase{"MsecJustBelowZero", 0, IdcMsecEdit, "-0.01", "", 0, ""},
                      DelayCase{"MsecHuge", 0, IdcMsecEdit, "1e30", "", -1, MsecRange},
                      DelayCase{"MsecNan", 0, IdcMsecEdit, "nan", "", -1, MsecRange},
                      DelayCase{"MetersTop", 0, IdcMetersEdit, "469.67", "", 131071, ""},
                      DelayCase{"MetersPastTop", 0, IdcMetersEdit, "469.68", "", -1, MeterRange},
                      DelayCase{"FeetWithApostrophe", 1, IdcFeetEdit, "12'", "0", 1021, ""},
                      DelayCase{"FeetPastRangeWithInches", 1, IdcFeetEdit, "1540", "11.99", -1, FeetRange},
                      DelayCase{"FeetTooMany", 1, IdcFeetEdit, "1541", "0", -1, FeetRange},
                      DelayCase{"FeetTwentyFiveDigits", 1, IdcFeetEdit, "9999999999999999999999999", "0", -1, FeetRange},
                      DelayCase{"FeetLeadingApostrophe", 1, IdcFeetEdit, "'12", "0", -1, "Please enter an integer."},
                      DelayCase{"InchesWithQuote", 1, IdcInchesEdit, "5.5\"", "0", 39, ""},
                      DelayCase{"InchesPastRangeWithFeet", 1, IdcInchesEdit, "11.99", "1540", -1, InchRange},
                      DelayCase{"InchesTooMany", 1, IdcInchesEdit, "12", "0", -1, InchRange}),
    [](const ::testing::TestParamInfo<DelayCase>& info) { return std::string(info.param.name); });

TEST_F(OutputPageTest, TypedDelayGoesToTheGroupWithOneCommandAndEnterKeepsTheCaret)
{
    for (int k : {0, 2, 3})
        Out(k).linkMask = 0x2C;
    Show(0);
    Type(IdcMsecEdit, "10");
    for (int k : {0, 2, 3})
        EXPECT_EQ(Out(k).delay, 960u) << k;
    EXPECT_EQ(Out(1).delay, 0u);
    // A single 051 frame for the shown output, though three records changed.
    EXPECT_EQ(Params(), std::vector<std::string>{"0510000960"});
    EXPECT_EQ(Page().m_pLastEdit, Edit(IdcMsecEdit));
    // OnOK, the Enter key, keeps the focus in the edit.
    Page().OnOK();
    EXPECT_EQ(QApplication::focusWidget(), Edit(IdcMsecEdit));
}

// The arrows: one step at the press, the repeat from 1 s on every 100 ms
// with growing steps, one 051 at the release.
TEST_F(OutputPageTest, DelayArrowHoldRepeatsAndTheReleaseSendsOnce)
{
    Show(0);
    const QPoint up = ArrowUp();
    PressPage(up);
    // The press itself steps the delay once, before any repeat.
    EXPECT_EQ(Out(0).delay, 1u);
    EXPECT_TRUE(Page().GetDlgItem(IdcArrowUpPressed)->isVisible());
    clock.advance(1000);  // 107: the repeat starts
    EXPECT_EQ(Out(0).delay, 1u);
    clock.advance(100);
    EXPECT_EQ(Out(0).delay, 2u);
    clock.advance(900);  // every 100 ms; 107 restarts the repeat each second
    EXPECT_EQ(Out(0).delay, 10u);
    // 10 units at 96 per millisecond are 0.1042 ms.
    EXPECT_EQ(Text(IdcMsecEdit), "   0.1042");
    clock.advance(8000);
    const std::uint32_t late = Out(0).delay;
    clock.advance(100);
    EXPECT_EQ(Out(0).delay, late + 100) << "steps of 100 after 60 ticks";
    ReleasePage(up);
    EXPECT_FALSE(Page().GetDlgItem(IdcArrowUpPressed)->isVisible());
    // One command for the whole hold, none while it was held.
    EXPECT_EQ(Params(), std::vector<std::string>{"0510" + std::string(6 - std::to_string(late + 100).size(), '0') + std::to_string(late + 100)});
    // Once released, the clock moves the value no further.
    clock.advance(2000);
    EXPECT_EQ(Out(0).delay, late + 100);

    // At 0 the down arrow changes nothing and starts no repeat; the release still sends.
    Out(0).delay = 0;
    const QPoint down = ArrowDown();
    PressPage(down);
    clock.advance(3000);
    ReleasePage(down);
    EXPECT_EQ(Out(0).delay, 0u);
    // At 0 the release still sends the unchanged value.
    EXPECT_EQ(Params(), std::vector<std::string>{"0510000000"});
}

TEST_F(OutputPageTest, PointerOffTheArrowPausesTheRepeat)
{
    Show(0);
    const QPoint up = ArrowUp();
    PressPage(up);
    clock.advance(1200);
    const std::uint32_t held = Out(0).delay;
    // Moving 40 pixels below the arrow hides the pressed image and pauses the repeat.
    testinput::Mouse(&Page(), QEvent::MouseMove, up + QPoint(0, 40), Qt::LeftButton);
    EXPECT_FALSE(Page().GetDlgItem(IdcArrowUpPressed)->isVisible());
    clock.advance(1000);
    EXPECT_EQ(Out(0).delay, held);
    // Back over the arrow, the next tick steps again.
    testinput::Mouse(&Page(), QEvent::MouseMove, up, Qt::LeftButton);
    clock.advance(100);
    EXPECT_EQ(Out(0).delay, held + 1);
    ReleasePage(up);
    // The whole hold, pause included, sends one frame.
    EXPECT_EQ(Params().size(), 1u);
}

TEST_F(OutputPageTest, DoubleClickStepsTwiceAndEachReleaseSends)
{
    Show(0);
    const QPoint up = ArrowUp();
    PressPage(up);
    ReleasePage(up);
    // The double-click acts as a second press and steps again; each release sends.
    testinput::Mouse(&Page(), QEvent::MouseButtonDblClick, up, Qt::LeftButton);
    ReleasePage(up);
    EXPECT_EQ(Out(0).delay, 2u);
    EXPECT_EQ(Params(), (std::vector<std::string>{"0510000001", "0510000002"}));
}

TEST_F(OutputPageTest, LostPointerEndsTheHoldAsARelease)
{
    Show(0);
    PressPage(ArrowUp());
    clock.advance(1500);
    // Window deactivation ends the hold as a release would: the repeat stops, the frame is sent,
    // and the later release sends nothing.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&Page(), &deactivate);
    const std::uint32_t at = Out(0).delay;
    clock.advance(2000);
    EXPECT_EQ(Out(0).delay, at) << "the repeat ended";
    EXPECT_EQ(Params(), std::vector<std::string>{"051000000" + std::to_string(at)});
    ReleasePage(ArrowUp());
    EXPECT_TRUE(Params().empty()) << "sent once";
}

TEST_F(OutputPageTest, PressThatCommitsARefusedValueStartsNothing)
{
    Show(0);
    // The "x" is typed without a commit. The press commits it first, the commit is refused, so no
    // hold begins and the release sends nothing.
    testinput::TypeText(Edit(IdcMsecEdit), "x");
    PressPage(ArrowUp());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter a number."});
    EXPECT_EQ(Page().m_arrows.HeldArrow(), -1);
    clock.advance(3000);
    EXPECT_EQ(Out(0).delay, 0u);
    ReleasePage(ArrowUp());
    EXPECT_TRUE(Params().empty());
}

// ------------------------------------------------------------- fader

TEST_F(OutputPageTest, FaderDragSendsEachLevelAndHoldStepsTowardThePointer)
{
    Out(0).level = 181;
    Show(0);
    QWidget* knob = Page().GetDlgItem(IdcFaderKnob);
    // Level 181 puts the knob at 72 and 205 at 48, one pixel per level step.
    ASSERT_EQ(knob->y(), 72);
    const QPoint grab(knob->x() + 5, 80);
    PressPage(grab);
    // Two pixels up gives 183, which is sent. The 40-pixel move stops at 205.
    testinput::Mouse(&Page(), QEvent::MouseMove, grab + QPoint(0, -2), Qt::LeftButton);
    testinput::Mouse(&Page(), QEvent::MouseMove, grab + QPoint(0, -40), Qt::LeftButton);
    ReleasePage(grab + QPoint(0, -40));
    EXPECT_EQ(Out(0).level, 205) << "stops at +12.0 dB";
    EXPECT_EQ(knob->y(), 48);
    EXPECT_EQ(Params(), (std::vector<std::string>{"0490183", "0490205"}));

    // A press below the knob: one step at once, the next after 250 ms, then every 50 ms.
    const QPoint below(knob->x() + 5, 200);
    PressPage(below);
    EXPECT_EQ(Out(0).level, 204);
    clock.advance(249);
    EXPECT_EQ(Out(0).level, 204);
    clock.advance(1);
    EXPECT_EQ(Out(0).level, 203);
    clock.advance(100);
    // By 350 ms two more steps, at 300 and 350 ms, give 201.
    EXPECT_EQ(Out(0).level, 201);
    ReleasePage(below);
    // Every step of the hold is sent: 204, 203, 202 and 201.
    EXPECT_EQ(Params().size(), 4u);
    EXPECT_EQ(Text(IdcChLevelEdit), std::string(LevelText(201)) + "dB");
}

TEST_F(OutputPageTest, FaderDraggedBelowTheLowestStepIsMinusInf)
{
    Show(0);
    QWidget* knob = Page().GetDlgItem(IdcFaderKnob);
    const QPoint grab(knob->x() + 5, knob->y() + 8);
    PressPage(grab);
    // Dragging to y 300, below the lowest step, gives level 0, with the knob at 261.
    testinput::Mouse(&Page(), QEvent::MouseMove, QPoint(grab.x(), 300), Qt::LeftButton);
    ReleasePage(QPoint(grab.x(), 300));
    EXPECT_EQ(Out(0).level, 0);
    EXPECT_EQ(knob->y(), 261);
    EXPECT_EQ(Text(IdcChLevelEdit), "-Inf dB");
}

} // namespace
