#pragma once
// Templates of the Program List dialog (1045) and of its Program Protection
// (371) and Recall Lock (372) questions.
#include "platform/DialogTemplate.h"

namespace resources {

enum : int {
    IddProgramList = 1045,
    IddProgramProtect = 371,
    IddRecallLock = 372,

    IdcListPrograms = 1386,
    IdcListProtection = 1387,
    IdcListRecallLock = 1388,
    IdcListRecall = 1389,
    IdcListDelete = 1390,
    IdcListPrint = 1391,

    IdcProtectSet = 1384,
    IdcProtectClear = 1385,

    IdcRecallLockSet = 1386,
    IdcRecallLockClear = 1387,
};

const platform::DialogTemplate& ProgramListTemplate();
const platform::DialogTemplate& ProgramProtectTemplate();
const platform::DialogTemplate& RecallLockTemplate();

} // namespace resources
