// Delay texts, typed delays and the arrow arithmetic.
#include "core/kvd/DelayMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// The texts are fixed-width, so padding, leading zeros and unit marks are part of what is checked.
struct TextCase {
    std::uint64_t samples;
    const char* msec;
    const char* meters;
    const char* feet;
    const char* inches;
};

TEST(DelayMathTest, TextsOfSampleCounts)
{
    // 96 samples give 1.0000 msec and 0.3440 meters. So 131071 samples give 1365.3229 msec and
    // 469.6711 meters, which is shown as 1540 feet and 10.98 inches.
    const TextCase cases[] = {
        {0, "   0.0000", "   0.0000", "0000'", "00.00\""},
        {96, "   1.0000", "   0.3440", "0001'", "01.54\""},
        {131071, "1365.3229", " 469.6711", "1540'", "10.98\""},
        // A total may reach twice the range.
        {262142, "2730.6458", " 939.3422", "3081'", "09.97\""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.samples);
        EXPECT_EQ(DelayMsecText(c.samples), c.msec);
        EXPECT_EQ(DelayMetersText(c.samples), c.meters);
        EXPECT_EQ(DelayFeetText(c.samples), c.feet);
        EXPECT_EQ(DelayInchesText(c.samples), c.inches);
    }
    // The second argument sets the field width; 8 instead of the default 9 drops one leading
    // blank.
    EXPECT_EQ(DelayMetersText(96, 8), "  0.3440");
    // Stored counts far beyond the range still give texts, not garbage.
    EXPECT_EQ(DelayFeetText(0xFFFFFFFFull).back(), '\'');
    EXPECT_EQ(DelayInchesText(~0ull).size(), 6u);
}

// Msec and meters cases use value; feet and inches cases use the two texts, and unused fields stay
// zero or empty.
struct TypedCase {
    const char* name;
    DelayEntryKind kind;
    double value;           // msec and meters
    const char* feet;       // feet and inches
    const char* inches;
    DelayEntryResult::Status status;
    std::uint32_t samples;  // when accepted
    const char* message;    // when refused (channel wording)
};

constexpr auto Ok = DelayEntryResult::Accepted;
constexpr auto BadText = DelayEntryResult::RefusedText;
constexpr auto BadRange = DelayEntryResult::RefusedRange;
const double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

// Names become test names through the generator below, so each must be unique and a valid
// identifier. At 96 samples per msec, 1365.32 gives 131070.72, which rounds to 131071 and is
// accepted, while 1365.33 gives 131071.68 and is refused. Likewise -0.01 gives -0.96, rounding to
// 0, but -0.02 rounds to -2. Text out of a field's own limits is BadText, while a valid feet and
// inch pair whose sum passes the range is BadRange. Range messages name the field being edited.
const TypedCase kTyped[] = {
    {"MsecTopOfRange", DelayMsec, 1365.32, "", "", Ok, 131071, ""},
    {"MsecAboveRange", DelayMsec, 1365.33, "", "", BadRange, 0, "Channel Delay can be\n0.0 - 1365.3 [msec]"},
    {"MsecSlightlyNegativeRoundsToZero", DelayMsec, -0.01, "", "", Ok, 0, ""},
    {"MsecNegative", DelayMsec, -0.02, "", "", BadRange, 0, "Channel Delay can be\n0.0 - 1365.3 [msec]"},
    {"MsecOne", DelayMsec, 1.0, "", "", Ok, 96, ""},
    {"MsecHuge", DelayMsec, 1e30, "", "", BadRange, 0, "Channel Delay can be\n0.0 - 1365.3 [msec]"},
    {"MsecNan", DelayMsec, kNan, "", "", BadRange, 0, "Channel Delay can be\n0.0 - 1365.3 [msec]"},
    {"MsecInf", DelayMsec, kInf, "", "", BadRange, 0, "Channel Delay can be\n0.0 - 1365.3 [msec]"},
    {"MetersTopOfRange", DelayMeters, 469.67, "", "", Ok, 131071, ""},
    {"MetersAboveRange", DelayMeters, 469.68, "", "", BadRange, 0, "Channel Delay can be\n0.0 - 469.6 [meter]"},
    {"MetersMinusInf", DelayMeters, -kInf, "", "", BadRange, 0, "Channel Delay can be\n0.0 - 469.6 [meter]"},
    {"FeetTopOfRange", DelayFeet, 0, "1540'", "11.05", Ok, 131071, ""},
    {"FeetTopInchesTooMany", DelayFeet, 0, "1540", "11.06", BadRange, 0, "Channel Delay can be\n0000' - 1540' [feet]"},
    {"InchesTopInchesTooMany", DelayInches, 0, "1540", "11.06\"", BadRange, 0, "Channel Delay can be\n00.00\" - 11.99\" [inch]"},
    {"FeetWithTrailingApostrophe", DelayFeet, 0, "12'", "", Ok, 1021, ""},
    {"FeetAlone", DelayFeet, 0, "12", "", Ok, 1021, ""},
    {"FeetEmptyIsZero", DelayFeet, 0, "", "1.54", Ok, 11, ""},
    {"FeetLeadingApostrophe", DelayFeet, 0, "'12", "", BadText, 0, "Please enter an integer."},
    {"FeetApostropheInside", DelayFeet, 0, "1'2", "", BadText, 0, "Please enter an integer."},
    {"FeetPoint", DelayFeet, 0, "1.5", "", BadText, 0, "Please enter an integer."},
    {"FeetAbove1540", DelayFeet, 0, "1541", "", BadText, 0, "Channel Delay can be\n0000' - 1540' [feet]"},
    {"Feet25DigitsSaturate", DelayFeet, 0, "1234567890123456789012345", "", BadText, 0, "Channel Delay can be\n0000' - 1540' [feet]"},
    {"FeetWithHugeInchText", DelayFeet, 0, "1", "1e300", BadRange, 0, "Channel Delay can be\n0000' - 1540' [feet]"},
    {"InchesWithQuote", DelayInches, 0, "0", "5.5\"", Ok, 39, ""},
    {"InchesAlone", DelayInches, 0, "0", "5.5", Ok, 39, ""},
    {"InchesLeadingQuote", DelayInches, 0, "0", "\"5", BadText, 0, "Please enter a number."},
    {"InchesLetter", DelayInches, 0, "0", "5x", BadText, 0, "Please enter a number."},
    {"InchesAbove1199", DelayInches, 0, "0", "12", BadText, 0, "Channel Delay can be\n00.00\" - 11.99\" [inch]"},
    {"FeetAndInchesTooLongForFeetEdit", DelayFeet, 0, "1540", "11.99", BadRange, 0, "Channel Delay can be\n0000' - 1540' [feet]"},
    {"FeetAndInchesTooLongForInchEdit", DelayInches, 0, "1540", "11.99", BadRange, 0, "Channel Delay can be\n00.00\" - 11.99\" [inch]"},
    {"InchesWithLongFeetText", DelayInches, 0, "99999999999999999999999", "1", BadRange, 0, "Channel Delay can be\n00.00\" - 11.99\" [inch]"},
};

class TypedDelayTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedDelayTest, Result)
{
    const TypedCase& c = GetParam();
    // Msec and meters go through the numeric converter; feet and inches go through the text one,
    // which takes both texts whichever field is being edited.
    const DelayEntryResult r =
        (c.kind == DelayMsec || c.kind == DelayMeters)
            ? ConvertTypedDelay(c.kind, DelayOwner::Channel, c.value)
            : ConvertTypedFeetInches(c.kind, DelayOwner::Channel, c.feet, c.inches);
    EXPECT_EQ(r.status, c.status);
    // Samples are compared only on acceptance, and the message only on refusal.
    if (c.status == Ok) {
        EXPECT_EQ(r.samples, c.samples);
    } else {
        EXPECT_STREQ(r.message, c.message);
    }
}

// The name lambda turns each case's name field into its test name.
INSTANTIATE_TEST_SUITE_P(Typed, TypedDelayTest, ::testing::ValuesIn(kTyped),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DelayMathTest, MasterWordingAndCaptions)
{
    // The owner picks the wording: the same limit reads Master Delay instead of Channel Delay.
    EXPECT_STREQ(ConvertTypedDelay(DelayMeters, DelayOwner::Master, 500).message,
                 "Master Delay can be\n0.0 - 469.6 [meter]");
    EXPECT_STREQ(ConvertTypedFeetInches(DelayInches, DelayOwner::Master, "0", "13").message,
                 "Master Delay can be\n00.00\" - 11.99\" [inch]");
    EXPECT_STREQ(DelayCaption(DelayOwner::Master), "Master Delay");
    EXPECT_STREQ(DelayCaption(DelayOwner::Channel), "Channel Delay");
}

TEST(DelayMathTest, ShownTextsTypeBackToTheSameSamples)
{
    // Each count is shown as msec text, parsed back and converted, and must give the same count.
    // So four decimals are enough for none of these points to drift by a sample.
    for (std::uint32_t s : {0u, 1u, 95u, 96u, 4321u, 65536u, 131070u, 131071u}) {
        SCOPED_TRACE(s);
        const auto msec = ParseDelayNumber(DelayMsecText(s));
        ASSERT_TRUE(msec);
        EXPECT_EQ(ConvertTypedDelay(DelayMsec, DelayOwner::Channel, *msec).samples, s);
    }
}

TEST(DelayMathTest, DataExchangeNumbers)
{
    // Blanks around the number, a sign and an exponent are accepted, as are nan and inf, which are
    // left for the range check to refuse. Empty text, trailing units and a decimal comma give
    // nullopt.
    EXPECT_EQ(ParseDelayNumber("  12.5 "), 12.5);
    EXPECT_EQ(ParseDelayNumber("+3"), 3.0);
    EXPECT_EQ(ParseDelayNumber("-0.01"), -0.01);
    EXPECT_EQ(ParseDelayNumber("1e30"), 1e30);
    EXPECT_TRUE(std::isnan(*ParseDelayNumber("nan")));
    EXPECT_TRUE(std::isinf(*ParseDelayNumber("inf")));
    EXPECT_EQ(ParseDelayNumber(""), std::nullopt);
    EXPECT_EQ(ParseDelayNumber("12ms"), std::nullopt);
    EXPECT_EQ(ParseDelayNumber("1,5"), std::nullopt);
    EXPECT_EQ(ParseDelayNumber("abc"), std::nullopt);
}

TEST(DelayMathTest, TotalsAddTheSourcesMasterDelayAsShown)
{
    ProgramRecord rec{};
    rec.masterDelay[0] = 1000;
    rec.masterDelay[1] = 0xFFFFFFFFu;
    rec.output[0] = {};
    rec.output[0].delay = 5;
    rec.output[0].source = 0;  // MIX
    // The output's own delay is added to the master delay of its source. Source 0 adds nothing,
    // source 1 adds masterDelay[0] (5 + 1000 = 1005) and source 2 adds masterDelay[1].
    EXPECT_EQ(OutputTotalDelay(rec, 0), 5u);
    rec.output[0].source = 1;
    EXPECT_EQ(OutputTotalDelay(rec, 0), 1005u);
    // Counts past the range add as 131071 each; the sum may pass it.
    rec.output[0].source = 2;
    rec.output[0].delay = 0xFFFFFFFFu;
    EXPECT_EQ(OutputTotalDelay(rec, 0), 2ull * MaxDelaySamples);
    // An unknown source is IN-1.
    rec.output[0].source = 7;
    EXPECT_EQ(OutputTotalDelay(rec, 0), MaxDelaySamples + 1000ull);
}

TEST(DelayMathTest, ArrowStepsAndRepeat)
{
    // Steps down stop at 0 instead of wrapping, and steps up stop at 131071. Counts past the range
    // are first taken as 131071, so a step of 10 down from 131072 gives 131061.
    EXPECT_EQ(SteppedDelay(0, false, 1), 0u);
    EXPECT_EQ(SteppedDelay(5, false, 10), 0u);
    EXPECT_EQ(SteppedDelay(15, false, 10), 5u);
    EXPECT_EQ(SteppedDelay(131070, true, 100), 131071u);
    EXPECT_EQ(SteppedDelay(0xFFFFFFFFu, true, 100), 131071u);  // a stored byte out of range
    EXPECT_EQ(SteppedDelay(0xFFFFFFFFu, false, 1), 131070u);   // steps from the 131071 shown
    EXPECT_EQ(SteppedDelay(131072u, false, 10), 131061u);

    // 29 steps of 1, 30 of 10, then 100s.
    int ticks = 0;
    // ticks is the caller's counter, passed by reference. Steps 1-29 add 1 and the next 30 add 10,
    // so 29 + 300 = 329; after these 61 calls ticks reads 60.
    std::uint32_t sum = 0;
    for (int i = 0; i < 29; ++i)
        sum += DelayRepeatStep(ticks);
    EXPECT_EQ(sum, 29u);
    for (int i = 0; i < 30; ++i)
        sum += DelayRepeatStep(ticks);
    EXPECT_EQ(sum, 329u);
    EXPECT_EQ(DelayRepeatStep(ticks), 100u);
    EXPECT_EQ(DelayRepeatStep(ticks), 100u);
    EXPECT_EQ(ticks, 60);

    // With the arrows at (601,57), points with x 601-616 give 0 for y 57-67 and 1 for y 68-78; any
    // point outside gives -1.
    EXPECT_EQ(DelayArrowAt(601, 57, 601, 57), 0);
    EXPECT_EQ(DelayArrowAt(601, 57, 616, 67), 0);
    EXPECT_EQ(DelayArrowAt(601, 57, 601, 68), 1);
    EXPECT_EQ(DelayArrowAt(601, 57, 616, 78), 1);
    EXPECT_EQ(DelayArrowAt(601, 57, 617, 60), -1);
    EXPECT_EQ(DelayArrowAt(601, 57, 605, 79), -1);
}

} // namespace
