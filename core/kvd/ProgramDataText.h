#pragma once

#include "core/kvd/ProgramRecord.h"

#include <cstddef>
#include <string>

// The fixed-length text form of a program: every byte as two upper-case hex
// digits, every 32-bit value as eight, name and information as plain
// characters, all in record order (displayMask is not part of it).
inline constexpr std::size_t ProgramDataTextLength = 1019;
inline constexpr std::size_t ProgramInfoTextLength = 297;   // programNo through info
inline constexpr std::size_t ProgramPayloadLength = 1015;   // recallLock to the end

// Name and information are written up to their first NUL, then blanks.
std::string EncodeProgramDataText(const ProgramRecord& record);
std::string EncodeProgramInfoText(const ProgramRecord& record);
// The program data command's payload: characters 4-1018 of the text.
std::string BuildProgramPayload(const ProgramRecord& record);

// Strict: length must be exactly the text's length and every hex group
// complete (either case). On failure `out` is left as it was. displayMask
// keeps its value, and DecodeProgramInfoText touches only programNo..info.
bool DecodeProgramDataText(const char* text, std::size_t length, ProgramRecord& out);
bool DecodeProgramInfoText(const char* text, std::size_t length, ProgramRecord& out);
bool DecodeProgramInfoText(const char* text, std::size_t length, ProgramInfo& out);

// The program number a text begins with: its first two characters as hex
// digits (either case); -1 when they are not.
int ProgramNumberOfText(const char* text, std::size_t length);

// How a reply answers the request for program programNo (0-50) sent as Q
// or I (letter) to unit unitId. A program is empty only when its unit says
// so with error 11 (or 16 / 17, the same for a normal / special program);
// every other error, another unit's reply, a wrong echo or number, a text
// of another program (for 1-50: its own number first), a short reply or a
// text that does not decode is a failed reply, never an empty program.
enum class ProgramReplyKind { Program, NotUsed, Failed };
ProgramReplyKind JudgeProgramReply(const char* reply, std::size_t length, char letter, int unitId, int programNo);

// Parses a Q (program data) or I (program information) reply, "(" ID letter
// nnn length-field text, into g_programs[slot]. Result 1 when one was
// parsed, else 0 with the slot unchanged; an error reply is no program and
// changes nothing. A Q reply also empties g_offButtonMemory, which belongs
// to the current program. These only decode: the reply is judged first
// (JudgeProgramReply), which alone says whose it is and whether it tells of
// an empty memory.
int ParseProgramReply(const char* reply, std::size_t replyLength, int slot);

// The back-up tool's reading of a Q or I reply to the request for program
// programNo (0-50) into one ProgramInfo entry. Result 1 when the reply is
// that program's, complete and well formed (a Q reply's whole text is
// checked); anything else, error replies too, gives 0 with the entry
// unchanged.
int ParseProgramInfoReply(const char* reply, std::size_t replyLength, int programNo, ProgramInfo& entry);
