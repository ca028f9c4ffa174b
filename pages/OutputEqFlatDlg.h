#pragma once
// "PEQ Flat (Output Ch)": flattens the three EQ bands of the checked
// outputs. Checking an output checks its whole link group.
#include "platform/Dialog.h"

class CControllerDlg;

class COutputEqFlatDlg : public platform::Dialog {
    Q_OBJECT
public:
    COutputEqFlatDlg();
    ~COutputEqFlatDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnOutputCheck(int k);
    void FlattenOutputEq(int k);

    CControllerDlg* m_pMainDlg = nullptr;
    int m_outputCheck[6] = {};

private:
    void ReadChecks();
    void WriteChecks();
};
