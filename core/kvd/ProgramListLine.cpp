#include "core/kvd/ProgramListLine.h"

#include <cstdio>

std::string ProgramListLine(int n, const ProgramInfo& info)
{
    char text[16];
    std::snprintf(text, sizeof text, " %02d :", n);
    std::string line = text;
    if (info.notUsed != 0)
        return line + " ( not used )";
    line += info.recallLock != 0 ? " L :" : "   :";
    line += info.overwriteEnable == 0 ? " P :" : "   :";
    line.append(info.name, sizeof info.name);
    return line;
}
