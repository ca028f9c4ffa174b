// The text lines of a program list: one line of the list boxes of both
// programs, and one printed line of the controller's program list.
#pragma once

#include "core/kvd/ProgramRecord.h"

#include <string>

// " %02d :" of n, then " ( not used )" for a program not in use, else
// " L :" or "   :" (recall lock), " P :" or "   :" (protection) and the 21
// name characters as stored.
std::string ProgramListLine(int n, const ProgramInfo& info);
std::string ProgramListLine(int n, const ProgramRecord& record);

// "%02d : " of n, then " ( not used ) " for a program not in use, else the
// 21 name characters followed by the recall lock and protection columns.
std::string ProgramPrintLine(int n, const ProgramRecord& record);
