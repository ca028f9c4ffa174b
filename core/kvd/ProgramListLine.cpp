/*
 * Builds the fixed-width text rows of program lists from either a ProgramInfo or a full
 * ProgramRecord. Both list overloads reduce their argument to ListFlags through one template, so
 * the two types give identical rows. The print line uses the same flags but puts the name before
 * the lock and protection columns.
 */
#include "core/kvd/ProgramListLine.h"

#include <cstdio>

namespace {

struct ListFlags {
    bool notUsed;
    bool recallLocked;
    bool isProtected;
};

template <class Program>
ListFlags FlagsOf(const Program& p)
{
    // overwriteEnable works inverted: only 0 counts as protected.
    return {p.notUsed != 0, p.recallLock != 0, p.overwriteEnable == 0};
}

std::string Number(const char* format, int n)
{
    // Sixteen bytes hold the longest int text, e.g. " -2147483648 :" is 14 characters plus the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

std::string ListLine(int n, const ListFlags& flags, const char (&name)[21])
{
    std::string line = Number(" %02d :", n);
    if (flags.notUsed)
        return line + " ( not used )";
    line += flags.recallLocked ? " L :" : "   :";
    line += flags.isProtected ? " P :" : "   :";
    // All 21 stored characters are appended, embedded NULs included, since the name has no
    // terminator.
    line.append(name, sizeof name);
    return line;
}

} // namespace

std::string ProgramListLine(int n, const ProgramInfo& info) { return ListLine(n, FlagsOf(info), info.name); }

std::string ProgramListLine(int n, const ProgramRecord& record)
{
    return ListLine(n, FlagsOf(record), record.name);
}

std::string ProgramPrintLine(int n, const ProgramRecord& record)
{
    const ListFlags flags = FlagsOf(record);
    std::string line = Number("%02d : ", n);
    if (flags.notUsed)
        return line + " ( not used ) ";
    line.append(record.name, sizeof record.name);
    line += flags.recallLocked ? " :  Locked    " : " :            ";
    line += flags.isProtected ? " : Protected" : " :          ";
    return line;
}
