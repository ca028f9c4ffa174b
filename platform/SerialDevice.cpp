/*
 * Gives the programs a serial line behind the SerialDevice interface. It is either a POSIX
 * terminal driven through termios and ioctl, or an in-memory line whose shared MemoryLine lets
 * tests queue input, capture each written frame and force open or write failures.
 * CreateSerialDevice asks an installed factory first and falls back to the POSIX device. A device
 * is opened with openPath and configured with applySettings. Reads never block; writes wait until
 * every byte is taken or the line stalls. The last failure is kept for errorText.
 */
#include "platform/SerialDevice.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

// A write that makes no progress for this long fails, so a line that never
// takes its data cannot hang the program.
constexpr int WriteStallMs = 3000;
// How long close waits for the output to leave before it gives up on it.
constexpr int DrainLimitMs = 2000;

// Only the eleven listed rates succeed, so 14400 fails and applySettings reports EINVAL.
bool BaudConstant(int baud, speed_t& out)
{
    struct Rate {
        int baud;
        speed_t code;
    };
    static const Rate rates[] = {
        {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
        {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
        {57600, B57600},   {115200, B115200}, {230400, B230400},
    };
    for (const Rate& r : rates) {
        if (r.baud == baud) {
            out = r.code;
            return true;
        }
    }
    return false;
}

class PosixSerialDevice final : public SerialDevice {
public:
    ~PosixSerialDevice() override { close(); }

    bool openPath(const std::string& path) override
    {
        close();
        // O_NONBLOCK keeps the open from waiting on modem lines, and O_NOCTTY keeps the port from
        // becoming the controlling terminal.
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return fail(errno);
        // Exclusive use, as the port was opened without sharing. A file that
        // is no terminal cannot take it; readSettings reports that.
        ::ioctl(fd, TIOCEXCL);
        m_fd = fd;
        return true;
    }

    bool readSettings() override
    {
        if (!checkOpen())
            return false;
        // The port's current settings become the base that applySettings edits, so flags it does
        // not touch keep their values.
        if (::tcgetattr(m_fd, &m_settings) != 0)
            return fail(errno);
        m_haveSettings = true;
        return true;
    }

    // Parity 0 is none, 1 odd and 2 even. For example, (9600, 2, 7, 1) gives 7 data bits, even
    // parity and one stop bit. Settings are read first when none were, and the applied ones become
    // the new base.
    bool applySettings(int baud, int parity, int dataBits, int stopBits) override
    {
        if (!checkOpen())
            return false;
        speed_t speed;
        if (!BaudConstant(baud, speed) || parity < 0 || parity > 2 || (dataBits != 7 && dataBits != 8)
            || (stopBits != 1 && stopBits != 2))
            return fail(EINVAL);
        if (!m_haveSettings && !readSettings())
            return false;

        // Starts from the saved settings made raw, so no byte is echoed, edited or translated.
        termios t = m_settings;
        ::cfmakeraw(&t);
        t.c_cflag |= CLOCAL | CREAD;
        // CSIZE must be cleared before CS7 or CS8 is ORed in, or the old size bits would mix with
        // the new ones; hardware flow control goes too.
        t.c_cflag &= ~(CRTSCTS | PARENB | PARODD | CSTOPB | CSIZE);
        t.c_cflag |= dataBits == 7 ? CS7 : CS8;
        if (parity == 1)
            t.c_cflag |= PARENB | PARODD;
        else if (parity == 2)
            t.c_cflag |= PARENB;
        if (stopBits == 2)
            t.c_cflag |= CSTOPB;
        t.c_iflag &= ~(IXON | IXOFF | IXANY);
        // Reads return what is there at once; the caller polls.
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0)
            return fail(errno);
        if (::tcsetattr(m_fd, TCSANOW, &t) != 0)
            return fail(errno);
        m_settings = t;

        // A pseudo-terminal has no modem lines; the line works without DTR.
        int dtr = TIOCM_DTR;
        ::ioctl(m_fd, TIOCMBIS, &dtr);
        return true;
    }

    // Returns -1 on a closed port or a failing ioctl, so callers can tell an error from an empty
    // line.
    int bytesWaiting() override
    {
        if (!checkOpen())
            return -1;
        int n = 0;
        if (::ioctl(m_fd, FIONREAD, &n) != 0) {
            fail(errno);
            return -1;
        }
        return n;
    }

    int read(char* buffer, int max) override
    {
        if (!checkOpen())
            return -1;
        if (!buffer || max < 0) {
            fail(EINVAL);
            return -1;
        }
        if (max == 0)
            return 0;
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, static_cast<size_t>(max));
            if (n >= 0)
                return static_cast<int>(n);
            if (errno == EINTR)
                continue;
            // With a non-blocking descriptor, no data waiting is not an error and reads as 0.
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return 0;
            fail(errno);
            return -1;
        }
    }

    // When the driver's buffer is full, the write waits for POLLOUT up to WriteStallMs. Each stall
    // restarts that limit, so it bounds a pause in progress, not the whole write.
    bool write(const char* data, int length) override
    {
        if (!checkOpen())
            return false;
        if (length < 0 || (!data && length > 0))
            return fail(EINVAL);
        int done = 0;
        while (done < length) {
            const ssize_t n = ::write(m_fd, data + done, static_cast<size_t>(length - done));
            if (n > 0) {
                done += static_cast<int>(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                return fail(errno);
            pollfd p{m_fd, POLLOUT, 0};
            int r;
            do {
                r = ::poll(&p, 1, WriteStallMs);
            } while (r < 0 && errno == EINTR);
            if (r < 0)
                return fail(errno);
            if (r == 0)
                return fail(ETIMEDOUT);
            // A hung-up or invalid descriptor reports EIO instead of looping on a line that cannot
            // take data.
            if (p.revents & (POLLERR | POLLHUP | POLLNVAL))
                return fail(EIO);
        }
        return true;
    }

    void purgeInput() override
    {
        if (checkOpen())
            ::tcflush(m_fd, TCIFLUSH);
    }

    void purgeOutput() override
    {
        if (checkOpen())
            ::tcflush(m_fd, TCOFLUSH);
    }

    void close() override
    {
        if (m_fd < 0)
            return;
        // Let the last frame (a bye) leave the line; a stuck line is given up
        // on and its output discarded, so the close itself cannot block.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(DrainLimitMs);
        for (;;) {
            int pending = 0;
            // A failed TIOCOUTQ, as on a non-terminal, ends the wait at once; otherwise the queue
            // is polled every 5 ms.
            if (::ioctl(m_fd, TIOCOUTQ, &pending) != 0 || pending <= 0)
                break;
            if (std::chrono::steady_clock::now() >= deadline) {
                ::tcflush(m_fd, TCOFLUSH);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::close(m_fd);
        m_fd = -1;
        m_haveSettings = false;
    }

    bool isOpen() const override { return m_fd >= 0; }

    // Empty until a first failure. Successful calls never clear it.
    std::string errorText() const override { return m_error ? std::strerror(m_error) : std::string(); }

private:
    bool fail(int error)
    {
        m_error = error;
        return false;
    }

    bool checkOpen()
    {
        if (m_fd >= 0)
            return true;
        return fail(EBADF);
    }

    int m_fd = -1;
    int m_error = 0;
    termios m_settings{};
    bool m_haveSettings = false;
};

// The test line. Reads take from the shared toProgram queue, and writes are recorded in frames and
// written.
class MemorySerialDevice final : public SerialDevice {
public:
    explicit MemorySerialDevice(std::shared_ptr<MemoryLine> line) : m_line(std::move(line)) {}
    ~MemorySerialDevice() override { close(); }

    bool openPath(const std::string& path) override
    {
        close();
        if (!m_line)
            return fail("No such file or directory");
        // The path is recorded even when failOpen refuses the open, so tests see which device was
        // asked for.
        m_line->path = path;
        if (m_line->failOpen)
            return fail("No such file or directory");
        m_line->open = true;
        m_open = true;
        return true;
    }

    bool readSettings() override { return checkOpen(); }

    bool applySettings(int, int, int, int) override { return checkOpen(); }

    int bytesWaiting() override { return checkOpen() ? static_cast<int>(m_line->toProgram.size()) : -1; }

    int read(char* buffer, int max) override
    {
        if (!checkOpen())
            return -1;
        if (!buffer || max < 0) {
            fail("Invalid argument");
            return -1;
        }
        // With 5 bytes queued and max 3, three are returned and two stay for the next read.
        const int n = std::min<int>(max, static_cast<int>(m_line->toProgram.size()));
        std::copy_n(m_line->toProgram.begin(), n, buffer);
        m_line->toProgram.erase(m_line->toProgram.begin(), m_line->toProgram.begin() + n);
        return n;
    }

    bool write(const char* data, int length) override
    {
        if (!checkOpen())
            return false;
        if (length < 0 || (!data && length > 0))
            return fail("Invalid argument");
        if (m_line->failWrite)
            return fail("Input/output error");
        // Each call is one frame, kept whole. onWrite sees it after it is recorded.
        const std::string frame(data, static_cast<size_t>(length));
        m_line->frames.push_back(frame);
        m_line->written += frame;
        if (m_line->onWrite)
            m_line->onWrite(frame);
        return true;
    }

    void purgeInput() override
    {
        if (!checkOpen())
            return;
        m_line->toProgram.clear();
        ++m_line->purges;
    }

    // Only flags a closed device; recorded frames are never withdrawn.
    void purgeOutput() override { checkOpen(); }

    void close() override
    {
        if (!m_open)
            return;
        m_open = false;
        m_line->open = false;
    }

    bool isOpen() const override { return m_open; }

    std::string errorText() const override { return m_error; }

private:
    bool fail(const char* text)
    {
        m_error = text;
        return false;
    }

    bool checkOpen() { return m_open || fail("Bad file descriptor"); }

    std::shared_ptr<MemoryLine> m_line;
    bool m_open = false;
    std::string m_error;
};

// Process-wide and empty until SetSerialDeviceFactory installs one. An empty function brings back
// the POSIX default, as does a factory that returns null.
SerialDeviceFactory& Factory()
{
    static SerialDeviceFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<SerialDevice> CreatePosixSerialDevice()
{
    return std::make_unique<PosixSerialDevice>();
}

std::unique_ptr<SerialDevice> CreateSerialDevice()
{
    if (Factory())
        if (auto device = Factory()())
            return device;
    return CreatePosixSerialDevice();
}

void SetSerialDeviceFactory(SerialDeviceFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<SerialDevice> CreateMemorySerialDevice(std::shared_ptr<MemoryLine> line)
{
    return std::make_unique<MemorySerialDevice>(std::move(line));
}

// Only ports 1 to 4 are accepted; other numbers give an empty path. A non-empty $A480_COMn
// overrides the default, which counts from zero, so port 2 maps to /dev/ttyS1.
std::string ComDevicePath(int port)
{
    if (port < 1 || port > 4)
        return std::string();
    const std::string name = "A480_COM" + std::to_string(port);
    const char* value = std::getenv(name.c_str());
    if (value && *value)
        return value;
    return "/dev/ttyS" + std::to_string(port - 1);
}

} // namespace platform
