#pragma once
// The back-up tool's dialogs: Connect and Disconnect (its versions of the
// controller's), About, Over Write information (a protected device program
// during Restore), Program Information Edit (recall lock, protection and
// name of one PC-side program) and Store (1).
//
// Device dialogs share one shape: each exchange runs as steps on the
// dialog's own 60 ms timers, a step acts only once the main window's link
// is idle and kills its own timer first, and while m_busy is 1 OK, Cancel,
// Escape and the close box do nothing.
#include "core/link/ConnectDlgBase.h"
#include "platform/Dialog.h"

#include <cstdint>
#include <string>

class CBackupToolDlg;
class QLineEdit;
class QListWidget;

namespace butool {

// The shared Connect dialog with the tool's reply steps (100-102), its
// message for a refused device information, and the panel-lock state kept
// in g_devicePanelLock.
class CConnectDlg : public CConnectDlgBase {
public:
    explicit CConnectDlg(CBackupToolDlg* mainDlg);

    CBackupToolDlg* m_pMainDlg;

protected:
    const char* RefusedInfoText() const override;
    void TakePanelLockState(char state) override;
};

class CDisconnectDlg : public platform::Dialog {
public:
    explicit CDisconnectDlg(CBackupToolDlg* mainDlg);

    void OnOK() override;
    void OnCancel() override;
    void OnTimer(int id) override;

    CBackupToolDlg* m_pMainDlg;
    std::uint32_t m_busy = 0;

private:
    void Finish(bool completed);
};

class CAboutDlg : public platform::Dialog {
public:
    explicit CAboutDlg(QWidget* parent);
};

class COverwriteDlg : public platform::Dialog {
public:
    explicit COverwriteDlg(CBackupToolDlg* mainDlg);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnOverwriteAll();
    void OnSkip();

    CBackupToolDlg* m_pMainDlg;
    int m_programNo = 0;
    std::string m_programName;  // the device program's 21 name characters
};

class CProgramInfoEditDlg : public platform::Dialog {
public:
    static constexpr int NameLength = 21;

    explicit CProgramInfoEditDlg(CBackupToolDlg* mainDlg);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnChangeProgramName();

    CBackupToolDlg* m_pMainDlg;
    int m_programNo = 0;
    int m_recallLockRadio = -1;  // 1 Set, 0 Clear
    int m_protectionRadio = -1;  // 1 Set (protected), 0 Clear
    QLineEdit* m_nameEdit = nullptr;

private:
    bool m_filtering = false;
};

} // namespace butool
