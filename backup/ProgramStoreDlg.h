#pragma once
// Store (1): uploads one PC-side program (g_storeSourceIndex) into a device
// program slot chosen from "New" and 01-50, after previewing the slot's
// name and information and asking before a used one or the current
// program (New) is replaced.
#include "core/link/TargetChoice.h"
#include "platform/Dialog.h"

#include <cstdint>

class CBackupToolDlg;

namespace butool {

class CProgramStoreDlg : public platform::Dialog {
public:
    explicit CProgramStoreDlg(CBackupToolDlg* mainDlg);

    bool OnInitDialog() override;
    void OnOK() override;      // Store Exec
    void OnCancel() override;  // Exit
    void OnTimer(int id) override;
    void OnSelchangeProgramSelect();

    CBackupToolDlg* m_pMainDlg;
    std::uint32_t m_busy = 0;
    int m_targetUsed = 0;  // -1 when the slot holds a program (or may hold one)
    int m_targetNo = 0;    // 0 New, 1-50; while a later line waits, the one previewed
    int m_storedNo = 0;    // the number the unit reports as stored

private:
    TargetChoice m_choice;

    void SelectTarget(int n);
    void OnPreviewReply();
    void OnStoreReply();
    void ShowTarget(const char* name, const char* info);
    void Finish();
};

} // namespace butool
