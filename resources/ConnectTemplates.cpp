/*
 * Builds the four dialog templates used when connecting to the device. Each function fills a
 * function-local static on its first call and returns it by reference, so every caller shares one
 * object. Each control row gives id, kind, text, then x, y, width and height in the template's
 * units, then style bits and, where used, an image. An id of -1 marks statics that have no id of
 * their own.
 */
#include "resources/ConnectTemplates.h"

#include "platform/MessageBox.h"

namespace resources {

using platform::ControlKind;
using platform::DialogTemplate;

const DialogTemplate& ConnectTemplate()
{
    // IdcUnusedList has exactly the rectangle of IdcIdList (80, 19, 52 by 74) and starts hidden,
    // so only the ID list shows. StGroup on the combo and on the ID list makes each of them begin
    // a group of its own.
    static const DialogTemplate tpl{IddConnect, "Connect", 190, 100, "MS Sans Serif", 8, {
        {-1, ControlKind::Text, "COM Port", 8, 8, 64, 8},
        {IdcPortCombo, ControlKind::DropList, nullptr, 8, 19, 64, 60, platform::StSorted | platform::StGroup},
        {-1, ControlKind::Text, "KVD-A480  ID", 80, 8, 52, 8},
        {IdcIdList, ControlKind::ListBox, nullptr, 80, 19, 52, 74, platform::StSorted | platform::StGroup},
        {IdcUnusedList, ControlKind::ListBox, nullptr, 80, 19, 52, 74, platform::StHidden},
        {platform::IdOk, ControlKind::PushButton, "OK", 140, 19, 44, 14, platform::StDefault | platform::StGroup},
        {platform::IdCancel, ControlKind::PushButton, "Cancel", 140, 38, 44, 14},
    }};
    return tpl;
}

const DialogTemplate& DisconnectTemplate()
{
    static const DialogTemplate tpl{IddDisconnect, "Disconnect", 180, 62, "MS Sans Serif", 8, {
        {-1, ControlKind::Text, "Are you sure you want to disconnect?", 10, 14, 160, 10, platform::StCenter},
        {platform::IdOk, ControlKind::PushButton, "OK", 32, 38, 50, 14, platform::StDefault},
        {platform::IdCancel, ControlKind::PushButton, "Cancel", 98, 38, 50, 14},
    }};
    return tpl;
}

// The first button's id is IdcSendInfo, which is 4 rather than platform::IdOk, so pressing it
// reports 4 to the dialog. Unlike the OK buttons of the other dialogs here, it has no StDefault.
const DialogTemplate& DeviceInfoTemplate()
{
    // The text edit shows the whole 256 characters without scrolling, since
    // it is disabled while connecting.
    static const DialogTemplate tpl{IddDeviceInfo, "Device Information", 240, 128, "MS Sans Serif", 8, {
        {-1, ControlKind::Text, "KVD-A480 ID", 8, 10, 46, 8},
        {IdcIdText, ControlKind::Edit, nullptr, 56, 8, 22, 12, platform::StDisabled | platform::StCenterEdit},
        {IdcInfoEdit, ControlKind::Edit, nullptr, 8, 26, 224, 74, platform::StMultiLine | platform::StVScroll},
        {IdcSendInfo, ControlKind::PushButton, "OK", 64, 108, 50, 14},
        {platform::IdCancel, ControlKind::PushButton, "Cancel", 126, 108, 50, 14},
    }};
    return tpl;
}

const DialogTemplate& SelectDataTemplate()
{
    // StGroup on the hidden text closes the radio group, so the group holds only Upload and
    // Download. OK is created both default and disabled.
    static const DialogTemplate tpl{IddSelectData, "Select Data", 180, 76, "MS Sans Serif", 8, {
        {IdcUpload, ControlKind::RadioButton, "Upload Data from PC to KVD-A480", 14, 10, 156, 10, platform::StGroup},
        {IdcDownload, ControlKind::RadioButton, "Download Data from KVD-A480 to PC", 14, 26, 156, 10},
        {IdcUnusedText, ControlKind::Text, nullptr, 14, 40, 156, 8, platform::StHidden | platform::StGroup},
        {platform::IdOk, ControlKind::PushButton, "OK", 32, 54, 50, 14, platform::StDefault | platform::StDisabled},
        {platform::IdCancel, ControlKind::PushButton, "Cancel", 98, 54, 50, 14},
    }};
    return tpl;
}

} // namespace resources
