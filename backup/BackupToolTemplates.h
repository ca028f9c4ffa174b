#pragma once
// The back-up tool's dialog templates: its main window (102), Connect (174),
// Disconnect (175), About (100), Over Write information (130), Program
// Information Edit (134) and Store (1) (1046).
#include "platform/DialogTemplate.h"

#include <vector>

namespace butool {

enum : int {
    IddMainWindow = 102,
    IddAbout = 100,
    IddOverwrite = 130,
    IddProgramInfoEdit = 134,
    IddConnect = 174,
    IddDisconnect = 175,
    IddProgramStore = 1046,

    // Main window.
    IdcDeviceStatus = 1000,
    IdcConnect = 1001,
    IdcFileDir = 1002,
    IdcFileName = 1003,
    IdcDeviceList = 1004,
    IdcRestore = 1005,
    IdcExit = 1006,
    IdcFileOpen = 1007,
    IdcFileSaveAs = 1008,
    IdcFileStatus = 1009,
    IdcFileList = 1010,
    IdcBackup = 1011,
    IdcStore = 1012,
    IdcSaveProgram = 1013,
    IdcComPort = 1014,
    IdcIdNo = 1015,
    IdcDisconnect = 1017,

    // Connect.
    IdcUnusedList = 1245,  // hidden, kept from the original layout
    IdcIdList = 1246,
    IdcPortCombo = 1248,

    // Over Write information.
    IdcOverwriteAll = 1005,
    IdcSkip = 1001,
    IdcOverwriteNo = 1011,
    IdcOverwriteName = 1012,

    // Program Information Edit.
    IdcEditName = 1000,
    IdcRecallLockSet = 1020,
    IdcRecallLockClear = 1021,
    IdcProtectionSet = 1022,
    IdcProtectionClear = 1023,

    // Store (1).
    IdcStoreOriginalNo = 1388,
    IdcStoreSourceName = 1389,
    IdcStoreSourceInfo = 1390,
    IdcStoreSelect = 1391,
    IdcStoreTargetName = 1393,
    IdcStoreTargetInfo = 1394,

    IcoProgram = 128,
    IcoOverwrite = 132,
    IcoStoreArrow = 520,
};

const platform::DialogTemplate& MainWindowTemplate();
const platform::DialogTemplate& ConnectTemplate();
const platform::DialogTemplate& DisconnectTemplate();
const platform::DialogTemplate& AboutTemplate();
const platform::DialogTemplate& OverwriteTemplate();
const platform::DialogTemplate& ProgramInfoEditTemplate();
const platform::DialogTemplate& ProgramStoreTemplate();

// Every template above in one list, for the checks that must hold for every
// window (no text clipped): a template added here must be added to it too.
const std::vector<const platform::DialogTemplate*>& AllDialogTemplates();

} // namespace butool
