// The fader press-and-hold on the manual clock.
#include "pages/FaderRepeat.h"
#include "platform/Dialog.h"
#include "platform/Timers.h"

#include <gtest/gtest.h>

namespace {

const platform::DialogTemplate kTemplate{999, nullptr, 100, 200, "Arial", 8, {}};

// A page with one vertical fader: the knob is 10 pixels high and moves one
// pixel per step; steps and drags are recorded.
class FaderPage : public platform::Dialog {
public:
    FaderPage() : platform::Dialog(kTemplate), fader(*this, 101, 102)
    {
        fader.Add({[this] { return QRect(10, knobTop, 20, 10); },
                   [] { return QRect(10, 10, 20, 200); },
                   [this](int dir) {
                       knobTop -= dir;
                       steps.push_back(dir);
                   },
                   [this](int centreY) { drags.push_back(centreY); },
                   {}});
    }
    void OnTimer(int id) override { fader.OnTimer(id); }

    CFaderRepeat fader;
    int knobTop = 100;  // knob centre at y 105
    std::vector<int> steps;
    std::vector<int> drags;
};

class FaderRepeatTest : public ::testing::Test {
protected:
    platform::ManualClock clock;
    FaderPage page;
};

TEST_F(FaderRepeatTest, HoldOnTrackStepsAtPressThenAfter250MsThenEvery50Ms)
{
    ASSERT_TRUE(page.fader.MousePress(QPoint(15, 20)));  // above the knob
    EXPECT_EQ(page.steps, std::vector<int>{+1});
    clock.advance(200);  // the first timer fires and moves nothing
    EXPECT_EQ(page.steps.size(), 1u);
    clock.advance(49);
    EXPECT_EQ(page.steps.size(), 1u);
    clock.advance(1);  // 250 ms after the press
    EXPECT_EQ(page.steps.size(), 2u);
    clock.advance(150);
    EXPECT_EQ(page.steps, (std::vector<int>{+1, +1, +1, +1, +1}));

    // Off the track the steps pause; back on it they resume.
    page.fader.MouseMove(QPoint(60, 20));
    EXPECT_TRUE(page.fader.IsPointerOutside());
    clock.advance(500);
    EXPECT_EQ(page.steps.size(), 5u);
    page.fader.MouseMove(QPoint(15, 20));
    clock.advance(50);
    EXPECT_EQ(page.steps.size(), 6u);

    // Release stops everything.
    page.fader.MouseRelease();
    clock.advance(1000);
    EXPECT_EQ(page.steps.size(), 6u);
    EXPECT_FALSE(page.IsTimerRunning(101));
    EXPECT_FALSE(page.IsTimerRunning(102));
}

TEST_F(FaderRepeatTest, StepsFollowThePointerAndStopLevelWithIt)
{
    page.fader.MousePress(QPoint(15, 180));  // below the knob
    EXPECT_EQ(page.steps, std::vector<int>{-1});
    page.fader.MouseMove(QPoint(15, 107));   // knob centre is now 106
    clock.advance(250);
    EXPECT_EQ(page.steps, (std::vector<int>{-1, -1}));
    clock.advance(200);  // level with the centre: no more steps
    EXPECT_EQ(page.steps.size(), 2u);
    page.fader.MouseRelease();
}

TEST_F(FaderRepeatTest, KnobPressDragsWithTheGrabOffsetAndStartsNoTimer)
{
    ASSERT_TRUE(page.fader.MousePress(QPoint(15, 101)));  // 4 above the centre (105)
    EXPECT_TRUE(page.fader.IsDragging());
    EXPECT_TRUE(page.steps.empty());
    page.fader.MouseMove(QPoint(15, 60));
    EXPECT_EQ(page.drags, std::vector<int>{64});
    clock.advance(500);
    EXPECT_TRUE(page.steps.empty());
    page.fader.MouseRelease();
    page.fader.MouseMove(QPoint(15, 40));
    EXPECT_EQ(page.drags.size(), 1u);
}

TEST_F(FaderRepeatTest, GrabWithoutMoveKeepsTheKnobWhereItIs)
{
    ASSERT_TRUE(page.fader.MousePress(QPoint(15, 100)));  // the knob's top row
    page.fader.MouseMove(QPoint(15, 100));
    EXPECT_EQ(page.drags, std::vector<int>{105});  // the knob's own centre
    page.fader.MouseRelease();
}

TEST_F(FaderRepeatTest, StepTowardGetsThePointerInsteadOfADirection)
{
    std::vector<int> pointerYs;
    page.fader.Add({[] { return QRect(50, 100, 20, 16); }, [] { return QRect(50, 10, 20, 200); },
                    [](int) { ADD_FAILURE() << "step called"; }, [](int) {},
                    [&](int y) { pointerYs.push_back(y); }});
    page.fader.MousePress(QPoint(55, 190));
    page.fader.MouseMove(QPoint(55, 108));  // level with the centre: the page decides
    clock.advance(250);
    EXPECT_EQ(pointerYs, (std::vector<int>{190, 108}));
    page.fader.MouseRelease();
}

TEST_F(FaderRepeatTest, DoubleClickCountsAsTrackPressButNotOnTheKnob)
{
    EXPECT_TRUE(page.fader.MouseDoubleClick(QPoint(15, 103)));  // on the knob
    EXPECT_FALSE(page.fader.IsDragging());
    EXPECT_FALSE(page.fader.IsHeld());
    EXPECT_TRUE(page.steps.empty());

    EXPECT_TRUE(page.fader.MouseDoubleClick(QPoint(15, 30)));
    EXPECT_TRUE(page.fader.IsHeld());
    EXPECT_EQ(page.steps, std::vector<int>{+1});
    page.fader.MouseRelease();

    EXPECT_FALSE(page.fader.MousePress(QPoint(80, 30)));  // off every fader
    EXPECT_FALSE(page.fader.IsHeld());
}

} // namespace
