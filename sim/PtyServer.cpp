#include "sim/PtyServer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

// What a reader that never reads can leave waiting; beyond it the oldest
// output goes, as a real port's receive buffer would overrun.
constexpr std::size_t PendingLimit = 64 * 1024;

} // namespace

PtyServer::PtyServer(Device& device, Clock clock) : m_device(device), m_clock(std::move(clock)) {}

PtyServer::~PtyServer()
{
    Close();
}

std::int64_t PtyServer::Now() const
{
    if (m_clock)
        return m_clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool PtyServer::Open()
{
    Close();
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        m_error = std::strerror(errno);
        return false;
    }
    char name[128] = {};
    if (::ttyname_r(slave, name, sizeof name) != 0) {
        m_error = std::strerror(errno);
        ::close(master);
        ::close(slave);
        return false;
    }
    termios t{};
    if (::tcgetattr(slave, &t) == 0) {
        ::cfmakeraw(&t);
        ::cfsetispeed(&t, B19200);
        ::cfsetospeed(&t, B19200);
        ::tcsetattr(slave, TCSANOW, &t);
    }
    // The slave side is left to the program that opens it: a descriptor
    // kept here would keep that program's exclusive use in force after it
    // closed the port, and a second connect would find the line busy.
    ::close(slave);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    m_master = master;
    m_slavePath = name;
    m_pending.clear();
    return true;
}

void PtyServer::Close()
{
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
    m_pending.clear();
}

void PtyServer::Hangup()
{
    m_pending.clear();
}

bool PtyServer::Flush()
{
    while (!m_pending.empty()) {
        const ssize_t n = ::write(m_master, m_pending.data(), m_pending.size());
        if (n > 0) {
            m_pending.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EIO) { // nobody on the slave side
            Hangup();
            return true;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            m_error = std::strerror(errno);
            return false;
        }
        break; // the line is full; the rest goes on a later step
    }
    return true;
}

bool PtyServer::Step(int timeoutMs)
{
    if (m_master < 0) {
        m_error = "not open";
        return false;
    }
    pollfd p{m_master, POLLIN, 0};
    if (!m_pending.empty())
        p.events |= POLLOUT;
    const int r = ::poll(&p, 1, timeoutMs);
    if (r < 0 && errno != EINTR) {
        m_error = std::strerror(errno);
        return false;
    }

    bool hungUp = r > 0 && (p.revents & (POLLHUP | POLLERR)) != 0;
    if (r > 0 && (p.revents & POLLIN)) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0) {
                m_device.Receive(buffer, static_cast<std::size_t>(n), Now());
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EIO)
                hungUp = true;
            break;
        }
    }

    const std::string out = m_device.TakeOutput(Now());
    if (hungUp) {
        Hangup();
        // poll reports a hang-up at once; wait here so the loop does not spin.
        if (timeoutMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return true;
    }
    m_pending += out;
    if (m_pending.size() > PendingLimit)
        m_pending.erase(0, m_pending.size() - PendingLimit);
    return Flush();
}

LevelData MovingLevels(std::int64_t ms)
{
    // A few slow sines per channel: inputs peak now and then, the outputs
    // follow their crossover bands, the compressor and limiters act on peaks.
    const double t = static_cast<double>(ms) / 1000.0;
    auto level = [t](double phase, double rate, double top) {
        const double v = top - 30.0 + 22.0 * std::sin(t * rate + phase) + 8.0 * std::sin(t * rate * 3.7 + phase * 2.0);
        return static_cast<std::uint8_t>(std::clamp(v, 0.0, 99.0));
    };
    LevelData d{};
    for (int i = 0; i < 2; ++i) {
        d.inLevel[i] = level(i * 1.3, 1.1, 88.0);
        d.compGr[i] = d.inLevel[i] > 80 ? static_cast<std::uint8_t>(90 - (d.inLevel[i] - 80)) : 90;
    }
    for (int k = 0; k < 6; ++k) {
        d.outLevel[k] = level(k * 0.7 + (k / 3) * 1.3, 1.1 + 0.15 * (k % 3), 84.0 - 3.0 * (k % 3));
        d.limiter[k] = d.outLevel[k] > 82 ? 3 : 0;
    }
    return d;
}

int ServePty(PtyServer& server, Device& device, std::ostream& err, bool movingLevels, const std::atomic<bool>* stop)
{
    const auto start = std::chrono::steady_clock::now();
    while (!stop || !stop->load()) {
        if (movingLevels)
            device.SetLevels(MovingLevels(std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start).count()));
        if (!server.Step(10)) {
            err << "kvd-sim: " << server.ErrorText() << '\n';
            return 1;
        }
    }
    return 0;
}

int RunPtyServer(Device& device, std::ostream& out, std::ostream& err, bool movingLevels,
                 const std::atomic<bool>* stop)
{
    PtyServer server(device);
    if (!server.Open()) {
        err << "kvd-sim: cannot open a pseudo-terminal: " << server.ErrorText() << '\n';
        return 1;
    }
    char id[8];
    std::snprintf(id, sizeof id, "%02d", device.UnitId());
    out << "KVD-A480 simulator on " << server.SlavePath() << " (unit ID " << id << ")\n"
        << "A480_COM1=" << server.SlavePath() << " scripts/run\n"
        << std::flush;
    return ServePty(server, device, err, movingLevels, stop);
}

} // namespace sim
