/*
 * Builds, once, the Program Store dialog template: a Current Program pane on the left, a Selected
 * Program pane on the right, and an arrow picture between them. Every edit is disabled and only
 * shows text, so the Program Select list box and the Store Exec and Exit buttons are the only
 * controls left to use. Exit carries IdCancel, so Escape leaves the dialog the same way Exit does.
 */
#include "resources/ProgramStoreTemplate.h"

#include "platform/MessageBox.h"

namespace resources {

using platform::ControlKind;
using platform::DialogTemplate;

const DialogTemplate& ProgramStoreTemplate()
{
    // All five edits only show texts; the dialog disables them itself too.
    constexpr unsigned Shown = platform::StDisabled;
    // The two information edits use the same disabled style, with multiple lines and a vertical
    // scroll bar added.
    constexpr unsigned ShownMulti = platform::StDisabled | platform::StMultiLine | platform::StVScroll;
    // The picture control's last field names the arrow bitmap it shows, IdbStoreArrow.
    static const DialogTemplate tpl{IddProgramStore, "Program Store", 330, 214, "MS Sans Serif", 8, {
        {-1, ControlKind::GroupBox, "Current Program", 7, 6, 142, 180},
        {-1, ControlKind::Text, "Original Number", 14, 21, 60, 8},
        {IdcStoreOriginalNo, ControlKind::Edit, nullptr, 78, 19, 24, 12, Shown | platform::StCenterEdit},
        {-1, ControlKind::Text, "Name", 14, 38, 60, 8},
        {IdcStoreCurrentName, ControlKind::Edit, nullptr, 14, 48, 128, 12, Shown},
        {-1, ControlKind::Text, "Infomation", 14, 66, 60, 8},
        {IdcStoreCurrentInfo, ControlKind::Edit, nullptr, 14, 76, 128, 102, ShownMulti},
        {-1, ControlKind::Picture, nullptr, 154, 86, 20, 20, 0, IdbStoreArrow},
        {-1, ControlKind::GroupBox, "Selected Program", 181, 6, 142, 180},
        {-1, ControlKind::Text, "Program Select", 188, 21, 60, 8},
        {IdcStoreProgramSelect, ControlKind::ListBox, nullptr, 252, 19, 40, 44, platform::StGroup},
        {-1, ControlKind::Text, "Name", 188, 66, 60, 8},
        {IdcStoreTargetName, ControlKind::Edit, nullptr, 188, 76, 128, 12, Shown},
        {-1, ControlKind::Text, "Infomation", 188, 94, 60, 8},
        {IdcStoreTargetInfo, ControlKind::Edit, nullptr, 188, 104, 128, 74, ShownMulti},
        {platform::IdOk, ControlKind::PushButton, "Store Exec", 196, 194, 56, 14, platform::StDefault | platform::StGroup},
        {platform::IdCancel, ControlKind::PushButton, "Exit", 260, 194, 56, 14},
    }};
    return tpl;
}

} // namespace resources
