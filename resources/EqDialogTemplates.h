#pragma once
// Templates of the GEQ flat dialog and the EQ link dialogs, which serve
// the GEQ and the PEQ.
#include "platform/DialogTemplate.h"

namespace resources {

enum : int {
    IddLinkOff = 253,
    IddLink = 254,
    IddGeqFlat = 255,

    IdcLinkFirstRadio = 1348,
    IdcLinkSecondRadio = 1349,
    IdcLinkOffMessage = 1349,
    IdcFlatGeq1 = 1377,
    IdcFlatGeq2 = 1378,
};

const platform::DialogTemplate& LinkOffTemplate();  // 253
const platform::DialogTemplate& LinkTemplate();     // 254
const platform::DialogTemplate& GeqFlatTemplate();  // 255

} // namespace resources
