#pragma once
// Templates of the CH Link dialog (1047) and the PEQ Flat (Output Ch)
// dialog (1050).
#include "platform/DialogTemplate.h"

namespace resources {

enum : int {
    IddChLink = 1047,
    IddOutputEqFlat = 1050,

    IdcChLinkRow0 = 1384,       // ... 1389: the rows of groups 1-6
    IdcOutputFlatCheck0 = 1421, // ... 1426: outputs A-F
};

// Letter icons of outputs A-F over the flat dialog's boxes.
constexpr int OutputFlatIcons[6] = {456, 522, 523, 524, 525, 526};

const platform::DialogTemplate& ChLinkTemplate();
const platform::DialogTemplate& OutputEqFlatTemplate();

} // namespace resources
