#pragma once
// Window timers by id, as the programs' windows use them: SetTimer(id, ms)
// restarts a running id with the new period, KillTimer of a stopped id is
// harmless, ticks never pile up, and ticks keep arriving while a modal
// dialog or a message box runs. A window's timers stop when it goes away.
//
// The service behind them is replaceable: the default one runs on Qt's event
// loop; ManualClock lets a test advance time in milliseconds and fires due
// timers in time order.
#include <cstdint>
#include <map>
#include <utility>

namespace platform {

class TimerClient {
public:
    virtual ~TimerClient();
    virtual void OnTimer(int id) = 0;
};

class TimerService {
public:
    virtual ~TimerService() = default;
    // Starts (or restarts with the new period) timer id of client.
    virtual void setTimer(TimerClient* client, int id, int ms) = 0;
    virtual void killTimer(TimerClient* client, int id) = 0;
    virtual void killAll(TimerClient* client) = 0;
    virtual bool isRunning(const TimerClient* client, int id) const = 0;
    // Milliseconds on this service's clock (monotonic).
    virtual std::int64_t nowMs() const = 0;
};

// The service in force: the Qt one unless a ManualClock is alive.
TimerService& Timers();

// Convenience for window classes: SetTimer/KillTimer on this object.
class TimerOwner : public TimerClient {
public:
    void SetTimer(int id, int ms) { Timers().setTimer(this, id, ms); }
    void KillTimer(int id) { Timers().killTimer(this, id); }
    bool IsTimerRunning(int id) const { return Timers().isRunning(this, id); }
    void KillAllTimers() { Timers().killAll(this); }
    void OnTimer(int) override {}
};

// A clock for tests. While one exists it is the service in force; the
// previous service returns when it is destroyed.
class ManualClock : public TimerService {
public:
    ManualClock();
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    // Moves time forward by ms, firing every timer that falls due, in time
    // order (ties in the order they were set); a timer firing several times
    // within the span fires each time.
    void advance(int ms);

    void setTimer(TimerClient* client, int id, int ms) override;
    void killTimer(TimerClient* client, int id) override;
    void killAll(TimerClient* client) override;
    bool isRunning(const TimerClient* client, int id) const override;
    std::int64_t nowMs() const override { return m_now; }

private:
    struct Entry {
        int period;
        std::int64_t due;
        std::uint64_t order;
    };
    std::map<std::pair<const TimerClient*, int>, Entry> m_timers;
    std::int64_t m_now = 0;
    std::uint64_t m_order = 0;
    TimerService* m_previous = nullptr;
};

} // namespace platform
