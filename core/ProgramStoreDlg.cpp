#include "core/ProgramStoreDlg.h"

#include "core/ControllerDlg.h"
#include "core/kvd/CommandTable.h"
#include "core/kvd/ProgramRecord.h"
#include "core/kvd/Settings.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "resources/ProgramStoreTemplate.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <cstdio>
#include <cstring>
#include <string>

using platform::IdCancel;
using platform::IdOk;
using namespace resources;

namespace {

constexpr int StepMs = 60;

enum : int {
    TimerStoreReply = 60,
    TimerPreviewReply = 61,
    TimerLevelOffReply = 69,
};

constexpr char Caption[] = "Program Store";
constexpr char StoreFailed[] = "Program store Err!";

// A field without terminator, up to its first NUL.
std::string FieldText(const char* field, std::size_t width)
{
    const void* nul = std::memchr(field, 0, width);
    return std::string(field, nul ? static_cast<const char*>(nul) - field : width);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

CProgramStoreDlg::CProgramStoreDlg(CControllerDlg* mainDlg)
    : platform::Dialog(resources::ProgramStoreTemplate(), mainDlg), m_pMainDlg(mainDlg)
{
}

bool CProgramStoreDlg::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    m_targetUsed = 0;
    m_targetNo = 0;
    m_storedNo = 0;
    // Busy until the first preview has its answer: Exit now would send the
    // level restart behind the level stop.
    m_busy = 1;

    const ProgramRecord& current = g_programs[0];
    std::snprintf(m_text, sizeof m_text, "%02d", current.programNo);
    SetDlgItemText(IdcStoreOriginalNo, m_text);
    SetDlgItemText(IdcStoreCurrentName, FieldText(current.name, sizeof current.name));
    SetDlgItemText(IdcStoreCurrentInfo, FieldText(current.info, sizeof current.info));

    if (auto* list = Item<QListWidget>(IdcStoreProgramSelect)) {
        platform::AddString(list, "New");
        for (int n = 1; n <= 50; ++n) {
            std::snprintf(m_text, sizeof m_text, "%02d", n);
            platform::AddString(list, m_text);
        }
        connect(list, &QListWidget::currentRowChanged, this, [this] { OnSelchangeProgramSelect(); });
    }
    for (int id : {IdcStoreOriginalNo, IdcStoreCurrentName, IdcStoreCurrentInfo, IdcStoreTargetName,
                   IdcStoreTargetInfo})
        if (QWidget* edit = GetDlgItem(id))
            edit->setEnabled(false);
    // Until the level stop has its answer: the line is then set to the
    // current program's number.
    SetListEnabled(false);

    CControllerDlg& link = *m_pMainDlg;
    link.m_levelStreamOn = 0;
    // No purge of our own: a reply still awaited (a level restart's ME) is
    // its command's, and the link purges as it writes the level stop.
    // Polling stops before the command goes out: stopping purges the
    // receive side, which would take the level stop's reply with it.
    link.StopLevelPolling();
    link.SendCommand(CmdLevelOff);
    SetTimer(TimerLevelOffReply, StepMs);
    return true;
}

void CProgramStoreDlg::SetListEnabled(bool enabled)
{
    if (QWidget* list = GetDlgItem(IdcStoreProgramSelect))
        list->setEnabled(enabled);
}

void CProgramStoreDlg::OnSelchangeProgramSelect()
{
    auto* list = Item<QListWidget>(IdcStoreProgramSelect);
    if (!list || list->currentRow() < 0 || !m_choice.Choose(list->currentRow()) || m_busy)
        return;
    TakeTarget(list->currentRow());
}

void CProgramStoreDlg::TakeTarget(int n)
{
    m_busy = 1;
    m_targetNo = n;
    if (m_targetNo != 0) {
        StartPreview();
        return;
    }
    ShowNewTarget();
    m_busy = 0;
}

void CProgramStoreDlg::StartPreview()
{
    CControllerDlg& link = *m_pMainDlg;
    std::snprintf(link.m_programNoText, sizeof link.m_programNoText, "%03d", m_targetNo);
    if (link.SendCommand(CmdGetProgramInfo) != 1) {
        // Nothing went out: the target is unknown, so it counts as used.
        ShowTargetUnknown();
        m_busy = 0;
        return;
    }
    m_choice.PreviewSent();
    SetTimer(TimerPreviewReply, StepMs);
}

void CProgramStoreDlg::ShowTargetUnknown()
{
    // No answer says the slot is free: storing there must still ask.
    SetDlgItemText(IdcStoreTargetName, "");
    SetDlgItemText(IdcStoreTargetInfo, "");
    m_targetUsed = -1;
}

void CProgramStoreDlg::ShowNewTarget()
{
    SetDlgItemText(IdcStoreTargetName, "..........");
    SetDlgItemText(IdcStoreTargetInfo, "....................");
    m_targetUsed = 0;
}

void CProgramStoreDlg::ShowTargetNotUsed()
{
    SetDlgItemText(IdcStoreTargetName, "Not Used");
    SetDlgItemText(IdcStoreTargetInfo, "Not Used");
    m_targetUsed = 0;
}

void CProgramStoreDlg::OnPreviewReply()
{
    CControllerDlg& link = *m_pMainDlg;
    // Only the slot's own program or the unit's word that it is empty
    // answers the preview; any other reply leaves the slot as it was and
    // the target unknown, which counts as used.
    const ProgramReplyKind kind = link.TakeProgramReply(CmdGetProgramInfo, m_targetNo);
    if (kind == ProgramReplyKind::Program) {
        const ProgramRecord& target = g_programs[m_targetNo];
        SetDlgItemText(IdcStoreTargetName, FieldText(target.name, sizeof target.name));
        SetDlgItemText(IdcStoreTargetInfo, FieldText(target.info, sizeof target.info));
        m_targetUsed = -1;
    } else if (kind == ProgramReplyKind::NotUsed) {
        ShowTargetNotUsed();
    } else {
        ShowTargetUnknown();
    }
    // A line chosen while this preview was out is the target now.
    if (const int next = m_choice.Answered(m_targetNo); next >= 0) {
        TakeTarget(next);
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
    if (m_targetNo != 0 && m_targetUsed != 0
        && platform::MessageBox(this, "Replace existing KVD-A480 ProgramData ?", "ProgramStore Message",
                                platform::MbOkCancel | platform::MbIconQuestion)
               != IdOk)
        return;
    SendStore();
}

void CProgramStoreDlg::SendStore()
{
    CControllerDlg& link = *m_pMainDlg;
    m_busy = 1;
    // The dialog closes after the store: its line stays the one written.
    SetListEnabled(false);
    std::snprintf(link.m_programNoText, sizeof link.m_programNoText, "%03d", m_targetNo);
    if (link.SendCommand(CmdStore) != 1) {
        platform::MessageBox(this, StoreFailed, Caption, platform::MbOk | platform::MbIconExclamation);
        m_busy = 0;
        OnCancel();
        return;
    }
    SetTimer(TimerStoreReply, StepMs);
}

void CProgramStoreDlg::OnStoreReply()
{
    CControllerDlg& link = *m_pMainDlg;
    std::string errorText;
    // The stored number must be one the unit has: a reply with anything
    // else there cannot be written into the current program.
    const bool accepted = link.ReplyAccepted(CmdStore) && IsDigit(link.m_reply[4]) && IsDigit(link.m_reply[5])
                          && IsDigit(link.m_reply[6]);
    const int storedNo = accepted ? (link.m_reply[4] - '0') * 100 + (link.m_reply[5] - '0') * 10
                                        + (link.m_reply[6] - '0')
                                  : 0;
    if (accepted && storedNo >= 1 && storedNo <= 50) {
        m_storedNo = storedNo;
        ProgramRecord& current = g_programs[0];
        current.programNo = static_cast<std::uint8_t>(m_storedNo);
        current.recallLock = 0;
        current.overwriteEnable = 255;
        SetDlgItemText(IdcStoreTargetName, FieldText(current.name, sizeof current.name));
        SetDlgItemText(IdcStoreTargetInfo, FieldText(current.info, sizeof current.info));
        std::snprintf(m_text, sizeof m_text, "Program store OK!\nProgramNo = %02d", m_storedNo);
        platform::MessageBox(this, m_text, Caption, platform::MbOk | platform::MbIconInformation);
    } else if (link.m_replyOk == 1) {
        // Answered but not accepted: the device's text where its code has
        // one, else "Non Err Code." (a wrong echo, an unknown code).
        if (!link.DeviceErrorText(CmdStore, errorText))
            link.GetErrorText(-1, errorText);
        std::snprintf(m_text, sizeof m_text, "%s\nProgramNo = %02d", errorText.c_str(), m_targetNo);
        platform::MessageBox(this, m_text, Caption, platform::MbOk | platform::MbIconExclamation);
    } else {
        platform::MessageBox(this, StoreFailed, Caption, platform::MbOk | platform::MbIconExclamation);
    }
    m_busy = 0;
    OnCancel();
}

void CProgramStoreDlg::OnCancel()
{
    if (m_busy)
        return;
    m_busy = 1;
    CControllerDlg& link = *m_pMainDlg;
    link.m_serialPort.PurgeReceive();
    link.SendCommand(CmdLevelOn);
    link.m_levelStreamOn = 1;
    link.StartLevelPolling();
    EndDialog(IdCancel);
}

void CProgramStoreDlg::OnTimer(int id)
{
    switch (id) {
    case TimerLevelOffReply: {
        if (!m_pMainDlg->IsLinkIdle())
            return;
        KillTimer(id);
        // Whatever the answer to the level stop: the preview follows. A
        // current program without a device number preselects New and asks
        // nothing, so slot 0 stays exactly as it was.
        const int number = g_programs[0].programNo;
        m_targetNo = number >= 1 && number <= 50 ? number : 0;
        if (auto* list = Item<QListWidget>(IdcStoreProgramSelect)) {
            const QSignalBlocker quiet(list);
            list->setCurrentRow(m_targetNo);
        }
        SetListEnabled(true);
        TakeTarget(m_targetNo);
        if (m_targetNo == 0)
            if (QWidget* ok = GetDlgItem(IdOk))
                ok->setFocus();
        return;
    }
    case TimerPreviewReply:
        if (!m_pMainDlg->IsLinkIdle())
            return;
        KillTimer(id);
        OnPreviewReply();
        return;
    case TimerStoreReply:
        if (!m_pMainDlg->IsLinkIdle())
            return;
        KillTimer(id);
        OnStoreReply();
        return;
    default:
        return;
    }
}

void RunProgramStore(CControllerDlg& mainDlg)
{
    CProgramStoreDlg dlg(&mainDlg);
    dlg.DoModal();
}
