/*
 * Builds, once, the two program text dialogs: Program Name, with a single-line edit, and Program
 * Information, with a multi-line scrolling edit. Both are function-local statics returned by
 * reference.
 */
#include "resources/ProgramTextTemplates.h"

#include "platform/MessageBox.h"

namespace resources {

using platform::ControlKind;
using platform::DialogTemplate;

const DialogTemplate& ProgramNameTemplate()
{
    // Here OK is both visible and the default, so Enter closes the Name dialog.
    static const DialogTemplate tpl{IddProgramName, "Program Name", 186, 62, "MS Sans Serif", 8, {
        {-1, ControlKind::Text, "Edit Program Name", 8, 8, 120, 8},
        {IdcProgramNameEdit, ControlKind::Edit, nullptr, 8, 20, 170, 12},
        {platform::IdOk, ControlKind::PushButton, "OK", 36, 40, 50, 14, platform::StDefault},
        {platform::IdCancel, ControlKind::PushButton, "Cancel", 100, 40, 50, 14},
    }};
    return tpl;
}

// The visible button labelled OK has id 4 rather than IdOk, so pressing it reaches the dialog
// apart from Enter.
const DialogTemplate& ProgramInfoTemplate()
{
    // Enter goes to the hidden default OK, which only moves into the text;
    // sending is the visible button 4.
    static const DialogTemplate tpl{IddProgramInfo, "Program Infomation", 240, 122, "MS Sans Serif", 8, {
        {-1, ControlKind::Text, "Edit Program Infomation", 8, 8, 160, 8},
        {IdcProgramInfoEdit, ControlKind::Edit, nullptr, 8, 20, 224, 74, platform::StMultiLine | platform::StVScroll},
        {IdcSendProgramInfo, ControlKind::PushButton, "OK", 64, 102, 50, 14},
        {platform::IdOk, ControlKind::PushButton, "OK", 0, 102, 50, 14, platform::StDefault | platform::StHidden},
        {platform::IdCancel, ControlKind::PushButton, "Cancel", 126, 102, 50, 14},
    }};
    return tpl;
}

} // namespace resources
