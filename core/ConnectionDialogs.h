#pragma once
// The dialogs that open and close the connection to one device: Connect
// (port, unit ID and the handshake), Device Information (show, or edit and
// send, the 256-character text), Select Data (upload or download the
// current program) and Disconnect (level stream off, bye, port closed).
//
// They share one shape: each exchange runs as steps on the dialog's own
// 60 ms timers, a step acts only once the main window's link is idle and
// kills its own timer first, and while m_busy is 1 OK, Cancel, Escape and
// the close box do nothing.
#include "core/link/ConnectDlgBase.h"
#include "platform/Dialog.h"

#include <cstdint>
#include <string>

class CControllerDlg;
class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class CConnectDlg : public CConnectDlgBase {
public:
    explicit CConnectDlg(CControllerDlg* mainDlg);

    CControllerDlg* m_pMainDlg;

protected:
    void TakePanelLockState(char state) override;
};

class CDeviceInfoDlg : public platform::Dialog {
public:
    static constexpr int InfoLength = 256;

    explicit CDeviceInfoDlg(CControllerDlg* mainDlg);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(int id) override;
    void OnChangeInfo();
    void OnSend();

    CControllerDlg* m_pMainDlg;
    std::uint32_t m_afterConnect = 0;  // 1: a step of connecting, the text is read-only
    std::string m_idText;
    std::string m_infoText;
    QPlainTextEdit* m_infoEdit = nullptr;
    std::uint32_t m_busy = 0;

private:
    // The edit's text padded with '.' to the full 256 characters.
    std::string PaddedInfoText() const;

    std::string m_sentText;
    bool m_filtering = false;
};

class CSelectDataDlg : public platform::Dialog {
public:
    explicit CSelectDataDlg(CControllerDlg* mainDlg);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(int id) override;
    void OnDirection();

    CControllerDlg* m_pMainDlg;
    int m_direction = -1;  // -1 none chosen, 0 upload, 1 download
    QPushButton* m_okButton = nullptr;
    std::uint32_t m_busy = 0;

private:
    void Abandon();
    int m_sentCommand = -1;
};

class CDisconnectDlg : public platform::Dialog {
public:
    explicit CDisconnectDlg(CControllerDlg* mainDlg);

    void OnOK() override;
    void OnCancel() override;
    void OnTimer(int id) override;
    void StopLinkTimers();

    CControllerDlg* m_pMainDlg;
    std::uint32_t m_busy = 0;

private:
    void Finish(bool completed);
};

// The Connect menu command: Connect, Device Information (read-only) and
// Select Data in turn; the level stream starts when all three succeed.
// Returns IdOk when the controller ends up connected, IdCancel otherwise.
int RunConnectRoad(CControllerDlg& mainDlg);
// The Disconnect dialog alone; its end code. On IdOk the port is closed and
// the link stopped; the caller sets g_connectedId to 0 and refreshes.
int RunDisconnect(CControllerDlg& mainDlg);
// The Device Information menu command (edit and send), then the shown page
// is rebuilt whatever the result.
void RunDeviceInformation(CControllerDlg& mainDlg);
