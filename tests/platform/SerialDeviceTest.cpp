/*
 * Tests the serial device layer three ways: the POSIX device against a pseudo-terminal, the
 * mapping of COM numbers to device paths, and the in-memory line installed through the device
 * factory. PtyTest opens a master end in SetUp and hands its slave path to the device. The test
 * then reads and writes the master to play the far end, and TearDown closes the device before the
 * master. The helpers wait against one-second deadlines, so a missing byte fails an assertion
 * instead of hanging the run. Most tests call OpenConfigured first, which opens the line, reads
 * its settings, then applies 19200 baud, no parity, 8 data bits and 1 stop bit.
 */
#include "platform/SerialDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A pseudo-terminal: the device under test opens the slave path, the test
// plays the far end on the master.
class PtyTest : public testing::Test {
protected:
    void SetUp() override
    {
        // O_NOCTTY stops the master from becoming the process's controlling terminal, and grantpt
        // and unlockpt must both succeed before the slave path can be opened.
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        // ptsname returns static storage, so its text is copied into a string at once; the master
        // is then made non-blocking so ReadMaster's read gives EAGAIN instead of stalling.
        slavePath = ::ptsname(master);
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    void TearDown() override
    {
        // The device is closed before the master; close on a device that never opened is expected
        // to do nothing, as ClosedDeviceFailsEveryOperationCleanly checks.
        device->close();
        if (master >= 0)
            ::close(master);
    }

    void OpenConfigured()
    {
        // Streaming errorText shows the system's reason for any failed step.
        ASSERT_TRUE(device->openPath(slavePath)) << device->errorText();
        ASSERT_TRUE(device->readSettings()) << device->errorText();
        ASSERT_TRUE(device->applySettings(19200, 0, 8, 1)) << device->errorText();
    }

    // What reaches the master within a second, up to want characters.
    std::string ReadMaster(size_t want)
    {
        std::string got;
        const auto deadline = Clock::now() + std::chrono::seconds(1);
        // The loop stops once want characters are in or a second has passed, so a short answer
        // fails the comparison instead of blocking.
        while (got.size() < want && Clock::now() < deadline) {
            pollfd p{master, POLLIN, 0};
            // A 20 ms poll that times out or is interrupted just loops again until the deadline.
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char buffer[4096];
            // Each read may take more than want characters, and all of them are kept.
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0)
                got.append(buffer, static_cast<size_t>(n));
            else if (n < 0 && errno != EAGAIN)
                break; // the slave side closed and nothing is left
        }
        return got;
    }

    void WriteMaster(const std::string& text)
    {
        ASSERT_EQ(::write(master, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    // Checks bytesWaiting every 2 ms for up to one second; a closed device reports -1, which never
    // reaches a positive count.
    bool WaitUntilWaiting(int count)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(1);
        while (Clock::now() < deadline) {
            if (device->bytesWaiting() >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    int master = -1;
    std::string slavePath;
    // Each test gets a new, closed device from the POSIX factory.
    std::unique_ptr<platform::SerialDevice> device = platform::CreatePosixSerialDevice();
};

TEST_F(PtyTest, AppliesRaw19200EightNoneOneAndCarriesFramesWhole)
{
    OpenConfigured();
    EXPECT_EQ(device->errorText(), "");

    // Terminal settings asked on the master are those of the slave.
    termios t{};
    ASSERT_EQ(::tcgetattr(master, &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), B19200);
    EXPECT_EQ(::cfgetispeed(&t), B19200);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    // No parity, one stop bit and no hardware flow control, which together with CS8 make 8N1.
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_NE(t.c_cflag & CLOCAL, 0u);
    EXPECT_NE(t.c_cflag & CREAD, 0u);
    // Raw mode: no software flow control, no carriage-return translation, no line buffering, echo
    // or signals, and no output processing, so a frame's \r and \n bytes cross unchanged.
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);

    const std::string frame = "(01$0011050(01ME\r\n";
    ASSERT_TRUE(device->write(frame.data(), static_cast<int>(frame.size())));
    EXPECT_EQ(ReadMaster(frame.size()), frame);

    // With ICANON off, the reply is readable without a line end, and with ICRNL off its \r stays a
    // \r.
    WriteMaster("(01h\r");
    ASSERT_TRUE(WaitUntilWaiting(5));
    char buffer[16];
    // read returns the 5 characters that are there, not the 16 the buffer could hold.
    ASSERT_EQ(device->read(buffer, sizeof buffer), 5);
    EXPECT_EQ(std::string(buffer, 5), "(01h\r");
}

TEST_F(PtyTest, RejectsSettingsTheLineCannotTake)
{
    ASSERT_TRUE(device->openPath(slavePath));
    // 12345 is not a terminal speed, so the call fails with the EINVAL text.
    EXPECT_FALSE(device->applySettings(12345, 0, 8, 1));
    EXPECT_EQ(device->errorText(), "Invalid argument");
    // Parity 3, 9 data bits and 3 stop bits are each refused.
    EXPECT_FALSE(device->applySettings(19200, 3, 8, 1));
    EXPECT_FALSE(device->applySettings(19200, 0, 9, 1));
    EXPECT_FALSE(device->applySettings(19200, 0, 8, 3));
    EXPECT_TRUE(device->applySettings(9600, 2, 7, 2));
    termios t{};
    ASSERT_EQ(::tcgetattr(master, &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), B9600);
    // A pseudo-terminal keeps 8 bits without parity whatever it is told.
    EXPECT_NE(t.c_cflag & CSTOPB, 0u);
}

TEST_F(PtyTest, ReadNeverBlocksAndTakesAtMostMax)
{
    OpenConfigured();
    char buffer[1025];
    const auto start = Clock::now();
    // An empty line gives 0 at once, not -1, and must take well under 100 ms.
    EXPECT_EQ(device->read(buffer, 1024), 0);
    EXPECT_EQ(device->bytesWaiting(), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));

    std::string sent;
    // The characters cycle through 43 values from '0', so text that arrives out of order fails the
    // substring checks.
    for (int i = 0; i < 1500; ++i)
        sent += static_cast<char>('0' + i % 43);
    WriteMaster(sent);
    ASSERT_TRUE(WaitUntilWaiting(1500));
    EXPECT_EQ(device->bytesWaiting(), 1500);

    // max caps each read: 1500 waiting gives 1024, then 1500 - 1024 = 476, then 0.
    ASSERT_EQ(device->read(buffer, 1024), 1024);
    EXPECT_EQ(std::string(buffer, 1024), sent.substr(0, 1024));
    ASSERT_EQ(device->read(buffer, 1024), 476);
    EXPECT_EQ(std::string(buffer, 476), sent.substr(1024));
    EXPECT_EQ(device->read(buffer, 1024), 0);
}

TEST_F(PtyTest, CloseLetsWrittenOutputLeaveFirst)
{
    OpenConfigured();
    const std::string data(3000, 'x');
    ASSERT_TRUE(device->write(data.data(), static_cast<int>(data.size())));
    // close must let queued output drain, so all 3000 bytes still reach the master afterwards.
    device->close();
    EXPECT_FALSE(device->isOpen());
    EXPECT_EQ(ReadMaster(data.size()).size(), data.size());
}

TEST_F(PtyTest, PurgeInputDiscardsWhatWaits)
{
    OpenConfigured();
    WriteMaster("stale reply");
    // "stale reply" is 11 characters.
    ASSERT_TRUE(WaitUntilWaiting(11));
    device->purgeInput();
    EXPECT_EQ(device->bytesWaiting(), 0);
    char buffer[16];
    EXPECT_EQ(device->read(buffer, sizeof buffer), 0);
}

TEST(SerialDeviceTest, ClosedDeviceFailsEveryOperationCleanly)
{
    auto device = platform::CreatePosixSerialDevice();
    char buffer[8];
    // Every operation on a closed device fails without effect: read and bytesWaiting give -1,
    // write and both settings calls give false, and the purges and close do nothing. errorText
    // holds the EBADF text.
    auto expectClosed = [&] {
        EXPECT_FALSE(device->isOpen());
        EXPECT_EQ(device->read(buffer, sizeof buffer), -1);
        EXPECT_FALSE(device->write("(01H", 4));
        EXPECT_EQ(device->bytesWaiting(), -1);
        EXPECT_FALSE(device->readSettings());
        EXPECT_FALSE(device->applySettings(19200, 0, 8, 1));
        device->purgeInput();
        device->purgeOutput();
        device->close();
        EXPECT_EQ(device->errorText(), "Bad file descriptor");
    };
    expectClosed(); // never opened

    // /dev/null opens, but readSettings fails on it because it is not a terminal; after close, the
    // device must be back in the never-opened state.
    ASSERT_TRUE(device->openPath("/dev/null"));
    EXPECT_FALSE(device->readSettings()); // no terminal
    device->close();
    expectClosed();
}

TEST(SerialDeviceTest, OpeningAMissingPathFails)
{
    auto device = platform::CreatePosixSerialDevice();
    EXPECT_FALSE(device->openPath("/dev/no-such-serial-line"));
    // The ENOENT text.
    EXPECT_EQ(device->errorText(), "No such file or directory");
    EXPECT_FALSE(device->isOpen());
}

TEST(SerialDeviceTest, ComPortsMapToPathsFromTheEnvironment)
{
    // Each variable is saved and unset so the defaults apply, then restored at the end so later
    // tests see the environment as it was.
    const char* names[] = {"A480_COM1", "A480_COM2", "A480_COM3", "A480_COM4"};
    std::string saved[4];
    bool had[4];
    for (int i = 0; i < 4; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        saved[i] = v ? v : "";
        ::unsetenv(names[i]);
    }

    // By default, COM n maps to /dev/ttyS(n-1).
    EXPECT_EQ(platform::ComDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(platform::ComDevicePath(4), "/dev/ttyS3");
    ::setenv("A480_COM2", "/dev/pts/7", 1);
    ::setenv("A480_COM3", "", 1);
    // A set variable overrides the default, while an empty one falls back to it.
    EXPECT_EQ(platform::ComDevicePath(2), "/dev/pts/7");
    EXPECT_EQ(platform::ComDevicePath(3), "/dev/ttyS2");
    EXPECT_EQ(platform::ComDevicePath(1), "/dev/ttyS0");
    // Numbers outside 1 to 4 give an empty path.
    EXPECT_EQ(platform::ComDevicePath(0), "");
    EXPECT_EQ(platform::ComDevicePath(5), "");

    for (int i = 0; i < 4; ++i) {
        if (had[i])
            ::setenv(names[i], saved[i].c_str(), 1);
        else
            ::unsetenv(names[i]);
    }
}

TEST(SerialDeviceTest, MemoryLineKeepsFramesAndFeedsTheProgram)
{
    auto line = std::make_shared<platform::MemoryLine>();
    // The hook puts "(01H" back on the input whenever that frame is written, playing a unit that
    // echoes it.
    line->onWrite = [&](const std::string& frame) {
        if (frame == "(01H")
            line->put("(01H");
    };
    // CreateSerialDevice uses the installed factory; it is reset straight away so later tests get
    // the default, and the device already made keeps its memory line.
    platform::SetSerialDeviceFactory([line] { return platform::CreateMemorySerialDevice(line); });
    auto device = platform::CreateSerialDevice();
    platform::SetSerialDeviceFactory(nullptr);

    // failOpen makes openPath fail with the ENOENT text and leaves the line closed.
    line->failOpen = true;
    EXPECT_FALSE(device->openPath("/dev/ttyS1"));
    EXPECT_EQ(device->errorText(), "No such file or directory");
    EXPECT_FALSE(line->open);
    line->failOpen = false;

    ASSERT_TRUE(device->openPath("/dev/ttyS0"));
    EXPECT_EQ(line->path, "/dev/ttyS0");
    EXPECT_TRUE(line->open);
    ASSERT_TRUE(device->write("(01H", 4));
    ASSERT_TRUE(device->write("(01V", 4));
    // frames keeps each write as its own entry, while written joins them.
    EXPECT_EQ(line->frames, (std::vector<std::string>{"(01H", "(01V"}));
    EXPECT_EQ(line->written, "(01H(01V");

    char buffer[8];
    EXPECT_EQ(device->bytesWaiting(), 4);
    // Of the 4 echoed characters, 3 are taken and "H" stays queued.
    ASSERT_EQ(device->read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "(01");
    line->put("garbage");
    // The purge drops both the leftover "H" and "garbage", and the line counts it.
    device->purgeInput();
    EXPECT_EQ(line->purges, 1);
    EXPECT_EQ(device->read(buffer, 8), 0);

    device->close();
    EXPECT_FALSE(line->open);
    // After close, a write fails and is not recorded, and a read gives -1.
    EXPECT_FALSE(device->write("(01B", 4));
    EXPECT_EQ(device->read(buffer, 8), -1);
    EXPECT_EQ(line->frames.size(), 2u);
}

} // namespace
