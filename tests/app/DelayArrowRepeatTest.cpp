// The delay arrows' hold on the manual clock, on a bare window.
#include "pages/DelayArrowRepeat.h"
#include "platform/Dialog.h"
#include "platform/Timers.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

const platform::DialogTemplate kTemplate{999, nullptr, 100, 100, "Arial", 8, {}};

class ArrowPage : public platform::Dialog {
public:
    ArrowPage() : platform::Dialog(kTemplate), arrows(*this)
    {
        Create(nullptr);
        icon = new QLabel(Client());
        icon->setGeometry(40, 20, 32, 32);
        CDelayArrowRepeat::Arrow a;
        a.icon = icon;
        a.step = [this](bool up, std::uint32_t step) {
            const std::uint32_t before = delay;
            delay = up ? std::min<std::uint32_t>(delay + step, 1000) : (delay > step ? delay - step : 0);
            return delay != before;
        };
        a.send = [this] { sent.push_back(delay); };
        arrows.Add(a);
    }
    void OnTimer(int id) override { arrows.OnTimer(id); }
    QPoint Up() const { return icon->mapTo(this, QPoint(8, 5)); }

    CDelayArrowRepeat arrows;
    QLabel* icon = nullptr;
    std::uint32_t delay = 0;
    std::vector<std::uint32_t> sent;
};

TEST(DelayArrowRepeatTest, APressWhoseButtonWentUpUnseenEndsAsARelease)
{
    platform::ManualClock clock;
    ArrowPage page;
    // A real press, but the button is up (its release went elsewhere).
    ASSERT_TRUE(page.arrows.MousePress(page.Up(), true));
    EXPECT_EQ(page.delay, 1u);
    clock.advance(1000);
    EXPECT_FALSE(page.arrows.IsHeld());
    EXPECT_EQ(page.sent, std::vector<std::uint32_t>{1});
    clock.advance(5000);
    EXPECT_EQ(page.delay, 1u);
    page.arrows.MouseRelease();  // a late release sends nothing more
    EXPECT_EQ(page.sent.size(), 1u);
}

// A press while one is still held (its release lost): the held delay is
// sent first, as at a release, then the new press runs.
TEST(DelayArrowRepeatTest, ASecondPressSendsTheHeldDelayFirst)
{
    platform::ManualClock clock;
    ArrowPage page;
    ASSERT_TRUE(page.arrows.MousePress(page.Up()));
    clock.advance(1200);
    const std::uint32_t held = page.delay;
    ASSERT_GT(held, 1u);
    ASSERT_TRUE(page.arrows.MousePress(page.Up() + QPoint(0, 11)));  // the down half
    EXPECT_EQ(page.sent, std::vector<std::uint32_t>{held});
    EXPECT_EQ(page.delay, held - 1);
    page.arrows.MouseRelease();
    EXPECT_EQ(page.sent, (std::vector<std::uint32_t>{held, held - 1}));
}

TEST(DelayArrowRepeatTest, OffTheArrowsNothingStartsAndClearForgetsWithoutSending)
{
    platform::ManualClock clock;
    ArrowPage page;
    EXPECT_FALSE(page.arrows.MousePress(page.Up() + QPoint(20, 0)));
    EXPECT_FALSE(page.arrows.MousePress(page.Up() + QPoint(0, 18)));  // below the down half
    ASSERT_TRUE(page.arrows.MousePress(page.Up()));
    page.arrows.Clear();
    clock.advance(3000);
    EXPECT_EQ(page.delay, 1u);
    EXPECT_TRUE(page.sent.empty());
    EXPECT_FALSE(page.IsTimerRunning(CDelayArrowRepeat::FirstTimerId));
}

TEST(DelayArrowRepeatTest, CancelEndsThePressWithoutSendingAndKeepsTheArrows)
{
    platform::ManualClock clock;
    ArrowPage page;
    EXPECT_TRUE(page.arrows.IsOnArrow(page.Up() + QPoint(0, 11)));  // the down half
    EXPECT_FALSE(page.arrows.IsOnArrow(page.Up() + QPoint(0, 18)));
    ASSERT_TRUE(page.arrows.MousePress(page.Up()));
    clock.advance(1500);
    const std::uint32_t held = page.delay;
    page.arrows.Cancel();
    clock.advance(2000);
    EXPECT_EQ(page.delay, held);
    page.arrows.MouseRelease();
    EXPECT_TRUE(page.sent.empty());
    ASSERT_TRUE(page.arrows.MousePress(page.Up()));
    page.arrows.MouseRelease();
    EXPECT_EQ(page.sent, std::vector<std::uint32_t>{held + 1});
}

} // namespace
