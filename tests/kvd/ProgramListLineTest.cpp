// The list and print lines of a program, from its number and flags.
#include "core/kvd/ProgramListLine.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ProgramListLineTest, ShowsNumberFlagsAndTheWholeName)
{
    struct Case {
        int n;
        std::uint8_t notUsed, recallLock, overwriteEnable;
        const char* listLine;
        const char* printLine;
    };
    // A recallLock of 1 or 255 shows L, and an overwriteEnable of 0 shows P. The print line spells
    // these out as Locked and Protected, and the name appears as given, blanks kept.
    const Case cases[] = {
        {1, 0, 0, 255, " 01 :   :   :NAME  with blanks    ", "01 : NAME  with blanks     :             :          "},
        {9, 0, 255, 255, " 09 : L :   :NAME  with blanks    ", "09 : NAME  with blanks     :  Locked     :          "},
        {10, 0, 1, 0, " 10 : L : P :NAME  with blanks    ", "10 : NAME  with blanks     :  Locked     : Protected"},
        {50, 0, 0, 0, " 50 :   : P :NAME  with blanks    ", "50 : NAME  with blanks     :             : Protected"},
        // An empty program shows no flags, whatever they hold.
        {7, 255, 255, 0, " 07 : ( not used )", "07 :  ( not used ) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listLine);
        ProgramRecord rec{};
        std::memcpy(rec.name, "NAME  with blanks    ", sizeof rec.name);
        rec.notUsed = c.notUsed;
        rec.recallLock = c.recallLock;
        rec.overwriteEnable = c.overwriteEnable;
        EXPECT_EQ(ProgramListLine(c.n, rec), c.listLine);
        // The ProgramInfo overload must give the same list line, so the extracted information
        // carries the name and all three flags.
        EXPECT_EQ(ProgramListLine(c.n, ExtractProgramInfo(rec)), c.listLine);
        EXPECT_EQ(ProgramPrintLine(c.n, rec), c.printLine);
    }
}

} // namespace
