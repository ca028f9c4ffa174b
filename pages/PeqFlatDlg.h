#pragma once
// PEQ Flat (Input Ch): resets every PEQ band of IN-1, IN-2 or both to the
// flat band and sends them, with the unit's input switched to the silent
// generator meanwhile.
#include "pages/EqDialogs.h"

class CControllerDlg;

class CPeqFlatDlg : public CEqDialogBase {
public:
    explicit CPeqFlatDlg(CControllerDlg* mainDlg);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnPeq1();
    void OnPeq2();

    int m_peq1 = 0;
    int m_peq2 = 0;

private:
    void ReadChecks();
    void WriteChecks();
    void FlattenInput(int input, bool send);
};

// The Edit/PEQ Flat... command.
void RunPeqFlat(CControllerDlg& mainDlg);
