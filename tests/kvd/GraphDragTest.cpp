// The drag arithmetic and handle geometry of both response graphs.
#include "controls/kvd/GraphDrag.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GraphDragTest, HeightOfDb)
{
    // The PEQ graph has 0 dB at y 102 and 4 pixels per dB, clamped to 6..198 (24 dB is 102 - 96).
    // The output graph has 0 dB at 54 and 2 pixels per dB (-60 dB is 174), and 24.1 and -60.1 land
    // past those values. A half-pixel result moves away from the 0 dB line: 0.125 dB on PEQ is
    // 101.5, shown as 101.
    const struct {
        const GraphMapping* m;
        double db;
        int y;
    } cases[] = {
        {&PeqGraphMapping, 0.0, 102},     {&PeqGraphMapping, 24.0, 6},
        {&PeqGraphMapping, 24.1, 6},      {&PeqGraphMapping, -24.0, 198},
        {&PeqGraphMapping, -24.1, 198},   {&PeqGraphMapping, 0.125, 101},
        {&PeqGraphMapping, -0.125, 103},  {&OutputGraphMapping, 0.0, 54},
        {&OutputGraphMapping, 24.0, 6},   {&OutputGraphMapping, 24.1, 5},
        {&OutputGraphMapping, -60.0, 174}, {&OutputGraphMapping, -60.1, 175},
        {&OutputGraphMapping, 0.25, 53},  {&OutputGraphMapping, -0.25, 55},
    };
    // originX is printed to tell the two mappings apart in a failure.
    for (const auto& c : cases)
        EXPECT_EQ(GraphHeightOfDb(*c.m, c.db), c.y) << c.m->originX << " " << c.db;
}

struct FrequencyCase {
    const char* name;
    int column;
    IndexRange limits;
    int want;
};

// Index i sits at column 6 + 3i, so 214 is 69.3 and rounds to 69, while 215 is 69.7 and rounds to
// 70. Columns past the ends clamp to the range, whose ends are the off values 0 for the HPF and
// 122 for the LPF, or the type's limits for an EQ band.
const FrequencyCase kFrequencies[] = {
    {"OnAColumn", 213, {1, 121}, 69},
    {"OneRightRoundsDown", 214, {1, 121}, 69},
    {"TwoRightRoundsUp", 215, {1, 121}, 70},
    {"HpfFarLeftIsOff", 1, HpfFrequencyRange, 0},
    {"LpfNearTheEndStaysOn", 370, LpfFrequencyRange, 121},
    {"LpfFarRightIsOff", 381, LpfFrequencyRange, 122},
    {"HpfFarRightStopsAt121", 381, HpfFrequencyRange, 121},
    {"HiShelfStopsAt110", 381, EqFrequencyRange(EqTypeHiShelf), 110},
    {"LoShelfStopsAt12", 1, EqFrequencyRange(EqTypeLoShelf), 12},
    {"PeakingStopsAt1", 1, EqFrequencyRange(EqTypePeaking), 1},
};

class GraphFrequencyTest : public ::testing::TestWithParam<FrequencyCase> {};

TEST_P(GraphFrequencyTest, NearestColumn)
{
    const FrequencyCase& c = GetParam();
    EXPECT_EQ(FrequencyIndexAtColumn(c.column, c.limits), c.want);
}

INSTANTIATE_TEST_SUITE_P(Columns, GraphFrequencyTest, ::testing::ValuesIn(kFrequencies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GraphDragTest, ColumnUnderThePointerStaysOnTheAxis)
{
    // x 251 is column 213 on the PEQ graph and 252 on the output graph; pointers beyond the axis
    // give columns clamped to 1..381.
    EXPECT_EQ(GraphColumnAt(PeqGraphMapping, 251), 213);
    EXPECT_EQ(GraphColumnAt(OutputGraphMapping, 252), 213);
    EXPECT_EQ(GraphColumnAt(PeqGraphMapping, 30), 1);
    EXPECT_EQ(GraphColumnAt(PeqGraphMapping, 38), 1);
    EXPECT_EQ(GraphColumnAt(OutputGraphMapping, 500), 381);
}

TEST(GraphDragTest, GainByHeight)
{
    // Level 193 is 12 steps of 0.5 dB above 181, i.e. +6 dB, which at 2 pixels per dB is a
    // 12-pixel shift.
    const int plus6dB = GraphLevelShift(OutputGraphMapping, 193);  // level +6.0 dB
    ASSERT_EQ(plus6dB, 12);
    // On PEQ each gain index is 2 pixels (0.5 dB at 4 pixels per dB), and one pixel off the 0 dB
    // line, 101 or 103, rounds back to 24. On the output graph an index is one pixel, so y 42 with
    // a 12-pixel shift reads as y 54, index 24. The -Inf level's shift puts every height far above
    // the top, giving 48.
    const struct {
        const GraphMapping* m;
        int y;
        int shift;
        int want;
    } cases[] = {
        {&PeqGraphMapping, 102, 0, 24},  {&PeqGraphMapping, 101, 0, 24},
        {&PeqGraphMapping, 100, 0, 25},  {&PeqGraphMapping, 103, 0, 24},
        {&PeqGraphMapping, 104, 0, 23},  {&PeqGraphMapping, 6, 0, 48},
        {&PeqGraphMapping, -50, 0, 48},  {&PeqGraphMapping, 300, 0, 0},
        {&OutputGraphMapping, 54, 0, 24}, {&OutputGraphMapping, 53, 0, 25},
        {&OutputGraphMapping, 78, 0, 0}, {&OutputGraphMapping, 42, plus6dB, 24},
        {&OutputGraphMapping, 54, GraphLevelShift(OutputGraphMapping, 0), 48},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GainIndexAt(*c.m, c.y, c.shift), c.want) << c.m->originX << " y " << c.y;
}

TEST(GraphDragTest, QBySpread)
{
    // With the diamond at x 200, a Q handle 10 or 11 pixels out gives q 72, and 12 gives 71. A
    // pointer on the wrong side (195 for the left handle) still gives 72, and 154 pixels or more
    // gives 0.
    const struct {
        int pointerX;
        bool left;
        int want;
    } cases[] = {
        {190, true, 72}, {195, true, 72}, {189, true, 72}, {188, true, 71},
        {46, true, 0},   {0, true, 0},    {210, false, 72}, {212, false, 71},
        {213, false, 71}, {354, false, 0}, {400, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QIndexAt(200, c.pointerX, c.left), c.want) << c.pointerX << (c.left ? " left" : " right");
}

TEST(GraphDragTest, PeakingHandlesAndTheirHits)
{
    // Gain +4 dB (index 32) at 1 kHz (column 213), q 46.
    const GraphHandles h = EqBandHandles(PeqGraphMapping, {EqTypePeaking, 69, 32, 46}, 213, 4.0, 0);
    EXPECT_EQ(h.h.x, 251);
    EXPECT_EQ(h.h.y, 86);
    EXPECT_EQ(h.spread, 62);
    // The diamond takes hits at 246 and 81 but not at 256 or 91. The left Q box covers x 183 to
    // 188, just outside its point at 189, and the right Q box covers 313 to 318 and down to y 90.
    const struct {
        GraphPoint p;
        GraphHandle want;
    } hits[] = {
        {{251, 86}, GraphHandle::Diamond}, {{246, 81}, GraphHandle::Diamond},
        {{256, 86}, GraphHandle::None},    {{251, 91}, GraphHandle::None},
        {{188, 86}, GraphHandle::LeftQ},   {{183, 81}, GraphHandle::LeftQ},
        {{189, 86}, GraphHandle::None},    {{182, 86}, GraphHandle::None},
        {{313, 86}, GraphHandle::RightQ},  {{318, 90}, GraphHandle::RightQ},
        {{319, 86}, GraphHandle::None},    {{313, 91}, GraphHandle::None},
    };
    for (const auto& c : hits)
        EXPECT_EQ(h.HitTest(c.p), c.want) << c.p.x << "," << c.p.y;
    EXPECT_EQ(h.Point(GraphHandle::LeftQ).x, 189);
    EXPECT_EQ(h.Point(GraphHandle::RightQ).x, 313);
    // Dragging a Q handle from where it is gives the q it has.
    EXPECT_EQ(QIndexAt(h.h.x, h.Point(GraphHandle::LeftQ).x, true), 46);
    EXPECT_EQ(QIndexAt(h.h.x, h.Point(GraphHandle::RightQ).x, false), 46);
}

TEST(GraphDragTest, HandlePlacesByType)
{
    // Bandpass and notch diamonds sit on the 0 dB line whatever their gain. Shelves sit at their
    // gain: +4 dB is 86 on PEQ, and +3 dB is 48 on the output graph, less the 12-pixel level
    // shift, giving 36. The -Inf shift of -1000 puts a handle at 1054, below the graph. None of
    // these heights follows the 99 dB curve value passed in.
    const struct {
        const char* name;
        const GraphMapping* m;
        EqBand band;
        int shift;
        bool shown;
        bool hasQ;
        int y;
    } cases[] = {
        {"BandpassAtZeroDb", &PeqGraphMapping, {EqTypeBandpass, 69, 40, 46}, 0, true, true, 102},
        {"NotchAtZeroDb", &OutputGraphMapping, {EqTypeNotch, 69, 40, 46}, 0, true, true, 54},
        {"HiShelfAtItsGain", &PeqGraphMapping, {EqTypeHiShelf, 69, 32, 46}, 0, true, false, 86},
        {"LoShelfShiftedByLevel", &OutputGraphMapping, {EqTypeLoShelf, 69, 30, 46}, 12, true, false, 36},
        {"LevelInfOutOfReach", &OutputGraphMapping, {EqTypeHiShelf, 69, 24, 46}, -1000, true, false, 1054},
        {"OffHasNone", &PeqGraphMapping, {EqTypeOff, 69, 24, 46}, 0, false, false, 102},
        {"FrequencyOutOfRangeIsOff", &PeqGraphMapping, {EqTypePeaking, 0, 24, 46}, 0, false, true, 102},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GraphHandles h = EqBandHandles(*c.m, c.band, 213, 99.0, c.shift);
        EXPECT_EQ(h.shown, c.shown);
        // hasQ is compared only when the band is shown.
        EXPECT_EQ(h.hasQ && c.shown, c.hasQ && c.shown);
        if (c.shown) {
            EXPECT_EQ(h.h.y, c.y);
        } else {
            // A hidden band answers None even at its own diamond point.
            EXPECT_EQ(h.HitTest(h.h), GraphHandle::None);
        }
    }

    // Q handles of a stored q beyond the table sit at q 72's spread.
    EXPECT_EQ(EqBandHandles(PeqGraphMapping, {EqTypePeaking, 69, 24, 90}, 213, 0.0, 0).spread, 10);
    // A shelf has no Q handles to hit where they would be.
    const GraphHandles shelf = EqBandHandles(PeqGraphMapping, {EqTypeHiShelf, 69, 24, 72}, 213, 0.0, 0);
    // x 239 falls where a left Q handle at q 72's 10-pixel spread would take hits.
    EXPECT_EQ(shelf.HitTest({251 - 12, 102}), GraphHandle::None);

    // An HPF or LPF handle sits on its own curve, diamond only, also when off.
    const GraphHandles hpf = FilterHandles(OutputGraphMapping, 6, 0.0, 0);
    // Column 6 lands at x 45, 39 pixels to its right, as column 213 lands at 252; 0 dB with no
    // shift is the 0 dB line, 54.
    EXPECT_EQ(hpf.h.x, 45);
    EXPECT_EQ(hpf.h.y, 54);
    EXPECT_TRUE(hpf.shown);
    EXPECT_FALSE(hpf.hasQ);
    // -3 dB is 6 pixels below the line and the shift lifts it 12: 54 + 6 - 12 = 48.
    EXPECT_EQ(FilterHandles(OutputGraphMapping, 100, -3.0, 12).h.y, 48);
}

} // namespace
