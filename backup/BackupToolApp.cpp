#include "backup/BackupToolApp.h"

#include "backup/BackupToolDlg.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

CBackupToolApp::CBackupToolApp() = default;

bool CBackupToolApp::InitInstance()
{
    // The executable's name: the caption of every message box and the name
    // of the settings file.
    platform::SetAppName("A480BU");
    platform::SetProfileFileName("A480BU.INI");

    CBackupToolDlg dlg;
    g_pMainDlg = &dlg;
    dlg.DoModal();
    g_pMainDlg = nullptr;
    return false;
}
