/*
 * Builds, once, the Panel Operation Lock dialog template: No and Yes radios in one group, then OK
 * and Cancel, each control given as id, kind, text, position, size and style flags.
 */
#include "resources/PanelLockTemplate.h"

#include "platform/MessageBox.h"

namespace resources {

using platform::ControlKind;
using platform::DialogTemplate;

// The static is built on the first call, and every later call returns the same object.
const DialogTemplate& PanelLockTemplate()
{
    // Cancel is the default button: Enter leaves the lock as it is.
    static const DialogTemplate tpl{IddPanelLock, "Panel Operation Lock", 180, 66, "MS Sans Serif", 8, {
        {IdcPanelLockNo, ControlKind::RadioButton, "Pannel Lock = No", 30, 10, 120, 10, platform::StGroup},
        {IdcPanelLockYes, ControlKind::RadioButton, "Pannel Lock = Yes", 30, 26, 120, 10},
        {platform::IdOk, ControlKind::PushButton, "OK", 32, 44, 50, 14, platform::StGroup},
        {platform::IdCancel, ControlKind::PushButton, "Cancel", 98, 44, 50, 14, platform::StDefault},
    }};
    return tpl;
}

} // namespace resources
