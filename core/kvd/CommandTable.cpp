/*
 * Builds the device link's command table from a fixed row list and applies the link rules to it:
 * request frames, reply progress, reply checks and error texts. InitCommandTable must fill a table
 * before BuildCommandFrame or CheckReplyText reads it, because both look entries up by
 * CommandIndex and build the expected text from the entry's code. ClassifyReply judges a reply
 * while its characters arrive. CheckReplyText then matches the finished reply against the expected
 * echo or takes out its error code, and GetErrorText turns that code into a message. LinkOwner
 * switches the few details in which the two programs differ.
 */
#include "core/kvd/CommandTable.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace {

// The constant source of one CommandEntry; InitCommandTable copies each field into the entry's
// fixed-size arrays.
struct CommandRow {
    std::uint32_t hasArgs;
    const char* code;
    std::uint32_t replyLength;
    std::uint32_t timeoutTicks;
    const char* traceName;
    const char* label;
};

// One row per CommandIndex, in enum order: row i becomes entry i and every caller finds a command
// by its index, so inserting or moving a row changes which command an index means. In the L and W
// codes, "000" holds the place that BuildCommandFrame fills with the program number.
constexpr CommandRow CommandRows[CommandCount] = {
    {0, "hello", 8, 100, "hello.kv~", "connect"},
    {0, "bye", 6, 20, "bye.kv~", "disconnect"},
    {0, "CD", 4, 100, "plock.kv~", "panel lock"},
    {0, "CE", 4, 100, "aplock.kv~", "panel unlock"},
    {0, "A", 20, 100, "ver.kv~", "version"},
    {1, "$", 7, 100, "paredt.kv~", "set parameter"},
    {1, "%", 22, 100, "pargiv.kv~", "get parameter"},
    {0, "N", 5, 100, "cpinf.kv~", "update state"},
    {1, "R", 7, 100, "recall.kv~", "recall program"},
    {1, "S", 7, 100, "store.kv~", "store program"},
    {1, "G", 4, 100, "pgdell.kv~", "delete program"},
    {1, "Q", 1030, 200, "pdatget.kv~", "get program data"},
    {1, "P", 6, 100, "pdatset.kv~", "set program data"},
    {1, "I", 308, 200, "pinfget.kv~", "get program information"},
    {1, "J", 8, 100, "pinfset.kv~", "set program information"},
    {1, "L000E", 4, 100, "rcallr.kv~", "recall lock off"},
    {1, "L000D", 4, 100, "rcallr.kv~", "recall lock on"},
    {1, "W000E", 4, 100, "pprt.kv~", "protect off"},
    {1, "W000D", 4, 100, "pprt.kv~", "protect on"},
    {0, "X", 260, 200, "devinfget.kv~", "get device information"},
    {1, "Y", 4, 100, "devinfset.kv~", "set device information"},
    {0, "ME", 4, 20, "levon.kv~", "level stream on"},
    {0, "MD", 4, 20, "levoff.kv~", "level stream off"},
    {0, "K", 5, 20, "pnllock.kv~", "panel lock state"},
};

template <std::size_t N>
void CopyField(char (&dst)[N], const char* src)
{
    // Zeroing first and copying at most N - 1 characters keeps the field NUL-terminated and cuts a
    // longer source, e.g. a 20-character text in a char[16] keeps 15 characters.
    std::memset(dst, 0, N);
    std::strncpy(dst, src, N - 1);
}

std::string UnitIdText(int unitId)
{
    char buf[8];
    // Unit 7 gives "07". Callers check ValidUnitId first, so wherever the text is used it is
    // exactly two digits.
    std::snprintf(buf, sizeof buf, "%02d", unitId);
    return buf;
}

bool ValidUnitId(int unitId) { return unitId >= 1 && unitId <= 99; }

bool ValidIndex(int index) { return index >= 0 && index < CommandCount; }

bool HasFrameStart(const std::string& s) { return s.find('(') != std::string::npos; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Program numbers travel as "%03d".
bool StartsWithProgramNumber(const std::string& s)
{
    return s.size() >= 3 && IsDigit(s[0]) && IsDigit(s[1]) && IsDigit(s[2]);
}

// "007" passes; "7", "07a" and "0070" do not.
bool IsProgramNumber(const std::string& s) { return s.size() == 3 && StartsWithProgramNumber(s); }

std::string EntryCode(const CommandEntry& e)
{
    // strnlen is bounded by the array, so even a full field is never read past its end.
    return std::string(e.code, strnlen(e.code, sizeof e.code));
}

} // namespace

// Example: "A(b\n" becomes "A b ". The length never changes, so a padded text keeps its width
// inside the frame.
std::string FrameSafeText(std::string text)
{
    for (char& c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7D || c == '(')
            c = ' ';
    }
    return text;
}

void InitCommandTable(CommandEntry (&table)[CommandCount], LinkOwner owner)
{
    for (int i = 0; i < CommandCount; ++i) {
        const CommandRow& row = CommandRows[i];
        CommandEntry& e = table[i];
        e.hasArgs = row.hasArgs;
        CopyField(e.code, row.code);
        e.replyLength = row.replyLength;
        e.timeoutTicks = row.timeoutTicks;
        CopyField(e.traceName, row.traceName);
        CopyField(e.label, row.label);
    }
    // Only entry 23's trace name depends on the owner; every other field comes straight from the
    // rows.
    if (owner == LinkOwner::BackupTool)
        CopyField(table[CmdGetPanelLock].traceName, "plockinf.kv~");
}

bool BuildCommandFrame(const CommandEntry (&table)[CommandCount], int index, int unitId,
                       const FrameArgs& args, std::string& frame, LinkOwner owner)
{
    if (!ValidIndex(index) || !ValidUnitId(unitId))
        return false;
    const CommandEntry& entry = table[index];
    // Unit 1 and Q give "(01Q". A command without arguments is sent as just this, e.g. "(01hello".
    std::string out = "(" + UnitIdText(unitId) + EntryCode(entry);

    if (entry.hasArgs == 1) {
        // Every slot that goes into the frame must be free of a frame start.
        auto clean = [](std::initializer_list<const std::string*> used) {
            for (const std::string* s : used)
                if (HasFrameStart(*s))
                    return false;
            return true;
        };
        switch (index) {
        case CmdSetParam:
            if (args.code.empty() || args.value.empty() || !clean({&args.code, &args.value}))
                return false;
            out += args.code + args.value;
            if (owner == LinkOwner::Controller)
                out += "(" + UnitIdText(unitId) + EntryCode(table[CmdLevelOn]);
            break;
        case CmdGetParam:
            if (!clean({&args.code, &args.arg2, &args.arg3}))
                return false;
            out += args.code + args.arg2 + args.arg3;
            break;
        case CmdRecall:
        case CmdStore:
        case CmdDelete:
        case CmdGetProgramData:
        case CmdGetProgramInfo:
            if (!IsProgramNumber(args.programNo))
                return false;
            out += args.programNo;
            break;
        case CmdSetProgramData:
            if (!IsProgramNumber(args.programNo))
                return false;
            // The program number is validated rather than cleaned; only the data is cleaned.
            out += args.programNo + FrameSafeText(args.data);
            break;
        case CmdSetProgramInfo:
            if (!IsProgramNumber(args.programNo) || !clean({&args.code}))
                return false;
            // The code slot must already be free of "(" because it is not cleaned, while the text
            // is cleaned.
            out += args.programNo + args.code + FrameSafeText(args.text);
            break;
        case CmdRecallLockOff:
        case CmdRecallLockOn:
        case CmdProtectOff:
        case CmdProtectOn:
            // The "000" after the letter is the place of the program number.
            if (out.size() < 7 || !StartsWithProgramNumber(args.code))
                return false;
            // Replaces positions 4-6 of "(01L000E" with the first three characters of the code, so
            // code "042" gives "(01L042E"; anything after those three digits is ignored.
            out.replace(4, 3, args.code, 0, 3);
            break;
        case CmdSetDeviceInfo:
            // The text is the only argument; it is cleaned but its length is not checked.
            out += FrameSafeText(args.text);
            break;
        // Reached only by an entry marked with arguments that has no case above.
        default:
            return false;
        }
    }
    // Assigned only on success, so a refused frame leaves the caller's previous frame as it was.
    frame = std::move(out);
    return true;
}

bool IsReplyStart(const char* reply, std::size_t n) { return n >= 1 && reply[0] == '('; }

bool IsErrorReplyStart(const char* reply, std::size_t n)
{
    // reply[3] is the character after "(" and the two ID digits, as in "(01e".
    return n >= 4 && reply[0] == '(' && reply[3] == 'e';
}

bool IsCompleteErrorReply(const char* reply, std::size_t n)
{
    return n >= 6 && IsErrorReplyStart(reply, n);
}

ReplyProgress ClassifyReply(const CommandEntry& entry, const char* reply, std::size_t n)
{
    // No characters yet is a wait, not a malformed reply.
    if (n == 0)
        return ReplyIncomplete;
    if (!IsReplyStart(reply, n))
        return ReplyMalformed;
    if (IsErrorReplyStart(reply, n))
        return IsCompleteErrorReply(reply, n) ? ReplyError : ReplyIncomplete;
    // Panel lock (reply length 4) is complete at four characters that start with "(" and do not
    // form an error start; longer input also counts as complete.
    if (n >= entry.replyLength)
        return ReplyComplete;
    return ReplyIncomplete;
}

int CheckReplyText(const CommandEntry (&table)[CommandCount], int index, int unitId,
                   const char* reply, std::size_t length)
{
    if (IsErrorReplyStart(reply, length)) {
        if (!IsCompleteErrorReply(reply, length) || !IsDigit(reply[4]) || !IsDigit(reply[5]))
            return -1;
        // Another unit's error is no answer to this command.
        if (!ValidUnitId(unitId) || std::memcmp(reply + 1, UnitIdText(unitId).data(), 2) != 0)
            return -1;
        // "(01e13" gives 13; "(01e00" gives ReplyErrorIdDiffers.
        const int code = (reply[4] - '0') * 10 + (reply[5] - '0');
        return code == 0 ? ReplyErrorIdDiffers : code;
    }
    if (!ValidIndex(index) || !ValidUnitId(unitId))
        return -1;
    const CommandEntry& entry = table[index];
    const std::string expected = "(" + UnitIdText(unitId) + EntryCode(entry);
    // hello: "(01hello" is 8 characters, its reply length; bye: "(01bye" is 6.
    if (index == CmdHello || index == CmdBye) {
        // The whole echo must match: its length is the reply length.
        if (expected.size() != entry.replyLength || length < expected.size())
            return -1;
        return std::memcmp(reply, expected.data(), expected.size()) == 0 ? 0 : -1;
    }
    if (length < 4 || expected.size() < 4)
        return -1;
    // Only "(", the ID and the first code character are compared, e.g. "(01L" for both L commands;
    // the rest of the reply is not checked here.
    return std::memcmp(reply, expected.data(), 4) == 0 ? 0 : -1;
}

bool GetErrorText(int code, std::string& text, LinkOwner owner)
{
    const bool backup = owner == LinkOwner::BackupTool;
    const char* t = nullptr;
    // Codes 0 and ReplyErrorIdDiffers share one message, and the owner changes only that wording
    // and code 12's.
    switch (code) {
    case 0:
    case ReplyErrorIdDiffers:
        t = backup ? "ID_No is wrong" : "ID_No differs.";
        break;
    case 2: t = "The argument of the command is wrong."; break;
    case 3: t = "The command is wrong."; break;
    case 10: t = "The program number that I sent is wrong.  "; break;
    case 11: t = "The program of the number is not effective."; break;
    case 12:
        t = backup ? "There is not the space of new storing."
                   : "There is not the space of new preservation.";
        break;
    case 13: t = "The program is protected."; break;
    case 14:
        t = "It is not able to store it as a normal program because the present program is "
            "special.";
        break;
    case 15:
        t = "It is not able to store it as a special program because the present program is "
            "normal.";
        break;
    case 16: t = "The program of the number is not effective.[Noraml]"; break;
    case 17: t = "The program of the number is not effective.[Special]"; break;
    case 20: t = "It was designated the parameter index that is not effective."; break;
    case 21: t = "It was designated the parameter value that is not effective."; break;
    case 22: t = "The range of the parameter value is not effective."; break;
    case 23: t = "Index is wrong."; break;
    case 24: t = "The value of the parameter that was designated is not able to change it. "; break;
    case 30: t = "There was injustice data in the data that received it."; break;
    default:
        // The text is set even when false is returned, so the caller can always show it.
        text = "Non Err Code.";
        return false;
    }
    text = t;
    return true;
}
