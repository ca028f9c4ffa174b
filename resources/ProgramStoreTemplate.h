/*
 * Ids of the Program Store dialog and its controls, and of the arrow bitmap drawn between its two
 * panes; ProgramStoreTemplate builds the dialog from them.
 */
#pragma once
// Template of the Program Store dialog (1046).
#include "platform/DialogTemplate.h"

namespace resources {

enum : int {
    IddProgramStore = 1046,

    IdcStoreOriginalNo = 1388,
    IdcStoreCurrentName = 1389,
    IdcStoreCurrentInfo = 1390,
    IdcStoreProgramSelect = 1391,
    IdcStoreTargetName = 1393,
    IdcStoreTargetInfo = 1394,

    IdbStoreArrow = 520,
};

const platform::DialogTemplate& ProgramStoreTemplate();

} // namespace resources
