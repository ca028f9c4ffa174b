/*
 * Builds, once, the PEQ Flat dialog template: a prompt, PEQ1 and PEQ2 check boxes, and OK and
 * Cancel.
 */
#include "resources/PeqFlatTemplate.h"

#include "platform/MessageBox.h"

namespace resources {

using platform::ControlKind;
using platform::DialogTemplate;

const DialogTemplate& PeqFlatTemplate()
{
    // Check boxes rather than radios, so either, both or neither may be ticked; OK is the default,
    // so Enter accepts.
    static const DialogTemplate tpl{IddPeqFlat, "PEQ Flat (Input Ch)", 207, 92, "MS Sans Serif", 8, {
        {-1, ControlKind::Text, " Which channel do you want to set?", 20, 12, 167, 10},
        {IdcPeqFlat1, ControlKind::CheckBox, "PEQ1", 50, 34, 40, 10, platform::StGroup},
        {IdcPeqFlat2, ControlKind::CheckBox, "PEQ2", 117, 34, 40, 10},
        {platform::IdOk, ControlKind::PushButton, "OK", 37, 64, 50, 14, platform::StGroup | platform::StDefault},
        {platform::IdCancel, ControlKind::PushButton, "Cancel", 120, 64, 50, 14},
    }};
    return tpl;
}

} // namespace resources
