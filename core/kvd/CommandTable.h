// The device command table and the pure rules of the device link: how a
// request frame is built, when a reply is complete, how it is checked and
// what an error code means. The link windows of both programs call these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum CommandIndex {
    CmdHello = 0,
    CmdBye = 1,
    CmdPanelLock = 2,
    CmdPanelUnlock = 3,
    CmdGetVersion = 4,
    CmdSetParam = 5,
    CmdGetParam = 6,
    CmdGetUpdateState = 7,
    CmdRecall = 8,
    CmdStore = 9,
    CmdDelete = 10,
    CmdGetProgramData = 11,
    CmdSetProgramData = 12,
    CmdGetProgramInfo = 13,
    CmdSetProgramInfo = 14,
    CmdRecallLockOff = 15,
    CmdRecallLockOn = 16,
    CmdProtectOff = 17,
    CmdProtectOn = 18,
    CmdGetDeviceInfo = 19,
    CmdSetDeviceInfo = 20,
    CmdLevelOn = 21,
    CmdLevelOff = 22,
    CmdGetPanelLock = 23,
};

constexpr int CommandCount = 24;

struct CommandEntry {
    std::uint32_t hasArgs;      // 1 = arguments follow the code in the frame
    char code[8];               // command code text
    std::uint32_t replyLength;  // expected reply length in characters
    std::uint32_t timeoutTicks; // first-character time-out in 50 ms ticks
    char traceName[16];         // trace file name; nothing reads it
    char label[64];             // description; nothing reads it
};

// The two programs share the protocol but differ in a few details
// (trace name of entry 23, the parameter frame, two error texts).
enum class LinkOwner { Controller, BackupTool };

void InitCommandTable(CommandEntry (&table)[CommandCount],
                      LinkOwner owner = LinkOwner::Controller);

// Arguments of the frame builder (code, value, 2, 3, program number, data,
// text), owned by the command they go with. Texts that come from files or
// devices (P payloads, J and Y texts) are sent frame-safe (FrameSafeText);
// every other slot that holds "(" makes BuildCommandFrame refuse the frame,
// so nothing from outside can start a frame.
struct FrameArgs {
    std::string code, value, arg2, arg3, programNo, data, text;
};

// The text as it may travel inside a frame: "(" and every byte outside
// 0x20-0x7D become blanks. Records keep their own bytes; only the frame
// carries the cleaned copy.
std::string FrameSafeText(std::string text);

// "(" + "%02d" unit ID + code + arguments by index. False (frame untouched)
// for an index or unit ID out of range, an index with arguments of an
// unknown kind, a missing parameter code or value, a program number that is
// not three digits (R, S, G, Q, P, I, J; the first three of the code slot
// for L and W), or a used code, value or parameter argument containing "(".
// P data and J/Y texts go out through FrameSafeText.
// For the controller a parameter frame ends with "(" ID "ME" to restart the
// level stream; the back-up tool sends code and value only.
bool BuildCommandFrame(const CommandEntry (&table)[CommandCount], int index, int unitId,
                       const FrameArgs& args, std::string& frame,
                       LinkOwner owner = LinkOwner::Controller);

// Result of CheckReplyText for an error reply with code 00: never 0, so an
// error is never taken for a matching echo. GetErrorText knows it.
constexpr int ReplyErrorIdDiffers = 100;

// Reply check: the device error code of an error reply of this unit (00
// gives ReplyErrorIdDiffers); 0 when the echo matches (in full for hello and
// bye, otherwise on the first four characters); -1 otherwise, including an
// error reply of another unit, one short of its six characters or without
// two digits after the 'e'.
int CheckReplyText(const CommandEntry (&table)[CommandCount], int index, int unitId,
                   const char* reply, std::size_t length);

// Message for a device error code (also ReplyErrorIdDiffers). False and
// "Non Err Code." for any other code.
bool GetErrorText(int code, std::string& text, LinkOwner owner = LinkOwner::Controller);

// Reply predicates for the reply poll.
bool IsReplyStart(const char* reply, std::size_t n);          // first character is "("
bool IsErrorReplyStart(const char* reply, std::size_t n);     // "(" .. 'e' at the fourth
bool IsCompleteErrorReply(const char* reply, std::size_t n);  // the above with six characters

enum ReplyProgress {
    ReplyIncomplete, // keep waiting
    ReplyComplete,   // the expected length has arrived
    ReplyError,      // a complete error reply ("(" ID "e" NN)
    ReplyMalformed,  // does not start with "("
};

// What the characters received so far amount to. An error reply is judged
// before the expected length, so a short command's "(01e" is not taken as
// its complete reply before the code digits arrive.
ReplyProgress ClassifyReply(const CommandEntry& entry, const char* reply, std::size_t n);
