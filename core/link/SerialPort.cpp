/*
 * Opens a COM port through a platform serial device configured from decimal setting texts, and
 * wraps reading, writing, purging and closing it. Open replaces any earlier device and checks each
 * setup step. On the first failure it shows one message box through ReportError, closes and
 * returns -1. ReportError adds the device path and the system's reason to the message. Read and
 * Write return -1 when no device is open or the transfer fails, purging the buffers involved.
 */
#include "core/link/SerialPort.h"

#include "platform/MessageBox.h"

#include <cstdlib>

namespace {

int DecimalText(const char* text)
{
    // atoi also gives 0 for non-numeric text, so a baud of "abc" reaches applySettings as 0.
    return text ? std::atoi(text) : 0;
}

} // namespace

int CSerialPort::Open(std::string& port, const char* baud, const char* parity, const char* dataBits,
                      const char* stopBits)
{
    // The caller's string is changed too, so "5" or "" comes back as "1" and the caller sees the
    // port actually used.
    if (port != "1" && port != "2" && port != "3" && port != "4")
        port.assign(1, '1'); // (assign from a literal trips a false -Wrestrict in GCC 12)
    // The earlier device is closed before the unique_ptr assignment below destroys it.
    if (m_device)
        m_device->close();
    m_device = platform::CreateSerialDevice();
    m_path = platform::ComDevicePath(port[0] - '0');

    // Code 2 has no case in ReportError and so shows the default text.
    if (!m_device->openPath(m_path)) {
        ReportError(2, "CreatFile0");
        // Close leaves m_device in place, closed, so IsOpen is false and Read and Write return -1
        // until a later Open succeeds.
        Close();
        return -1;
    }
    if (!m_device->readSettings()) {
        ReportError(0, "BuildCommDCB");
        Close();
        return -1;
    }
    m_device->purgeInput();
    m_device->purgeOutput();
    int parityValue = DecimalText(parity);
    // Only 1 and 2 are kept; "3", "" or null all become 0.
    if (parityValue != 1 && parityValue != 2)
        parityValue = 0;
    // Only "2" gives two stop bits; "1.5" parses as 1 and "0" also maps to 1.
    const int stops = DecimalText(stopBits) == 2 ? 2 : 1;
    if (!m_device->applySettings(DecimalText(baud), parityValue, DecimalText(dataBits), stops)) {
        ReportError(0, "SetCommState");
        Close();
        return -1;
    }
    // A second purge after the new settings drops anything that arrived while they were applied.
    m_device->purgeOutput();
    m_device->purgeInput();
    return 0;
}

void CSerialPort::ReportError(int code, const char* step)
{
    const char* text;
    switch (code) {
    case -1: text = "Change for DCB was failure"; break;
    case 1: text = "Receive data was over flow."; break;
    case 256: text = "Transmit data was over flow."; break;
    default: text = "Communicate Error!"; break;
    }
    std::string message = std::string(step) + ": " + text;
    // The original's error code told the user what the system said; here it
    // is the device path and the system's reason.
    if (m_device) {
        message += "\n" + m_path;
        const std::string reason = m_device->errorText();
        if (!reason.empty())
            message += ": " + reason;
    }
    platform::MessageBox(m_owner, message, "Communicate Set up Error!", platform::MbOk | platform::MbIconExclamation);
    // After a failed openPath the device is not open, so there is nothing to purge.
    if (m_device && m_device->isOpen()) {
        m_device->purgeInput();
        m_device->purgeOutput();
    }
}

int CSerialPort::Read(char* buffer)
{
    if (!m_device || !m_device->isOpen())
        return -1;
    // Reads at most ReadLimit bytes and adds no terminator; the caller terminates the buffer.
    const int n = m_device->read(buffer, ReadLimit);
    if (n < 0) {
        m_device->purgeInput();
        m_device->purgeOutput();
        return -1;
    }
    return n;
}

int CSerialPort::Write(const char* buffer, int length)
{
    if (!m_device || !m_device->isOpen())
        return -1;
    if (!m_device->write(buffer, length)) {
        // Only the output side is purged on a failed write; received data is kept.
        m_device->purgeOutput();
        return -1;
    }
    return 0;
}

void CSerialPort::PurgeReceive()
{
    if (m_device && m_device->isOpen())
        m_device->purgeInput();
}

void CSerialPort::Close()
{
    if (m_device)
        m_device->close();
}
