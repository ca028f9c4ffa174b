/*
 * Simulates the controlled unit on its serial line: the controller's bytes go in through Receive
 * with a time in ms, and the replies come out through TakeOutput. Internally, time runs in ticks
 * of 1/48 ms. Deliver releases paced input one character at a time, Consume and ParseFrame cut the
 * buffer into frames, Finish applies any fault set for the command, and Execute builds the reply
 * from the current program and the program slots. Send queues every reply and level packet on one
 * output line, and Advance adds an "M" packet each period while the level stream is on. Both entry
 * points first bring Deliver and Advance up to the given time, so events come out in time order.
 */
#include "sim/Device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/kvd/ParamCodes.h"
#include "core/kvd/ProgramDataText.h"

namespace sim {

namespace {

// One character at 19200 baud, 8N1, is 1000/1920 = 25/48 ms: time on the
// line is counted in 1/48 ms so the pacing stays exact.
constexpr std::int64_t TicksPerMs = 48;
// At 48 ticks per ms a character takes 25 ticks, so a 10-character reply occupies 250 ticks, a
// little over 5.2 ms.
constexpr std::int64_t TicksPerChar = 25;

// The longest frame is P: "(" ID "P" nnn and the 1015-character payload.
// A partial frame longer than this is no frame the device knows.
constexpr std::size_t InputLimit = 2048;

// A clock that jumps far ahead (a test's manual clock) must not pile up
// packets without bound; a real port would have overrun long before.
constexpr std::int64_t LevelBacklogMs = 1000;
// The level period in ticks; Advance steps m_nextPacket by exactly this amount, so packets keep
// their phase.
constexpr std::int64_t LevelPeriodTicks = Device::LevelPeriodMs * TicksPerMs;

// Widths of a program's name and information: the J frame's text after its "2" or "3" selector,
// and the fields that CopyPadded fills.
constexpr int NameLength = 21;
constexpr int InfoLength = 256;

// Sent after "A" as the reply to the version query.
const char VersionText[] = "KVD-A480 Ver1.00"; // 16 characters
// Given to SetDeviceInfo by the constructor, which pads it with dots to DeviceInfoLength.
const char DefaultDeviceInfo[] = "KVD-A480 SIMULATOR";
// The 48 digits that SetLevelDigits demands, in the order SetLevels writes them: three digits per
// value and one per limiter.
const char RestLevelDigits[] = "000000"              // inputs
                               "000000000000000000"  // outputs
                               "000000"              // PEQ over
                               "090090"              // no gain reduction
                               "000000"              // GEQ over
                               "000000";             // limiters

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Zero-padded to at least width digits: Digits(7, 3) is "007", while a wider value such as 1234
// keeps all four digits.
std::string Digits(int value, int width)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

// Reads the three digits after the command letter, so "(01R042" gives 42. Call it only on frames
// whose digits ParseFrame has checked.
int ProgramNumber(const std::string& frame)
{
    return (frame[4] - '0') * 100 + (frame[5] - '0') * 10 + (frame[6] - '0');
}

// An empty slot is never protected; W with "D" sets overwriteEnable to 0, which is what marks a
// slot as protected.
bool IsProtected(const std::optional<ProgramRecord>& p)
{
    return p && p->overwriteEnable == 0;
}

// Width of the text after "$" for a known code: the device tells code,
// channel, band and value apart by these fixed widths alone.
std::size_t ParamTextLength(const ParamCodeInfo& info)
{
    // Three code digits, one channel digit and two band digits, then the value: a per-channel,
    // banded Digits4 code is 3 + 1 + 2 + 4 = 10 characters.
    std::size_t n = 3;
    if (info.channel != ParamChannel::None)
        n += 1;
    if (info.bandCount > 0)
        n += 2;
    switch (info.format) {
    case ParamValueFormat::Digits3: return n + 3;
    case ParamValueFormat::Digits4: return n + 4;
    case ParamValueFormat::Digits6: return n + 6;
    case ParamValueFormat::EqBand12: return n + 12;
    case ParamValueFormat::LinkMasks15: return n + 15;
    }
    return n;
}

// Fills the whole field with pad, then copies at most width characters over it. "ABC" in a 21-wide
// name becomes ABC followed by 18 spaces, and no terminator is written.
void CopyPadded(char* field, std::size_t width, const std::string& text, char pad)
{
    std::memset(field, pad, width);
    std::memcpy(field, text.data(), std::min(width, text.size()));
}

} // namespace

// The unit id is clamped to 1-99 so that Head always gives two digits: 0 becomes 1 and 150 becomes
// 99.
Device::Device(int unitId)
    : m_unitId(std::clamp(unitId, 1, 99)), m_current(DefaultProgram()),
      m_levelDigits(RestLevelDigits)
{
    SetDeviceInfo(DefaultDeviceInfo);
}

// Built on the first call; every later call returns a copy of the same record.
ProgramRecord Device::DefaultProgram()
{
    // SetDefaultProgram works on the program's globals; the simulator must
    // not disturb a controller that shares the process, so they are kept.
    static const ProgramRecord defaults = [] {
        // These five globals are saved here and written back after SetDefaultProgram, so only rec
        // keeps the defaults.
        const ProgramRecord slot0 = g_programs[0];
        const OffButtonMemory memory = g_offButtonMemory;
        const LevelData levels = g_levels;
        const std::uint32_t currentSlot = g_currentSlot;
        const std::uint32_t inputSelect = g_inputSelectIndex;
        SetDefaultProgram();
        ProgramRecord rec = g_programs[0];
        g_programs[0] = slot0;
        g_offButtonMemory = memory;
        g_levels = levels;
        g_currentSlot = currentSlot;
        g_inputSelectIndex = inputSelect;
        // The defaults leave these to the device: a fresh unit has zeros.
        std::fill(std::begin(rec.inputSelect) + 1, std::end(rec.inputSelect), std::uint8_t{0});
        return rec;
    }();
    return defaults;
}

// The record is taken as given, programNo included; only notUsed is cleared.
void Device::SetCurrentProgram(const ProgramRecord& rec)
{
    m_current = rec;
    m_current.notUsed = 0;
}

// Slots run from 1 to ProgramCount; out-of-range numbers and empty slots both give nullopt.
std::optional<ProgramRecord> Device::Program(int n) const
{
    if (n < 1 || n > ProgramCount)
        return std::nullopt;
    return m_programs[n];
}

// The stored copy takes the slot's number as its programNo and has notUsed set to 0; out-of-range
// numbers are ignored without notice.
void Device::SetProgram(int n, const ProgramRecord& rec)
{
    if (n < 1 || n > ProgramCount)
        return;
    ProgramRecord stored = rec;
    stored.programNo = static_cast<std::uint8_t>(n);
    stored.notUsed = 0;
    m_programs[n] = stored;
}

// Out-of-range numbers are ignored, and deleting an empty slot changes nothing.
void Device::DeleteProgram(int n)
{
    if (n >= 1 && n <= ProgramCount)
        m_programs[n].reset();
}

// The result is always DeviceInfoLength characters: longer text is cut, and shorter text is
// followed by dots.
void Device::SetDeviceInfo(const std::string& text)
{
    m_deviceInfo.assign(DeviceInfoLength, '.');
    m_deviceInfo.replace(0, std::min<std::size_t>(text.size(), DeviceInfoLength), text, 0,
                         std::min<std::size_t>(text.size(), DeviceInfoLength));
}

// Anything but exactly 48 digits is refused, and the previous digits stay.
bool Device::SetLevelDigits(const std::string& digits48)
{
    if (digits48.size() != 48 || !std::all_of(digits48.begin(), digits48.end(), IsDigit))
        return false;
    m_levelDigits = digits48;
    return true;
}

// Unlike SetLevelDigits, the result is not checked; limiter values above 9 are written as 9, so
// each takes one digit.
void Device::SetLevels(const LevelData& levels)
{
    std::string d;
    for (auto v : levels.inLevel) d += Digits(v, 3);
    for (auto v : levels.outLevel) d += Digits(v, 3);
    for (auto v : levels.peqOver) d += Digits(v, 3);
    for (auto v : levels.compGr) d += Digits(v, 3);
    for (auto v : levels.geqOver) d += Digits(v, 3);
    for (auto v : levels.limiter) d += Digits(std::min<int>(v, 9), 1);
    m_levelDigits = d;
}

namespace {

// The key of a fault: the code, with "@" and the number for one program.
std::string FaultKey(const std::string& code, int program)
{
    // ("R", 5) gives "R@005"; a negative program gives the bare code.
    return program < 0 ? code : code + "@" + Digits(program, 3);
}

// Commands whose frame carries a program number after the letter.
bool CarriesProgramNumber(const std::string& code)
{
    // The frames of these letters all carry three checked digits after the letter, so
    // ProgramNumber can read them.
    return !code.empty() && std::strchr("RSGQIPJLW", code[0]) != nullptr;
}

} // namespace

// Fault::None removes the setting; any other fault replaces whatever was set for the same key.
void Device::SetFault(const std::string& code, Fault fault, int parameter, int program, const std::string& text)
{
    const std::string key = FaultKey(code, program);
    if (fault == Fault::None)
        m_faults.erase(key);
    else
        m_faults[key] = FaultSetting{fault, parameter, text};
}

// For "L000E" and program 7, the keys tried are "L000E@007", "L@007", "L000E" and "L"; with a
// negative program, only the bare code and the bare letter can match.
const Device::FaultSetting* Device::FindFault(const std::string& code, int program) const
{
    // The most particular first: code and number, letter and number, code,
    // letter.
    const std::string letter = code.substr(0, 1);
    for (const std::string& key : {FaultKey(code, program), FaultKey(letter, program), code, letter}) {
        if (program < 0 && key.find('@') != std::string::npos)
            continue;
        auto it = m_faults.find(key);
        if (it != m_faults.end())
            return &it->second;
    }
    return nullptr;
}

std::string Device::Head() const
{
    // Unit 5 gives "(05"; every reply starts with this.
    return "(" + Digits(m_unitId, 2);
}

std::string Device::ErrorReply(int code) const
{
    // Unit 5 with code 13 gives "(05e13"; the code is clamped to two digits.
    return Head() + "e" + Digits(std::clamp(code, 0, 99), 2);
}

// ---- the line ---------------------------------------------------------------

void Device::Send(const std::string& text, std::int64_t at)
{
    // An empty reply, such as a Short fault of 0 leaves, queues nothing and leaves m_lineFree
    // unchanged.
    if (text.empty())
        return;
    // The line is one queue: nothing overtakes what was sent before it.
    const std::int64_t start = std::max(at, m_lineFree);
    // Paced text holds the line for 25 ticks per character, so 6 characters starting at tick 480
    // free it at 630; unpaced text takes no time.
    m_lineFree = start + (m_pacing ? TicksPerChar * static_cast<std::int64_t>(text.size()) : 0);
    m_output.push_back(Segment{start, text, 0, m_pacing});
}

std::string Device::TakeOutput(std::int64_t nowMs)
{
    // Input and level packets due by now are handled first, so the replies they cause can be
    // returned in this same call.
    const std::int64_t now = nowMs * TicksPerMs;
    Deliver(now);
    Advance(now);
    std::string out;
    while (!m_output.empty()) {
        Segment& s = m_output.front();
        if (now < s.start)
            break;
        // A paced segment gives only the characters fully sent: a segment started at tick 0 has
        // four characters due at tick 100. taken remembers what earlier calls already returned.
        std::size_t due = s.text.size();
        if (s.paced)
            due = static_cast<std::size_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(due), (now - s.start) / TicksPerChar));
        out.append(s.text, s.taken, due - s.taken);
        s.taken = due;
        // Later segments start no earlier than this one ends, so a partly sent segment ends the
        // output.
        if (due < s.text.size())
            break;
        m_output.pop_front();
    }
    return out;
}

void Device::Advance(std::int64_t now)
{
    // While the stream is off, m_nextPacket is left as it is; ME sets it afresh.
    if (!m_levelStreamOn)
        return;
    constexpr std::int64_t backlog = LevelBacklogMs * TicksPerMs;
    // After a long jump, the oldest packets are skipped in whole periods, so at most about
    // LevelBacklogMs of packets are queued and the period's phase is kept.
    if (now - m_nextPacket > backlog)
        m_nextPacket += (now - m_nextPacket - backlog) / LevelPeriodTicks * LevelPeriodTicks;
    while (m_nextPacket <= now) {
        // Each packet is "(", the id, "M" and the 48 level digits, stamped with its own due time
        // rather than with now.
        Send(Head() + "M" + m_levelDigits, m_nextPacket);
        m_nextPacket += LevelPeriodTicks;
    }
}

// ---- frames -------------------------------------------------------------------

void Device::Receive(const char* data, std::size_t n, std::int64_t nowMs)
{
    // Catching up first makes sure input already on its way is handled before these bytes.
    const std::int64_t now = nowMs * TicksPerMs;
    Deliver(now);
    Advance(now);
    // With pacing on, or with earlier chunks still arriving, new bytes queue behind them;
    // otherwise they are parsed at once.
    if (m_pacing || !m_pendingInput.empty()) {
        // The input line is a queue of its own, like the output line.
        if (data && n) {
            const std::int64_t start = std::max(now, m_inputFree);
            // Eight bytes arriving at 1 ms on a free paced line come in from tick 48 to tick 248.
            m_inputFree = start + (m_pacing ? TicksPerChar * static_cast<std::int64_t>(n) : 0);
            m_pendingInput.push_back(InputChunk{start, std::string(data, n), 0, m_pacing});
        }
        return;
    }
    // Null data or a zero length adds nothing, but what is already buffered is still parsed.
    if (data && n)
        m_input.append(data, n);
    Consume(now);
}

void Device::Deliver(std::int64_t now)
{
    // Character by character at the tick it has crossed, so a frame is acted
    // on (and its reply starts) the moment its last character is in.
    while (!m_pendingInput.empty()) {
        InputChunk& chunk = m_pendingInput.front();
        while (chunk.taken < chunk.text.size()) {
            // Character k of a paced chunk arrives at start + 25 (k + 1); an unpaced chunk arrives
            // all at once, at its start.
            const std::int64_t at
                = chunk.start + (chunk.paced ? TicksPerChar * static_cast<std::int64_t>(chunk.taken + 1) : 0);
            // Leaves the chunk partly taken; the next call resumes at the same character.
            if (at > now)
                return;
            // Level packets due before this character are queued first, so they come before any
            // reply it triggers.
            Advance(at);
            m_input += chunk.text[chunk.taken++];
            Consume(at);
        }
        m_pendingInput.pop_front();
    }
}

void Device::Consume(std::int64_t now)
{
    while (!m_input.empty()) {
        // Bytes before a "(" belong to no frame; if there is no "(" at all, find gives npos and
        // the whole buffer is cleared.
        if (m_input[0] != '(') {
            const std::size_t next = m_input.find('(');
            m_input.erase(0, next);
            continue;
        }
        const Parse result = ParseFrame(now);
        // An incomplete frame waits for more bytes, unless the buffer has grown past InputLimit,
        // in which case its "(" is given up.
        if (result == Parse::NeedMore) {
            if (m_input.size() > InputLimit)
                DropToNextFrame();
            else
                break;
        } else if (result == Parse::Drop) {
            DropToNextFrame();
        }
    }
}

void Device::DropToNextFrame()
{
    // Removes the "(" at the front and everything up to the next "("; with none left, the buffer
    // empties.
    m_input.erase(0, m_input.find('(', 1));
}

// Returns Done when a frame was taken off the buffer, Drop when the leading "(" must be discarded
// (a refusal may already be queued), and NeedMore when the frame is incomplete.
Device::Parse Device::ParseFrame(std::int64_t now)
{
    const std::string& in = m_input;

    // After a "$" frame, the controller may follow with "(", the id and "ME". This is matched as
    // far as it has arrived; once complete, it is joined to the recorded "$" frame and restarts
    // the level stream with no reply.
    if (m_expectLevelTrailer) {
        const std::string trailer = Head() + "ME";
        const std::size_t k = std::min(in.size(), trailer.size());
        if (in.compare(0, k, trailer, 0, k) == 0) {
            if (k < trailer.size())
                return Parse::NeedMore;
            m_input.erase(0, trailer.size());
            if (!m_frames.empty())
                m_frames.back() += trailer;
            m_expectLevelTrailer = false;
            m_levelStreamOn = true;
            m_nextPacket = now + LevelPeriodTicks;
            return Parse::Done;
        }
        // Any other frame cancels the wait and is parsed normally below.
        m_expectLevelTrailer = false;
    }

    // The unit id is checked digit by digit as it arrives: "(0x" is dropped at once, with no
    // reply.
    for (std::size_t i = 1; i < 3 && i < in.size(); ++i)
        if (!IsDigit(in[i]))
            return Parse::Drop;
    if (in.size() < 4)
        return Parse::NeedMore;

    const std::string id = in.substr(1, 2);
    // Another unit's frame gets "(", its id and "e00"; a frame for this unit gets this unit's own
    // error code.
    const bool ours = id == Digits(m_unitId, 2);
    const auto refuse = [&](int code) {
        Send(ours ? ErrorReply(code) : "(" + id + "e00", now);
        return Parse::Drop;
    };

    // Command code and fixed frame length; checks each argument character as
    // soon as it is there, so a broken frame is refused without waiting.
    std::string code;
    std::size_t length = 0;
    const auto matches = [&](const std::string& whole) {
        // Only what has arrived is compared, so "(01hel" still matches "hello", and the length
        // check below waits for the rest.
        const std::size_t k = std::min(in.size() - 3, whole.size());
        return in.compare(3, k, whole, 0, k) == 0;
    };
    const auto digitsOk = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < in.size(); ++i)
            if (!IsDigit(in[i]))
                return false;
        return true;
    };

    // Each case sets the code that FindFault and Execute use, along with the full frame length:
    // "(01hello" is 8.
    switch (in[3]) {
    case 'h':
    case 'b':
        code = in[3] == 'h' ? "hello" : "bye";
        if (!matches(code))
            return refuse(3);
        length = 3 + code.size();
        break;
    case 'C':
    case 'M':
        // CD, CE, MD and ME frames are five characters long; any other second letter is refused
        // with 3.
        if (in.size() < 5)
            return Parse::NeedMore;
        if (in[4] != 'D' && in[4] != 'E')
            return refuse(3);
        code = in.substr(3, 2);
        length = 5;
        break;
    case 'A':
    case 'N':
    case 'K':
    case 'X':
        code = std::string(1, in[3]);
        length = 4;
        break;
    case 'Y':
        code = "Y";
        // Y carries the new device information at its fixed width.
        length = 4 + DeviceInfoLength;
        break;
    case 'R':
    case 'S':
    case 'G':
    case 'Q':
    case 'I':
    case 'P':
        code = std::string(1, in[3]);
        // A non-digit in the program number is refused with 2 as soon as it arrives.
        if (!digitsOk(4, 7))
            return refuse(2);
        length = in[3] == 'P' ? 7 + ProgramPayloadLength : 7;
        break;
    case 'L':
    case 'W':
        if (!digitsOk(4, 7))
            return refuse(2);
        if (in.size() < 8)
            return Parse::NeedMore;
        if (in[7] != 'E' && in[7] != 'D')
            return refuse(2);
        // The code keeps the letter and the E or D but not the number: "(01L012D" gets the code
        // "L000D", so a fault set for L000D covers every program.
        code = std::string(1, in[3]) + "000" + in[7];
        length = 8;
        break;
    case 'J':
        if (!digitsOk(4, 7))
            return refuse(2);
        if (in.size() < 8)
            return Parse::NeedMore;
        if (in[7] != '2' && in[7] != '3')
            return refuse(2);
        code = "J";
        // "(01J0032" plus a 21-character name makes 29 characters; with "3", the 256-character
        // information follows instead.
        length = 8 + (in[7] == '2' ? NameLength : InfoLength);
        break;
    case '$': {
        // The parameter text has the fixed width of its code; a text that a
        // "(" cuts short, or an unknown code, runs to that "(" and is ignored.
        const std::size_t cut = in.find('(', 4);
        const ParamCodeInfo* info = nullptr;
        // The three code digits are looked up only once all of them have arrived and are digits.
        if (in.size() >= 7 && digitsOk(4, 7))
            info = FindParamCode(std::stoi(in.substr(4, 3)));
        std::size_t end = std::string::npos;
        bool wellFormed = false;
        // The frame is well formed when its code is known and no "(" starts inside the code's
        // width; a 10-character code text, for example, makes a 14-character frame.
        if (info && (cut == std::string::npos || cut >= 4 + ParamTextLength(*info))) {
            end = 4 + ParamTextLength(*info);
            wellFormed = true;
        } else if (cut != std::string::npos) {
            end = cut;
        }
        // With an unknown code and no following "(", there is no end yet, so the frame waits.
        if (end == std::string::npos || in.size() < end)
            return Parse::NeedMore;
        const std::string frame = in.substr(0, end);
        m_input.erase(0, end);
        // "$" frames are recorded before any check, even those for another unit.
        m_frames.push_back(frame);
        if (!ours) {
            Send("(" + id + "e00", now);
            return Parse::Done;
        }
        // Set before any fault is looked up, so a trailing ME is absorbed even after an error
        // reply or after silence.
        m_expectLevelTrailer = true;
        const FaultSetting* f = FindFault("$");
        if (f && f->fault == Fault::Error) {
            Send(ErrorReply(f->parameter), now);
            return Parse::Done;
        }
        if (f && f->fault == Fault::Silent)
            return Parse::Done;
        // A parameter the device does not accept is ignored without a reply.
        if (wellFormed)
            ApplyParamCommand(m_current, frame.substr(4));
        return Parse::Done;
    }
    default:
        return refuse(3);
    }

    // Once the code is known, only the fixed length is taken; anything after it starts the next
    // frame.
    if (in.size() < length)
        return Parse::NeedMore;
    const std::string frame = in.substr(0, length);
    m_input.erase(0, length);
    Finish(frame, id, code, now);
    return Parse::Done;
}

void Device::Finish(const std::string& frame, const std::string& id, const std::string& code,
                    std::int64_t now)
{
    m_frames.push_back(frame);
    // Another unit's frame is answered with "(", its id and "e00", and changes nothing.
    if (id != Digits(m_unitId, 2)) {
        Send("(" + id + "e00", now);
        return;
    }

    // For codes that carry a program number, faults set for that number are looked up first.
    const FaultSetting* f = FindFault(code, CarriesProgramNumber(code) ? ProgramNumber(frame) : AnyProgram);
    // A Silent fault drops the reply, does not run the command and leaves the level stream as it
    // is.
    if (f && f->fault == Fault::Silent)
        return;
    // Every command but the level commands interrupts the level stream; the
    // controller asks for it again with ME.
    if (code != "ME")
        m_levelStreamOn = false;

    std::string reply;
    std::int64_t at = now;
    // An Error fault answers with its parameter as the error code and does not run the command;
    // the other faults run it first, so its effects stand.
    if (f && f->fault == Fault::Error) {
        reply = ErrorReply(f->parameter);
    } else {
        reply = Execute(frame, code, now);
        if (f && f->fault == Fault::Late) {
            // A parameter of 200 sends the reply 200 ms (9600 ticks) late; a negative parameter
            // adds nothing.
            at += std::max(0, f->parameter) * TicksPerMs;
        } else if (f && f->fault == Fault::Short) {
            // The reply is cut to the parameter's number of characters, so 0 sends nothing.
            reply.resize(std::min<std::size_t>(reply.size(), static_cast<std::size_t>(std::max(0, f->parameter))));
        } else if (f && f->fault == Fault::Garble && !reply.empty()) {
            reply[0] = '#';
            // In an 8-character reply, index 4 is toggled between "#" and "*", so it always
            // changes.
            char& middle = reply[reply.size() / 2];
            middle = middle == '#' ? '*' : '#';
        } else if (f && f->fault == Fault::Damage) {
            // An index outside the reply leaves the reply unchanged.
            if (f->parameter >= 0 && static_cast<std::size_t>(f->parameter) < reply.size())
                reply[static_cast<std::size_t>(f->parameter)] = 'Z';
        } else if (f && f->fault == Fault::Reply) {
            // The configured text follows the unit's own head.
            reply = Head() + f->text;
        }
    }
    // at equals now except under Late, and Send still keeps the reply behind anything already
    // queued.
    Send(reply, at);
}

std::string Device::Execute(const std::string& frame, const std::string& code, std::int64_t now)
{
    const std::string head = Head();
    const char letter = code[0];

    // These echo their code after the head.
    if (code == "hello" || code == "bye")
        return head + code;
    if (code == "CD" || code == "CE") {
        // Keeps the "D" or "E", which K reports back.
        m_panelLock = code[1];
        return head + code;
    }
    if (code == "ME") {
        m_levelStreamOn = true;
        // The first packet comes one period after ME.
        m_nextPacket = now + LevelPeriodTicks;
        return head + code;
    }
    if (code == "MD") {
        m_levelStreamOn = false;
        return head + code;
    }
    switch (letter) {
    case 'A':
        return head + "A" + VersionText;
    case 'N':
        return head + "N0"; // nothing changed at the panel
    case 'K':
        return head + "K" + m_panelLock;
    case 'X':
        return head + "X" + m_deviceInfo;
    case 'Y':
        // The text is taken as it came; it is always DeviceInfoLength characters, because
        // ParseFrame waited for the full frame.
        m_deviceInfo = frame.substr(4, DeviceInfoLength);
        return head + "Y";
    default:
        break;
    }

    // n runs from 0 to 999, and each command below gives 0 its own meaning.
    const int n = ProgramNumber(frame);
    const std::string nnn = frame.substr(4, 3);
    // Numbers above ProgramCount are refused with 10 before slot indexes m_programs.
    if (n > ProgramCount)
        return ErrorReply(10);
    std::optional<ProgramRecord>& slot = m_programs[n];

    switch (letter) {
    case 'R':
        // R cannot recall program 0, and an empty slot gives 11.
        if (n == 0)
            return ErrorReply(10);
        if (!slot)
            return ErrorReply(11);
        m_current = *slot;
        return head + "R" + nnn;

    case 'S': {
        // S000 stores into the first empty slot: for unit 1, with slots 1 and 2 in use and 3
        // empty, the reply is "(01S003". If no slot is empty, the reply is 12.
        int target = n;
        if (target == 0) {
            for (int i = 1; i <= ProgramCount && target == 0; ++i)
                if (!m_programs[i])
                    target = i;
            if (target == 0)
                return ErrorReply(12);
        }
        // A protected target is refused with 13, and nothing is stored.
        if (IsProtected(m_programs[target]))
            return ErrorReply(13);
        // A stored program is neither locked nor protected, and the current
        // program now is that program.
        m_current.programNo = static_cast<std::uint8_t>(target);
        m_current.notUsed = 0;
        m_current.recallLock = 0;
        m_current.overwriteEnable = 255;
        m_programs[target] = m_current;
        return head + "S" + Digits(target, 3);
    }

    case 'G':
        if (n == 0)
            return ErrorReply(10);
        if (!slot)
            return ErrorReply(11);
        if (IsProtected(slot))
            return ErrorReply(13);
        // G deletes only a slot that is in use and not protected.
        slot.reset();
        return head + "G";

    case 'Q':
    case 'I': {
        if (n != 0 && !slot)
            return ErrorReply(11);
        const ProgramRecord& rec = n == 0 ? m_current : *slot;
        if (letter == 'Q')
            return head + "Q" + nnn + "1019" + EncodeProgramDataText(rec);
        return head + "I" + nnn + "0297" + EncodeProgramInfoText(rec);
    }

    case 'P': {
        // The payload starts at recallLock; number and "in use" are the
        // device's own.
        ProgramRecord rec = n == 0 ? m_current : slot.value_or(m_current);
        const std::uint8_t number = n == 0 ? m_current.programNo : static_cast<std::uint8_t>(n);
        char lead[8];
        // The number, in two hex digits followed by "00", heads the text the decoder expects: 12
        // gives "0C00".
        std::snprintf(lead, sizeof lead, "%02X00", number);
        const std::string text = lead + frame.substr(7, ProgramPayloadLength);
        // rec is a copy, so a payload that fails to decode is answered with 2 and changes nothing.
        if (!DecodeProgramDataText(text.data(), text.size(), rec))
            return ErrorReply(2);
        // Protection is checked after decoding, so a bad payload for a protected slot gets 2, not
        // 13.
        if (n != 0 && IsProtected(slot))
            return ErrorReply(13);
        // An empty numbered slot is filled too, so P can create a program.
        if (n == 0)
            m_current = rec;
        else
            slot = rec;
        // The reply carries only the last two digits: P042 is answered with "P42".
        return head + "P" + nnn.substr(1);
    }

    case 'J': {
        // J writes straight into the current program when the number is 0, or else into a slot
        // that is in use and not protected.
        if (n != 0 && !slot)
            return ErrorReply(11);
        if (n != 0 && IsProtected(slot))
            return ErrorReply(13);
        ProgramRecord& rec = n == 0 ? m_current : *slot;
        const std::string text = frame.substr(8);
        // "2" sets the 21-character name and "3" the 256-character information, each padded with
        // spaces.
        if (frame[7] == '2')
            CopyPadded(rec.name, NameLength, text, ' ');
        else
            CopyPadded(rec.info, InfoLength, text, ' ');
        return head + "J" + nnn + frame[7];
    }

    case 'L':
    case 'W': {
        if (n == 0)
            return ErrorReply(10);
        if (!slot)
            return ErrorReply(11);
        // "D" sets the flag: L with D locks recall (255), and W with D clears overwriteEnable to
        // 0, which IsProtected reads as protected. "E" undoes either.
        const bool on = frame[7] == 'D';
        if (letter == 'L')
            slot->recallLock = on ? 255 : 0;
        else
            slot->overwriteEnable = on ? 0 : 255;
        // The reply is the letter alone.
        return head + std::string(1, letter);
    }
    default:
        return ErrorReply(3);
    }
}

} // namespace sim
