// The text lines of a program list: one line of the list boxes of both
// programs.
#pragma once

#include "core/kvd/ProgramRecord.h"

#include <string>

// " %02d :" of n, then " ( not used )" for a program not in use, else
// " L :" or "   :" (recall lock), " P :" or "   :" (protection) and the 21
// name characters as stored.
std::string ProgramListLine(int n, const ProgramInfo& info);
