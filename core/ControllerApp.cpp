/*
 * Runs the controller application. InitInstance sets the app name, profile file and number-message
 * handler, reads the settings into globals, creates the palette and runs the main window modally;
 * once the window closes it removes both handlers and clears g_pMainDlg. Menu commands reach
 * OnCommand through the handler installed on the window's menu bar, and each command id goes to
 * one handler. Handlers that change the current program hide the shown page, change g_programs[0],
 * then rebuild page, menu and status. Disconnecting goes through a replaceable function pointer
 * that starts out as RunDisconnect.
 */
#include "core/ControllerApp.h"

#include "core/CautionDlg.h"
#include "core/ConnectionDialogs.h"
#include "core/ControllerDlg.h"
#include "core/ProgramTextDialogs.h"
#include "core/PanelLockDlg.h"
#include "core/ProgramListDlg.h"
#include "core/ProgramStoreDlg.h"
#include "pages/EqDialogs.h"
#include "pages/PeqFlatDlg.h"
#include "core/kvd/ProgramFile.h"
#include "core/kvd/ProgramRecord.h"
#include "core/kvd/Settings.h"
#include "core/kvd/TypedEntry.h"
#include "pages/ChLinkDlg.h"
#include "pages/OutputEqFlatDlg.h"
#include "platform/Drawing.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Profile.h"


using namespace platform;

namespace {

// Handed to SetProfileFileName, so it names the file that the profile calls read and write.
// ReadSettings tests ProfilePath for it to choose between the profile and the legacy file.
constexpr char ProfileName[] = "A480C.INI";
// The old settings file, read only while A480C.INI does not exist yet.
constexpr char LegacySettingsName[] = "A480C.ini";
// The old format holds 266 characters; a file far larger is not settings.
constexpr std::size_t LegacyReadLimit = 64 * 1024;

// SetDisconnectDialogRunner can replace this or set it to null. After null, HasDisconnectDialog is
// false, OnDisconnect returns at once, and the main window's close path gets IdCancel and stays
// open while connected.
DisconnectDialogRunner g_disconnectRunner = &RunDisconnect;

// Installed by InitInstance before the main window is constructed and removed after DoModal
// returns; the message box is owned by whatever g_pMainDlg holds at the time.
void ShowNumberMessage(const char* text)
{
    MessageBox(g_pMainDlg, text, AppName(), MbOk | MbIconExclamation);
}

// Each output's display mask holds its own bit alone: 0x20 for output 1
// down to 0x01 for output 6.
void SetOwnDisplayMasks(ProgramRecord& rec)
{
    // Worked: k = 0 gives 0x20, k = 2 gives 0x08 and k = 5 gives 0x01. Any mask read from the file
    // is overwritten, whatever bits it held.
    for (int k = 0; k < 6; ++k)
        rec.output[k].displayMask = static_cast<std::uint8_t>(0x20 >> k);
}

// The page shown now is rebuilt from the record, then menu and status.
void Refresh(CControllerDlg& dlg)
{
    // The old page is destroyed first; RefreshMainWindow then creates it again from the record and
    // updates the menu states and status boxes.
    dlg.HidePage(g_currentPage);
    dlg.RefreshMainWindow();
}

} // namespace

// Only the first "%s" is replaced, and text without one comes back unchanged. Because the search
// runs before the replace, a "%s" inside path stays as plain text. Example: "%s\n\nThis file
// failed to open." with path x.kvd gives "x.kvd\n\nThis file failed to open.".
std::string PathMessage(const char* text, const std::string& path)
{
    std::string message(text);
    const std::size_t at = message.find("%s");
    if (at != std::string::npos)
        message.replace(at, 2, path);
    return message;
}

void SetDisconnectDialogRunner(DisconnectDialogRunner runner) { g_disconnectRunner = runner; }
bool HasDisconnectDialog() { return g_disconnectRunner != nullptr; }

// Without a runner the result is IdCancel, which both callers shown treat as not disconnected.
int RunDisconnectDialog(CControllerDlg& mainDlg)
{
    return g_disconnectRunner ? g_disconnectRunner(mainDlg) : static_cast<int>(IdCancel);
}

// ---------------------------------------------------------------- application

CControllerApp::CControllerApp() : m_pPalette(nullptr) {}

// Frees the palette even when ExitInstance never ran. DeleteAppPalette nulls the pointer, so
// running both deletes the palette only once.
CControllerApp::~CControllerApp() { DeleteAppPalette(); }

// The main window lives in this stack frame, and g_pMainDlg points at it only until DoModal
// returns. The menu handler and number-message handler are removed before the frame ends, so
// neither keeps pointing at the destroyed window.
bool CControllerApp::InitInstance()
{
    SetAppName("A480C");
    SetProfileFileName(ProfileName);
    SetNumberMessageHandler(&ShowNumberMessage);

    CControllerDlg dlg;
    g_pMainDlg = &dlg;
    if (MenuBar* menu = dlg.GetMenuBar())
        menu->SetCommandHandler([this](int id) { OnCommand(id); });

    ReadSettings();

    // These start values do not come from the settings. The port is set to 1 whatever
    // g_lastComPort holds, and the unit starts disconnected with the level stream off.
    g_comPort = 1;
    g_connectedId = 0;
    dlg.m_levelStreamOn = 0;
    dlg.m_levelReadBusy = 0;

    CreateAppPalette();
    dlg.DoModal();

    if (MenuBar* menu = dlg.GetMenuBar())
        menu->SetCommandHandler({});
    SetNumberMessageHandler(nullptr);
    g_pMainDlg = nullptr;
    return false;
}

int CControllerApp::ExitInstance()
{
    DeleteAppPalette();
    return 0;
}

// Any earlier palette is freed first, so a second call does not leak. The vector holds PaletteSize
// colours, with index i holding PaletteColor(i).
void CControllerApp::CreateAppPalette()
{
    DeleteAppPalette();
    m_pPalette = new std::vector<QColor>;
    for (int i = 0; i < PaletteSize; ++i)
        m_pPalette->push_back(PaletteColor(i));
}

void CControllerApp::DeleteAppPalette()
{
    delete m_pPalette;
    m_pPalette = nullptr;
}

void CControllerApp::ReadSettings()
{
    // The profile wins as soon as the file exists, even with keys missing. Each missing key falls
    // back to its default here: 1, 1, an empty last file, and 0 before NormaliseMode.
    if (FileExists(ProfilePath())) {
        GetProfileString("Set", "Version", "");
        g_lastComPort = static_cast<std::uint32_t>(GetProfileInt("Set", "LastComPort", 1));
        g_lastIdNo = static_cast<std::uint32_t>(GetProfileInt("Set", "LastIDNo", 1));
        g_lastFile = CutLastFile(GetProfileString("Set", "Lastfile", ""));
        g_levelMeterMode = NormaliseMode(GetProfileInt("Option", "LevelMeterMode", 0));
        g_delayUnit = NormaliseMode(GetProfileInt("Option", "DelayUnit", 0));
        return;
    }

    // These defaults stay unless ReadWholeFile returns exactly Read; a missing file, a failed read
    // or a file over 64 KiB keeps port 1, ID 1 and no last file. In this branch the meter mode and
    // delay unit are always 0.
    LegacySettings legacy{false, 1, 1, {}};
    std::string content;
    if (ReadWholeFile(WindowsDirectory() + "/" + LegacySettingsName, content, LegacyReadLimit)
        == FileReadResult::Read)
        legacy = ParseLegacySettings(content);
    g_lastComPort = static_cast<std::uint32_t>(legacy.comPort);
    g_lastIdNo = static_cast<std::uint32_t>(legacy.idNo);
    g_lastFile = legacy.lastFile;
    g_levelMeterMode = 0;
    g_delayUnit = 0;
}

void CControllerApp::WriteSettings()
{
    // Always writes the version tag and all five values, so the next ReadSettings takes the
    // profile branch. The last file goes through CutLastFile here just as it does on reading.
    WriteProfileString("Set", "Version", "VER150");
    WriteProfileInt("Set", "LastComPort", static_cast<int>(g_lastComPort));
    WriteProfileInt("Set", "LastIDNo", static_cast<int>(g_lastIdNo));
    WriteProfileString("Set", "Lastfile", CutLastFile(g_lastFile));
    WriteProfileInt("Option", "LevelMeterMode", static_cast<int>(g_levelMeterMode));
    WriteProfileInt("Option", "DelayUnit", static_cast<int>(g_delayUnit));
}

// ---------------------------------------------------------------- menu

bool CControllerApp::OnCommand(int id)
{
    // Ids not listed here, MenuHelp among them, return false.
    switch (id) {
    case MenuFileNew: OnFileNew(); return true;
    case MenuFileOpen: OnFileOpen(); return true;
    case MenuFileSaveAs: OnFileSaveAs(); return true;
    case MenuAppExit: OnAppExit(); return true;
    case MenuProgramName: OnProgramName(); return true;
    case MenuProgramInformation: OnProgramInformation(); return true;
    case MenuGeqFlat: OnGeqFlat(); return true;
    case MenuGeqLinkOn: OnGeqLinkOn(); return true;
    case MenuGeqLinkOff: OnGeqLinkOff(); return true;
    case MenuPeqFlatInput: OnPeqFlatInput(); return true;
    case MenuPeqLinkOn: OnPeqLinkOn(); return true;
    case MenuPeqLinkOff: OnPeqLinkOff(); return true;
    case MenuOutputLinkCh: OnOutputLinkCh(); return true;
    case MenuPeqFlatOutput: OnPeqFlatOutput(); return true;
    case MenuProgramStore: OnProgramStore(); return true;
    case MenuProgramList: OnProgramList(); return true;
    case MenuConnect: OnConnect(); return true;
    case MenuDisconnect: OnDisconnect(); return true;
    case MenuDeviceInformation: OnDeviceInformation(); return true;
    case MenuPanelLock: OnPanelLock(); return true;
    case MenuLevelMeterFine: OnLevelMeterFine(); return true;
    case MenuLevelMeterCoarse: OnLevelMeterCoarse(); return true;
    case MenuDelayUnitMeters: OnDelayUnitMeters(); return true;
    case MenuDelayUnitFeet: OnDelayUnitFeet(); return true;
    case MenuAppAbout: OnAppAbout(); return true;
    default: return false;
    }
}

void CControllerApp::OnFileNew()
{
    CControllerDlg* dlg = g_pMainDlg;
    if (!dlg)
        return;
    // Nothing is reset unless the user picks OK. The title is cleared afterwards so it names no
    // file, while g_lastFile keeps the last path for the file dialogs.
    if (MessageBox(dlg, "Are you sure you want to reset all parameters ?", "", MbOkCancel | MbIconInformation)
        != IdOk)
        return;
    dlg->HidePage(g_currentPage);
    dlg->ResetCurrentProgram();
    dlg->SetTabImagesForEqMode();
    dlg->RefreshMainWindow();
    dlg->SetTitle("");
}

void CControllerApp::OnFileOpen()
{
    CControllerDlg* dlg = g_pMainDlg;
    if (!dlg)
        return;
    std::string path;
    if (!dlg->AskOpenFileName(path))
        return;
    if (MessageBox(dlg, PathMessage("%s\n\nAre you sure you want to open this file ?", path), "",
                   MbOkCancel | MbIconQuestion)
        != IdOk)
        return;
    bool tooLarge = false;
    // The file is parsed into g_stagingProgram, not into the current program, so a failed read or
    // parse leaves g_programs[0] and the shown page as they were. tooLarge picks the size message
    // over the general one.
    if (!dlg->ReadProgramFile(path, &tooLarge)) {
        MessageBox(dlg,
                   tooLarge ? FileTooLargeText(path, ProgramFileReadLimit)
                            : PathMessage("%s\n\nThis file failed to open.", path),
                   "", MbOk | MbIconExclamation);
        return;
    }
    dlg->HidePage(g_currentPage);
    // The staged record is copied in only after a good parse, and the page has already been hidden
    // so that RefreshMainWindow builds it from the new record.
    g_programs[0] = g_stagingProgram;
    SetOwnDisplayMasks(g_programs[0]);
    // What the Off buttons kept belonged to the program just replaced.
    ResetOffButtonMemory();
    dlg->SetTitle(path);
    g_lastFile = path;
    // The tab images follow the EQ mode of the program just opened.
    dlg->SetTabImagesForEqMode();
    dlg->RefreshMainWindow();
}

void CControllerApp::OnFileSaveAs()
{
    CControllerDlg* dlg = g_pMainDlg;
    if (!dlg)
        return;
    std::string path;
    if (!dlg->AskSaveFileName(path))
        return;
    // Overwriting an existing file needs a second OK, and Cancel is the default button.
    if (FileExists(path)) {
        if (MessageBox(dlg, PathMessage("%s\n\nThis file already exists. Are you sure you want to save this file ?", path),
                       "", MbOkCancel | MbIconQuestion | MbDefButton2)
            != IdOk)
            return;
    }
    // Slot 0 is the current program. WriteProgramFile returns 0 when the write fails.
    if (!dlg->WriteProgramFile(0, path)) {
        // The old file is still there, and the title still names what the
        // current program was last saved as or opened from.
        MessageBox(dlg, PathMessage("%s\n\nThis file failed to save.", path), "", MbOk | MbIconExclamation);
        return;
    }
    // The title and the last file change only after the write has succeeded.
    dlg->SetTitle(path);
    g_lastFile = path;
}

void CControllerApp::OnAppExit()
{
    // Exit goes through the main window's close path, which may disconnect first, asks for
    // confirmation and writes the settings. Nothing here ends the application directly.
    if (g_pMainDlg)
        g_pMainDlg->OnClose();
}

// These open their dialogs, which come with the pages and the device dialogs.
void CControllerApp::OnProgramName()
{
    if (g_pMainDlg)
        RunProgramName(*g_pMainDlg);
}
void CControllerApp::OnProgramInformation()
{
    if (g_pMainDlg)
        RunProgramInformation(*g_pMainDlg);
}
void CControllerApp::OnGeqFlat()
{
    if (!g_pMainDlg)
        return;
    CGeqFlatDlg dlg(g_pMainDlg);
    dlg.DoModal();
}
void CControllerApp::OnGeqLinkOn()
{
    // The GEQ handlers pass 0 and the PEQ handlers pass 1; true and false pair with the Link On
    // and Link Off items.
    if (g_pMainDlg)
        RunLinkDialog(g_pMainDlg, 0, true);
}
void CControllerApp::OnGeqLinkOff()
{
    if (g_pMainDlg)
        RunLinkDialog(g_pMainDlg, 0, false);
}
void CControllerApp::OnPeqFlatInput()
{
    if (g_pMainDlg)
        RunPeqFlat(*g_pMainDlg);
}
void CControllerApp::OnPeqLinkOn()
{
    if (g_pMainDlg)
        RunLinkDialog(g_pMainDlg, 1, true);
}
void CControllerApp::OnPeqLinkOff()
{
    if (g_pMainDlg)
        RunLinkDialog(g_pMainDlg, 1, false);
}
void CControllerApp::OnOutputLinkCh()
{
    CChLinkDlg dlg;
    dlg.m_pMainDlg = g_pMainDlg;
    dlg.DoModal();
}
void CControllerApp::OnPeqFlatOutput()
{
    COutputEqFlatDlg dlg;
    dlg.m_pMainDlg = g_pMainDlg;
    dlg.DoModal();
}
void CControllerApp::OnProgramStore()
{
    // The menu item is enabled only while a unit is connected.
    CControllerDlg* dlg = g_pMainDlg;
    if (!dlg || g_connectedId == 0)
        return;
    // The page is rebuilt whatever the store dialog returned.
    RunProgramStore(*dlg);
    // A store gives the current program a new number and flags.
    dlg->HidePage(g_currentPage);
    dlg->RefreshMainWindow();
}
void CControllerApp::OnProgramList()
{
    // The menu item is enabled only while a unit is connected.
    CControllerDlg* dlg = g_pMainDlg;
    if (!dlg || g_connectedId == 0)
        return;
    RunProgramList(*dlg);
    // A recall may have replaced the current program.
    Refresh(*dlg);
}
void CControllerApp::OnConnect()
{
    if (g_pMainDlg)
        RunConnectRoad(*g_pMainDlg);
}

void CControllerApp::OnDeviceInformation()
{
    if (g_pMainDlg)
        RunDeviceInformation(*g_pMainDlg);
}
void CControllerApp::OnPanelLock()
{
    // The menu item is enabled only while a unit is connected.
    if (g_pMainDlg && g_connectedId != 0)
        RunPanelLock(*g_pMainDlg);
}

void CControllerApp::OnDisconnect()
{
    CControllerDlg* dlg = g_pMainDlg;
    if (!dlg || !HasDisconnectDialog())
        return;
    // While the Off buttons keep values, the caution dialog must be answered with OK, or nothing
    // is disconnected.
    if (dlg->HasValuesBehindOffBands() == 1) {
        CCautionDlg caution(dlg);
        if (caution.DoModal() != IdOk)
            return;
    }
    // Only a disconnect ending in IdOk clears g_connectedId here. Refresh then rebuilds the page
    // and switches the menu back to its offline items.
    if (RunDisconnectDialog(*dlg) != IdOk)
        return;
    g_connectedId = 0;
    Refresh(*dlg);
}

void CControllerApp::OnLevelMeterFine()
{
    // Only the meter is repainted and the radio marks updated. The mode is saved by WriteSettings
    // at exit.
    g_levelMeterMode = 0;
    if (g_pMainDlg) {
        g_pMainDlg->m_levelMeter.update();
        g_pMainDlg->UpdateMenuStates();
    }
}

void CControllerApp::OnLevelMeterCoarse()
{
    g_levelMeterMode = 1;
    if (g_pMainDlg) {
        g_pMainDlg->m_levelMeter.update();
        g_pMainDlg->UpdateMenuStates();
    }
}

void CControllerApp::OnDelayUnitMeters()
{
    // The shown page is rebuilt under the new unit, and RefreshMainWindow also moves the radio
    // mark.
    g_delayUnit = 0;
    if (g_pMainDlg)
        Refresh(*g_pMainDlg);
}

void CControllerApp::OnDelayUnitFeet()
{
    g_delayUnit = 1;
    if (g_pMainDlg)
        Refresh(*g_pMainDlg);
}

void CControllerApp::OnAppAbout()
{
    if (g_pMainDlg)
        g_pMainDlg->ShowAboutDialog();
}
