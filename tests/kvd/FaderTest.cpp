// The level fader rules, for both geometries.
#include "core/kvd/Fader.h"

#include <gtest/gtest.h>

namespace {

struct LevelCase {
    const char* name;
    const FaderGeometry* g;
    int top;
    int level;
};

// Knob tops and the levels they stand for.
const LevelCase kLevelCases[] = {
    {"LevelTopIsPlus12", &LevelFader, 48, 205},
    {"LevelZeroDb", &LevelFader, 72, 181},
    {"LevelLowestStep", &LevelFader, 252, 1},
    {"LevelInf", &LevelFader, 261, 0},
    {"GainMakeTopIsPlus30", &GainMakeFader, 10, 241},
    {"GainMakePlus12", &GainMakeFader, 46, 205},
    {"GainMakeZeroDb", &GainMakeFader, 70, 181},
    {"GainMakeLowestStep", &GainMakeFader, 250, 1},
    {"GainMakeInf", &GainMakeFader, 259, 0},
};

class FaderLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(FaderLevelTest, TopAndLevelMapBothWays)
{
    const LevelCase& c = GetParam();
    EXPECT_EQ(FaderLevel(*c.g, c.top), c.level);
    EXPECT_EQ(FaderKnobTop(*c.g, c.level), c.top);
}

INSTANTIATE_TEST_SUITE_P(Tops, FaderLevelTest, ::testing::ValuesIn(kLevelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FaderTest, StoredLevelsBeyondTheFaderShowAtItsTop)
{
    EXPECT_EQ(FaderKnobTop(LevelFader, 206), 48);
    EXPECT_EQ(FaderKnobTop(LevelFader, 255), 48);
    EXPECT_EQ(FaderKnobTop(GainMakeFader, 242), 10);
    EXPECT_EQ(FaderKnobTop(GainMakeFader, 205), 46);  // gain make goes beyond 205
}

struct MoveCase {
    const char* name;
    const FaderGeometry* g;
    bool drag;     // else a hold step
    int top;       // knob top before (hold step only)
    int pointerY;  // drag: the knob centre asked for
    int want;
};

const MoveCase kMoveCases[] = {
    // Drags centre the knob (16 pixels: centre = top + 8) and clamp.
    {"DragCentres", &LevelFader, true, 0, 150, 142},
    {"DragStopsAtTheTop", &LevelFader, true, 0, 20, 48},
    {"DragToTheLowestStep", &LevelFader, true, 0, 260, 252},
    {"DragOnePixelBelowSnapsToInf", &LevelFader, true, 0, 261, 261},
    {"GainMakeDragStopsAtItsTop", &GainMakeFader, true, 0, 5, 10},
    {"GainMakeDragBelowSnapsToInf", &GainMakeFader, true, 0, 259, 259},
    // Hold steps: one pixel toward the pointer, level with the centre stays.
    {"StepUp", &LevelFader, false, 100, 50, 99},
    {"StepDown", &LevelFader, false, 100, 200, 101},
    {"StepLevelWithCentre", &LevelFader, false, 100, 108, 100},
    {"StepUpStopsAtTheTop", &LevelFader, false, 48, 10, 48},
    // Below the lowest step: to -Inf, and it stays there.
    {"StepBelowLowestJumpsToInf", &LevelFader, false, 252, 261, 261},
    {"StepAtLowestCentreStays", &LevelFader, false, 252, 260, 252},
    {"InfStaysWithPointerBelowLowestCentre", &LevelFader, false, 261, 265, 261},
    {"StepDownFromAboveLowestIntoInf", &LevelFader, false, 251, 300, 252},
    // Up from -Inf jumps to the lowest step.
    {"StepUpFromInfJumpsToLowest", &LevelFader, false, 261, 100, 252},
    {"GainMakeStepUpFromInf", &GainMakeFader, false, 259, 100, 250},
    {"GainMakeBelowLowestJumpsToInf", &GainMakeFader, false, 250, 259, 259},
    {"GainMakeStepUpStopsAtItsTop", &GainMakeFader, false, 10, 0, 10},
};

class FaderMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(FaderMoveTest, KnobTop)
{
    const MoveCase& c = GetParam();
    const int top = c.drag ? FaderDragTop(*c.g, c.pointerY) : FaderStepTop(*c.g, c.top, c.pointerY);
    EXPECT_EQ(top, c.want);
}

INSTANTIATE_TEST_SUITE_P(Moves, FaderMoveTest, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FaderTest, HoldingReachesThePointerAndStops)
{
    int top = 200;
    for (int i = 0; i < 200; ++i)
        top = FaderStepTop(LevelFader, top, 120);
    EXPECT_EQ(FaderKnobCentre(LevelFader, top), 120);
}

} // namespace
