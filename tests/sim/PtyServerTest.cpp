// The simulated unit over a real pseudo-terminal, opened as the programs
// open a serial port.
#include "core/kvd/ProgramDataText.h"
#include "platform/SerialDevice.h"
#include "sim/Device.h"
#include "sim/PtyServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

class PtyServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Open()) << server.ErrorText();
        ASSERT_EQ(server.SlavePath().rfind("/dev/pts/", 0), 0u) << server.SlavePath();
        ASSERT_TRUE(OpenPort());
    }

    bool OpenPort()
    {
        port = platform::CreatePosixSerialDevice();
        return port->openPath(server.SlavePath()) && port->applySettings(19200, 0, 8, 1);
    }

    // Writes a frame, serves the line and returns the first `length`
    // characters from where `start` appears in what comes back (level
    // packets may come before it); empty after two seconds without it.
    std::string Exchange(const std::string& frame, const std::string& start, std::size_t length)
    {
        EXPECT_TRUE(port->write(frame.data(), static_cast<int>(frame.size())));
        std::string received;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < deadline) {
            EXPECT_TRUE(server.Step(5)) << server.ErrorText();
            char buffer[1024];
            const int n = port->read(buffer, sizeof buffer);
            if (n > 0)
                received.append(buffer, static_cast<std::size_t>(n));
            const std::size_t at = received.find(start);
            if (at != std::string::npos && received.size() >= at + length)
                return received.substr(at, length);
        }
        return {};
    }

    sim::Device device;
    sim::PtyServer server{device};
    std::unique_ptr<platform::SerialDevice> port;
};

TEST_F(PtyServerTest, ConnectReadAndChangeTheCurrentProgram)
{
    EXPECT_EQ(Exchange("(01hello", "(01", 8), "(01hello");
    EXPECT_EQ(Exchange("(01X", "(01X", 260), "(01X" + device.DeviceInfo());
    EXPECT_EQ(Exchange("(01K", "(01K", 5), "(01KE");

    const std::string before = Exchange("(01Q000", "(01Q", 1030);
    ASSERT_EQ(before.substr(0, 11), "(01Q0001019");
    ProgramRecord rec = sim::Device::DefaultProgram();
    ASSERT_TRUE(DecodeProgramDataText(before.data() + 11, 1019, rec));
    EXPECT_EQ(rec.output[5].outputOn, 1);

    // Mute output 6: no reply, the level stream starts.
    EXPECT_EQ(Exchange("(01$0535000(01ME", "(01M", 52).size(), 52u);

    const std::string after = Exchange("(01Q000", "(01Q", 1030);
    ASSERT_EQ(after.size(), 1030u);
    ASSERT_TRUE(DecodeProgramDataText(after.data() + 11, 1019, rec));
    EXPECT_EQ(rec.output[5].outputOn, 0);
    EXPECT_EQ(rec.output[4].outputOn, 1);
}

TEST_F(PtyServerTest, PortCanBeOpenedAgainAfterClosing)
{
    EXPECT_EQ(Exchange("(01hello", "(01", 8), "(01hello");
    port->close();
    server.Step(0);
    ASSERT_TRUE(OpenPort()) << port->errorText();
    EXPECT_EQ(Exchange("(01bye", "(01", 6), "(01bye");
}

} // namespace
