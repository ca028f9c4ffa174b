#pragma once
// The back-up tool's application object: runs its one window modally with
// the settings file A480BU.INI; the program ends when the window closes.

class CBackupToolApp {
public:
    CBackupToolApp();
    CBackupToolApp(const CBackupToolApp&) = delete;
    CBackupToolApp& operator=(const CBackupToolApp&) = delete;

    // Returns false, as the process ends after it.
    bool InitInstance();
    int ExitInstance() { return 0; }
};
