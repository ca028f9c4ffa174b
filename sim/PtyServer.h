// Serves a simulated unit on a pseudo-terminal, so the programs (or any
// terminal program) can open its slave side like a serial port.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "sim/Device.h"

namespace sim {

class PtyServer {
public:
    using Clock = std::function<std::int64_t()>;

    // clock: milliseconds, monotonic; empty = the system's steady clock.
    explicit PtyServer(Device& device, Clock clock = {});
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Creates the pseudo-terminal pair in raw mode. False with ErrorText().
    bool Open();
    void Close();
    bool IsOpen() const { return m_master >= 0; }
    const std::string& SlavePath() const { return m_slavePath; }
    const std::string& ErrorText() const { return m_error; }

    // Waits up to timeoutMs for bytes from the line, hands them to the
    // device and writes what the device has sent by now. While nobody has
    // the slave side open, the device's output is lost, as on an unplugged
    // cable. False when the pseudo-terminal failed.
    bool Step(int timeoutMs);

private:
    std::int64_t Now() const;
    void Hangup();
    bool Flush();

    Device& m_device;
    Clock m_clock;
    int m_master = -1;
    std::string m_slavePath;
    std::string m_pending; // taken from the device, not yet taken by the line
    std::string m_error;
};

// Levels that move like programme material at time ms, for a person watching the meters.
LevelData MovingLevels(std::int64_t ms);

// Serves device on the open server in steps of 10 ms until stop becomes
// true (never when null). 0, or 1 with the reason on err when the
// pseudo-terminal failed.
int ServePty(PtyServer& server, Device& device, std::ostream& err, bool movingLevels,
             const std::atomic<bool>* stop = nullptr);

// Opens a pseudo-terminal, prints where it is and how to point the programs
// at it, and serves the device as ServePty does. The exit code: 0, or 1 when
// the pseudo-terminal could not be opened or served.
int RunPtyServer(Device& device, std::ostream& out, std::ostream& err, bool movingLevels,
                 const std::atomic<bool>* stop = nullptr);

} // namespace sim
