/*
 * Runs the shared Connect dialog. OK stores the chosen port and ID in the globals and opens the
 * port through DeviceLink, then a chain of timers runs the handshake. A sending timer sends one
 * command and arms that step's reply timer. The reply timer waits for the link to go idle, checks
 * the reply and arms the next sending timer. The panel-lock state goes to the subclass, and any
 * failure goes through Fail.
 */
#include "core/link/ConnectDlgBase.h"

#include "core/kvd/CommandTable.h"
#include "core/kvd/Settings.h"
#include "core/link/ConnectChoices.h"
#include "core/link/DeviceLink.h"
#include "platform/MessageBox.h"

#include <QComboBox>
#include <QListWidget>

#include <cstdio>
#include <cstring>
#include <string>

using platform::IdCancel;
using platform::IdOk;

namespace {

// Each step is one-shot and re-armed by the step before it, 60 ms apart.
constexpr int StepMs = 60;
// Characters copied from a device-information reply after its 4-character echo; m_deviceInfo holds
// 320, so the terminator at index 256 fits.
constexpr int DeviceInfoLength = 256;

// OnTimer tests these ids before the reply timers, so a reply timer given one of these numbers
// would be handled as a sending step.
enum : int {
    TimerSendHello = 50,
    TimerSendInfo = 51,
    TimerSendLock = 52,
};

constexpr char CannotConnect[] = "Cannot connect KVD-A480(ID=%u)";

} // namespace

CConnectDlgBase::CConnectDlgBase(const platform::DialogTemplate& tpl, QWidget* parent, DeviceLink* link,
                                 ReplyTimers timers)
    : platform::Dialog(tpl, parent), m_link(link), m_timers(timers)
{
}

const char* CConnectDlgBase::RefusedInfoText() const { return CannotConnect; }

bool CConnectDlgBase::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    m_portCombo = Item<QComboBox>(IdcPortCombo);
    m_idList = Item<QListWidget>(IdcIdList);
    FillConnectChoices(m_portCombo, m_idList, m_comPort, m_idNo);
    return true;
}

void CConnectDlgBase::OnOK()
{
    // m_busy is set by the first accepted OK or Cancel and is never cleared here, so every later
    // click is ignored.
    if (m_busy)
        return;
    if (!ChosenConnectValues(m_portCombo, m_idList, m_comPort, m_idNo))
        return;
    m_busy = 1;
    // The globals are set before ConnectDevice because DeviceLink::SendCommand returns 0 while
    // g_connectedId is 0.
    g_comPort = m_comPort;
    g_connectedId = m_idNo;
    g_lastIdNo = g_connectedId;
    g_lastComPort = g_comPort;
    if (!ConnectDevice())
        EndDialog(IdCancel);
}

void CConnectDlgBase::OnCancel()
{
    if (m_busy)
        return;
    m_busy = 1;
    g_connectedId = 0;
    EndDialog(IdCancel);
}

bool CConnectDlgBase::ConnectDevice()
{
    // Clears any queue, awaited reply and link timers left from an earlier connection before the
    // port opens.
    m_link->ResetLink();
    std::string portText = std::to_string(m_comPort);
    if (m_link->OpenDevicePort(portText) == 1) {
        m_portOpen = true;
        SetTimer(TimerSendHello, StepMs);
        return true;
    }
    char text[64];
    std::snprintf(text, sizeof text, CannotConnect, static_cast<unsigned>(m_idNo));
    platform::MessageBox(this, text, std::string(), platform::MbOk | platform::MbIconExclamation);
    m_link->ClosePort();
    g_connectedId = 0;
    return false;
}

void CConnectDlgBase::SendStep(int command, int nextTimer, bool byeFirstOnFailure)
{
    if (m_link->SendCommand(command) == 1)
        SetTimer(nextTimer, StepMs);
    else
        Fail(CannotConnect, byeFirstOnFailure);
}

void CConnectDlgBase::Fail(const char* format, bool sendBye)
{
    // Callers pass true only when a send after the accepted hello failed.
    if (sendBye)
        m_link->SendCommand(CmdBye);
    // Whatever the failed steps left there belongs to no connection.
    std::memset(m_link->m_deviceInfo, 0, sizeof m_link->m_deviceInfo);
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(m_idNo));
    platform::MessageBox(this, text, std::string(), platform::MbOk | platform::MbIconExclamation);
    m_link->ClosePort();
    m_portOpen = false;
    g_connectedId = 0;
    EndDialog(IdCancel);
}

void CConnectDlgBase::OnTimer(int id)
{
    DeviceLink& link = *m_link;
    if (id == TimerSendHello || id == TimerSendInfo || id == TimerSendLock) {
        KillTimer(id);
        if (id == TimerSendHello)
            SendStep(CmdHello, m_timers.hello, false);
        else if (id == TimerSendInfo)
            SendStep(CmdGetDeviceInfo, m_timers.info, true);
        else
            SendStep(CmdGetPanelLock, m_timers.lock, true);
        return;
    }
    if (id != m_timers.hello && id != m_timers.info && id != m_timers.lock)
        return;
    // A step reads the reply to its own command only.
    if (!link.IsLinkIdle())
        return;
    KillTimer(id);
    if (id == m_timers.hello) {
        if (!link.ReplyAccepted(CmdHello))
            return Fail(CannotConnect, false);
        SetTimer(TimerSendInfo, StepMs);
    } else if (id == m_timers.info) {
        if (!link.ReplyAccepted(CmdGetDeviceInfo))
            return Fail(link.m_replyOk == 1 ? RefusedInfoText() : CannotConnect, false);
        std::memcpy(link.m_deviceInfo, link.m_reply + 4, DeviceInfoLength);
        link.m_deviceInfo[DeviceInfoLength] = 0;
        SetTimer(TimerSendLock, StepMs);
    } else {
        if (!link.ReplyAccepted(CmdGetPanelLock))
            return Fail(CannotConnect, false);
        // Character 4 is the first one after the reply's echo.
        TakePanelLockState(link.m_reply[4]);
        EndDialog(IdOk);
    }
}
