/*
 * Checks two program-record helpers against byte patterns. ExtractProgramInfo and ApplyProgramInfo
 * must move only the leading information fields. SetDefaultProgram must reset slot 0 and the state
 * around it, leaving other slots and the staging program alone. The globals are first filled with
 * distinct patterns, so a reset or an untouched region shows up in a byte comparison.
 */
#include "core/kvd/LevelData.h"
#include "core/kvd/ProgramRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Writes i * 7 + seed into each byte. Different seeds give records that differ in every byte, so
// any copied byte is visible.
void FillBytes(void* object, std::size_t size, unsigned seed)
{
    auto* bytes = static_cast<unsigned char*>(object);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + seed);
}

}  // namespace

TEST(ProgramInfo, CopiesOnlyTheLeadingFieldsBothWays)
{
    ProgramRecord from;
    ProgramRecord to;
    FillBytes(&from, sizeof from, 1);
    FillBytes(&to, sizeof to, 90);
    const ProgramRecord before = to;

    ApplyProgramInfo(ExtractProgramInfo(from), to);

    EXPECT_EQ(ExtractProgramInfo(to), ExtractProgramInfo(from));
    ProgramRecord rest = to;  // everything after info must be untouched
    // Putting the old information back onto the changed copy restores before exactly, but only if
    // Apply wrote nothing past the information fields.
    ApplyProgramInfo(ExtractProgramInfo(before), rest);
    EXPECT_EQ(rest, before);
}

TEST(SetDefaultProgram, ResetsCurrentProgramAndItsStateOnly)
{
    FillBytes(&g_programs[0], sizeof(ProgramRecord), 3);
    FillBytes(&g_programs[5], sizeof(ProgramRecord), 5);
    FillBytes(&g_stagingProgram, sizeof(ProgramRecord), 9);
    FillBytes(&g_offButtonMemory, sizeof g_offButtonMemory, 11);
    FillBytes(&g_levels, sizeof g_levels, 13);
    // The axis is zeroed first so that the checks below prove SetDefaultProgram rebuilds it.
    for (double& f : GraphFrequencyAxis)
        f = 0;
    g_currentSlot = 4;
    g_inputSelectIndex = 2;
    std::uint8_t carried[9];
    std::memcpy(carried, g_programs[0].inputSelect, sizeof carried);
    const ProgramRecord slot5 = g_programs[5];
    const ProgramRecord staging = g_stagingProgram;

    SetDefaultProgram();

    const ProgramRecord& p = g_programs[0];
    EXPECT_EQ(g_currentSlot, 0u);
    EXPECT_EQ(g_inputSelectIndex, 0u);
    // Slot 0's first input selection is set to 4, while the other eight carry over from the
    // program being replaced.
    EXPECT_EQ(p.inputSelect[0], 4);
    for (int i = 1; i < 9; ++i)
        EXPECT_EQ(p.inputSelect[i], carried[i]) << "inputSelect " << i;
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(p.output[k].displayMask, 0x20 >> k) << "output " << k;
    EXPECT_EQ(g_programs[5], slot5);
    EXPECT_EQ(g_stagingProgram, staging);

    LevelData rest{};
    rest.compGr[0] = rest.compGr[1] = 90;
    EXPECT_EQ(std::memcmp(&g_levels, &rest, sizeof rest), 0);

    for (const auto& band : g_offButtonMemory.peqBand)
        for (const EqBand& b : band)
            EXPECT_EQ(b.type, 0);
    for (const OutputRecord& out : g_offButtonMemory.output) {
        EXPECT_EQ(out.hpfFrequency, 0);
        EXPECT_EQ(out.lpfFrequency, 122);
        for (const EqBand& eq : out.eq)
            EXPECT_EQ(eq.type, 0);
    }

    // The checked points fit 120 per decade with 100 Hz at index 93. That puts 1000 Hz at 213, and
    // 100 × 10^(288/120) ≈ 25118.9 at 381.
    EXPECT_DOUBLE_EQ(GraphFrequencyAxis[93], 100.0);
    EXPECT_NEAR(GraphFrequencyAxis[213], 1000.0, 1e-9);
    EXPECT_NEAR(GraphFrequencyAxis[0], 16.788, 0.001);
    EXPECT_NEAR(GraphFrequencyAxis[381], 25118.9, 0.1);
    for (int p = 1; p < 382; ++p)
        ASSERT_LT(GraphFrequencyAxis[p - 1], GraphFrequencyAxis[p]) << "point " << p;
}
