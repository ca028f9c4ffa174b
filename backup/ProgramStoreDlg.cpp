#include "backup/ProgramStoreDlg.h"

#include "backup/BackupToolDlg.h"
#include "backup/BackupToolTemplates.h"
#include "backup/kvd/BackupFile.h"
#include "backup/kvd/BackupTables.h"
#include "core/kvd/CommandTable.h"
#include "core/kvd/ProgramDataText.h"
#include "core/kvd/Settings.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"

#include <QListWidget>
#include <QSignalBlocker>

#include <cstdio>
#include <cstring>
#include <string>

using platform::IdCancel;
using platform::IdOk;

namespace butool {

namespace {

constexpr int StepMs = 60;

enum : int {
    TimerStoreReply = 100,
    TimerPreviewReply = 101,
};

constexpr char StoreFailed[] = "Program store Err!";

// A field without terminator, up to its first NUL.
std::string FieldText(const char* field, std::size_t width)
{
    const void* nul = std::memchr(field, 0, width);
    return std::string(field, nul ? static_cast<const char*>(nul) - field : width);
}

bool ValidSource() { return g_storeSourceIndex >= 0 && g_storeSourceIndex < ProgramTableSize; }

} // namespace

CProgramStoreDlg::CProgramStoreDlg(CBackupToolDlg* mainDlg)
    : platform::Dialog(ProgramStoreTemplate(), mainDlg), m_pMainDlg(mainDlg)
{
}

bool CProgramStoreDlg::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    m_busy = 0;
    m_targetUsed = 0;
    m_targetNo = 0;
    m_storedNo = 0;
    if (!ValidSource()) {
        EndDialog(IdCancel);
        return true;
    }
    const ProgramInfo& source = g_fileProgramInfo[g_storeSourceIndex];
    char text[16];
    std::snprintf(text, sizeof text, "%02d", source.programNo);
    SetDlgItemText(IdcStoreOriginalNo, text);
    SetDlgItemText(IdcStoreSourceName, FieldText(source.name, sizeof source.name));
    SetDlgItemText(IdcStoreSourceInfo, FieldText(source.info, sizeof source.info));
    for (int id : {IdcStoreOriginalNo, IdcStoreSourceInfo, IdcStoreSourceName, IdcStoreTargetName,
                   IdcStoreTargetInfo})
        if (QWidget* edit = GetDlgItem(id))
            edit->setEnabled(false);

    auto* list = Item<QListWidget>(IdcStoreSelect);
    platform::AddString(list, "New");
    for (int n = 1; n <= 50; ++n) {
        std::snprintf(text, sizeof text, "%02d", n);
        platform::AddString(list, text);
    }
    // A number the device cannot have preselects New.
    const int preselected = source.programNo <= 50 ? source.programNo : 0;
    {
        const QSignalBlocker quiet(list);
        list->setCurrentRow(preselected);
    }
    connect(list, &QListWidget::currentRowChanged, this, [this] { OnSelchangeProgramSelect(); });
    SelectTarget(preselected);
    return true;
}

void CProgramStoreDlg::OnSelchangeProgramSelect()
{
    auto* list = Item<QListWidget>(IdcStoreSelect);
    if (!list || list->currentRow() < 0 || !m_choice.Choose(list->currentRow()) || m_busy)
        return;
    SelectTarget(list->currentRow());
}

void CProgramStoreDlg::SelectTarget(int n)
{
    m_targetNo = n;
    if (n == 0) {
        ShowTarget("..........", "....................");
        m_targetUsed = 0;
        m_busy = 0;
        return;
    }
    // Busy until the preview has its answer: Store Exec then knows whether
    // to ask before replacing.
    m_busy = 1;
    if (m_pMainDlg->SendCommand(CmdGetProgramInfo, ProgramNumberArgs(n)) != 1) {
        ShowTarget("", "");
        m_targetUsed = -1;
        m_busy = 0;
        return;
    }
    m_choice.PreviewSent();
    SetTimer(TimerPreviewReply, StepMs);
}

void CProgramStoreDlg::ShowTarget(const char* name, const char* info)
{
    SetDlgItemText(IdcStoreTargetName, name);
    SetDlgItemText(IdcStoreTargetInfo, info);
}

void CProgramStoreDlg::OnPreviewReply()
{
    CBackupToolDlg& link = *m_pMainDlg;
    // Only the slot's own reply or its unit's word that the slot is empty
    // answers; anything else leaves the slot unknown, which counts as used,
    // so storing there still asks.
    const ProgramReplyKind kind = link.TakeProgramReply(CmdGetProgramInfo, g_deviceProgramInfo[m_targetNo]);
    if (kind == ProgramReplyKind::Program) {
        const ProgramInfo& target = g_deviceProgramInfo[m_targetNo];
        SetDlgItemText(IdcStoreTargetName, FieldText(target.name, sizeof target.name));
        SetDlgItemText(IdcStoreTargetInfo, FieldText(target.info, sizeof target.info));
        m_targetUsed = -1;
    } else if (kind == ProgramReplyKind::NotUsed) {
        ShowTarget("Not Used", "Not Used");
        m_targetUsed = 0;
    } else {
        ShowTarget("", "");
        m_targetUsed = -1;
    }
    // A line chosen while this preview was out is the target now.
    if (const int next = m_choice.Answered(m_targetNo); next >= 0) {
        SelectTarget(next);
        return;
    }
    m_busy = 0;
    if (QWidget* ok = GetDlgItem(IdOk))
        ok->setFocus();
}

void CProgramStoreDlg::OnOK()
{
    if (m_busy)
        return;
    if (g_connectedId == 0) {
        EndDialog(IdOk);
        return;
    }
    // New writes with number 000, over the unit's current program: that
    // is replaced as well.
    if ((m_targetUsed != 0 || m_targetNo == 0)
        && platform::MessageBox(this, "Replace existing KVD-A480 ProgramData ?", std::string(),
                                platform::MbOkCancel | platform::MbIconQuestion)
               != IdOk)
        return;
    const std::string& text = m_pMainDlg->m_programDataText[static_cast<std::size_t>(g_storeSourceIndex)];
    m_busy = 1;
    // The dialog closes after the store: its line stays the one written.
    if (QWidget* list = GetDlgItem(IdcStoreSelect))
        list->setEnabled(false);
    FrameArgs args = ProgramNumberArgs(m_targetNo);
    // The payload: the text from the recall-lock field on. The link sends
    // it frame-safe whatever the file held.
    args.data = ProgramUploadPayload(text);
    if (args.data.empty() || m_pMainDlg->SendCommand(CmdSetProgramData, std::move(args)) != 1) {
        platform::MessageBox(this, StoreFailed, std::string(), platform::MbOk | platform::MbIconExclamation);
        Finish();
        return;
    }
    SetTimer(TimerStoreReply, StepMs);
}

void CProgramStoreDlg::OnStoreReply()
{
    CBackupToolDlg& link = *m_pMainDlg;
    char message[160];
    // The slot written is the one the P frame named: what the echo carries
    // after "(" ID "P" is no number the tool can rely on.
    if (link.ReplyAccepted(CmdSetProgramData)) {
        m_storedNo = m_targetNo;
        ProgramInfo& current = g_deviceProgramInfo[0];
        current.programNo = static_cast<std::uint8_t>(m_storedNo);
        current.recallLock = 0;
        current.overwriteEnable = 255;
        std::snprintf(message, sizeof message, "Program store OK!\nProgramNo = %02d", m_storedNo);
        platform::MessageBox(this, message, std::string(), platform::MbOk | platform::MbIconInformation);
    } else if (link.m_replyOk == 1) {
        // Answered but not taken: the device's text for its code, else
        // "Non Err Code." (a wrong echo, an unknown code).
        std::string errorText;
        link.GetErrorText(link.CheckReply(CmdSetProgramData), errorText);
        std::snprintf(message, sizeof message, "%s\nProgramNo = %02d", errorText.c_str(), m_targetNo);
        platform::MessageBox(this, message, std::string(), platform::MbOk | platform::MbIconExclamation);
    } else {
        platform::MessageBox(this, StoreFailed, std::string(), platform::MbOk | platform::MbIconExclamation);
    }
    Finish();
}

void CProgramStoreDlg::Finish()
{
    m_busy = 0;
    m_pMainDlg->m_storedProgramNo = m_targetNo;
    EndDialog(IdCancel);
}

void CProgramStoreDlg::OnCancel()
{
    if (m_busy)
        return;
    EndDialog(IdCancel);
}

void CProgramStoreDlg::OnTimer(int id)
{
    if (id != TimerPreviewReply && id != TimerStoreReply)
        return;
    if (!m_pMainDlg->IsLinkIdle())
        return;
    KillTimer(id);
    if (id == TimerPreviewReply)
        OnPreviewReply();
    else
        OnStoreReply();
}

} // namespace butool
