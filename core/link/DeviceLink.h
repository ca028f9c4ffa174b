#pragma once
// The device link both programs share: the command table, request frames,
// one transaction at a time on window timers, reply checks and error texts,
// and (in the controller) the level stream that is paused around every
// command. The owning window forwards its timers to OnLinkTimer and supplies
// the timer calls; callers never block.
#include "core/kvd/CommandTable.h"
#include "core/kvd/LevelPacket.h"
#include "core/kvd/ProgramDataText.h"
#include "core/link/SerialPort.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>

// text + "\nProgramNo = %02d": how a box names the program it is about.
std::string WithProgramNo(const std::string& text, int programNo);

class DeviceLink {
public:
    enum class Variant { Controller, BackupTool };

    // Timer ids of the link on its window.
    static constexpr int TimerReplyPoll = 20;     // 50 ms
    static constexpr int TimerDeferred = 35;      // 100 ms; 80 ms for a level restart
    static constexpr int TimerLevelRestart = 26;  // 100 ms countdown
    static constexpr int TimerLevelPoll = 199;    // 50 ms

    static constexpr int ReplyCapacity = 1040;

    explicit DeviceLink(Variant variant);
    virtual ~DeviceLink() = default;

    int OpenDevicePort(std::string& portText);
    // Sends a command with its arguments, owned by the command from here on.
    // Result 0 while no device is connected, else 1. A frame that cannot be
    // built or written ends its transaction at once as failed (a failed
    // write also shows the port's error message, once until a write works
    // again), so no caller waits out a time-out for it.
    int SendCommand(int index, FrameArgs args);
    // The same with the arguments taken from the slots below: only the slots
    // the command's row uses are read, and every slot is cleared once the
    // frame is built, so no later command reads a caller's buffer.
    int SendCommand(int index);
    int QueueCommand(int index);
    int WriteCommandFrame(int index);
    void InitCommandTable();
    int BeginReply();
    void PollReply();
    int CheckReply(int index) const;
    int GetErrorText(int code, std::string& text) const;
    // The finished reply is complete, its own (echo "(" ID + code) and no
    // error reply: what a dialog step may act on.
    bool ReplyAccepted(int index) const;
    // The device's error text when the finished reply is an error reply
    // with a code of the table.
    bool DeviceErrorText(int index, std::string& text) const;
    // The finished reply to a Q or I (index) under the one rule for program
    // replies (JudgeProgramReply), for the connected unit and the number
    // that was sent. Any other command, or no reply, is a failed reply.
    ProgramReplyKind ProgramReplyOutcome(int index) const;
    // The same reply judged and taken: the program's text parsed into slot
    // of g_programs (a Q reply into slot 0 also empties the values kept
    // behind Off buttons) or into entry, or the memory marked not used (never
    // slot 0, the controller's own current program). A failed reply changes
    // nothing. Result: the kind.
    ProgramReplyKind TakeProgramReply(int index, int slot);
    ProgramReplyKind TakeProgramReply(int index, ProgramInfo& entry);
    // The box for a program read that failed at programNo: the unit's error
    // text for an error reply, else "Program download Err!", then the number.
    std::string ProgramReadFailedText(int index, int programNo) const;

    // Level stream (controller only).
    void StartLevelPolling();
    void StopLevelPolling();
    void ClearLevels();
    void DecodeLevelPacket();

    // Marks the link idle with nothing queued (the Connect dialog does this
    // before opening the port) and stops every link timer.
    void ResetLink();
    // Closes the port and stops the link, so nothing of it runs on after
    // the connection.
    void ClosePort();
    // True while nothing is awaited and nothing is queued.
    bool IsLinkIdle() const { return m_replyDone == 1 && m_queue.empty(); }
    std::size_t QueuedCommands() const { return m_queue.size(); }

    // The window's OnTimer calls this first; true when the id was the link's.
    bool OnLinkTimer(int id);

    CSerialPort m_serialPort;
    char m_panelLockState[2] = {0, 0};
    char m_programNoText[4] = {'0', '0', '0', 0};
    char m_deviceInfo[320] = {};
    char m_reply[ReplyCapacity + 1] = {};

    std::uint32_t m_replyLength = 0;
    std::uint32_t m_replyReceived = 0;
    std::uint32_t m_replyTicks = 0;
    std::uint32_t m_replyOk = 0;
    std::uint32_t m_replyDone = 1;

    // Argument slots 0-6 of the frame builder; read and cleared by the next
    // SendCommand/QueueCommand/WriteCommandFrame. The program number comes
    // from m_programNoText.
    const char* m_pArgCode = nullptr;
    const char* m_pArgValue = nullptr;
    const char* m_pArg2 = nullptr;
    const char* m_pArg3 = nullptr;
    const char* m_pArgProgramNo = nullptr;
    const char* m_pArgData = nullptr;
    const char* m_pArgText = nullptr;

    CommandEntry m_commandTable[24] = {};
    std::uint32_t m_currentCommand = 0;
    std::uint32_t m_pendingCommand = 0;

    std::uint32_t m_levelStreamOn = 0;
    std::uint32_t m_levelRestartCount = 0;
    std::uint32_t m_levelReadBusy = 0;
    char m_levelDigits[61] = {};
    std::uint8_t m_newLevels = 0;

protected:
    virtual void LinkSetTimer(int id, int ms) = 0;
    virtual void LinkKillTimer(int id) = 0;
    // Redraw hooks of the controller's window (level meter, page lamps).
    virtual void OnLevelsDecoded() {}
    virtual void OnLevelsCleared() {}
    virtual void LinkBeginWaitCursor() {}
    virtual void LinkEndWaitCursor() {}

private:
    struct QueuedFrame {
        int index;
        std::string frame;
        bool ok;
        std::string programNo;  // the number a Q or I reply must carry
    };
    FrameArgs TakeSlotArguments(int index);
    QueuedFrame MakeFrame(int index, FrameArgs args) const;
    int Queue(QueuedFrame queued);
    // Writes the frame of the command that goes out now; false when it could
    // not be built or written.
    bool WriteFrame(const QueuedFrame& queued);
    void FailAtOnce();
    void ReportWriteFailure();
    void StartNextQueued();
    void TransactionFinished();
    void OnLevelPollTimer();
    void OnLevelRestartTimer();
    void OnDeferredTimer();
    int DropStrayLevelData(char* chunk, int n);
    // The number the awaited Q or I went out with; -1 for none.
    int AwaitedProgramNo() const;
    std::size_t ReplyHeld() const { return std::min<std::size_t>(m_replyReceived, ReplyCapacity); }

    LinkOwner Owner() const { return m_variant == Variant::Controller ? LinkOwner::Controller : LinkOwner::BackupTool; }

    Variant m_variant;
    std::deque<QueuedFrame> m_queue;
    LevelAssembler m_assembler;
    bool m_levelRestartArmed = false;
    bool m_waitCursorShown = false;
    bool m_levelPausedForCommand = false;
    bool m_strayLevelData = false;
    int m_strayPacketLeft = 0;
    bool m_sendFailed = false;          // the frame that went out last was not written
    bool m_writeFailureToReport = false;
    bool m_writeFailureShown = false;
    char m_awaitedProgramNo[4] = {};
};
