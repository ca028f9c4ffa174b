/*
 * Runs the panel lock as a chain of timer steps on the main window's link. OnOK sends the chosen
 * lock command, and TimerLockReply polls until the link is idle. OnLockReply then judges the
 * reply, keeps the message to show, and either resends or starts TimerSendState, which asks for
 * the lock state. OnStateReply stores the reported state in the main window, shows the kept
 * message and closes. m_retries counts repeats of whichever command is pending and is back at 0
 * once the lock command's result is settled. A send that fails, or a reply that is missing, ends
 * in Fail with IdCancel.
 */
#include "core/PanelLockDlg.h"

#include "core/ControllerDlg.h"
#include "core/kvd/CommandTable.h"
#include "core/kvd/Settings.h"
#include "platform/MessageBox.h"
#include "resources/PanelLockTemplate.h"

#include <QAbstractButton>
#include <QPushButton>

#include <cstdio>
#include <string>

using platform::IdCancel;
using platform::IdOk;

namespace {

// Period of each step's timer in milliseconds; the reply timers keep firing at this period until
// the link is idle.
constexpr int StepMs = 60;
// With m_retries going 0, 1, 2, a command goes out at most three times: the first send and two
// repeats.
constexpr int MaxRepeats = 2;

// Timer ids only tell the steps apart in OnTimer's switch.
enum : int {
    TimerSendState = 51,
    TimerLockReply = 60,
    TimerStateReply = 61,
};

constexpr char Caption[] = "Panel Operation Lock";

unsigned Id() { return static_cast<unsigned>(g_connectedId); }

} // namespace

// The main dialog is both parent and link, and is dereferenced everywhere without a null check, so
// it must outlive this dialog.
CPanelLockDlg::CPanelLockDlg(CControllerDlg* mainDlg)
    : platform::Dialog(resources::PanelLockTemplate(), mainDlg), m_pMainDlg(mainDlg)
{
}

bool CPanelLockDlg::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    m_busy = 0;
    m_retries = 0;
    m_message[0] = 0;
    m_messageIcon = platform::MbIconExclamation;
    // State 'E' checks the No radio and 'D' checks Yes; any other character leaves both unchecked.
    switch (m_pMainDlg->m_panelLockState[0]) {
    case 'E': m_lockChoice = 0; break;
    case 'D': m_lockChoice = 1; break;
    default: m_lockChoice = -1; break;
    }
    auto* no = Item<QAbstractButton>(resources::IdcPanelLockNo);
    auto* yes = Item<QAbstractButton>(resources::IdcPanelLockYes);
    if (no)
        no->setChecked(m_lockChoice == 0);
    if (yes)
        yes->setChecked(m_lockChoice == 1);
    for (QAbstractButton* radio : {no, yes})
        if (radio)
            connect(radio, &QAbstractButton::clicked, this, [this] { OnLockChoice(); });
    // OK stays disabled until a radio is clicked.
    if (auto* ok = Item<QPushButton>(IdOk))
        ok->setEnabled(false);
    return true;
}

void CPanelLockDlg::OnLockChoice()
{
    // Also when the choice is the state already shown: the unit is asked anyway.
    if (auto* ok = Item<QPushButton>(IdOk))
        ok->setEnabled(true);
}

// Only choice 1 locks; 0 and the unset -1 both give the unlock command, though OnOK always sets 0
// or 1 before any send.
int CPanelLockDlg::LockCommand() const { return m_lockChoice == 1 ? CmdPanelLock : CmdPanelUnlock; }

void CPanelLockDlg::OnOK()
{
    // m_busy is never cleared here, so once a run starts OK and Cancel are ignored and only the
    // steps end the dialog.
    if (m_busy)
        return;
    auto* no = Item<QAbstractButton>(resources::IdcPanelLockNo);
    auto* yes = Item<QAbstractButton>(resources::IdcPanelLockYes);
    // The radios are read again rather than trusting m_lockChoice; with neither checked nothing is
    // sent.
    if (yes && yes->isChecked())
        m_lockChoice = 1;
    else if (no && no->isChecked())
        m_lockChoice = 0;
    else
        return;
    m_busy = 1;
    m_retries = 0;
    m_message[0] = 0;
    SendLockCommand();
}

void CPanelLockDlg::OnCancel()
{
    if (m_busy)
        return;
    // Setting m_busy keeps a second Cancel or OK from acting before the dialog closes.
    m_busy = 1;
    EndDialog(IdCancel);
}

void CPanelLockDlg::SendLockCommand()
{
    // A command that did not go out has no reply; the link's flags would
    // still describe the previous one.
    if (m_pMainDlg->SendCommand(LockCommand()) != 1)
        return Fail();
    SetTimer(TimerLockReply, StepMs);
}

void CPanelLockDlg::Fail()
{
    char text[96];
    // Fail closes with IdCancel, so the main window's lock state and status are left as they were.
    std::snprintf(text, sizeof text, "The lock of panel operation failed.\nKVD-A480 ID = %02u", Id());
    platform::MessageBox(this, text, Caption, platform::MbOk | platform::MbIconExclamation);
    EndDialog(IdCancel);
}

void CPanelLockDlg::OnTimer(int id)
{
    switch (id) {
    case TimerLockReply:
        // Killed before OnLockReply, which may start this same timer again through
        // SendLockCommand.
        if (!m_pMainDlg->IsLinkIdle())
            return;
        KillTimer(id);
        OnLockReply();
        return;
    case TimerSendState:
        KillTimer(id);
        if (m_pMainDlg->SendCommand(CmdGetPanelLock) != 1)
            return Fail();
        SetTimer(TimerStateReply, StepMs);
        return;
    case TimerStateReply:
        if (!m_pMainDlg->IsLinkIdle())
            return;
        KillTimer(id);
        OnStateReply();
        return;
    default:
        return;
    }
}

namespace {

// A reply that does not start with "(": the unit answered, garbled. It
// confirms nothing, so the command is asked again (the link may have cut it
// at its first wrong character, so its length says nothing).
bool GarbledReply(const CControllerDlg& link)
{
    // Garbled means no good reply, at least one character received, and no leading "(".
    return link.m_replyOk != 1 && link.m_replyReceived > 0 && link.m_reply[0] != '(';
}

} // namespace

void CPanelLockDlg::OnLockReply()
{
    CControllerDlg& link = *m_pMainDlg;
    const bool garbled = GarbledReply(link);
    // No good reply and nothing garbled received: there is nothing to judge or repeat.
    if (link.m_replyOk != 1 && !garbled)
        return Fail();
    // A garbled reply gets code -1, so it reaches the repeat branch; a first garbled reply with
    // m_retries at 0 resends with m_retries 1.
    const int code = garbled ? -1 : link.CheckReply(LockCommand());
    std::string errorText;
    if (code == 0) {
        m_retries = 0;
        if (m_lockChoice == 1)
            std::snprintf(m_message, sizeof m_message, "Panel operation was locked.\nKVD-A480 ID = %02u", Id());
        else
            std::snprintf(m_message, sizeof m_message,
                          "The lock of panel operation was canceled.\nKVD-A480 ID = %u", Id());
        m_messageIcon = platform::MbIconInformation;
    } else if (code > 0 && link.GetErrorText(code, errorText) == 1) {
        m_retries = 0;
        std::snprintf(m_message, sizeof m_message, "%s\nKVD-A480 ID = %02u", errorText.c_str(), Id());
        m_messageIcon = platform::MbIconExclamation;
    } else if (m_retries >= MaxRepeats) {
        m_retries = 0;
        std::snprintf(m_message, sizeof m_message, "Non Err Code.\nKVD-A480 ID = %02u", Id());
        m_messageIcon = platform::MbIconExclamation;
    } else {
        ++m_retries;
        SendLockCommand();
        return;
    }
    // The state is read whatever the lock command's result was.
    SetTimer(TimerSendState, StepMs);
}

void CPanelLockDlg::OnStateReply()
{
    CControllerDlg& link = *m_pMainDlg;
    if (link.m_replyOk != 1 && !GarbledReply(link))
        return Fail();
    // The state character must be there: a reply cut short stores nothing.
    if (link.m_replyOk == 1 && link.CheckReply(CmdGetPanelLock) == 0 && link.m_replyReceived >= 5) {
        // The fifth reply character is kept as the state, terminated, for OnInitDialog's next run
        // and for the status refresh below.
        link.m_panelLockState[0] = link.m_reply[4];
        link.m_panelLockState[1] = 0;
        platform::MessageBox(this, m_message, Caption, platform::MbOk | m_messageIcon);
        link.UpdateStatusDisplay();
        EndDialog(IdOk);
        return;
    }
    // K also goes out at most three times; after that Fail closes, and the lock command's message
    // is never shown.
    if (m_retries >= MaxRepeats)
        return Fail();
    ++m_retries;
    SetTimer(TimerSendState, StepMs);
}

// The dialog's result is not used; OnStateReply has already updated the main window.
void RunPanelLock(CControllerDlg& mainDlg)
{
    CPanelLockDlg dlg(&mainDlg);
    dlg.DoModal();
}
