#pragma once
// The Program List dialog: reads the names and flags of the unit's 50
// programs into slots 1-50 of g_programs and lists them; recalls a program
// (and downloads it as the controller's current program), deletes it, sets
// or clears its protection and recall lock, and prints the list. The level
// stream is off while the dialog is open.
#include "platform/Dialog.h"

#include <cstdint>
#include <string>

class CControllerDlg;
struct ProgramRecord;
namespace platform {
class TextPrinter;
}

class CProgramListDlg : public platform::Dialog {
public:
    explicit CProgramListDlg(CControllerDlg* mainDlg);
    ~CProgramListDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;      // Exit
    void OnCancel() override;  // Escape: the same as Exit
    void OnTimer(int id) override;

    void OnSelchangeList();
    void OnDelete();
    void OnRecall();
    void OnProtection();
    void OnRecallLock();
    void OnPrint();
    void ShowProgramLine(int n);

    CControllerDlg* m_pMainDlg;
    std::uint32_t m_busy = 0;
    std::uint32_t m_readingList = 0;
    // Exit was pressed: the reading is over and the dialog is on its way out.
    std::uint32_t m_closing = 0;
    int m_programNo = 1;
    int m_selectedNo = 0;
    std::uint8_t m_protectValue = 0;
    std::uint8_t m_recallLockValue = 0;
    char m_text[384] = {};

private:
    enum class Outcome { Accepted, DeviceError, Failed };

    void EnableProgramButtons(bool enable);
    // The exclamation box of a print that did not start or did not finish.
    void ReportPrintFailed(const platform::TextPrinter& printer);
    void EndReading(bool complete);
    void SetWaitCursor(bool on);
    // Sends a command for m_programNo ("%03d"), or for "000" with current.
    bool SendForProgram(int index, bool current = false);
    Outcome ReplyOutcome(int index, std::string& errorText) const;
    // text + "\nProgramNo = %02d" of m_programNo.
    void ShowProgramMessage(const char* caption, const char* text, unsigned icon);
    // Shows the failure or error box for the command just answered; true
    // when the unit accepted it.
    bool CheckProgramReply(const char* caption, const char* failText);
    // The reply of a command that sets one field of the program's slot:
    // on acceptance the field, the line and the confirmation okText.
    void FinishProgramCommand(const char* caption, const char* failText, std::uint8_t ProgramRecord::*field,
                              std::uint8_t value, const char* okText);
    // Sends a command for m_programNo and starts the timer of its reply.
    bool StartProgramCommand(int index, int timer, const char* caption, const char* failText);
    void ReselectLine();
    void SendLevelOn();
    // No command runs and a listed program is selected.
    bool ProgramCommandAllowed() const;
    // The question format (with the program number) answered OK.
    bool Confirm(const char* format, const char* caption);

    int m_sentCommand = 0;
    bool m_waitCursor = false;
    int m_linesRead = 0;
};

// Asks which way a program's protection or recall lock is to be set. The
// choice that matches the program's state leaves OK disabled.
class CFlagChoiceDlg : public platform::Dialog {
public:
    // setValue: what m_value becomes for "Set"; clearValue: for "Clear".
    CFlagChoiceDlg(const platform::DialogTemplate& tpl, int setRadio, int clearRadio, std::uint8_t setValue,
                   std::uint8_t clearValue, QWidget* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnChoice();

    std::uint8_t m_value = 0;  // in: the program's flag; out: the chosen value
    int m_choice = 0;          // 0 Set, 1 Clear
    int m_initialChoice = 0;

private:
    int m_setRadio;
    int m_clearRadio;
    std::uint8_t m_setValue;
    std::uint8_t m_clearValue;
};

class CProgramProtectDlg : public CFlagChoiceDlg {
public:
    explicit CProgramProtectDlg(QWidget* parent = nullptr);
};

class CRecallLockDlg : public CFlagChoiceDlg {
public:
    explicit CRecallLockDlg(QWidget* parent = nullptr);
};

// The Program/List command.
void RunProgramList(CControllerDlg& mainDlg);
