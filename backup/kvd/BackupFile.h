#pragma once

// Back-up files (.kvb): the PC side of the back-up tool, all programs 00-50,
// the panel-lock state and the device information of one device, as text
// lines ended by LF alone.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/kvd/ProgramRecord.h"

inline constexpr char BackupFileHeader[] = "KVD-A480BUVER1.00";
// Readers look only at this much of the first line; the version is ignored.
inline constexpr std::size_t BackupFileMagicLength = 10;
inline constexpr char CurrentProgramMarker[] = "--";
inline constexpr char PanelLockTitle[] = "PanelLock Information";
inline constexpr char PanelLockNoLine[] = "Panel Lock = No";
inline constexpr char PanelLockYesLine[] = "Panel Lock = Yes";
inline constexpr char DeviceInfoTitle[] = "Device Information";
// What the back-up tool's device-information buffer holds, terminator aside.
inline constexpr std::size_t DeviceInfoCapacity = 319;

struct BackupData {
    // present[n]: text[n] holds program n's 1019-character program data text
    // (no line feed). Slot 0 is the current program.
    std::array<bool, 51> present{};
    std::array<std::string, 51> text;
    // Filled by the reader from each present text; entries of absent
    // programs have notUsed 255. The writer does not look at it.
    std::array<ProgramInfo, 51> info{};
    // "" no state known, "E" unlocked, any other text locked.
    std::string panelLock;
    std::string deviceInfo;
};

// Header; "--" and program 0's text ("--" alone when program 0 is absent);
// each program 1-50 whose text is present, a valid program data text and
// numbered n; the panel-lock title and, when panelLock is not empty, its
// state line; the device-information title and the device information,
// taken up to its first NUL and at most DeviceInfoCapacity characters, with
// no line end after it. Bytes below 0x20 in a name, an information text or
// the device information are written as blanks, so every file written reads
// back line for line.
std::string BackupFileBytes(const BackupData& data);
// The same; leftOut receives, in increasing order, the slots whose text was
// present but not written (not a valid program data text, or numbered for
// another slot), so the caller can say which programs the file lacks.
std::string BackupFileBytes(const BackupData& data, std::vector<int>& leftOut);

// The first line must begin with "KVD-A480BU"; only that (and so an empty
// input) fails, leaving `out` as it was. Every other damage costs only the
// line it is on. Lines may end with LF or CR LF (a CR inside a line is part
// of it), or all with a CR alone when the first line does. Up to the
// device-information title they come in any order (a later line for a program
// replaces an earlier one). A program line is exactly a valid program data
// text numbered 1-50; any other line is ignored, empty and unknown lines
// included. A line beginning "--" is program 0: the text after the "--", or
// no program 0 when that is not a valid program data text. The panel-lock
// title may be followed by "Panel Lock = No" or "Panel Lock = Yes"; without
// one (or without the title) panelLock is "". The line after the
// device-information title is the device information: a trailing CR dropped,
// cut at a NUL, bytes below 0x20 read as blanks (as the writer writes them),
// at most DeviceInfoCapacity characters. Reading stops there; a file without
// the title has an empty device information.
bool ParseBackupFile(const std::string& bytes, BackupData& out);

// The lines a reader passed over, so the caller can say what the PC side
// lacks. Empty lines, a "--" line with no text, and what follows the
// device information are not counted, a program line there aside.
struct BackupUnreadLines {
    // Programs with a line that could not be read and none that could, in
    // increasing order: they are shown as not used. A line names program n
    // when it begins with "--" (n = 0) or with two hexadecimal digits
    // giving 1-50. A valid program line after the device information is
    // not read, so it counts here for its program.
    std::vector<int> programs;
    // Lines that could not be read and name no program.
    int otherLines = 0;
    // The file ends before the device-information title that every back-up
    // closes with: it was cut short, at a line end or inside a line.
    bool cutShort = false;
    // No program line was read, nor a "--" line saying there is no current
    // program: whatever the file is, it holds no back-up to show.
    bool nothingRead = false;
};
// The same; unread is filled when the file is taken.
bool ParseBackupFile(const std::string& bytes, BackupData& out, BackupUnreadLines& unread);

// What a program data command carries for a PC-side program: characters
// 4-1018 of its text, from the recall-lock field on. Empty when the first
// 1019 characters are not a valid program data text; such a program is not
// sent at all.
std::string ProgramUploadPayload(const std::string& programDataText);

// The device information as the unit takes it: exactly 256 characters, cut
// or padded with '.'.
inline constexpr std::size_t DeviceInfoUploadLength = 256;
std::string DeviceInfoUploadText(const std::string& info);
