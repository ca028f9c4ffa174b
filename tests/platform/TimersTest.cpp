#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/Timers.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Records every tick as "name:id@time".
struct Recorder : TimerOwner {
    Recorder(std::string n, std::vector<std::string>& log) : name(std::move(n)), log(log) {}
    void OnTimer(int id) override
    {
        log.push_back(name + ":" + std::to_string(id) + "@" + std::to_string(Timers().nowMs()));
        if (onTick)
            onTick(id);
    }
    std::string name;
    std::vector<std::string>& log;
    std::function<void(int)> onTick;
};

class ManualClockTest : public ::testing::Test {
protected:
    ManualClock clock;
    std::vector<std::string> log;
};

TEST_F(ManualClockTest, FiresDueTimersInTimeOrderEachTimeTheyFallDue)
{
    Recorder a("a", log), b("b", log);
    a.SetTimer(1, 100);
    b.SetTimer(2, 50);
    clock.advance(99);
    EXPECT_EQ(log, (std::vector<std::string>{"b:2@50"}));
    clock.advance(151);
    // At 100 both fall due: the one set first goes first.
    EXPECT_EQ(log, (std::vector<std::string>{"b:2@50", "a:1@100", "b:2@100", "b:2@150", "a:1@200",
                                             "b:2@200", "b:2@250"}));
    EXPECT_EQ(clock.nowMs(), 250);
}

TEST_F(ManualClockTest, SetTimerOnARunningIdRestartsItWithTheNewPeriod)
{
    Recorder a("a", log);
    a.SetTimer(7, 100);
    clock.advance(80);
    a.SetTimer(7, 30);  // counts from now, not from the old start
    clock.advance(70);
    EXPECT_EQ(log, (std::vector<std::string>{"a:7@110", "a:7@140"}));
    EXPECT_TRUE(a.IsTimerRunning(7));
}

TEST_F(ManualClockTest, KillingAStoppedOrUnknownIdIsHarmless)
{
    Recorder a("a", log);
    a.KillTimer(3);
    a.SetTimer(3, 10);
    a.KillTimer(3);
    a.KillTimer(3);
    a.KillAllTimers();
    clock.advance(100);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(a.IsTimerRunning(3));
}

TEST_F(ManualClockTest, HandlersMayKillSetAndDestroyDuringAdvance)
{
    auto victim = std::make_unique<Recorder>("victim", log);
    Recorder killer("killer", log), self("self", log);
    victim->SetTimer(1, 20);
    killer.SetTimer(1, 10);
    self.SetTimer(1, 10);
    // The killer destroys the victim before its first tick; self re-arms
    // itself with a longer period and starts a second timer.
    killer.onTick = [&](int) {
        victim.reset();
        killer.KillTimer(1);
    };
    self.onTick = [&](int id) {
        if (id == 1) {
            self.SetTimer(1, 50);
            self.SetTimer(2, 15);
        } else {
            self.KillTimer(2);
        }
    };
    clock.advance(100);
    EXPECT_EQ(log, (std::vector<std::string>{"killer:1@10", "self:1@10", "self:2@25", "self:1@60",
                                             "self:2@75"}));
}

TEST_F(ManualClockTest, ZeroPeriodDoesNotSpinForever)
{
    Recorder a("a", log);
    a.SetTimer(1, 0);
    clock.advance(30);
    EXPECT_EQ(log.size(), 3u);  // the shortest period is 10 ms
}

// A timer of one window keeps ticking while another window's box is open;
// a tick of the same timer is not delivered into its own running handler.
TEST_F(ManualClockTest, TicksArriveWhileAScriptedMessageBoxIsOpen)
{
    Recorder poller("poll", log), asker("ask", log);
    poller.SetTimer(20, 50);
    asker.SetTimer(1, 100);
    int boxes = 0;
    asker.onTick = [&](int) {
        MessageBox(nullptr, "Time out", "Caption", MbOk | MbIconExclamation);
    };
    SetMessageBoxHandler([&](const MessageBoxRecord&) {
        ++boxes;
        clock.advance(120);  // the user takes a while to answer
        return IdOk;
    });
    clock.advance(100);
    SetMessageBoxHandler(nullptr);
    EXPECT_EQ(boxes, 1);  // the 200 ms tick of "ask" fell inside its own box
    EXPECT_EQ(log, (std::vector<std::string>{"poll:20@50", "poll:20@100", "ask:1@100", "poll:20@150",
                                             "poll:20@200"}));
    EXPECT_EQ(clock.nowMs(), 220);
}

TEST_F(ManualClockTest, DestroyedClientsTimersStop)
{
    {
        Recorder gone("gone", log);
        gone.SetTimer(1, 10);
    }
    clock.advance(50);
    EXPECT_TRUE(log.empty());
}

TEST(ManualClockNesting, TheInnerClockIsInForceUntilItGoes)
{
    ManualClock outer;
    EXPECT_EQ(&Timers(), &outer);
    {
        ManualClock inner;
        EXPECT_EQ(&Timers(), &inner);
    }
    EXPECT_EQ(&Timers(), &outer);
}

TEST(QtTimerService, TicksDuringANestedEventLoop)
{
    std::vector<std::string> log;
    Recorder r("r", log);
    r.SetTimer(5, 10);
    QEventLoop loop;
    QTimer::singleShot(120, &loop, &QEventLoop::quit);
    QElapsedTimer elapsed;
    elapsed.start();
    loop.exec();
    r.KillTimer(5);
    EXPECT_GE(log.size(), 3u);
    EXPECT_LT(elapsed.elapsed(), 5000) << "the loop ends by its own timer";
    EXPECT_FALSE(r.IsTimerRunning(5));
}

TEST(QtTimerService, RestartKillAndDestroyedClient)
{
    std::vector<std::string> log;
    auto r = std::make_unique<Recorder>("r", log);
    Recorder other("other", log);
    r->SetTimer(1, 10);
    r->SetTimer(1, 1000);  // restarted: no tick within the loop below
    other.SetTimer(1, 10);
    other.KillTimer(1);
    other.KillTimer(1);
    auto d = std::make_unique<Recorder>("d", log);
    d->SetTimer(1, 10);
    d.reset();
    QEventLoop loop;
    QTimer::singleShot(60, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(r->IsTimerRunning(1));
}

} // namespace
