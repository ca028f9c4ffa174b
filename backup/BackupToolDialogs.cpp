/*
 * Implements the tool's own dialogs around the main window's device link. Connect reuses the
 * shared base and supplies only its refusal text and how the panel-lock state is stored.
 * Disconnect sends the bye command on a timer step, waits for the link to go idle, and then closes
 * the port and clears the connected ID whatever the reply was. Over Write information writes the
 * user's choice into the main window's m_overwriteDecision, which the Restore sequence reads after
 * the dialog closes. Program Information Edit changes one entry of g_fileProgramInfo in place, and
 * filters the name as it is typed.
 */
#include "backup/BackupToolDialogs.h"

#include "backup/BackupToolDlg.h"
#include "backup/BackupToolTemplates.h"
#include "backup/kvd/BackupTables.h"
#include "core/kvd/CommandTable.h"
#include "core/kvd/Settings.h"
#include "core/link/TextFilter.h"
#include "platform/Latin1.h"
#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>

using platform::IdCancel;
using platform::IdOk;

namespace butool {

namespace {

// Period of Disconnect's timers; a timer fires again every 60 ms until it is killed.
constexpr int StepMs = 60;

// Connect's reply steps.
enum : int {
    // These IDs go to the base constructor. Disconnect reuses 100 and 101 with other meanings,
    // which works because each dialog has its own timers.
    TimerHelloReply = 100,
    TimerInfoReply = 101,
    TimerLockReply = 102,
};

// Disconnect.
enum : int {
    // Fires repeatedly until the link is idle, and only then reads the reply.
    TimerByeReply = 100,
    TimerSendBye = 101,
};

} // namespace

// ---------------------------------------------------------------- Connect

CConnectDlg::CConnectDlg(CBackupToolDlg* mainDlg)
    : CConnectDlgBase(ConnectTemplate(), mainDlg, mainDlg, {TimerHelloReply, TimerInfoReply, TimerLockReply}),
      m_pMainDlg(mainDlg)
{
}

const char* CConnectDlg::RefusedInfoText() const { return "Error Code KVD-A480(ID=%u)"; }

void CConnectDlg::TakePanelLockState(char state)
{
    // Only a state the unit can have is one; anything else leaves none.
    g_devicePanelLock[0] = state == 'E' || state == 'D' ? state : 0;
    // Index 1 is zeroed so the state reads as a string of at most one character; index 0 is either
    // 'E', 'D' or 0.
    g_devicePanelLock[1] = 0;
}

// ---------------------------------------------------------------- Disconnect

CDisconnectDlg::CDisconnectDlg(CBackupToolDlg* mainDlg)
    : platform::Dialog(DisconnectTemplate(), mainDlg), m_pMainDlg(mainDlg)
{
}

void CDisconnectDlg::OnOK()
{
    if (m_busy)
        return;
    // Set before the timer starts, so a second OK, or a Cancel, while the bye is pending does
    // nothing.
    m_busy = 1;
    SetTimer(TimerSendBye, StepMs);
}

void CDisconnectDlg::OnCancel()
{
    if (m_busy)
        return;
    m_busy = 1;
    // Leaves without sending anything, so the connection stays open and the main window puts its
    // Disconnect button back.
    EndDialog(IdCancel);
}

// The port is closed and g_connectedId cleared on both outcomes, and the dialog always ends with
// IdOk, so the caller treats the unit as disconnected even when the bye got no accepted reply.
void CDisconnectDlg::Finish(bool completed)
{
    m_pMainDlg->ClosePort();
    g_connectedId = 0;
    if (!completed)
        platform::MessageBox(this, "Disconnect Not Completed", std::string(),
                             platform::MbOk | platform::MbIconExclamation);
    EndDialog(IdOk);
}

void CDisconnectDlg::OnTimer(int id)
{
    CBackupToolDlg& link = *m_pMainDlg;
    switch (id) {
    case TimerSendBye:
        KillTimer(id);
        // Anything other than 1 means the frame was not sent, so there is no reply to wait for.
        if (link.SendCommand(CmdBye) != 1)
            return Finish(false);
        SetTimer(TimerByeReply, StepMs);
        return;
    case TimerByeReply:
        // The timer keeps running while the link is busy; this step is reached again 60 ms later.
        if (!link.IsLinkIdle())
            return;
        KillTimer(id);
        // Completed only when the reply is the accepted answer to the bye command.
        Finish(link.ReplyAccepted(CmdBye));
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------------- About

CAboutDlg::CAboutDlg(QWidget* parent) : platform::Dialog(AboutTemplate(), parent) {}

// ---------------------------------------------------------------- Over Write information

COverwriteDlg::COverwriteDlg(CBackupToolDlg* mainDlg)
    : platform::Dialog(OverwriteTemplate(), mainDlg), m_pMainDlg(mainDlg)
{
}

bool COverwriteDlg::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    char text[48];
    // %02d pads the number, so program 5 shows as [ 05 ]; 48 bytes holds the whole line.
    std::snprintf(text, sizeof text, "Overwrite data No.      [ %02d ]", m_programNo);
    SetDlgItemText(IdcOverwriteNo, text);
    SetDlgItemText(IdcOverwriteName, "Overwrite data Name [ " + m_programName + " ]");
    // OK and Cancel arrive through OnOK and OnCancel, but the All and Skip buttons need their own
    // connections.
    if (auto* all = Item<QAbstractButton>(IdcOverwriteAll))
        connect(all, &QAbstractButton::clicked, this, [this] { OnOverwriteAll(); });
    if (auto* skip = Item<QAbstractButton>(IdcSkip))
        connect(skip, &QAbstractButton::clicked, this, [this] { OnSkip(); });
    return true;
}

void COverwriteDlg::OnOK()
{
    // Restore sees IdOk and takes protection off this one program; the next protected program asks
    // again.
    m_pMainDlg->m_overwriteDecision = OverwriteOne;
    EndDialog(IdOk);
}

void COverwriteDlg::OnOverwriteAll()
{
    // With OverwriteAll, Restore shows no further dialog for the rest of the run.
    m_pMainDlg->m_overwriteDecision = OverwriteAll;
    EndDialog(IdOk);
}

void COverwriteDlg::OnSkip()
{
    m_pMainDlg->m_overwriteDecision = OverwriteSkip;
    // Ends with IdOk so that Restore acts on the decision instead of treating the close as a
    // cancel.
    EndDialog(IdOk);
}

void COverwriteDlg::OnCancel()
{
    m_pMainDlg->m_overwriteDecision = OverwriteCancel;
    // Restore stops the whole run on this value, and on any result other than IdOk.
    EndDialog(IdCancel);
}

// ---------------------------------------------------------------- Program Information Edit

CProgramInfoEditDlg::CProgramInfoEditDlg(CBackupToolDlg* mainDlg)
    : platform::Dialog(ProgramInfoEditTemplate(), mainDlg), m_pMainDlg(mainDlg)
{
}

bool CProgramInfoEditDlg::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    // A program number outside the table closes the dialog at once, before anything is indexed.
    if (m_programNo < 0 || m_programNo >= ProgramTableSize) {
        EndDialog(IdCancel);
        return true;
    }
    const ProgramInfo& entry = g_fileProgramInfo[m_programNo];
    // A nonzero recall lock selects Set. Protection is the inverse of overwriteEnable: 0 means
    // protected.
    m_recallLockRadio = entry.recallLock != 0 ? 1 : 0;
    m_protectionRadio = entry.overwriteEnable == 0 ? 1 : 0;
    Item<QAbstractButton>(m_recallLockRadio ? IdcRecallLockSet : IdcRecallLockClear)->setChecked(true);
    Item<QAbstractButton>(m_protectionRadio ? IdcProtectionSet : IdcProtectionClear)->setChecked(true);

    m_nameEdit = Item<QLineEdit>(IdcEditName);
    connect(m_nameEdit, &QLineEdit::textChanged, this, [this] { OnChangeProgramName(); });
    // Shown as it will be kept: the name goes to the device inside a frame.
    const char* name = entry.name;
    // Only the characters before the first NUL, and at most 21, are shown.
    m_nameEdit->setText(platform::FromLatin1(std::string(name, std::find(name, name + NameLength, '\0'))));
    // Program 01 keeps its name and protection.
    if (m_programNo == 1) {
        m_nameEdit->setEnabled(false);
        Item<QWidget>(IdcProtectionSet)->setEnabled(false);
        Item<QWidget>(IdcProtectionClear)->setEnabled(false);
    }
    return true;
}

void CProgramInfoEditDlg::OnChangeProgramName()
{
    // setText below raises textChanged again; m_filtering ends that nested call at once.
    if (m_filtering || !m_nameEdit)
        return;
    const QString text = m_nameEdit->text();
    int caret = m_nameEdit->cursorPosition();
    QString kept = FilterTypedText(text, caret);
    // Anything typed past 21 characters is cut off.
    if (kept.size() > NameLength)
        kept.truncate(NameLength);
    if (kept == text)
        return;
    m_filtering = true;
    m_nameEdit->setText(kept);
    // Keeps the caret inside the new text, so a caret at 22 after a cut to 21 characters lands at
    // 21.
    m_nameEdit->setCursorPosition(std::clamp(caret, 0, static_cast<int>(kept.size())));
    m_filtering = false;
}

void CProgramInfoEditDlg::OnOK()
{
    ProgramInfo& entry = g_fileProgramInfo[m_programNo];
    m_recallLockRadio = Item<QAbstractButton>(IdcRecallLockSet)->isChecked() ? 1 : 0;
    m_protectionRadio = Item<QAbstractButton>(IdcProtectionSet)->isChecked() ? 1 : 0;
    // Stored as 255 for Set and 0 for Clear, the values read back in OnInitDialog.
    entry.recallLock = m_recallLockRadio ? 255 : 0;
    if (m_programNo != 1) {
        // Protected is stored as overwriteEnable 0, unprotected as 255.
        entry.overwriteEnable = m_protectionRadio ? 0 : 255;
        int caret = 0;
        std::string name = platform::ToLatin1(FilterTypedText(m_nameEdit->text(), caret));
        // The name always fills 21 characters: "ABC" becomes ABC followed by 18 dots, and a longer
        // name is cut.
        name.resize(NameLength, '.');
        std::memcpy(entry.name, name.data(), NameLength);
    }
    EndDialog(IdOk);
}

void CProgramInfoEditDlg::OnCancel() { EndDialog(IdCancel); }

} // namespace butool
