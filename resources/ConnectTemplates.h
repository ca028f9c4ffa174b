#pragma once
// Templates of the four connection dialogs: Connect (174), Disconnect (175),
// Device Information (176) and Select Data (177).
#include "platform/DialogTemplate.h"

namespace resources {

enum : int {
    IddConnect = 174,
    IddDisconnect = 175,
    IddDeviceInfo = 176,
    IddSelectData = 177,

    IdcUnusedList = 1245,    // hidden, kept from the original layout
    IdcIdList = 1246,
    IdcPortCombo = 1248,
    IdcIdText = 1249,
    IdcInfoEdit = 1251,
    IdcUpload = 1252,
    IdcDownload = 1253,
    IdcUnusedText = 1254,    // hidden
    IdcSendInfo = 4,         // the Device Information dialog's OK
};

const platform::DialogTemplate& ConnectTemplate();
const platform::DialogTemplate& DisconnectTemplate();
const platform::DialogTemplate& DeviceInfoTemplate();
const platform::DialogTemplate& SelectDataTemplate();

} // namespace resources
