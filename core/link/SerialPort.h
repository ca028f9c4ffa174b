#pragma once
// The serial port wrapper of both programs: opens a COM port from settings
// given as texts, reports setup failures in a message box, reads what has
// arrived without waiting, writes whole frames, purges and closes.
#include "platform/SerialDevice.h"

#include <memory>
#include <string>

class QWidget;

class CSerialPort {
public:
    CSerialPort() = default;
    ~CSerialPort() = default;
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // All five as decimal texts; port is replaced by "1" unless it is "1" to
    // "4". Result 0 on success, -1 on failure (one message box shown).
    int Open(std::string& port, const char* baud, const char* parity, const char* dataBits,
             const char* stopBits);
    // Shows the setup error message; code -1, 1, 256 or anything else.
    void ReportError(int code, const char* step);
    // Characters taken into buffer (at most 1024; the caller's buffer holds
    // 1025 and terminates it), 0 when nothing waits, -1 on a read failure.
    int Read(char* buffer);
    int Write(const char* buffer, int length);
    void PurgeReceive();
    // Lets the written output drain, then closes; a closed port reads and
    // writes nothing.
    void Close();
    bool IsOpen() const { return m_device && m_device->isOpen(); }

    // The window that owns the setup error message box.
    void SetMessageOwner(QWidget* owner) { m_owner = owner; }
    const std::string& DevicePath() const { return m_path; }

    static constexpr int ReadLimit = 1024;

private:
    std::unique_ptr<platform::SerialDevice> m_device;
    std::string m_path;
    QWidget* m_owner = nullptr;
};
