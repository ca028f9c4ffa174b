// Program data files (.kvd): a header line beginning "KVD-A480", then the
// program data text of one program. The controller writes "KVD-A480VER1.50"
// with CR LF, the back-up tool "KVD-A480VER1.10" with LF; both read back.
#pragma once

#include <cstddef>
#include <string>

#include "core/kvd/ProgramRecord.h"

inline constexpr char ProgramFileMagic[] = "KVD-A480";
inline constexpr char ControllerProgramFileHeader[] = "KVD-A480VER1.50";
inline constexpr char BackupProgramFileHeader[] = "KVD-A480VER1.10";
inline constexpr std::size_t ControllerProgramFileSize = 1036;

// Far above any valid program data file; a larger file is not one.
inline constexpr std::size_t ProgramFileReadLimit = 4096;

// The controller's file: header, CR LF, the 1019-character text.
std::string ControllerProgramFileBytes(const ProgramRecord& rec);

// The back-up tool's file: header, LF, the first 1019 characters of a
// program's text (a text read from a back-up file keeps its line feed after
// them). Empty when the text is short or is not a valid program data text,
// so no file is written that could not be opened again.
std::string BackupProgramFileBytes(const std::string& programDataText);

// Strict reader: the first line (up to the first LF, a CR before it
// belonging to the line end) must begin with "KVD-A480"; exactly 1019
// characters of program data text follow, with every hex group complete
// (either case), optionally ended by one LF or CR LF. Anything else fails
// and leaves `out` unchanged.
bool ParseProgramFile(const std::string& bytes, ProgramRecord& out);

// Writes to a temporary file beside `path`, flushes it to disk and renames
// it over `path`. A symbolic link is followed: the file it names is replaced
// (or, for a link to nothing, created) and the link stays. Only a regular
// file is replaced: a name that is a directory, a pipe or a device, or a
// link to one, fails before anything is written. A replaced file keeps its
// permissions (and its owner and group where the process may set them). Any
// failure removes the temporary file and keeps the old file as it was;
// *error (when given) says what failed.
bool WriteFileAtomically(const std::string& path, const std::string& bytes,
                         std::string* error = nullptr);

enum class FileReadResult {
    Read,
    Missing,     // nothing of that name
    Unreadable,  // not a regular file (a directory, a pipe, a device), or no access
    TooLarge,    // more than the limit
};

// Every file the programs read comes in through here. Only a regular file is
// opened, and never in a way that waits: a pipe or a device given as a file
// name is refused at once. `bytes` is set only when the result is Read.
FileReadResult ReadWholeFile(const std::string& path, std::string& bytes, std::size_t limit);

// "<path>\n\nThis file is too large to open (more than <limit> KB)."
std::string FileTooLargeText(const std::string& path, std::size_t limit);
