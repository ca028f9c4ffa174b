/*
 * Defines the back-up tool's shared tables and file names, all starting empty, and two helpers: a
 * reset that marks every program entry unused, and the three-digit program number that commands on
 * one program carry.
 */
#include "backup/kvd/BackupTables.h"

#include <cstdio>

ProgramInfo g_deviceProgramInfo[ProgramTableSize] = {};
ProgramInfo g_fileProgramInfo[ProgramTableSize] = {};
char g_devicePanelLock[2] = {};
char g_filePanelLock[2] = {};
std::string g_lastBackupFile;
std::string g_lastProgramFile;
std::string g_lastOpenFile;
int g_storeSourceIndex = 0;

void ClearProgramTable(ProgramInfo (&table)[ProgramTableSize])
{
    for (ProgramInfo& entry : table) {
        entry = ProgramInfo{};
        entry.notUsed = 255;
    }
}

FrameArgs ProgramNumberArgs(int n)
{
    char number[16];
    // Three digits with leading zeros, so program 7 becomes "007" and 50 becomes "050".
    std::snprintf(number, sizeof number, "%03d", n);
    FrameArgs args;
    args.programNo = number;
    return args;
}
