#include "platform/Timers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimerEvent>

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

namespace platform {

namespace {

// The shortest period a window timer runs at; a smaller (or zero) period
// would let one timer starve everything else.
constexpr int MinimumPeriodMs = 10;

int ClampPeriod(int ms) { return std::max(ms, MinimumPeriodMs); }

using TimerKey = std::pair<const TimerClient*, int>;

// Ticks of one (client, id) are not delivered while its OnTimer is still
// running (a message box inside the handler runs a nested loop): the tick
// is dropped, never queued, so handlers do not stack up on themselves.
class ReentryGuard {
public:
    ReentryGuard(std::set<TimerKey>& firing, TimerKey key) : m_firing(firing), m_key(key)
    {
        m_entered = m_firing.insert(key).second;
    }
    ~ReentryGuard()
    {
        if (m_entered)
            m_firing.erase(m_key);
    }
    bool entered() const { return m_entered; }

private:
    std::set<TimerKey>& m_firing;
    TimerKey m_key;
    bool m_entered = false;
};

class QtTimerService;

class TimerHost : public QObject {
public:
    explicit TimerHost(QtTimerService& service, QObject* parent)
        : QObject(parent), m_service(service) {}

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QtTimerService& m_service;
};

// Window timers on Qt's event loop: one QObject timer per (client, id).
// Qt never queues a second tick of a timer whose first one has not been
// handled, so ticks do not pile up; nested event loops (modal dialogs,
// message boxes) keep delivering them.
class QtTimerService : public TimerService {
public:
    void setTimer(TimerClient* client, int id, int ms) override
    {
        if (!client || !host())
            return;
        const TimerKey key{client, id};
        auto it = m_timers.find(key);
        if (it != m_timers.end()) {
            m_host->killTimer(it->second);
            m_byQtId.erase(it->second);
            m_timers.erase(it);
        }
        const int qtId = m_host->startTimer(ClampPeriod(ms), Qt::PreciseTimer);
        if (qtId == 0)
            return;
        m_timers[key] = qtId;
        m_byQtId[qtId] = key;
    }

    void killTimer(TimerClient* client, int id) override
    {
        auto it = m_timers.find(TimerKey{client, id});
        if (it == m_timers.end())
            return;
        if (m_host)
            m_host->killTimer(it->second);
        m_byQtId.erase(it->second);
        m_timers.erase(it);
    }

    void killAll(TimerClient* client) override
    {
        auto it = m_timers.lower_bound(TimerKey{client, std::numeric_limits<int>::min()});
        while (it != m_timers.end() && it->first.first == client) {
            if (m_host)
                m_host->killTimer(it->second);
            m_byQtId.erase(it->second);
            it = m_timers.erase(it);
        }
    }

    bool isRunning(const TimerClient* client, int id) const override
    {
        return m_timers.count(TimerKey{client, id}) != 0;
    }

    std::int64_t nowMs() const override
    {
        static QElapsedTimer clock = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return clock.elapsed();
    }

    void fire(int qtId)
    {
        auto it = m_byQtId.find(qtId);
        if (it == m_byQtId.end())
            return;
        const TimerKey key = it->second;
        ReentryGuard guard(m_firing, key);
        if (!guard.entered())
            return;
        // The client may kill its timers or be destroyed inside OnTimer;
        // nothing of the entry is used after the call.
        const_cast<TimerClient*>(key.first)->OnTimer(key.second);
    }

private:
    TimerHost* host()
    {
        if (!m_host) {
            // Parented to the application so it goes away with the event
            // loop it runs on; later calls then find no host and do nothing.
            if (!QCoreApplication::instance())
                return nullptr;
            m_host = new TimerHost(*this, QCoreApplication::instance());
        }
        return m_host;
    }

    QPointer<TimerHost> m_host;
    std::map<TimerKey, int> m_timers;
    std::map<int, TimerKey> m_byQtId;
    std::set<TimerKey> m_firing;
};

void TimerHost::timerEvent(QTimerEvent* event) { m_service.fire(event->timerId()); }

// Never destroyed: timer clients may outlive static destruction order.
QtTimerService* g_qtService = nullptr;

QtTimerService& QtService()
{
    if (!g_qtService)
        g_qtService = new QtTimerService;
    return *g_qtService;
}

// Live manual clocks, newest last; the newest is the service in force.
std::vector<ManualClock*>& Clocks()
{
    static auto* clocks = new std::vector<ManualClock*>;
    return *clocks;
}

std::set<TimerKey>& ManualFiring()
{
    static auto* firing = new std::set<TimerKey>;
    return *firing;
}

} // namespace

TimerClient::~TimerClient()
{
    // Stop this client's timers on every service, not only the one in force:
    // a timer set before a test clock appeared still runs on Qt's loop.
    if (g_qtService)
        g_qtService->killAll(this);
    for (ManualClock* clock : Clocks())
        clock->killAll(this);
}

TimerService& Timers()
{
    auto& clocks = Clocks();
    if (!clocks.empty())
        return *clocks.back();
    return QtService();
}

ManualClock::ManualClock()
{
    m_previous = &Timers();
    Clocks().push_back(this);
}

ManualClock::~ManualClock()
{
    auto& clocks = Clocks();
    clocks.erase(std::remove(clocks.begin(), clocks.end(), this), clocks.end());
}

void ManualClock::advance(int ms)
{
    // The target is absolute, so an advance() nested inside an OnTimer of
    // this one (a scripted message box that advances time) simply moves
    // the clock on; the outer call then finds those timers already done.
    const std::int64_t target = m_now + std::max(ms, 0);
    for (;;) {
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second.due > target)
                continue;
            if (next == m_timers.end() || it->second.due < next->second.due
                || (it->second.due == next->second.due && it->second.order < next->second.order))
                next = it;
        }
        if (next == m_timers.end())
            break;
        const TimerKey key = next->first;
        m_now = std::max(m_now, next->second.due);
        next->second.due += next->second.period;
        ReentryGuard guard(ManualFiring(), key);
        if (!guard.entered())
            continue;
        // OnTimer may set or kill any timer, or destroy clients: the map
        // is searched afresh on every round.
        const_cast<TimerClient*>(key.first)->OnTimer(key.second);
    }
    m_now = std::max(m_now, target);
}

void ManualClock::setTimer(TimerClient* client, int id, int ms)
{
    if (!client)
        return;
    const int period = ClampPeriod(ms);
    m_timers[{client, id}] = Entry{period, m_now + period, ++m_order};
}

void ManualClock::killTimer(TimerClient* client, int id) { m_timers.erase({client, id}); }

void ManualClock::killAll(TimerClient* client)
{
    auto it = m_timers.lower_bound({client, std::numeric_limits<int>::min()});
    while (it != m_timers.end() && it->first.first == client)
        it = m_timers.erase(it);
}

bool ManualClock::isRunning(const TimerClient* client, int id) const
{
    return m_timers.count({client, id}) != 0;
}

} // namespace platform
