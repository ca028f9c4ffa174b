#pragma once
// The controller's application object: start-up and settings, the
// application palette, and the handlers of the main window's menu.
#include <QColor>

#include <string>
#include <vector>

class CControllerDlg;

// Command ids of the main window's menu (menu 135).
enum MenuCommandId : int {
    MenuFileNew = 57600,
    MenuFileOpen = 57601,
    MenuFileSaveAs = 57604,
    MenuAppExit = 57665,
    MenuHelp = 57670,
    MenuProgramName = 32785,
    MenuProgramInformation = 32782,
    MenuGeqFlat = 32779,
    MenuGeqLinkOn = 32775,
    MenuGeqLinkOff = 32777,
    MenuPeqFlatInput = 32789,
    MenuPeqLinkOn = 32778,
    MenuPeqLinkOff = 32776,
    MenuOutputLinkCh = 32786,
    MenuPeqFlatOutput = 32790,
    MenuProgramStore = 32783,
    MenuProgramList = 32784,
    MenuConnect = 32771,
    MenuDisconnect = 32772,
    MenuDeviceInformation = 32773,
    MenuPanelLock = 32774,
    MenuLevelMeterFine = 32787,
    MenuLevelMeterCoarse = 32788,
    MenuDelayUnitMeters = 32792,
    MenuDelayUnitFeet = 32793,
    MenuAppAbout = 32781,
};

class CControllerApp {
public:
    CControllerApp();
    ~CControllerApp();
    CControllerApp(const CControllerApp&) = delete;
    CControllerApp& operator=(const CControllerApp&) = delete;

    // Runs the whole program: settings, palette, the main window modally.
    // Returns false, as the process ends after it.
    bool InitInstance();
    int ExitInstance();

    void CreateAppPalette();
    void DeleteAppPalette();

    // The profile file A480C.INI, or else the legacy file, or else the
    // defaults, into the settings globals.
    static void ReadSettings();
    // Written only by the confirmed exit of the main window.
    static void WriteSettings();

    // The menu's command dispatch; false for an id with no handler.
    bool OnCommand(int id);

    void OnFileNew();
    void OnFileOpen();
    void OnFileSaveAs();
    void OnAppExit();
    void OnProgramName();
    void OnProgramInformation();
    void OnGeqFlat();
    void OnGeqLinkOn();
    void OnGeqLinkOff();
    void OnPeqFlatInput();
    void OnPeqLinkOn();
    void OnPeqLinkOff();
    void OnOutputLinkCh();
    void OnPeqFlatOutput();
    void OnProgramStore();
    void OnProgramList();
    void OnConnect();
    void OnDisconnect();
    void OnDeviceInformation();
    void OnPanelLock();
    void OnLevelMeterFine();
    void OnLevelMeterCoarse();
    void OnDelayUnitMeters();
    void OnDelayUnitFeet();
    void OnAppAbout();

    // The application palette; null outside CreateAppPalette/DeleteAppPalette.
    std::vector<QColor>* m_pPalette = nullptr;
};

// The Disconnect dialog, run modally over the main window: IdOk once the
// unit was disconnected (level stream stopped, bye sent, port closed).
// The connection dialogs install it; until one is installed there is
// nothing to run and the result is IdCancel, so disconnecting does nothing.
using DisconnectDialogRunner = int (*)(CControllerDlg& mainDlg);
void SetDisconnectDialogRunner(DisconnectDialogRunner runner);
bool HasDisconnectDialog();
int RunDisconnectDialog(CControllerDlg& mainDlg);

// Replaces the one "%s" of a fixed message text with path; the path is
// never read as a format.
std::string PathMessage(const char* text, const std::string& path);
