#pragma once
// The dialogs that edit the current program's name (21 characters) and
// information text (256 characters). Connected, the text goes first to the
// device's current program (command J) and is kept only once the device has
// accepted it; without a unit it is kept at once. Kept and sent texts are
// padded with '.' to the full width of the field.
#include "platform/Dialog.h"

#include <cstdint>
#include <string>

class CControllerDlg;
class QLineEdit;
class QPlainTextEdit;

class CProgramNameDlg : public platform::Dialog {
public:
    static constexpr int NameLength = 21;

    explicit CProgramNameDlg(CControllerDlg* mainDlg);

    bool OnInitDialog() override;
    void OnOK() override;  // sends
    void OnCancel() override;
    void OnTimer(int id) override;
    void OnChangeProgramName();

    CControllerDlg* m_pMainDlg;
    QLineEdit* m_nameEdit = nullptr;
    char m_subField[2] = {'2', 0};
    std::uint32_t m_busy = 0;

private:
    std::string m_sentText;
    bool m_filtering = false;
};

class CProgramInfoDlg : public platform::Dialog {
public:
    static constexpr int InfoLength = 256;

    explicit CProgramInfoDlg(CControllerDlg* mainDlg);

    bool OnInitDialog() override;
    void OnOK() override;  // Enter: only into the text
    void OnCancel() override;
    void OnTimer(int id) override;
    void OnChangeInfo();
    void OnSend();         // the visible OK, button 4

    CControllerDlg* m_pMainDlg;
    QPlainTextEdit* m_infoEdit = nullptr;
    char m_subField[2] = {'3', 0};
    std::uint32_t m_busy = 0;

private:
    std::string m_sentText;
    bool m_filtering = false;
};

// The Edit menu commands: the dialog, then the shown page is rebuilt and the
// main window refreshed whatever the result.
void RunProgramName(CControllerDlg& mainDlg);
void RunProgramInformation(CControllerDlg& mainDlg);
