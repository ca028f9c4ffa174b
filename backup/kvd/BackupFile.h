#pragma once

// Back-up files (.kvb): the PC side of the back-up tool, all programs 00-50,
// the panel-lock state and the device information of one device, as text
// lines ended by LF alone.

#include <array>
#include <cstddef>
#include <string>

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
// taken up to its first NUL, CR or LF and at most DeviceInfoCapacity
// characters, with no line end after it.
std::string BackupFileBytes(const BackupData& data);

// Strict reader. The first line must begin with "KVD-A480BU". Lines may end
// with LF or CR LF and, up to the device-information title, come in any order
// (a later line for a program replaces an earlier one). A program line is
// exactly a valid program data text, numbered 1-50, or "--" and one (program
// 0; "--" with nothing or a NUL after it means no program 0). The
// panel-lock title may be followed by a state line; without one (or without
// the title) panelLock is "". The device-information title is required; the
// line after it, if any, is the device information (up to a NUL, at most
// DeviceInfoCapacity characters) and must be the last. Anything else fails,
// and on failure `out` is left as it was.
bool ParseBackupFile(const std::string& bytes, BackupData& out);
