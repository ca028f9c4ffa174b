#pragma once
// A serial line as the device link needs it: open a device path, configure
// it, read what has arrived without blocking, write whole buffers, purge,
// close after the output drained. No Qt in this interface, so the simulated
// device and Qt-free code can stand behind it.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class SerialDevice {
public:
    virtual ~SerialDevice() = default;
    // Opens path for reading and writing, exclusively. False on failure.
    virtual bool openPath(const std::string& path) = 0;
    // Reads the line's current settings (fails on a path that is no terminal).
    virtual bool readSettings() = 0;
    // Applies baud, parity (0 none, 1 odd, 2 even), data bits and stop bits,
    // raw mode, no flow control; asserts DTR where the line has modem lines.
    virtual bool applySettings(int baud, int parity, int dataBits, int stopBits) = 0;
    // Characters waiting to be read; -1 on failure or when closed.
    virtual int bytesWaiting() = 0;
    // Reads at most max characters of those waiting, never blocking.
    // Returns the count (0 when nothing waits), -1 on failure or when closed.
    virtual int read(char* buffer, int max) = 0;
    // Writes the whole buffer. False on failure or when closed.
    virtual bool write(const char* data, int length) = 0;
    virtual void purgeInput() = 0;
    virtual void purgeOutput() = 0;
    // Lets written output drain, then closes. Harmless when closed.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The system's reason for the last failure ("No such file or directory").
    virtual std::string errorText() const = 0;
};

// A serial device over a termios terminal (a USB adapter, a pseudo-terminal).
std::unique_ptr<SerialDevice> CreatePosixSerialDevice();

// What CSerialPort opens: the POSIX device unless a test installed a factory.
std::unique_ptr<SerialDevice> CreateSerialDevice();
using SerialDeviceFactory = std::function<std::unique_ptr<SerialDevice>()>;
void SetSerialDeviceFactory(SerialDeviceFactory factory); // empty: back to POSIX

// An in-memory line for tests: what the program writes is kept frame by
// frame and in one stream; what the far end puts is read by the program.
struct MemoryLine {
    std::string path;                 // the path the program opened
    bool open = false;
    bool failOpen = false;            // openPath fails ("No such file or directory")
    bool failWrite = false;           // write fails ("Input/output error")
    std::vector<std::string> frames;  // each write() of the program
    std::string written;              // everything written, in order
    std::deque<char> toProgram;       // waiting to be read by the program
    int purges = 0;
    // Called after each write of the program (the far end may answer).
    std::function<void(const std::string&)> onWrite;

    void put(const std::string& text) { toProgram.insert(toProgram.end(), text.begin(), text.end()); }
};
std::unique_ptr<SerialDevice> CreateMemorySerialDevice(std::shared_ptr<MemoryLine> line);

// Device path for COM1..COM4: $A480_COMn if set, else /dev/ttyS0../dev/ttyS3.
std::string ComDevicePath(int port);

} // namespace platform
