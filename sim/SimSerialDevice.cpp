/*
 * Connects a simulated unit in the same process to the platform::SerialDevice interface, so
 * programs can talk to a simulated unit through an ordinary port object. A write passes its bytes
 * to Device::Receive at once, stamped with the current Timers time. A read, bytesWaiting or
 * purgeInput first moves whatever the device has output by that time into m_buffer, then serves or
 * drops bytes from it. Until openPath succeeds, every call other than close and isOpen fails and
 * sets "Bad file descriptor". openPath ignores the path and fails only when no device was given.
 */
#include "sim/SimSerialDevice.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/Timers.h"

namespace sim {

namespace {

class SimSerialDevice final : public platform::SerialDevice {
public:
    explicit SimSerialDevice(std::shared_ptr<Device> device) : m_device(std::move(device)) {}

    bool openPath(const std::string&) override
    {
        // Without a device the port stays closed, and errorText reports "No such file or
        // directory".
        if (!m_device)
            return fail("No such file or directory");
        // What the device sent while the port was closed never arrives.
        m_device->TakeOutput(platform::Timers().nowMs());
        m_buffer.clear();
        m_open = true;
        return true;
    }
    bool readSettings() override { return checkOpen(); }
    bool applySettings(int, int, int, int) override { return checkOpen(); }

    int bytesWaiting() override
    {
        if (!checkOpen())
            return -1;
        fill();
        return static_cast<int>(m_buffer.size());
    }

    int read(char* buffer, int max) override
    {
        if (!checkOpen() || max < 0)
            return -1;
        fill();
        // A read takes at most max bytes and leaves the rest in the buffer. For example, with 10
        // bytes buffered and max 4, four bytes are copied and six wait for the next read. A max of
        // 0 returns 0.
        const std::size_t n = std::min(m_buffer.size(), static_cast<std::size_t>(max));
        if (n)
            std::memcpy(buffer, m_buffer.data(), n);
        m_buffer.erase(0, n);
        return static_cast<int>(n);
    }

    bool write(const char* data, int length) override
    {
        if (!checkOpen() || length < 0)
            return false;
        m_device->Receive(data, static_cast<std::size_t>(length), platform::Timers().nowMs());
        return true;
    }

    // Discards what has arrived so far, as a port's input purge does; what
    // the device sends later still arrives.
    void purgeInput() override
    {
        if (!checkOpen())
            return;
        fill();
        m_buffer.clear();
    }
    void purgeOutput() override { checkOpen(); }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    std::string errorText() const override { return m_error; }

private:
    void fill() { m_buffer += m_device->TakeOutput(platform::Timers().nowMs()); }
    bool fail(const char* text)
    {
        m_error = text;
        return false;
    }
    // Sets the error text only when the port is closed; when it is open, returns true and leaves
    // m_error as it was.
    bool checkOpen() { return m_open || fail("Bad file descriptor"); }

    std::shared_ptr<Device> m_device;
    std::string m_buffer; // taken from the device, not yet read
    bool m_open = false;
    std::string m_error;
};

} // namespace

std::unique_ptr<platform::SerialDevice> CreateSimSerialDevice(std::shared_ptr<Device> device)
{
    return std::make_unique<SimSerialDevice>(std::move(device));
}

} // namespace sim
