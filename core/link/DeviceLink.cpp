#include "core/link/DeviceLink.h"

#include "core/kvd/LevelData.h"
#include "core/kvd/Settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

DeviceLink::DeviceLink(Variant variant) : m_variant(variant)
{
    InitCommandTable();
}

int DeviceLink::OpenDevicePort(std::string& portText)
{
    if (m_serialPort.Open(portText, "19200", "0", "8", "1") != 0)
        return 0;
    InitCommandTable();
    return 1;
}

void DeviceLink::InitCommandTable()
{
    ::InitCommandTable(m_commandTable, Owner());
}

void DeviceLink::ResetLink()
{
    LinkKillTimer(TimerReplyPoll);
    LinkKillTimer(TimerDeferred);
    LinkKillTimer(TimerLevelRestart);
    LinkKillTimer(TimerLevelPoll);
    m_queue.clear();
    m_levelRestartArmed = false;
    m_replyDone = 1;
    if (m_waitCursorShown) {
        m_waitCursorShown = false;
        LinkEndWaitCursor();
    }
}

void DeviceLink::ClosePort()
{
    m_serialPort.Close();
    ResetLink();
}

int DeviceLink::SendCommand(int index)
{
    return SendCommand(index, TakeSlotArguments(index));
}

int DeviceLink::SendCommand(int index, FrameArgs args)
{
    if (g_connectedId == 0 || index < 0 || index >= 24)
        return 0;
    const bool controller = m_variant == Variant::Controller;
    if (controller && m_levelStreamOn)
        StopLevelPolling();
    // A command sent while the unit streams (or the one that stops it) may
    // see the tail of a level packet before its reply.
    if (controller && (m_levelStreamOn || index == CmdLevelOff))
        m_levelPausedForCommand = true;
    // A level stop ends any restart still counting down from an earlier
    // command: it would send its own "ME" once the stream is wanted again.
    if (index == CmdLevelOff) {
        LinkKillTimer(TimerLevelRestart);
        m_levelRestartCount = 0;
        m_levelRestartArmed = false;
    }
    const bool wentOutNow = IsLinkIdle();
    Queue(MakeFrame(index, std::move(args)));
    if (index == CmdSetParam) {
        if (controller)
            StartLevelPolling();
    } else if (wentOutNow) {
        BeginReply();
        if (m_sendFailed)
            FailAtOnce();
    }
    ReportWriteFailure();
    return 1;
}

int DeviceLink::QueueCommand(int index)
{
    return Queue(MakeFrame(index, TakeSlotArguments(index)));
}

FrameArgs DeviceLink::TakeSlotArguments(int index)
{
    auto text = [](const char* p) { return p ? std::string(p) : std::string(); };
    FrameArgs args;
    switch (index) {
    case CmdSetParam:
        args.code = text(m_pArgCode);
        args.value = text(m_pArgValue);
        break;
    case CmdGetParam:
        args.code = text(m_pArgCode);
        args.arg2 = text(m_pArg2);
        args.arg3 = text(m_pArg3);
        break;
    case CmdSetProgramData:
        args.data = text(m_pArgData);
        break;
    case CmdSetProgramInfo:
        args.code = text(m_pArgCode);
        args.text = text(m_pArgText);
        break;
    case CmdRecallLockOff:
    case CmdRecallLockOn:
    case CmdProtectOff:
    case CmdProtectOn:
        args.code = text(m_pArgCode);
        break;
    case CmdSetDeviceInfo:
        args.text = text(m_pArgText);
        break;
    default:
        break;
    }
    m_pArgCode = m_pArgValue = m_pArg2 = m_pArg3 = m_pArgProgramNo = m_pArgData = m_pArgText = nullptr;
    return args;
}

DeviceLink::QueuedFrame DeviceLink::MakeFrame(int index, FrameArgs args) const
{
    // The frame is built now, from the arguments as they are now: a queued
    // command never reads its caller's buffers later.
    if (args.programNo.empty())
        args.programNo = std::string(m_programNoText, strnlen(m_programNoText, sizeof m_programNoText));
    QueuedFrame queued{index, {}, false, args.programNo};
    queued.ok = BuildCommandFrame(m_commandTable, index, static_cast<int>(g_connectedId), args, queued.frame, Owner());
    return queued;
}

int DeviceLink::Queue(QueuedFrame queued)
{
    // No queued command is dropped or replaced.
    if (IsLinkIdle()) {
        m_currentCommand = static_cast<std::uint32_t>(queued.index);
        m_sendFailed = !WriteFrame(queued);
    } else {
        m_pendingCommand = static_cast<std::uint32_t>(queued.index);
        m_queue.push_back(std::move(queued));
        LinkSetTimer(TimerDeferred, 100);
    }
    return 1;
}

int DeviceLink::WriteCommandFrame(int index)
{
    const QueuedFrame queued = MakeFrame(index, TakeSlotArguments(index));
    const bool written = WriteFrame(queued);
    ReportWriteFailure();
    return written ? 1 : 0;
}

bool DeviceLink::WriteFrame(const QueuedFrame& queued)
{
    // A parameter frame awaits no reply: the reply being read stays the
    // last awaited command's.
    if (queued.index != CmdSetParam) {
        std::memset(m_awaitedProgramNo, 0, sizeof m_awaitedProgramNo);
        if (queued.ok && queued.programNo.size() == 3)
            std::memcpy(m_awaitedProgramNo, queued.programNo.c_str(), 4);
    }
    if (!queued.ok)
        return false;
    // Characters left over from an earlier reply must not reach this one.
    m_serialPort.PurgeReceive();
    if (m_serialPort.Write(queued.frame.data(), static_cast<int>(queued.frame.size())) != 0) {
        m_writeFailureToReport = !m_writeFailureShown;
        m_writeFailureShown = true;
        return false;
    }
    m_writeFailureShown = false;
    return true;
}

void DeviceLink::FailAtOnce()
{
    m_replyReceived = 0;
    m_reply[0] = 0;
    m_replyOk = 0;
    m_replyDone = 1;
    TransactionFinished();
}

void DeviceLink::ReportWriteFailure()
{
    // Shown only once the link's state is whole again: timers keep running
    // while the box is open.
    if (!m_writeFailureToReport)
        return;
    m_writeFailureToReport = false;
    m_serialPort.ReportError(0, "WriteFile");
}

int DeviceLink::BeginReply()
{
    const CommandEntry& entry = m_commandTable[m_currentCommand];
    m_replyLength = entry.replyLength;
    m_replyTicks = entry.timeoutTicks;
    m_replyReceived = 0;
    m_replyOk = 0;
    m_replyDone = 0;
    std::memset(m_reply, 0, sizeof m_reply);
    m_strayLevelData = m_variant == Variant::Controller && m_levelPausedForCommand;
    m_strayPacketLeft = 0;
    m_levelPausedForCommand = false;
    LinkSetTimer(TimerReplyPoll, 50);
    if (m_variant == Variant::Controller && !m_waitCursorShown) {
        m_waitCursorShown = true;
        LinkBeginWaitCursor();
    }
    return 1;
}

void DeviceLink::PollReply()
{
    m_replyDone = 0;
    char chunk[CSerialPort::ReadLimit + 1];
    int n = m_serialPort.Read(chunk);
    if (n > 0 && m_strayLevelData)
        n = DropStrayLevelData(chunk, n);
    if (n > 0) {
        LinkKillTimer(TimerReplyPoll);
        const std::uint32_t room = ReplyCapacity - std::min<std::uint32_t>(m_replyReceived, ReplyCapacity);
        const std::uint32_t kept = std::min<std::uint32_t>(static_cast<std::uint32_t>(n), room);
        std::memcpy(m_reply + m_replyReceived, chunk, kept);
        m_replyReceived += kept;
        m_reply[m_replyReceived] = 0;

        switch (ClassifyReply(m_commandTable[m_currentCommand], m_reply, m_replyReceived)) {
        case ReplyComplete:
        case ReplyError:
            m_replyOk = 1;
            m_replyDone = 1;
            TransactionFinished();
            return;
        case ReplyMalformed:
            m_replyOk = 0;
            m_replyDone = 1;
            TransactionFinished();
            return;
        case ReplyIncomplete:
            // An error reply counts as complete only with its six characters.
            m_replyTicks = 20;
            LinkSetTimer(TimerReplyPoll, 50);
            break;
        }
    }
    if (m_replyTicks == 0) {
        LinkKillTimer(TimerReplyPoll);
        m_replyOk = 0;
        m_replyDone = 1;
        TransactionFinished();
        return;
    }
    --m_replyTicks;
}

void DeviceLink::TransactionFinished()
{
    LinkKillTimer(TimerReplyPoll);
    if (m_waitCursorShown) {
        m_waitCursorShown = false;
        LinkEndWaitCursor();
    }
    const std::uint32_t finished = m_currentCommand;
    // The next queued frame goes out at once; the link reports done only
    // when nothing is awaited and nothing is queued.
    StartNextQueued();
    if (m_variant != Variant::Controller || !m_levelStreamOn || !IsLinkIdle() || finished == CmdBye)
        return;
    if (finished == CmdLevelOn) {
        StartLevelPolling();
    } else if (finished == CmdLevelOff) {
        LinkKillTimer(TimerLevelRestart);
    } else {
        if (m_levelRestartCount != 0)
            LinkKillTimer(TimerLevelRestart);
        m_levelRestartCount = 5;
        LinkSetTimer(TimerLevelRestart, 100);
    }
}

void DeviceLink::StartNextQueued()
{
    while (m_replyDone == 1 && !m_queue.empty()) {
        QueuedFrame next = std::move(m_queue.front());
        m_queue.pop_front();
        m_currentCommand = static_cast<std::uint32_t>(next.index);
        const bool written = WriteFrame(next);
        if (next.index != CmdSetParam) {
            if (m_queue.empty() && !m_levelRestartArmed)
                LinkKillTimer(TimerDeferred);
            BeginReply();
            if (!written) {
                // Its transaction ends now; the loop goes on with the next.
                LinkKillTimer(TimerReplyPoll);
                m_replyOk = 0;
                m_replyDone = 1;
                if (m_waitCursorShown) {
                    m_waitCursorShown = false;
                    LinkEndWaitCursor();
                }
            }
        } else if (m_variant == Variant::Controller && m_levelStreamOn) {
            StartLevelPolling();
        }
    }
    if (m_queue.empty() && !m_levelRestartArmed)
        LinkKillTimer(TimerDeferred);
}

int DeviceLink::DropStrayLevelData(char* chunk, int n)
{
    // The unit finishes the level packet it is sending when a command
    // arrives, so the head of a reply may still bring the rest of it (or a
    // whole packet). Those characters belong to no reply; anything else does,
    // and fails it as it would without the stream.
    int from = 0;
    while (from < n) {
        if (m_strayPacketLeft > 0) {
            const int skip = std::min(m_strayPacketLeft, n - from);
            from += skip;
            m_strayPacketLeft -= skip;
            continue;
        }
        const char c = chunk[from];
        if (c != '(') {
            // The rest of a packet: what follows its "(" (ID digits, "M",
            // level digits).
            if ((c >= '0' && c <= '9') || c == 'M') {
                ++from;
                continue;
            }
            m_strayLevelData = false;
            break;
        }
        // A packet head "(" ID "M" + digit, unless the command is a level
        // command whose own echo starts the same way.
        const bool levelCommand = m_commandTable[m_currentCommand].code[0] == 'M';
        if (!levelCommand && n - from >= 5 && chunk[from + 3] == 'M' && chunk[from + 4] >= '0' && chunk[from + 4] <= '9') {
            m_strayPacketLeft = static_cast<int>(LevelPacketLength);
            continue;
        }
        m_strayLevelData = false;
        break;
    }
    std::memmove(chunk, chunk + from, static_cast<std::size_t>(n - from));
    return n - from;
}

int DeviceLink::CheckReply(int index) const
{
    const int result = CheckReplyText(m_commandTable, index, static_cast<int>(g_connectedId), m_reply, m_replyReceived);
    // A program reply must be the one that was asked for.
    if (result == 0 && (index == CmdGetProgramData || index == CmdGetProgramInfo)
        && (m_replyReceived < 7 || std::memcmp(m_reply + 4, m_awaitedProgramNo, 3) != 0))
        return -1;
    return result;
}

bool DeviceLink::ReplyAccepted(int index) const
{
    return m_replyOk == 1 && CheckReply(index) == 0 && m_replyReceived >= m_commandTable[index].replyLength;
}

bool DeviceLink::DeviceErrorText(int index, std::string& text) const
{
    if (m_replyOk != 1)
        return false;
    const int code = CheckReply(index);
    return code > 0 && GetErrorText(code, text) == 1;
}

int DeviceLink::AwaitedProgramNo() const
{
    int programNo = 0;
    for (int i = 0; i < 3; ++i) {
        const char c = m_awaitedProgramNo[i];
        if (c < '0' || c > '9')
            return -1;
        programNo = programNo * 10 + (c - '0');
    }
    return programNo;
}

ProgramReplyKind DeviceLink::ProgramReplyOutcome(int index) const
{
    const int programNo = AwaitedProgramNo();
    if (m_replyOk != 1 || (index != CmdGetProgramData && index != CmdGetProgramInfo) || programNo < 0)
        return ProgramReplyKind::Failed;
    return JudgeProgramReply(m_reply, ReplyHeld(), m_commandTable[index].code[0], static_cast<int>(g_connectedId),
                             programNo);
}

namespace {

// The judged kind, with the program parsed or the memory marked empty.
template <class Parse>
ProgramReplyKind TakeJudged(ProgramReplyKind kind, Parse parse, std::uint8_t* notUsed)
{
    if (kind == ProgramReplyKind::Program && !parse())
        return ProgramReplyKind::Failed;
    if (kind == ProgramReplyKind::NotUsed && notUsed != nullptr)
        *notUsed = 255;
    return kind;
}

}  // namespace

ProgramReplyKind DeviceLink::TakeProgramReply(int index, int slot)
{
    if (slot < 0 || slot > 50)
        return ProgramReplyKind::Failed;
    return TakeJudged(
        ProgramReplyOutcome(index), [&] { return ::ParseProgramReply(m_reply, ReplyHeld(), slot) == 1; },
        slot == 0 ? nullptr : &g_programs[slot].notUsed);
}

ProgramReplyKind DeviceLink::TakeProgramReply(int index, ProgramInfo& entry)
{
    return TakeJudged(
        ProgramReplyOutcome(index),
        [&] { return ParseProgramInfoReply(m_reply, ReplyHeld(), AwaitedProgramNo(), entry) == 1; },
        &entry.notUsed);
}

std::string DeviceLink::ProgramReadFailedText(int index, int programNo) const
{
    std::string text;
    if (!DeviceErrorText(index, text))
        text = "Program download Err!";
    return WithProgramNo(text, programNo);
}

std::string WithProgramNo(const std::string& text, int programNo)
{
    char number[32];
    std::snprintf(number, sizeof number, "\nProgramNo = %02d", programNo);
    return text + number;
}

int DeviceLink::GetErrorText(int code, std::string& text) const
{
    return ::GetErrorText(code, text, Owner()) ? 1 : 0;
}

void DeviceLink::StartLevelPolling()
{
    m_assembler.clear();
    LinkSetTimer(TimerLevelPoll, 50);
}

void DeviceLink::StopLevelPolling()
{
    LinkKillTimer(TimerLevelPoll);
    // Never while a reply is awaited: its characters are its own. The next
    // frame's write purges in any case.
    if (m_replyDone == 1)
        m_serialPort.PurgeReceive();
}

void DeviceLink::ClearLevels()
{
    ResetLevels(g_levels);
    OnLevelsCleared();
}

void DeviceLink::DecodeLevelPacket()
{
    ::DecodeLevelPacket(m_levelDigits, g_levels);
}

bool DeviceLink::OnLinkTimer(int id)
{
    switch (id) {
    case TimerReplyPoll:
        PollReply();
        break;
    case TimerDeferred:
        OnDeferredTimer();
        break;
    case TimerLevelRestart:
        OnLevelRestartTimer();
        break;
    case TimerLevelPoll:
        OnLevelPollTimer();
        break;
    default:
        return false;
    }
    ReportWriteFailure();
    return true;
}

void DeviceLink::OnDeferredTimer()
{
    if (m_levelRestartArmed) {
        m_levelRestartArmed = false;
        if (m_levelStreamOn) {
            // "ME" goes out only on an idle link; it never queues behind or
            // replaces a command.
            if (IsLinkIdle()) {
                SendCommand(CmdLevelOn);
            } else {
                m_levelRestartCount = 5;
                LinkSetTimer(TimerLevelRestart, 100);
            }
        }
    }
    if (m_replyDone == 1 && !m_queue.empty())
        StartNextQueued();
    if (m_queue.empty() && !m_levelRestartArmed)
        LinkKillTimer(TimerDeferred);
}

void DeviceLink::OnLevelRestartTimer()
{
    if (!m_levelStreamOn)
        return;
    if (m_levelRestartCount != 0) {
        --m_levelRestartCount;
        return;
    }
    if (m_currentCommand == CmdSetParam)
        return;
    if (IsLinkIdle()) {
        LinkKillTimer(TimerLevelRestart);
        m_levelRestartArmed = true;
        LinkSetTimer(TimerDeferred, 80);
        m_assembler.clear();
    } else {
        m_levelRestartCount = 5;
    }
}

void DeviceLink::OnLevelPollTimer()
{
    // One reader at a time: while a reply is awaited its characters are its own.
    if (m_levelStreamOn && IsLinkIdle()) {
        m_levelReadBusy = 1;
        char chunk[CSerialPort::ReadLimit + 1];
        const int n = m_serialPort.Read(chunk);
        if (n > 0) {
            char digits[48];
            if (m_assembler.feed(chunk, n, static_cast<int>(g_connectedId), digits)) {
                std::memcpy(m_levelDigits, digits, 48);
                m_newLevels = 1;
            } else {
                m_newLevels = 0;
            }
        }
        m_levelReadBusy = 0;
    }
    if (m_newLevels == 1) {
        DecodeLevelPacket();
        OnLevelsDecoded();
        m_newLevels = 0;
    }
}
