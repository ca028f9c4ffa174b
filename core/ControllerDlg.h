#pragma once
// The controller's main window: the fifteen tabs with their page windows,
// the level meter, the Muting buttons and EQ mode radios, the two status
// texts, the menu, and the device link.
#include "controls/LevelMeter.h"
#include "core/link/DeviceLink.h"
#include "pages/BlockPage.h"
#include "pages/CompressorPage.h"
#include "pages/DelayPage.h"
#include "pages/DisplayPage.h"
#include "pages/GeqPage.h"
#include "pages/InputPage.h"
#include "pages/OutputPage.h"
#include "pages/PeqPage.h"
#include "platform/Dialog.h"

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRect>

#include <string>
#include <vector>

class QAbstractButton;

namespace platform {
class TabControl;
}

class CControllerDlg : public platform::Dialog, public DeviceLink {
public:
    explicit CControllerDlg(QWidget* parent = nullptr);
    ~CControllerDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;
    void OnTimer(int id) override;

    // Pages and layout.
    void ShowPage(int index);
    void HidePage(int index);
    void RefreshMainWindow();
    void SelectPage(int index);
    void OnTabSelChange();
    void LayoutMainWindow();
    void PlaceLevelMeter();
    void CreateFonts();
    void ShowAboutDialog();
    void ResetCurrentProgram();
    // Gives the tab control the image list of the current program's EQ mode.
    void SetTabImagesForEqMode();
    // The window title: "KVD-A480 Controller", or with " -- " and a path.
    void SetTitle(const std::string& path);

    // Status texts, Muting, EQ mode, menu states.
    void UpdateStatusDisplay();
    void ShowProgramStatus();
    void OnMuting(int k);
    void OnAllMuting();
    void OnGeqMode();
    void OnPeqCompMode();
    void UpdateMenuStates();
    int HasValuesBehindOffBands() const;

    // The upload payload of a slot (replies are taken by TakeProgramReply).
    void BuildProgramPayload(int slot);

    // Program data files.
    int WriteProgramFile(int slot, const std::string& path);
    // *tooLarge (when given) says whether a failure was the file's size.
    int ReadProgramFile(const std::string& path, bool* tooLarge = nullptr);
    int AskOpenFileName(std::string& path);
    int AskSaveFileName(std::string& path);

    platform::TabControl* TabCtrl() const;
    // Muting button of output k+1 (control 1204+k); null without a window.
    QAbstractButton* MuteButton(int k) const;

    // The main window's template (102) and menu (135).
    static const platform::DialogTemplate& MainWindowTemplate();
    static const std::vector<platform::MenuItemTemplate>& MainMenuTemplate();

    char m_payload[1016] = {};
    char m_paramCode[6] = {};
    char m_paramValue[8] = {};
    std::uint32_t m_closing = 0;

    std::vector<QPixmap> m_tabImagesGeq;
    std::vector<QPixmap> m_tabImagesPeq;
    QFont m_dialogFont;
    QFont m_pageFont;

    CInputPage m_inputPage;
    CBlockPage m_blockPage;
    CGeqPage m_geqPage;
    CCompressorPage m_compressorPage;
    CDelayPage m_delayPage;
    COutputPage m_outputPage;
    CPeqPage m_peqPage;
    CDisplayPage m_displayPage;

    CLevelMeter m_levelMeter;

    // Icons 455 (output sounds) and 521 (output muted) of the Muting buttons.
    QIcon m_iconSounding;
    QIcon m_iconMuted;
    QIcon m_hIcon;

protected:
    void LinkSetTimer(int id, int ms) override { SetTimer(id, ms); }
    void LinkKillTimer(int id) override { KillTimer(id); }
    void OnLevelsDecoded() override;
    void OnLevelsCleared() override;
    void LinkBeginWaitCursor() override;
    void LinkEndWaitCursor() override;

private:
    // Points the argument slots at code and value (copied into m_paramCode
    // and m_paramValue) and sends one parameter command; an empty text,
    // which the code builders give for anything out of range, sends nothing.
    void SendMainParam(const std::string& code, const std::string& value);
    void SetEqMode(int mode);
    void ShowMutingState(int k);
    // The page windows' redraws after a Muting change of output k (-1: all).
    void RedrawMutingOnPage(int k);
    std::vector<QPixmap> LoadTabImages(int bitmapId) const;
};

// Tab index of the shown page (0-14), -1 before the first page is shown.
extern int g_currentPage;
// The page area in the main window's client coordinates.
extern QRect g_pageRect;
extern CControllerDlg* g_pPageOwner;
extern CControllerDlg* g_pMainDlg;
// The program status text of edit 1212.
extern char g_programStatusText[512];
// One shared buffer for short texts of the pages and dialogs.
extern char g_scratch[384];
