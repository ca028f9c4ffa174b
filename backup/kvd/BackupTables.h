#pragma once
// What the back-up tool keeps besides its window: the program tables of the
// device side and the PC side, their panel-lock states, the file names of
// its settings and the PC program chosen for Store (1).
#include "core/kvd/CommandTable.h"
#include "core/kvd/ProgramRecord.h"

#include <string>

// Restore's answers for a protected device program, and for the device
// programs the PC side does not hold.
enum OverwriteDecision : int {
    OverwriteUndecided = 0,
    OverwriteOne = 1,
    OverwriteAll = -1,
    OverwriteSkip = 2,
    OverwriteCancel = 99,
};
enum DeleteAnswer : int { DeleteNotAsked = 0, DeleteYes = 1, DeleteNo = -1 };

inline constexpr int ProgramTableSize = 51;  // 0 = the device's current program

extern ProgramInfo g_deviceProgramInfo[ProgramTableSize];
extern ProgramInfo g_fileProgramInfo[ProgramTableSize];
// "E" panel free, "D" panel locked, "" no state read.
extern char g_devicePanelLock[2];
extern char g_filePanelLock[2];
extern std::string g_lastBackupFile;   // last back-up file saved
extern std::string g_lastProgramFile;  // last program data file saved
extern std::string g_lastOpenFile;     // last back-up file opened
extern int g_storeSourceIndex;

// Every entry of table not used, nothing else in it.
void ClearProgramTable(ProgramInfo (&table)[ProgramTableSize]);

// The arguments of a command on program n (I, Q, P, ...): its "%03d" number.
FrameArgs ProgramNumberArgs(int n);
