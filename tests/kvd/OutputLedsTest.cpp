// The front-panel LEDs of an output from its source, filters and muting.
#include "core/kvd/OutputLeds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LedCase {
    const char* name;
    std::uint8_t sourceMode;
    std::uint8_t source;
    std::uint8_t hpf;
    std::uint8_t lpf;
    std::uint8_t outputOn;
    std::uint8_t leds;
};

const LedCase kLeds[] = {
    // The default program's outputs.
    {"In1HpfOffLpf100Hz", 0, 1, 0, 29, 1, 0x21},
    {"In1Hpf100HzLpf1kHz", 0, 1, 29, 69, 1, 0x26},
    {"In1Hpf1kHzLpfOff", 0, 1, 69, 122, 1, 0x28},
    {"In2HpfOffLpf100Hz", 0, 2, 0, 29, 1, 0x11},
    {"In2Hpf100HzLpf1kHz", 0, 2, 29, 69, 1, 0x16},
    {"In2Hpf1kHzLpfOff", 0, 2, 69, 122, 1, 0x18},
    // Thresholds: the HPF lights a band below it, the LPF keeps one above it.
    {"HpfJustBelow100HzLightsSlf", 0, 1, 28, 122, 1, 0x2F},
    {"Hpf100HzDoesNot", 0, 1, 29, 122, 1, 0x2E},
    {"HpfJustBelow500HzLightsLf", 0, 1, 56, 122, 1, 0x2E},
    {"Hpf500HzDoesNot", 0, 1, 57, 122, 1, 0x2C},
    {"LpfJustAbove1kHzKeepsHf", 0, 1, 0, 70, 1, 0x2F},
    {"Lpf1kHzPutsHfOut", 0, 1, 0, 69, 1, 0x27},
    {"LpfJustAbove500HzKeepsMf", 0, 1, 0, 58, 1, 0x27},
    {"Lpf500HzPutsMfOut", 0, 1, 0, 57, 1, 0x23},
    {"FiltersOffLightAll", 0, 1, 0, 122, 1, 0x2F},
    // Filter bytes past the table are Off, as the pages show them.
    {"HpfPastTheTableIsOff", 0, 1, 200, 122, 1, 0x2F},
    {"LpfZeroIsOff", 0, 1, 0, 0, 1, 0x2F},
    // Muting and the source.
    {"MutedMixKeepsBothInputs", 0, 0, 0, 122, 0, 0x30},
    {"MutedIn2", 0, 2, 29, 69, 0, 0x10},
    {"SignalGeneratorLightsNoInput", 1, 0, 0, 122, 1, 0x0F},
    {"SignalGeneratorMuted", 1, 1, 0, 122, 0, 0x00},
    {"UnknownSourceIsIn1", 0, 7, 0, 122, 1, 0x2F},
    {"UnknownSourceMutedKeepsIn1", 0, 255, 0, 122, 0, 0x20},
    {"OutputOnOtherThanZeroCountsAsOn", 0, 1, 0, 122, 2, 0x2F},
};

class OutputLedsTest : public ::testing::TestWithParam<LedCase> {};

TEST_P(OutputLedsTest, State)
{
    const LedCase& c = GetParam();
    ProgramRecord rec{};
    rec.sourceMode = c.sourceMode;
    rec.output[3].source = c.source;
    rec.output[3].hpfFrequency = c.hpf;
    rec.output[3].lpfFrequency = c.lpf;
    rec.output[3].outputOn = c.outputOn;
    EXPECT_EQ(OutputLedState(rec, 3), c.leds);
}

INSTANTIATE_TEST_SUITE_P(Leds, OutputLedsTest, ::testing::ValuesIn(kLeds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutputLedsTest, OutputOutsideTheSixLightsNothing)
{
    ProgramRecord rec{};
    EXPECT_EQ(OutputLedState(rec, -1), 0);
    EXPECT_EQ(OutputLedState(rec, 6), 0);
}

} // namespace
