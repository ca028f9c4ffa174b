// The rules of one EQ band.
#include "core/kvd/EqBandRules.h"

#include <gtest/gtest.h>

#include <string>

#include "core/kvd/ParamCodes.h"

namespace {

// Each row names a band before the change, the type byte set on it and the whole band
// EqBandWithType must return; band fields are listed as type, frequency, gain, q.
struct TypeChangeCase {
    const char* name;
    EqBand before;
    int newType;
    EqBand want;
};

// The rows show the rules. A shelf pulls frequency into its own range (Lo-Shelf 5 up to 12,
// Hi-Shelf 115 down to 110). Off replaces every field with 69, 24, 46, and Notch keeps all fields.
// Gain and q clamp to 48 and 72 (60 and 90 in, 48 and 72 out). The old type byte need not be
// valid, as the row starting from 9 shows.
const TypeChangeCase kTypeChanges[] = {
    {"LoShelfRaisesLowFrequency", {EqTypePeaking, 5, 30, 10}, EqTypeLoShelf, {EqTypeLoShelf, 12, 30, 10}},
    {"LoShelfKeepsFrequencyAt12", {EqTypePeaking, 12, 30, 10}, EqTypeLoShelf, {EqTypeLoShelf, 12, 30, 10}},
    {"HiShelfLowersHighFrequency", {EqTypePeaking, 115, 30, 10}, EqTypeHiShelf, {EqTypeHiShelf, 110, 30, 10}},
    {"HiShelfKeepsLowFrequency", {EqTypeLoShelf, 12, 30, 10}, EqTypeHiShelf, {EqTypeHiShelf, 12, 30, 10}},
    {"OffResetsTheBand", {EqTypePeaking, 115, 30, 10}, EqTypeOff, {EqTypeOff, 69, 24, 46}},
    {"NotchKeepsEverything", {EqTypeHiShelf, 110, 0, 72}, EqTypeNotch, {EqTypeNotch, 110, 0, 72}},
    // Stored bytes past their tables come into the new type's limits.
    {"HiShelfRaisesFrequencyZero", {EqTypePeaking, 0, 24, 46}, EqTypeHiShelf, {EqTypeHiShelf, 1, 24, 46}},
    {"PeakingLowersFrequency200", {EqTypePeaking, 200, 24, 46}, EqTypePeaking, {EqTypePeaking, 121, 24, 46}},
    {"LoShelfLowersFrequency200", {9, 200, 24, 46}, EqTypeLoShelf, {EqTypeLoShelf, 121, 24, 46}},
    {"GainAndQIntoTheirTables", {EqTypePeaking, 69, 60, 90}, EqTypeBandpass, {EqTypeBandpass, 69, 48, 72}},
};

class EqTypeChangeTest : public ::testing::TestWithParam<TypeChangeCase> {};

TEST_P(EqTypeChangeTest, Band)
{
    // The whole band is compared, so a change to any field, not only the one the rule targets,
    // fails the row.
    EXPECT_EQ(EqBandWithType(GetParam().before, GetParam().newType), GetParam().want);
}

// Each case's name becomes the test name, so names must stay unique and made only of letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Types, EqTypeChangeTest, ::testing::ValuesIn(kTypeChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EqBandRulesTest, OffBandSendsTheNeutralDigits)
{
    // Off resets the band to 69, 24, 46 whatever it held, and the text gives each field as three
    // digits in type, frequency, gain, q order, with Off as type 0: 000 069 024 046.
    EXPECT_EQ(EqBandValueText(EqBandWithType({EqTypePeaking, 3, 4, 5}, EqTypeOff)), "000069024046");
}

// Each row steps one field of a band by direction, +1 or -1, and gives the index SteppedEqField
// should return.
struct StepCase {
    const char* name;
    EqBand band;
    EqField field;
    int direction;
    int want;
};

// Steps stop at each type's frequency limits (Hi-Shelf 110, Lo-Shelf 12, Peaking 1 and 121), at
// gain 0 and 48, and at q 72. A stored value past its limit is clamped first and then stepped, so
// Hi-Shelf 121 up gives 110, gain 200 down gives 48 - 1 = 47 and q 90 down gives 72 - 1 = 71.
const StepCase kSteps[] = {
    {"HiShelfFrequencyStopsAt110", {EqTypeHiShelf, 110, 24, 46}, EqField::Frequency, +1, 110},
    {"LoShelfFrequencyStopsAt12", {EqTypeLoShelf, 12, 24, 46}, EqField::Frequency, -1, 12},
    {"PeakingFrequencyStopsAt121", {EqTypePeaking, 121, 24, 46}, EqField::Frequency, +1, 121},
    {"PeakingFrequencyStopsAt1", {EqTypePeaking, 1, 24, 46}, EqField::Frequency, -1, 1},
    {"GainUp", {EqTypePeaking, 69, 24, 46}, EqField::Gain, +1, 25},
    {"GainStopsAt48", {EqTypePeaking, 69, 48, 46}, EqField::Gain, +1, 48},
    {"GainStopsAt0", {EqTypePeaking, 69, 0, 46}, EqField::Gain, -1, 0},
    {"QStopsAt72", {EqTypeNotch, 69, 24, 72}, EqField::Q, +1, 72},
    {"StoredOutOfRangeComesBack", {EqTypeHiShelf, 121, 24, 46}, EqField::Frequency, +1, 110},
    {"GainPastTheTableStepsDownFromItsEnd", {EqTypePeaking, 69, 200, 46}, EqField::Gain, -1, 47},
    {"QPastTheTableStepsDownFromItsEnd", {EqTypeNotch, 69, 24, 90}, EqField::Q, -1, 71},
};

class EqStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(EqStepTest, Index)
{
    const StepCase& c = GetParam();
    EXPECT_EQ(SteppedEqField(c.band, c.field, c.direction), c.want);
}

INSTANTIATE_TEST_SUITE_P(Steps, EqStepTest, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

// Display clamps gain and q into their tables but shows the band as Off when its type byte is
// unknown (6) or its frequency is outside 1..121 (0, 122), keeping the stored frequency. Lo-Shelf
// at 121 stays as is, so the shelf's own frequency limit is not applied for display.
TEST(EqBandRulesTest, OutOfRangeBytesShowClampedOrOff)
{
    const struct {
        EqBand stored;
        EqBand shown;
    } cases[] = {
        {{EqTypePeaking, 69, 60, 90}, {EqTypePeaking, 69, 48, 72}},
        {{6, 69, 24, 46}, {EqTypeOff, 69, 24, 46}},
        {{EqTypePeaking, 0, 24, 46}, {EqTypeOff, 0, 24, 46}},
        {{EqTypePeaking, 122, 24, 46}, {EqTypeOff, 122, 24, 46}},
        {{EqTypeLoShelf, 121, 48, 72}, {EqTypeLoShelf, 121, 48, 72}},
    };
    // Type and frequency are printed through int so byte values show as numbers, naming the
    // failing row.
    for (const auto& c : cases)
        EXPECT_EQ(EqBandForDisplay(c.stored), c.shown) << int(c.stored.type) << "/"
                                                       << int(c.stored.frequency);
}

// What a whole-band send writes, and whether the band counts as in use.
TEST(EqBandRulesTest, SendingBringsEveryFieldIntoItsCodesRange)
{
    // Sending clamps frequency into the type's range (Hi-Shelf 121 to 110, Lo-Shelf 3 to 12) and
    // gain and q into their tables. A band that display would call Off goes out as Off with its
    // frequency pulled into 1..121 (0 to 1, 200 to 121), and exactly those bands are not in use.
    const struct {
        EqBand stored;
        EqBand sent;
        bool inUse;
    } cases[] = {
        {{EqTypePeaking, 69, 30, 46}, {EqTypePeaking, 69, 30, 46}, true},
        {{EqTypePeaking, 69, 60, 90}, {EqTypePeaking, 69, 48, 72}, true},
        {{EqTypeHiShelf, 121, 24, 46}, {EqTypeHiShelf, 110, 24, 46}, true},
        {{EqTypeLoShelf, 3, 24, 46}, {EqTypeLoShelf, 12, 24, 46}, true},
        {{EqTypeOff, 0, 24, 46}, {EqTypeOff, 1, 24, 46}, false},
        // Shown Off, so sent Off: the unit never gets a band the page calls off.
        {{EqTypePeaking, 0, 200, 46}, {EqTypeOff, 1, 48, 46}, false},
        {{EqTypeNotch, 200, 24, 46}, {EqTypeOff, 121, 24, 46}, false},
        {{9, 69, 24, 46}, {EqTypeOff, 69, 24, 46}, false},
    };
    for (const auto& c : cases) {
        // Labels any failure with the stored band's digits, since these rows have no names.
        SCOPED_TRACE(EqBandValueText(c.stored));
        EXPECT_EQ(EqBandForSending(c.stored), c.sent);
        EXPECT_EQ(EqBandInUse(c.stored), c.inUse);
    }
}

TEST(EqBandRulesTest, FilterFrequencyInUseOnlyWithinTheTable)
{
    // In use means 1..121; otherwise FilterFrequencyShown gives the off index passed in, which the
    // test expects to be 122.
    const struct {
        int frequency;
        bool inUse;
    } cases[] = {{0, false}, {1, true}, {121, true}, {122, false}, {200, false}, {255, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(FilterFrequencyInUse(c.frequency), c.inUse) << c.frequency;
        EXPECT_EQ(FilterFrequencyShown(c.frequency, LpfFrequencyOff), c.inUse ? c.frequency : 122) << c.frequency;
    }
}

TEST(EqBandRulesTest, FieldsByType)
{
    // Frequency, gain, Q used by Off, Peaking, Bandpass, Hi-Shelf, Lo-Shelf, Notch.
    const char* const want[] = {"---", "FGQ", "F-Q", "FG-", "FG-", "F-Q", "---"};
    // Types 0 to 5 are the named types in the order of the comment above; type 6 is past them and
    // uses no field.
    for (int type = 0; type <= 6; ++type) {
        std::string got;
        got += EqTypeUsesField(type, EqField::Frequency) ? 'F' : '-';
        got += EqTypeUsesField(type, EqField::Gain) ? 'G' : '-';
        got += EqTypeUsesField(type, EqField::Q) ? 'Q' : '-';
        EXPECT_EQ(got, want[type]) << "type " << type;
    }
}

TEST(EqBandRulesTest, TypedFrequencyFollowsTheTypesLimits)
{
    // Typed frequencies clamp into the field's range for the type: 20 kHz stops at Hi-Shelf's 110,
    // and 20 Hz stops at Lo-Shelf's 12 and at Peaking's 1.
    EXPECT_EQ(TypedEntryIndex("20khz", TypedEqField(EqTypeHiShelf, EqField::Frequency)), 110);
    EXPECT_EQ(TypedEntryIndex("20hz", TypedEqField(EqTypeLoShelf, EqField::Frequency)), 12);
    EXPECT_EQ(TypedEntryIndex("20hz", TypedEqField(EqTypePeaking, EqField::Frequency)), 1);
    // Gain index 24 is 0 dB with 0.5 dB per step, so +3 dB is 24 + 6 = 30.
    EXPECT_EQ(TypedEntryIndex("3db", TypedEqField(EqTypePeaking, EqField::Gain)), 30);
    // A dB entry is refused for the Q field rather than clamped.
    EXPECT_EQ(TypedEntryIndex("3db", TypedEqField(EqTypePeaking, EqField::Q)), std::nullopt);
}

} // namespace
