#pragma once
// The GEQ flat dialog and the EQ link dialogs. The link dialogs serve the
// GEQ (m_mode 0) and the PEQ (m_mode 1). On OK each writes the current
// program, rebuilds the shown page and the main window's texts, and sends
// its parameter commands while a unit is connected; Cancel changes nothing.
#include "platform/Dialog.h"

#include <string>

class CControllerDlg;

class CEqDialogBase : public platform::Dialog {
public:
    CEqDialogBase(const platform::DialogTemplate& tpl, CControllerDlg* mainDlg);

    CControllerDlg* m_pMainDlg;

protected:
    // One parameter change; nothing goes out while no unit is connected.
    void SendParam(const std::string& code, const std::string& value);
    // The shown page built again from the record, and the main window's
    // menu states and texts.
    void RebuildShownPage();
};

class CGeqFlatDlg : public CEqDialogBase {
public:
    explicit CGeqFlatDlg(CControllerDlg* mainDlg);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnGeq1();
    void OnGeq2();

    int m_geq1 = 0;
    int m_geq2 = 0;

private:
    void ReadBoxes();
    void WriteBoxes();
};

class CLinkOffDlg : public CEqDialogBase {
public:
    explicit CLinkOffDlg(CControllerDlg* mainDlg);

    bool OnInitDialog() override;
    void OnOK() override;

    int m_mode = 0;  // 0 GEQ, 1 PEQ
    std::string m_message;
};

class CLinkDlg : public CEqDialogBase {
public:
    explicit CLinkDlg(CControllerDlg* mainDlg);

    bool OnInitDialog() override;
    void OnOK() override;
    // source 0: IN-1's values go to IN-2; any other: IN-2's to IN-1.
    static void CopyGeqValues(int source);
    static void CopyPeqValues(int source);

    int m_mode = 0;          // 0 GEQ, 1 PEQ
    int m_sourceRadio = -1;  // 0 the first input's values, 1 the second's
};

// The link dialog for mode (0 GEQ, 1 PEQ), run modally over mainDlg:
// CLinkDlg to switch the link on, CLinkOffDlg to switch it off.
void RunLinkDialog(CControllerDlg* mainDlg, int mode, bool on);
