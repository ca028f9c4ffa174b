// Output link groups and the CH Link table's partition.
#include "core/kvd/LinkGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a zero-initialised record in which output k's linkMask is masks[k] and every other field
// stays zero.
ProgramRecord WithMasks(std::array<std::uint8_t, 6> masks)
{
    ProgramRecord rec{};
    for (int k = 0; k < 6; ++k)
        rec.output[k].linkMask = masks[std::size_t(k)];
    return rec;
}

// Lists the outputs that ForEachLinkedOutput reports as grouped with output, in the order it calls
// back.
std::vector<int> Members(const ProgramRecord& rec, int output)
{
    std::vector<int> out;
    ForEachLinkedOutput(rec, output, [&](int k) { out.push_back(k); });
    return out;
}

// Output k owns bit 0x20 >> k, so 0x2C = 0x20|0x08|0x04 names outputs 0, 2 and 3. Output 1's empty
// mask still yields output 1 itself. Output 4's 0xC2 drops 0x80 and 0x40 as lying beyond six
// outputs, which leaves its own 0x02.
TEST(LinkGroupTest, GroupAlwaysHoldsTheOutputItselfInOrder)
{
    const ProgramRecord rec = WithMasks({0x2C, 0x00, 0x2C, 0x2C, 0xC2, 0x01});
    EXPECT_EQ(OutputLinkGroup(rec, 0), 0x2C);
    EXPECT_EQ(Members(rec, 0), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(Members(rec, 1), (std::vector<int>{1}));        // own bit missing
    EXPECT_EQ(Members(rec, 4), (std::vector<int>{4}));        // bits above 0x20 ignored
    EXPECT_EQ(OutputLinkGroup(rec, 4), 0x02);
}

struct RowsCase {
    const char* name;
    std::array<std::uint8_t, 6> masks;
    LinkRows rows;
};

// The expected rows follow a scan of outputs from 0 upward, where each output not yet placed opens
// a row holding its group minus the outputs already placed. In OverlappingGroups, output 0 takes
// 0x30, and output 2's 0x1C loses the already placed 0x10, which leaves 0x0C. Unused rows are
// zero.
const RowsCase kRows[] = {
    {"EachAlone", {0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, {0x20, 0x10, 0x08, 0x04, 0x02, 0x01}},
    {"Pairs", {0x30, 0x30, 0x0C, 0x0C, 0x03, 0x03}, {0x30, 0x0C, 0x03, 0, 0, 0}},
    {"AllInOne", {0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F}, {0x3F, 0, 0, 0, 0, 0}},
    {"GroupsByLowestOutput", {0x28, 0x13, 0x28, 0x04, 0x13, 0x13}, {0x28, 0x13, 0x04, 0, 0, 0}},
    // Masks from files may disagree: every output still lands in one row.
    {"OwnBitsMissing", {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0x20, 0x10, 0x08, 0x04, 0x02, 0x01}},
    {"OverlappingGroups", {0x30, 0x18, 0x1C, 0x04, 0x02, 0x01}, {0x30, 0x0C, 0x02, 0x01, 0, 0}},
    {"MemberDisowned", {0x30, 0x10, 0x08, 0x04, 0x02, 0x01}, {0x30, 0x08, 0x04, 0x02, 0x01, 0}},
};

class LinkRowsTest : public ::testing::TestWithParam<RowsCase> {};

// Compares the whole LinkRows at once, so a wrong row order or a leftover bit in any row fails the
// case.
TEST_P(LinkRowsTest, Rows)
{
    EXPECT_EQ(LinkRowsFromRecord(WithMasks(GetParam().masks)), GetParam().rows);
}

// Names each instance after its case, so a failure reports, for example,
// Masks/LinkRowsTest.Rows/Pairs.
INSTANTIATE_TEST_SUITE_P(Masks, LinkRowsTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Output 3's empty mask and output 1's stray 0x08 both resolve through the rows 0x30, 0x0C, 0x02
// and 0x01. Applying those rows writes each row's mask to every member, which gives a consistent
// partition.
TEST(LinkGroupTest, OkFromInconsistentMasksWritesAPartition)
{
    ProgramRecord rec = WithMasks({0x30, 0x18, 0x1C, 0x00, 0x02, 0x01});
    OffButtonMemory kept{};
    ApplyLinkRows(LinkRowsFromRecord(rec), rec, kept);
    const std::uint8_t want[] = {0x30, 0x30, 0x0C, 0x0C, 0x02, 0x01};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(rec.output[k].linkMask, want[k]) << "output " << k;
}

// Every field gets a value unique to its output, so the expectations show exactly which values
// output 1 takes from output 0 and which it keeps.
TEST(LinkGroupTest, MovedMemberTakesTheLowestOutputsSettingsAndKeptValues)
{
    ProgramRecord rec = WithMasks({0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
    OffButtonMemory kept{};
    for (int k = 0; k < 6; ++k) {
        OutputRecord& o = rec.output[k];
        o.source = std::uint8_t(k % 3);
        o.hpfType = o.hpfFrequency = o.lpfType = o.lpfFrequency = std::uint8_t(10 + k);
        o.eq[0] = o.eq[1] = o.eq[2] = {EqTypePeaking, std::uint8_t(20 + k), 24, 46};
        o.level = std::uint8_t(100 + k);
        o.limiter = std::uint8_t(k);
        o.delay = 1000u + std::uint32_t(k);
        o.phase = std::uint8_t(k & 1);
        o.outputOn = 1;
        o.displayMask = std::uint8_t(0x20 >> k);
        kept.output[k].hpfFrequency = std::uint8_t(30 + k);
        kept.output[k].lpfFrequency = std::uint8_t(40 + k);
        kept.output[k].eq[1].type = std::uint8_t(k % 6);
    }
    // Muting output 1 makes its outputOn differ from output 0's, so the check shows that outputOn
    // stays with the moved output.
    rec.output[1].outputOn = 0;
    const ProgramRecord before = rec;

    LinkRows rows = LinkRowsFromRecord(rec);
    // Moves output 1 (bit 0x10) into row 0, which holds output 0 alone.
    MoveOutputToRow(rows, 1, 0);  // B into A's row
    ApplyLinkRows(rows, rec, kept);

    EXPECT_EQ(rec.output[0].linkMask, 0x30);
    EXPECT_EQ(rec.output[1].linkMask, 0x30);
    for (int k = 2; k < 6; ++k)
        EXPECT_EQ(rec.output[k], before.output[k]) << "output " << k;

    // The moved output copies output 0's filters, EQ, level, limiter, delay and phase, but keeps
    // its own source, outputOn and displayMask.
    OutputRecord want = before.output[0];
    want.linkMask = 0x30;
    want.source = before.output[1].source;
    want.outputOn = before.output[1].outputOn;
    want.displayMask = before.output[1].displayMask;
    EXPECT_EQ(rec.output[1], want);
    // Output 1's off-button memory now holds output 0's kept values (30, 40 and type 0), while
    // output 2's memory stays at 32.
    EXPECT_EQ(kept.output[1].hpfFrequency, 30);
    EXPECT_EQ(kept.output[1].lpfFrequency, 40);
    EXPECT_EQ(kept.output[1].eq[1].type, 0);
    EXPECT_EQ(kept.output[2].hpfFrequency, 32);
}

TEST(LinkGroupTest, MoveOutputToRowTakesItOutOfItsOldRow)
{
    // Bit 0x04 is output 3, which starts in row 1 together with output 2.
    LinkRows rows{0x30, 0x0C, 0x03, 0, 0, 0};
    // Moving output 3 into row 4 clears 0x04 from row 1 (0x0C becomes 0x08) and sets it in the
    // empty row 4.
    MoveOutputToRow(rows, 3, 4);
    EXPECT_EQ(rows, (LinkRows{0x30, 0x08, 0x03, 0, 0x04, 0}));
    MoveOutputToRow(rows, 6, 0);   // no such output
    MoveOutputToRow(rows, 0, 6);   // no such row
    // Out-of-range indices leave the rows exactly as the first move left them.
    EXPECT_EQ(rows, (LinkRows{0x30, 0x08, 0x03, 0, 0x04, 0}));
}

} // namespace
