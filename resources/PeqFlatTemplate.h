#pragma once
// Template of the PEQ Flat (Input Ch) dialog (1049).
#include "platform/DialogTemplate.h"

namespace resources {

enum : int {
    IddPeqFlat = 1049,

    IdcPeqFlat1 = 1419,
    IdcPeqFlat2 = 1420,
};

const platform::DialogTemplate& PeqFlatTemplate();

} // namespace resources
