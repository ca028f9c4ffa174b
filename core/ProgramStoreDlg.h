#pragma once
// The Program Store dialog: stores the unit's current program (which the
// controller keeps equal to slot 0 of g_programs) into one of the unit's 50
// memories, or into the first free one ("New"). It previews the chosen
// target's name and information, asks before replacing a used program, and
// keeps the level stream off while it is open.
#include "core/link/TargetChoice.h"
#include "platform/Dialog.h"

#include <cstdint>

class CControllerDlg;

class CProgramStoreDlg : public platform::Dialog {
public:
    explicit CProgramStoreDlg(CControllerDlg* mainDlg);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(int id) override;
    void OnSelchangeProgramSelect();

    CControllerDlg* m_pMainDlg;
    std::uint32_t m_busy = 0;
    int m_targetNo = 0;    // 0 New, 1-50; while a later line waits, the one previewed
    int m_targetUsed = 0;  // -1 when the preview found a program in the target
    int m_storedNo = 0;    // the number the unit reports as stored
    char m_text[384] = {};

private:
    TargetChoice m_choice;

    // Busy from here until the target's preview, if any, has its answer.
    void TakeTarget(int n);
    void StartPreview();
    void OnPreviewReply();
    void ShowTargetNotUsed();
    void ShowTargetUnknown();
    void ShowNewTarget();
    void SendStore();
    void OnStoreReply();
    void SetListEnabled(bool enabled);
};

// The Program/Store command.
void RunProgramStore(CControllerDlg& mainDlg);
