#pragma once
// Template of the Panel Operation Lock dialog (251).
#include "platform/DialogTemplate.h"

namespace resources {

enum : int {
    IddPanelLock = 251,

    IdcPanelLockNo = 1347,
    IdcPanelLockYes = 1348,
};

const platform::DialogTemplate& PanelLockTemplate();

} // namespace resources
