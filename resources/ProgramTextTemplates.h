#pragma once
// Templates of the two dialogs that edit the current program's texts:
// Program Name (370) and Program Information (1044).
#include "platform/DialogTemplate.h"

namespace resources {

enum : int {
    IddProgramName = 370,
    IddProgramInfo = 1044,

    IdcProgramNameEdit = 1384,
    IdcProgramInfoEdit = 1385,
    IdcSendProgramInfo = 4,  // the Program Information dialog's visible OK
};

const platform::DialogTemplate& ProgramNameTemplate();
const platform::DialogTemplate& ProgramInfoTemplate();

} // namespace resources
