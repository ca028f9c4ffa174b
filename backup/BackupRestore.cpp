// Restore (all): the PC side written back to the connected unit.
//
// Programs 00 to 50 go one at a time: program 01 only gets its recall lock,
// a program the PC side lacks may be deleted on the unit (asked once), a
// protected program on the unit is overwritten, skipped or ends the run as
// the user answers, every other program is uploaded. Each program handled is
// read back into the device list. Then the device information, the panel
// lock, a recall of the program the current data came from and the current
// data itself. Every step is a 60 ms timer; a reply step acts once the link
// is idle.
#include "backup/BackupToolDlg.h"

#include "backup/BackupToolDialogs.h"
#include "backup/BackupToolTemplates.h"
#include "core/kvd/ProgramDataText.h"
#include "core/kvd/Settings.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"

#include <QListWidget>

#include <cstdio>
#include <cstring>

using namespace platform;
using namespace butool;

namespace {

constexpr char UploadFailed[] = "Program upload Err!";
constexpr char ProtectOffFailed[] = "Program Protection Off Err!";
constexpr char DeleteFailed[] = "Program Delete Err!";
constexpr char DeviceInfoFailed[] = "Device Information Err!";
constexpr char PanelLockFailed[] = "Panel Lock Err!";
constexpr char RecallFailed[] = "Program recall Err!";

FrameArgs ProgramCodeArgs(int n)
{
    FrameArgs args;
    args.code = ProgramNumberArgs(n).programNo;
    return args;
}

bool IsUsed(const ProgramInfo& entry) { return entry.notUsed != 255; }
bool IsProtectedAndUsed(const ProgramInfo& entry) { return IsUsed(entry) && entry.overwriteEnable == 0; }

// The PC side holds program n when its entry is in use and its text can be
// sent; a text that cannot is treated as no program at all.
bool PcHolds(const CBackupToolDlg& dlg, int n)
{
    return n >= 0 && n < ProgramTableSize && IsUsed(g_fileProgramInfo[n])
           && !ProgramUploadPayload(dlg.m_programDataText[static_cast<std::size_t>(n)]).empty();
}

} // namespace

void CBackupToolDlg::OnRestoreAll()
{
    if (g_connectedId == 0 || m_fileLoaded != 1 || SequenceRunning())
        return;
    if (MessageBox(this, "It will take a few minutes to download all program data.", std::string(),
                   MbOkCancel | MbIconInformation | MbDefButton2)
        != IdOk)
        return;
    CollectFileSelection(true);
    if (QListWidget* list = DeviceList())
        list->clear();
    StartRestore();
}

void CBackupToolDlg::SetRestoreControls(bool running)
{
    if (QListWidget* list = DeviceList())
        list->setEnabled(!running);
    const bool usable = !running && g_connectedId != 0;
    EnableBackupButtons(usable);
    EnableRestoreButtons(usable && m_fileLoaded == 1);
}

void CBackupToolDlg::StartRestore()
{
    if (m_selection[0] < 0 || !BeginSequence())
        return;
    SetRestoreControls(true);
    m_overwriteDecision = OverwriteUndecided;
    m_deleteAnswer = DeleteNotAsked;
    m_restorePos = 0;
    m_deviceInfoRestored = 0;
    m_panelLockRestored = 0;
    m_recallDone = 0;
    m_currentUploaded = 0;
    m_deleteProtectRetried = 0;
    m_programCursor = m_selection[0];
    m_serialPort.PurgeReceive();
    SetTimer(TimerRestoreDecide, SequenceStepMs);
}

void CBackupToolDlg::StopRestore(const std::string& message)
{
    // The lines not handled yet show the unit as last known: a program
    // the run never reached is still there.
    if (QListWidget* list = DeviceList())
        for (int line = list->count(); line < ProgramTableSize; ++line)
            ShowProgramLine(line);
    EndSequence();
    SetRestoreControls(false);
    if (QListWidget* list = FileList())
        list->clearSelection();
    if (!message.empty())
        MessageBox(this, message, std::string(), MbOk | MbIconExclamation);
}

std::string CBackupToolDlg::ProgramErrorText(int index, int n) const
{
    std::string text;
    GetErrorText(CheckReply(index), text);
    return WithProgramNo(text, n);
}

void CBackupToolDlg::NextRestoreProgram()
{
    const int handled = m_programCursor;
    ++m_restorePos;
    m_programCursor = m_restorePos < ProgramTableSize && m_selection[m_restorePos] >= 0 ? m_selection[m_restorePos]
                                                                                        : ProgramTableSize;
    m_deleteProtectRetried = 0;
    RefreshRestoredProgram(handled);
}

void CBackupToolDlg::RefreshRestoredProgram(int n)
{
    m_refreshProgram = n;
    SendStep(CmdGetProgramInfo, ProgramNumberArgs(n), TimerRefreshReply);
}

void CBackupToolDlg::WriteRestoreProgram(int n)
{
    FrameArgs args = ProgramNumberArgs(n);
    args.data = ProgramUploadPayload(m_programDataText[static_cast<std::size_t>(n)]);
    SendStep(CmdSetProgramData, std::move(args), TimerRestoreWriteReply);
}

void CBackupToolDlg::ProtectOffRestoreProgram(int n, int replyTimer)
{
    SendStep(CmdProtectOff, ProgramCodeArgs(n), replyTimer);
}

void CBackupToolDlg::RestoreRecallLock(int n)
{
    const int index = g_fileProgramInfo[n].recallLock != 0 ? CmdRecallLockOn : CmdRecallLockOff;
    SendStep(index, ProgramCodeArgs(n), TimerRestoreRecallLockReply);
}

bool CBackupToolDlg::StepRestore(int id)
{
    const int n = m_programCursor;
    switch (id) {
    case TimerRestoreDecide:
        KillTimer(id);
        if (n >= ProgramTableSize || n < 0) {
            RestoreDeviceInfo();
            return true;
        }
        if (n == 1) {
            // Program 01 is the unit's own: only its recall lock is set,
            // and only from a PC side that holds it.
            if (PcHolds(*this, 1))
                RestoreRecallLock(1);
            else
                NextRestoreProgram();
            return true;
        }
        if (!PcHolds(*this, n)) {
            if (m_deleteAnswer == DeleteNotAsked && n != 0 && IsUsed(g_deviceProgramInfo[n])) {
                EndWaitCursor();
                const int answer = MessageBox(this, "Data is not used.\nThis data Dalete OK?", std::string(),
                                              MbOkCancel | MbIconQuestion | MbDefButton2);
                BeginWaitCursor();
                m_deleteAnswer = answer == IdOk ? DeleteYes : DeleteNo;
            }
            if (m_deleteAnswer == DeleteYes && n != 0)
                SetTimer(TimerDeleteDecide, SequenceStepMs);
            else
                NextRestoreProgram();
            return true;
        }
        // The current program is no memory slot: it is written whatever
        // protection it was recalled with.
        if (n != 0 && IsProtectedAndUsed(g_deviceProgramInfo[n])) {
            if (m_overwriteDecision != OverwriteAll) {
                EndWaitCursor();
                COverwriteDlg dlg(g_pDialogOwner);
                dlg.m_programNo = n;
                const char* name = g_deviceProgramInfo[n].name;
                dlg.m_programName.assign(name, strnlen(name, sizeof g_deviceProgramInfo[n].name));
                if (dlg.DoModal() != IdOk)
                    m_overwriteDecision = OverwriteCancel;
                BeginWaitCursor();
            }
            switch (m_overwriteDecision) {
            case OverwriteSkip:
                NextRestoreProgram();
                return true;
            case OverwriteOne:
            case OverwriteAll:
                SetTimer(TimerRestoreProtectOff, SequenceStepMs);
                return true;
            default:
                StopRestore(std::string());
                return true;
            }
        }
        WriteRestoreProgram(n);
        return true;

    case TimerRestoreProtectOff:
        KillTimer(id);
        ProtectOffRestoreProgram(n, TimerRestoreProtectOffReply);
        return true;

    case TimerRestoreWriteUnprotected:
        KillTimer(id);
        if (n >= ProgramTableSize)
            RestoreDeviceInfo();
        else
            WriteRestoreProgram(n);
        return true;

    case TimerRestoreWriteReply:
        if (!ReplyStepDue(id))
            return true;
        if (ReplyAccepted(CmdSetProgramData))
            NextRestoreProgram();
        else
            StopRestore(m_replyOk == 1 ? ProgramErrorText(CmdSetProgramData, n) : WithProgramNo(UploadFailed, n));
        return true;

    case TimerRestoreProtectOffReply:
        if (!ReplyStepDue(id))
            return true;
        if (ReplyAccepted(CmdProtectOff))
            SetTimer(TimerRestoreWriteUnprotected, SequenceStepMs);
        else
            StopRestore(m_replyOk == 1 ? ProgramErrorText(CmdProtectOff, n) : std::string(ProtectOffFailed));
        return true;

    case TimerRestoreRecallLockReply:
        if (!ReplyStepDue(id))
            return true;
        // One echo, "(" ID "L", answers both lock commands.
        if (ReplyAccepted(CmdRecallLockOff))
            NextRestoreProgram();
        else
            StopRestore(WithProgramNo("Recall lock failed", n));
        return true;

    case TimerRefreshReply:
        if (!ReplyStepDue(id))
            return true;
        if (!TakeProgramInfoReply(m_refreshProgram)) {
            // As in the list read: a unit that does not answer is gone.
            MessageBox(this, ProgramReadFailedText(CmdGetProgramInfo, m_refreshProgram), std::string(),
                       MbOk | MbIconExclamation);
            EndSequence();
            LoseConnection();
            return true;
        }
        ShowProgramLine(m_refreshProgram);
        SetTimer(TimerRestoreDecide, SequenceStepMs);
        return true;

    case TimerDeviceInfoReply:
        if (!ReplyStepDue(id))
            return true;
        m_deviceInfoRestored = ReplyAccepted(CmdSetDeviceInfo) ? 1 : 0;
        if (m_deviceInfoRestored == 1) {
            const std::string text = DeviceInfoUploadText(m_fileDeviceInfo);
            std::memset(m_deviceInfo, 0, sizeof m_deviceInfo);
            std::memcpy(m_deviceInfo, text.data(), text.size());
        }
        RestorePanelLock();
        return true;

    case TimerPanelLockReply:
        if (!ReplyStepDue(id))
            return true;
        m_panelLockRestored = ReplyAccepted(g_filePanelLock[0] == 'E' ? CmdPanelUnlock : CmdPanelLock) ? 1 : 0;
        if (m_panelLockRestored == 1)
            std::memcpy(g_devicePanelLock, g_filePanelLock, sizeof g_devicePanelLock);
        ShowDeviceStatus();
        if (m_panelLockRestored == 1)
            RecallCurrentProgram();
        else
            FinishRestore();
        return true;

    case TimerRecallReply:
        if (!ReplyStepDue(id))
            return true;
        m_recallDone = ReplyAccepted(CmdRecall) ? 1 : 0;
        UploadCurrentData();
        return true;

    case TimerUploadCurrentReply:
        if (!ReplyStepDue(id))
            return true;
        m_currentUploaded = ReplyAccepted(CmdSetProgramData) ? 1 : 0;
        FinishRestore();
        return true;

    default:
        return false;
    }
}

bool CBackupToolDlg::StepDeleteProgram(int id)
{
    const int n = m_programCursor;
    switch (id) {
    case TimerDeleteDecide:
        KillTimer(id);
        if (!IsUsed(g_deviceProgramInfo[n])) {
            NextRestoreProgram();
        } else if (IsProtectedAndUsed(g_deviceProgramInfo[n])) {
            // No overwrite question here: the user chose to delete.
            ProtectOffRestoreProgram(n, TimerDeleteProtectOffReply);
        } else {
            SendStep(CmdDelete, ProgramNumberArgs(n), TimerDeleteReply);
        }
        return true;

    case TimerDeleteProtectOffReply:
        if (!ReplyStepDue(id))
            return true;
        if (ReplyAccepted(CmdProtectOff)) {
            SetTimer(TimerDeleteSend, SequenceStepMs);
        } else if (m_replyOk == 1) {
            StopRestore(ProgramErrorText(CmdProtectOff, n));
        } else if (m_deleteProtectRetried == 0) {
            // Once more, from what the unit now says about the program.
            m_deleteProtectRetried = 1;
            RefreshRestoredProgram(n);
        } else {
            StopRestore(ProtectOffFailed);
        }
        return true;

    case TimerDeleteSend:
        KillTimer(id);
        SendStep(CmdDelete, ProgramNumberArgs(n), TimerDeleteReply);
        return true;

    case TimerDeleteReply:
        if (!ReplyStepDue(id))
            return true;
        // A program the unit kept is never reported as restored.
        if (ReplyAccepted(CmdDelete))
            NextRestoreProgram();
        else
            StopRestore(m_replyOk == 1 ? ProgramErrorText(CmdDelete, n) : WithProgramNo(DeleteFailed, n));
        return true;

    default:
        return false;
    }
}

void CBackupToolDlg::RestoreDeviceInfo()
{
    m_restorePos = 0;
    if (QListWidget* list = FileList())
        list->clearSelection();
    m_serialPort.PurgeReceive();
    if (m_fileDeviceInfo.empty()) {
        // Nothing to give the unit: its own information stays.
        m_deviceInfoRestored = 1;
        RestorePanelLock();
        return;
    }
    FrameArgs args;
    args.text = DeviceInfoUploadText(m_fileDeviceInfo);
    SendStep(CmdSetDeviceInfo, std::move(args), TimerDeviceInfoReply);
}

void CBackupToolDlg::RestorePanelLock()
{
    if (g_filePanelLock[0] == 0) {
        m_panelLockRestored = 1;
        ShowDeviceStatus();
        RecallCurrentProgram();
        return;
    }
    SendStep(g_filePanelLock[0] == 'E' ? CmdPanelUnlock : CmdPanelLock, FrameArgs{}, TimerPanelLockReply);
}

void CBackupToolDlg::RecallCurrentProgram()
{
    const std::string& current = m_programDataText[0];
    if (ProgramUploadPayload(current).empty()) {
        // No current data on the PC side: neither recall nor upload.
        m_recallDone = 1;
        m_currentUploaded = 1;
        FinishRestore();
        return;
    }
    // The program the current data came from, when the PC side has it.
    ProgramInfo source{};
    m_recallProgram = DecodeProgramInfoText(current.data(), ProgramInfoTextLength, source) ? source.programNo : -1;
    if (m_recallProgram < 1 || !PcHolds(*this, m_recallProgram)) {
        m_recallDone = 1;
        UploadCurrentData();
        return;
    }
    m_serialPort.PurgeReceive();
    SendStep(CmdRecall, ProgramNumberArgs(m_recallProgram), TimerRecallReply);
}

void CBackupToolDlg::UploadCurrentData()
{
    m_serialPort.PurgeReceive();
    FrameArgs args = ProgramNumberArgs(0);
    args.data = ProgramUploadPayload(m_programDataText[0]);
    SendStep(CmdSetProgramData, std::move(args), TimerUploadCurrentReply);
}

void CBackupToolDlg::FinishRestore()
{
    std::string failed;
    auto note = [&failed](const std::string& text) { failed += (failed.empty() ? "" : "\n\n") + text; };
    if (m_deviceInfoRestored != 1)
        note(DeviceInfoFailed);
    if (m_panelLockRestored != 1)
        note(PanelLockFailed);
    if (m_panelLockRestored == 1 && m_recallDone != 1)
        note(WithProgramNo(RecallFailed, m_recallProgram));
    if (m_panelLockRestored == 1 && m_currentUploaded != 1)
        note(WithProgramNo(UploadFailed, 0));
    if (!failed.empty()) {
        StopRestore(failed);
        return;
    }
    EndSequence();
    SetRestoreControls(false);
    MessageBox(this, "Restoring Completed.", std::string(), MbOk | MbIconInformation);
}
