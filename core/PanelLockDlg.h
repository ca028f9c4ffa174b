#pragma once
// The Panel Operation Lock dialog: locks (CD) or releases (CE) the unit's
// front panel, then reads the lock state back (K) so that the main window's
// status shows what the unit reports. A lock command whose answer is
// neither its echo nor a known error is sent again, at most twice; so is K.
#include "platform/Dialog.h"

#include <cstdint>

class CControllerDlg;

class CPanelLockDlg : public platform::Dialog {
public:
    explicit CPanelLockDlg(CControllerDlg* mainDlg);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(int id) override;
    void OnLockChoice();

    CControllerDlg* m_pMainDlg;
    int m_lockChoice = -1;  // -1 none, 0 No (release), 1 Yes (lock)
    std::uint32_t m_busy = 0;
    int m_retries = 0;
    // The lock command's result, shown once the state has been read.
    char m_message[128] = {};
    unsigned m_messageIcon = 0;

private:
    int LockCommand() const;
    void SendLockCommand();
    void OnLockReply();
    void OnStateReply();
    void Fail();
};

// The Connect/Panel Lock... command.
void RunPanelLock(CControllerDlg& mainDlg);
