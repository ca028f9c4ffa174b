/*
 * Runs the modal dialogs that connect to the device, edit its information text, choose the
 * transfer direction and disconnect, all talking through CControllerDlg. Each command step sends a
 * frame, then polls a 60 ms timer until the link is idle before it reads the reply. An m_busy
 * flag, set when a step starts, makes further presses do nothing. RunConnectRoad chains Connect,
 * Device Information and Select Data, and turns the level stream on only if all three end with
 * IdOk; any other end drops the connection.
 */
#include "core/ConnectionDialogs.h"

#include "core/ControllerDlg.h"
#include "core/link/TextFilter.h"
#include "core/kvd/CommandTable.h"
#include "core/kvd/Settings.h"
#include "platform/Controls.h"
#include "platform/Latin1.h"
#include "platform/MessageBox.h"
#include "resources/ConnectTemplates.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <algorithm>
#include <cstdio>
#include <cstring>

using platform::IdCancel;
using platform::IdOk;

namespace {

// Poll period of every reply timer; a step keeps re-checking until the link goes idle.
constexpr int StepMs = 60;

// The Connect dialog's reply steps.
enum : int {
    TimerHelloReply = 60,
    TimerInfoReply = 61,
    TimerLockReply = 62,
};

// Device Information, Select Data and Disconnect timers.
enum : int {
    // TimerReply waits for the last command's answer in all three dialogs. TimerBye also serves
    // Device Information's cancel; the level-stop steps belong only to Disconnect.
    TimerReply = 60,
    TimerBye = 61,
    TimerLevelStop = 65,
    TimerLevelStopReply = 66,
};

std::string Format02(std::uint32_t value)
{
    char text[16];
    // %02u pads to two digits, so id 7 shows as 07; larger values keep all their digits.
    std::snprintf(text, sizeof text, "%02u", static_cast<unsigned>(value));
    return text;
}

// A transaction is over only when nothing is awaited and nothing queued, so
// the reply a step reads is the one to its own command.
bool LinkIdle(const CControllerDlg& link) { return link.IsLinkIdle(); }

} // namespace

// ---------------------------------------------------------------- Connect

CConnectDlg::CConnectDlg(CControllerDlg* mainDlg)
    : CConnectDlgBase(resources::ConnectTemplate(), mainDlg, mainDlg, {TimerHelloReply, TimerInfoReply, TimerLockReply}),
      m_pMainDlg(mainDlg)
{
}

// Stores the one-character lock state as a nul-terminated string in the main dialog, then repaints
// the status.
void CConnectDlg::TakePanelLockState(char state)
{
    m_pMainDlg->m_panelLockState[0] = state;
    m_pMainDlg->m_panelLockState[1] = 0;
    m_pMainDlg->UpdateStatusDisplay();
}

// ---------------------------------------------------------------- Device Information

CDeviceInfoDlg::CDeviceInfoDlg(CControllerDlg* mainDlg)
    : platform::Dialog(resources::DeviceInfoTemplate(), mainDlg), m_pMainDlg(mainDlg)
{
}

bool CDeviceInfoDlg::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    m_infoEdit = Item<QPlainTextEdit>(resources::IdcInfoEdit);
    // The id is shown but cannot be edited.
    SetDlgItemText(resources::IdcIdText, m_idText);
    if (QWidget* idEdit = GetDlgItem(resources::IdcIdText))
        idEdit->setEnabled(false);
    if (auto* send = Item<QPushButton>(resources::IdcSendInfo))
        connect(send, &QPushButton::clicked, this, [this] { OnSend(); });
    connect(m_infoEdit, &QPlainTextEdit::textChanged, this, [this] { OnChangeInfo(); });
    // Set after the filter is connected: a text from the device is shown as
    // it will be sent.
    m_infoEdit->setPlainText(platform::FromLatin1(m_infoText.substr(0, std::min<std::size_t>(m_infoText.size(), 257))));
    // After a connect the text is only shown, and Send just continues the road.
    if (m_afterConnect)
        m_infoEdit->setEnabled(false);
    return true;
}

void CDeviceInfoDlg::OnChangeInfo()
{
    // m_filtering keeps the setPlainText below from re-entering this handler.
    if (m_filtering || !m_infoEdit)
        return;
    const QString text = m_infoEdit->toPlainText();
    int caret = m_infoEdit->textCursor().position();
    // Device text after a connect is only cut to length; typed text goes through FilterTypedText,
    // which may move the caret.
    QString kept = m_afterConnect ? text : FilterTypedText(text, caret);
    if (kept.size() > InfoLength)
        kept.truncate(InfoLength);
    // An unchanged text is left alone, so the caret stays where the user put it.
    if (kept == text)
        return;
    m_filtering = true;
    m_infoEdit->setPlainText(kept);
    QTextCursor cursor = m_infoEdit->textCursor();
    // Clamped because truncation can leave the caret past the end.
    cursor.setPosition(std::clamp(caret, 0, static_cast<int>(kept.size())));
    m_infoEdit->setTextCursor(cursor);
    m_filtering = false;
}

std::string CDeviceInfoDlg::PaddedInfoText() const
{
    int caret = 0;
    // The caret is not used here. resize pads with '.' or cuts, so the device always gets exactly
    // InfoLength characters.
    std::string text = platform::ToLatin1(FilterTypedText(m_infoEdit->toPlainText(), caret));
    text.resize(InfoLength, '.');
    return text;
}

void CDeviceInfoDlg::OnOK()
{
    // Enter only moves into the text; sending is button 4.
    if (m_infoEdit && m_infoEdit->isEnabled())
        m_infoEdit->setFocus(Qt::OtherFocusReason);
}

void CDeviceInfoDlg::OnSend()
{
    if (m_busy)
        return;
    // m_busy stays set until the dialog ends, so repeated clicks do nothing while a reply is
    // awaited.
    m_busy = 1;
    if (m_afterConnect) {
        EndDialog(IdOk);
        return;
    }
    m_sentText = PaddedInfoText();
    // With no device connected (id 0), nothing is sent and the dialog ends as accepted.
    if (g_connectedId == 0) {
        EndDialog(IdOk);
        return;
    }
    FrameArgs args;
    args.text = m_sentText;
    m_pMainDlg->SendCommand(CmdSetDeviceInfo, std::move(args));
    SetTimer(TimerReply, StepMs);
}

void CDeviceInfoDlg::OnCancel()
{
    if (m_busy)
        return;
    m_busy = 1;
    // After a connect, Cancel sends bye and waits for the link before the port closes.
    if (!m_afterConnect) {
        EndDialog(IdCancel);
        return;
    }
    m_pMainDlg->SendCommand(CmdBye);
    SetTimer(TimerBye, StepMs);
}

void CDeviceInfoDlg::OnTimer(int id)
{
    CControllerDlg& link = *m_pMainDlg;
    if (id != TimerReply && id != TimerBye)
        return;
    // Keeps polling while a reply is awaited or a frame is queued.
    if (!LinkIdle(link))
        return;
    KillTimer(id);
    if (id == TimerBye) {
        // Closed whether or not the bye was answered.
        link.ClosePort();
        EndDialog(IdCancel);
        return;
    }
    if (!link.ReplyAccepted(CmdSetDeviceInfo)) {
        std::string text = "Can not renew the information of the devices.";
        link.DeviceErrorText(CmdSetDeviceInfo, text);
        platform::MessageBox(this, text, "Devices Information", platform::MbOk | platform::MbIconExclamation);
        EndDialog(IdCancel);
        return;
    }
    // The main dialog's copy changes only once the device has accepted. This writes InfoLength
    // bytes plus a terminator, so m_deviceInfo holds InfoLength + 1.
    std::memcpy(link.m_deviceInfo, m_sentText.data(), InfoLength);
    link.m_deviceInfo[InfoLength] = 0;
    m_infoText = m_sentText;
    platform::MessageBox(this, "That devices information were renewed.", "Devices Information",
                         platform::MbOk | platform::MbIconInformation);
    EndDialog(IdOk);
}

// ---------------------------------------------------------------- Select Data

CSelectDataDlg::CSelectDataDlg(CControllerDlg* mainDlg)
    : platform::Dialog(resources::SelectDataTemplate(), mainDlg), m_pMainDlg(mainDlg)
{
}

bool CSelectDataDlg::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    // -1 means no direction has been chosen; OK stays disabled until a radio button is checked.
    m_direction = -1;
    m_okButton = Item<QPushButton>(IdOk);
    m_okButton->setEnabled(false);
    for (int radio : {resources::IdcUpload, resources::IdcDownload})
        if (auto* button = Item<QAbstractButton>(radio))
            connect(button, &QAbstractButton::clicked, this, [this] { OnDirection(); });
    return true;
}

void CSelectDataDlg::OnDirection()
{
    auto* upload = Item<QAbstractButton>(resources::IdcUpload);
    auto* download = Item<QAbstractButton>(resources::IdcDownload);
    if (upload && upload->isChecked())
        m_direction = 0;
    else if (download && download->isChecked())
        m_direction = 1;
    else
        m_direction = -1;
    m_okButton->setEnabled(m_direction >= 0);
}

void CSelectDataDlg::OnOK()
{
    if (m_busy || m_direction < 0)
        return;
    m_busy = 1;
    CControllerDlg& link = *m_pMainDlg;
    FrameArgs args;
    args.programNo = "000";
    // Direction 1 reads program data from the device. Direction 0 builds the payload from program
    // 0 and sends it. Both use program number "000".
    if (m_direction == 1) {
        m_sentCommand = CmdGetProgramData;
    } else {
        link.BuildProgramPayload(0);
        args.data = link.m_payload;
        m_sentCommand = CmdSetProgramData;
    }
    // A send that does not return 1 ends the dialog at once and closes the port.
    if (link.SendCommand(m_sentCommand, std::move(args)) != 1) {
        Abandon();
        return;
    }
    SetTimer(TimerReply, StepMs);
}

void CSelectDataDlg::OnCancel()
{
    if (m_busy)
        return;
    m_busy = 1;
    CControllerDlg& link = *m_pMainDlg;
    // Not waited for; the port drains the frame before it closes.
    link.SendCommand(CmdBye);
    link.m_replyTicks = 0;
    link.ClosePort();
    EndDialog(IdCancel);
}

void CSelectDataDlg::Abandon()
{
    m_pMainDlg->ClosePort();
    EndDialog(IdCancel);
}

void CSelectDataDlg::OnTimer(int id)
{
    CControllerDlg& link = *m_pMainDlg;
    if (id != TimerReply || !LinkIdle(link))
        return;
    KillTimer(id);
    // Completed only once the device took the upload or the download parsed.
    bool done = link.ReplyAccepted(m_sentCommand);
    // For a download, the reply must also parse as a program; any other ProgramReplyKind counts as
    // a failure.
    if (done && m_sentCommand == CmdGetProgramData)
        done = link.TakeProgramReply(CmdGetProgramData, 0) == ProgramReplyKind::Program;
    if (done) {
        platform::MessageBox(this, "Connection Completed", std::string(),
                             platform::MbOk | platform::MbIconInformation);
        EndDialog(IdOk);
        return;
    }
    std::string text;
    // A message appears only when DeviceErrorText returns true; the port is closed either way.
    if (link.DeviceErrorText(m_sentCommand, text))
        platform::MessageBox(this, text, std::string(), platform::MbOk | platform::MbIconExclamation);
    Abandon();
}

// ---------------------------------------------------------------- Disconnect

CDisconnectDlg::CDisconnectDlg(CControllerDlg* mainDlg)
    : platform::Dialog(resources::DisconnectTemplate(), mainDlg), m_pMainDlg(mainDlg)
{
}

void CDisconnectDlg::OnOK()
{
    if (m_busy)
        return;
    // Disconnect runs as a timer chain: stop the level stream, send bye, read the reply. Each step
    // schedules the next.
    m_busy = 1;
    SetTimer(TimerLevelStop, StepMs);
}

void CDisconnectDlg::OnCancel()
{
    if (m_busy)
        return;
    EndDialog(IdCancel);
}

void CDisconnectDlg::StopLinkTimers() { m_pMainDlg->ResetLink(); }

void CDisconnectDlg::Finish(bool completed)
{
    // The port is closed before the main dialog's link state is reset.
    m_pMainDlg->ClosePort();
    StopLinkTimers();
    if (completed)
        platform::MessageBox(this, "Disconnect Completed", std::string(),
                             platform::MbOk | platform::MbIconInformation);
    else
        platform::MessageBox(this, "Disconnect Not Completed", std::string(),
                             platform::MbOk | platform::MbIconExclamation);
    // Ends with IdOk either way; the outcome shows only in the message.
    EndDialog(IdOk);
}

void CDisconnectDlg::OnTimer(int id)
{
    CControllerDlg& link = *m_pMainDlg;
    switch (id) {
    case TimerLevelStop:
        KillTimer(id);
        // With the level stream already off, no CmdLevelOff is needed.
        if (!link.m_levelStreamOn) {
            // Nothing to stop: straight to bye.
            SetTimer(TimerBye, StepMs);
            return;
        }
        // A level read in progress is waited out, trying again every 60 ms.
        if (link.m_levelReadBusy) {
            SetTimer(TimerLevelStop, StepMs);
            return;
        }
        link.StopLevelPolling();
        link.ClearLevels();
        link.m_levelStreamOn = 0;
        // Polling stops and pending input is purged before CmdLevelOff, so leftover level data is
        // not read as its reply.
        link.m_serialPort.PurgeReceive();
        if (link.SendCommand(CmdLevelOff) != 1)
            return Finish(false);
        SetTimer(TimerLevelStopReply, StepMs);
        return;
    case TimerLevelStopReply:
        if (!LinkIdle(link))
            return;
        KillTimer(id);
        if (!link.ReplyAccepted(CmdLevelOff)) {
            // A bye is still sent on a refusal, though its reply is not read.
            link.SendCommand(CmdBye);
            return Finish(false);
        }
        SetTimer(TimerBye, StepMs);
        return;
    case TimerBye:
        KillTimer(id);
        if (link.SendCommand(CmdBye) != 1)
            return Finish(false);
        SetTimer(TimerReply, StepMs);
        return;
    case TimerReply:
        if (!LinkIdle(link))
            return;
        KillTimer(id);
        // The disconnect counts as completed only if the device accepted the bye.
        Finish(link.ReplyAccepted(CmdBye));
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------------- the roads

namespace {

// A connect that did not get through leaves nothing behind: port closed,
// link stopped, not connected, stream off, no device information. The
// current program is the user's and stays as it is.
void DropConnection(CControllerDlg& mainDlg)
{
    mainDlg.ClosePort();
    g_connectedId = 0;
    mainDlg.m_levelStreamOn = 0;
    std::memset(mainDlg.m_deviceInfo, 0, sizeof mainDlg.m_deviceInfo);
}

} // namespace

int RunConnectRoad(CControllerDlg& mainDlg)
{
    CConnectDlg connectDlg(&mainDlg);
    // The port and id start from the values used last.
    connectDlg.m_comPort = g_lastComPort;
    connectDlg.m_idNo = g_lastIdNo;
    if (connectDlg.DoModal() != IdOk) {
        // Its own failures clean up; a run ended from outside mid-handshake
        // must not leave the port open.
        if (connectDlg.m_portOpen)
            DropConnection(mainDlg);
        return IdCancel;
    }

    // The scope ends both dialogs before the level stream is started.
    bool connected = false;
    {
        CDeviceInfoDlg infoDlg(&mainDlg);
        // On this road the info text is read-only: OK continues to Select Data, while Cancel sends
        // bye and closes the port.
        infoDlg.m_afterConnect = 1;
        infoDlg.m_idText = Format02(g_connectedId);
        infoDlg.m_infoText = mainDlg.m_deviceInfo;
        if (infoDlg.DoModal() == IdOk) {
            CSelectDataDlg selectDlg(&mainDlg);
            connected = selectDlg.DoModal() == IdOk;
        }
    }
    if (connected) {
        // The level stream starts only after a successful transfer; its reply is not waited for
        // here.
        mainDlg.m_levelStreamOn = 1;
        mainDlg.SendCommand(CmdLevelOn);
    } else {
        DropConnection(mainDlg);
    }

    // Runs whatever the outcome, so the window matches the connection state.
    mainDlg.HidePage(g_currentPage);
    mainDlg.SetTabImagesForEqMode();
    mainDlg.RefreshMainWindow();
    return connected ? IdOk : IdCancel;
}

// IdCancel when the user declines; otherwise IdOk, whether or not the disconnect completed.
int RunDisconnect(CControllerDlg& mainDlg)
{
    CDisconnectDlg dlg(&mainDlg);
    return dlg.DoModal();
}

void RunDeviceInformation(CControllerDlg& mainDlg)
{
    CDeviceInfoDlg dlg(&mainDlg);
    // Used on its own, the text is editable, and Send sends CmdSetDeviceInfo only while a device
    // is connected.
    dlg.m_afterConnect = 0;
    dlg.m_idText = Format02(g_connectedId);
    dlg.m_infoText = mainDlg.m_deviceInfo;
    dlg.DoModal();
    mainDlg.HidePage(g_currentPage);
    mainDlg.RefreshMainWindow();
}
