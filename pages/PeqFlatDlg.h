#pragma once
// PEQ Flat (Input Ch): resets every PEQ band of IN-1, IN-2 or both to the
// flat band and sends them, with the unit's input switched to the silent
// generator meanwhile.
#include "platform/Dialog.h"

class CControllerDlg;

class CPeqFlatDlg : public platform::Dialog {
public:
    explicit CPeqFlatDlg(CControllerDlg* mainDlg);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnPeq1();
    void OnPeq2();

    CControllerDlg* m_pMainDlg;
    int m_peq1 = 0;
    int m_peq2 = 0;
    char m_codeText[8] = {};
    char m_valueText[16] = {};

private:
    void ReadChecks();
    void WriteChecks();
    // One parameter command with the dialog's own texts; nothing while no
    // unit is connected.
    void Send(const std::string& code, const std::string& value);
    void FlattenInput(int input, bool send);
};

// The Edit/PEQ Flat... command.
void RunPeqFlat(CControllerDlg& mainDlg);
