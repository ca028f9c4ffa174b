// A simulated KVD-A480 for the tests and the kvd-sim program: 50 program
// memories and a current program, device information, the panel lock and the
// level stream, answering the frames of the serial protocol with the replies
// and error codes of the real unit. Qt-free; time comes in from the caller,
// so a test's manual clock drives it.
//
// Bytes the device cannot make a frame of (anything before a "(", a "(" not
// followed by two digits, the rest of a frame with a malformed argument) are
// dropped up to the next "(": the unit resynchronises on the next frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/kvd/LevelData.h"
#include "core/kvd/ProgramRecord.h"

namespace sim {

// Failure injection for one command's reply.
enum class Fault {
    None,
    Silent, // the frame is lost: no effect, no reply
    Late,   // carried out; the reply leaves `parameter` ms later
    Short,  // carried out; only the first `parameter` characters are sent
    Garble, // carried out; first character replaced, one in the middle changed
    Error,  // refused: "(" ID "e" + the two digits of `parameter`
    Damage, // carried out; the reply's character at `parameter` becomes 'Z'
    Reply,  // carried out; the reply is "(" ID + the fault's text instead
};

class Device {
public:
    static constexpr int ProgramCount = 50;
    static constexpr int DeviceInfoLength = 256;
    static constexpr int LevelPeriodMs = 100;

    explicit Device(int unitId = 1);

    // Bytes put on the line at nowMs; frames may be split anywhere.
    void Receive(const char* data, std::size_t n, std::int64_t nowMs);
    // What the device has put on the line by now and not yet handed out.
    std::string TakeOutput(std::int64_t nowMs);

    int UnitId() const { return m_unitId; }

    // The device's default program (the controller's defaults, number 0).
    static ProgramRecord DefaultProgram();

    const ProgramRecord& CurrentProgram() const { return m_current; }
    void SetCurrentProgram(const ProgramRecord& rec);
    // Program n (1-50); empty when the slot holds none or n is out of range.
    std::optional<ProgramRecord> Program(int n) const;
    // Stores rec as program n (1-50) with its number and "in use" set.
    void SetProgram(int n, const ProgramRecord& rec);
    void DeleteProgram(int n);

    // 256 characters; a shorter text is padded with '.', a longer one cut.
    void SetDeviceInfo(const std::string& text);
    const std::string& DeviceInfo() const { return m_deviceInfo; }
    char PanelLock() const { return m_panelLock; }
    void SetPanelLock(char state) { m_panelLock = state; }

    // Every whole frame received, as text (a parameter frame with its
    // trailing "(" ID "ME").
    const std::vector<std::string>& Frames() const { return m_frames; }
    void ClearFrames() { m_frames.clear(); }

    bool LevelStreamOn() const { return m_levelStreamOn; }
    // The 48 digits of every following level packet. False (nothing
    // changed) unless it is exactly 48 decimal digits.
    bool SetLevelDigits(const std::string& digits48);
    void SetLevels(const LevelData& levels);
    const std::string& LevelDigits() const { return m_levelDigits; }

    // Per command code as in the command table ("hello", "X", "Q", "L000D",
    // ...); a code's first letter alone ("L", "W") covers every command that
    // begins with it and has no fault of its own. With a program number
    // (0-50) the fault holds only for frames that carry that number, and
    // comes before the code's fault for any number. Fault::None removes it.
    // text is the reply of Fault::Reply after "(" ID.
    static constexpr int AnyProgram = -1;
    void SetFault(const std::string& code, Fault fault, int parameter = 0, int program = AnyProgram,
                  const std::string& text = std::string());
    void ClearFaults() { m_faults.clear(); }

    // On: output leaves at 19200 baud (1920 characters a second) behind what
    // is already on the line, and a received frame is acted on only once its
    // characters have crossed the line at that rate (input queues on its own
    // line, behind what was written before it). Off: both at once.
    void SetLinePacing(bool on) { m_pacing = on; }
    bool LinePacing() const { return m_pacing; }

private:
    struct FaultSetting {
        Fault fault;
        int parameter;
        std::string text;
    };
    // Times on the line are in ticks of 1/48 ms, in which one character
    // takes 25.
    struct Segment {
        std::int64_t start;
        std::string text;
        std::size_t taken;
        bool paced;         // characters leave one by one at the line rate
    };
    // Written to the device, still crossing the line.
    struct InputChunk {
        std::int64_t start;
        std::string text;
        std::size_t taken;
        bool paced;
    };
    enum class Parse { Done, NeedMore, Drop };

    // Every time argument below is in ticks.
    void Advance(std::int64_t now);
    void Deliver(std::int64_t now);
    void Consume(std::int64_t now);
    void Send(const std::string& text, std::int64_t at);
    Parse ParseFrame(std::int64_t now);
    void DropToNextFrame();
    void Finish(const std::string& frame, const std::string& id, const std::string& code,
                std::int64_t now);
    std::string Execute(const std::string& frame, const std::string& code, std::int64_t now);
    const FaultSetting* FindFault(const std::string& code, int program = AnyProgram) const;
    std::string ErrorReply(int code) const;
    std::string Head() const;

    int m_unitId;
    ProgramRecord m_current;
    std::optional<ProgramRecord> m_programs[ProgramCount + 1]; // [0] unused
    std::string m_deviceInfo;
    char m_panelLock = 'E';

    std::string m_input;
    std::vector<std::string> m_frames;
    // Set after a parameter frame: a directly following "(" ID "ME" belongs
    // to it and restarts the level stream without an echo.
    bool m_expectLevelTrailer = false;

    bool m_levelStreamOn = false;
    std::int64_t m_nextPacket = 0; // ticks
    std::string m_levelDigits;

    std::map<std::string, FaultSetting> m_faults;

    bool m_pacing = false;
    std::int64_t m_lineFree = 0;  // ticks
    std::deque<Segment> m_output;
    std::int64_t m_inputFree = 0; // ticks
    std::deque<InputChunk> m_pendingInput;
};

} // namespace sim
