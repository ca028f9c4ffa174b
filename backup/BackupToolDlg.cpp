/*
 * Implements the main window: it owns the device link, shows the unit's programs in the device
 * list and the PC side in the file list, and runs every transfer as a chain of timer steps.
 * BeginSequence and EndSequence bracket each chain (list read, back-up, restore, delete, reread)
 * and keep the wait cursor paired. OnTimer offers each timer ID first to the link and then to each
 * step function in turn. The PC side is m_programDataText, g_fileProgramInfo, g_filePanelLock and
 * m_fileDeviceInfo. It is filled from a back-up file through a staged BackupData or by a back-up,
 * and written to disk beside the target and then renamed over it. Connect runs the Connect dialog
 * and then reads the unit's whole program list.
 */
#include "backup/BackupToolDlg.h"

#include "backup/BackupToolDialogs.h"
#include "backup/BackupToolTemplates.h"
#include "backup/ProgramStoreDlg.h"
#include "core/kvd/ProgramDataText.h"
#include "core/kvd/ProgramFile.h"
#include "core/kvd/ProgramListLine.h"
#include "core/kvd/Settings.h"
#include "platform/Drawing.h"
#include "platform/FileDialogs.h"
#include "platform/Latin1.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/WaitCursor.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace platform;
using namespace butool;

// Set by the application object around DoModal, and cleared by the destructor when it still points
// here.
CBackupToolDlg* g_pMainDlg = nullptr;
// The parent of every child dialog. It is set in OnInitDialog and cleared in the destructor.
CBackupToolDlg* g_pDialogOwner = nullptr;

namespace {

// The & marks the item's keyboard mnemonic.
constexpr char AboutItemText[] = "&About A480BU...";
// Far above any back-up file (about 53 kB for all programs).
constexpr std::size_t BackupFileReadLimit = 1 << 20;

// Formats one number, for example " ID %02d" with 3 gives " ID 03"; the result must fit in 31
// characters.
std::string Format(const char* format, unsigned value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Replaces the one "%s" of a fixed message text with path; the path is
// never read as a format.
std::string PathText(const char* text, const std::string& path)
{
    std::string message(text);
    // text must contain "%s"; only its first occurrence is replaced, and path is inserted as plain
    // text.
    message.replace(message.find("%s"), 2, path);
    return message;
}

// Line n of list from table entry n; a list shorter than n is first filled
// from the table, so line n is always program n.
void SetListLine(QListWidget* list, int n, const ProgramInfo (&table)[ProgramTableSize])
{
    // A missing list or a program number outside the table changes nothing.
    if (!list || n < 0 || n >= ProgramTableSize)
        return;
    while (list->count() < n)
        list->addItem(FromLatin1(ProgramListLine(list->count(), table[list->count()])));
    const QString text = FromLatin1(ProgramListLine(n, table[n]));
    // When the list has exactly n lines, the line is appended; otherwise the existing line n is
    // rewritten.
    if (list->count() == n)
        list->addItem(text);
    else
        list->item(n)->setText(text);
}

// "%02X" of value into two characters of a program text.
void PutHexByte(std::string& text, std::size_t at, std::uint8_t value)
{
    char hex[3];
    // Two hex digits and a NUL fill the 3 bytes: 255 gives "FF" and 0 gives "00". text must have
    // at least at + 2 characters.
    std::snprintf(hex, sizeof hex, "%02X", value);
    text[at] = hex[0];
    text[at + 1] = hex[1];
}

// The save dialog; false when cancelled.
bool AskSaveFileName(QWidget* owner, const char* filter, const char* defaultExt, const std::string& initial,
                     std::string& path)
{
    FileDialogRequest request;
    request.open = false;
    request.filter = filter;
    request.defaultExt = defaultExt;
    request.initialFile = initial;
    const std::optional<std::string> chosen = AskFileName(owner, request);
    // An empty name from the dialog counts as a cancel.
    if (!chosen || chosen->empty())
        return false;
    path = *chosen;
    return true;
}

std::string CurrentDirectory()
{
    const QString dir = QDir::currentPath();
    // Falls back to "/" when the current directory cannot be found.
    return dir.isEmpty() ? std::string("/") : ToLatin1(QDir::toNativeSeparators(dir));
}

} // namespace

// ---------------------------------------------------------------- life cycle

CBackupToolDlg::CBackupToolDlg(QWidget* parent)
    : Dialog(MainWindowTemplate(), parent), DeviceLink(Variant::BackupTool)
{
    m_serialPort.SetMessageOwner(this);
    m_hIcon = QIcon(QPixmap::fromImage(LoadImageResource(IcoProgram)));
    // The window icon is set only when the image could be loaded.
    if (!m_hIcon.isNull())
        setWindowIcon(m_hIcon);
    m_closing = 0;
    m_backupAll = 0;
    m_fileLoaded = 0;
    // The last-used file names start empty; LoadSettings fills them again from the settings file.
    g_lastBackupFile.clear();
    g_lastProgramFile.clear();
    g_lastOpenFile.clear();
}

CBackupToolDlg::~CBackupToolDlg()
{
    // The timers are killed first, so no step fires against a window being destroyed.
    KillAllTimers();
    if (g_pDialogOwner == this)
        g_pDialogOwner = nullptr;
    if (g_pMainDlg == this)
        g_pMainDlg = nullptr;
}

bool CBackupToolDlg::OnInitDialog()
{
    Dialog::OnInitDialog();
    g_pDialogOwner = this;

    // Binds a button ID to a member handler; an ID with no button in the template is skipped.
    auto onClick = [this](int id, void (CBackupToolDlg::*handler)()) {
        if (auto* button = Item<QAbstractButton>(id))
            connect(button, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    onClick(IdcConnect, &CBackupToolDlg::OnConnect);
    onClick(IdcDisconnect, &CBackupToolDlg::OnDisconnect);
    onClick(IdcExit, &CBackupToolDlg::OnExit);
    onClick(IdcFileOpen, &CBackupToolDlg::OnFileOpen);
    onClick(IdcFileSaveAs, &CBackupToolDlg::OnFileSaveAs);
    onClick(IdcBackup, &CBackupToolDlg::OnBackupAll);
    onClick(IdcSaveProgram, &CBackupToolDlg::OnSaveAsProgramFile);
    onClick(IdcStore, &CBackupToolDlg::OnStoreOne);
    onClick(IdcRestore, &CBackupToolDlg::OnRestoreAll);
    // Each status edit calls back on every change, so that text typed into it is replaced by the
    // status.
    for (auto [id, handler] : {std::pair{IdcDeviceStatus, &CBackupToolDlg::OnChangeDeviceStatus},
                               std::pair{IdcFileStatus, &CBackupToolDlg::OnChangeFileStatus}})
        if (auto* edit = Item<QPlainTextEdit>(id))
            connect(edit, &QPlainTextEdit::textChanged, this, [this, handler] { (this->*handler)(); });
    for (QListWidget* list : {DeviceList(), FileList()}) {
        if (!list)
            continue;
        // Lets the lists' focus-in events reach eventFilter, which switches the buttons to match
        // the focused list.
        list->installEventFilter(this);
        // A line is never cut short: a name of wide letters scrolls instead.
        list->setTextElideMode(Qt::ElideNone);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    if (QListWidget* list = FileList())
        connect(list, &QListWidget::itemDoubleClicked, this, [this] { OnDblclkFileList(); });

    // Settings are read before the state below is reset, and they are independent of it.
    LoadSettings();

    g_connectedId = 0;
    m_selectionCount = 0;
    // -1 marks a slot with no program; StartBackup and StartRestore do nothing when the first slot
    // is -1.
    std::fill(std::begin(m_selection), std::end(m_selection), -1);
    for (std::string& text : m_programDataText)
        text.clear();
    ClearProgramTable(g_deviceProgramInfo);
    ClearProgramTable(g_fileProgramInfo);
    g_devicePanelLock[0] = 0;
    g_filePanelLock[0] = 0;
    m_fileDeviceInfo.clear();
    m_sequenceRunning = 0;

    // The transfer buttons stay off until a connect and a full list read enable them.
    EnableBackupButtons(false);
    EnableRestoreButtons(false);
    SetButtonEnabled(IdcDisconnect, false);
    SetButtonEnabled(IdcFileSaveAs, false);
    return true;
}

void CBackupToolDlg::OnOK()
{
    // Enter never ends the main window.
}

void CBackupToolDlg::OnCancel()
{
    // Escape never closes the window; only OnClose lets this through.
    if (m_closing != 1)
        return;
    // Settings are saved only on this path, which OnClose opens by setting m_closing.
    SaveSettings();
    EndDialog(IdCancel);
}

void CBackupToolDlg::OnClose()
{
    // The window cannot be closed while a transfer is running.
    if (SequenceRunning())
        return;
    if (g_connectedId != 0) {
        CDisconnectDlg dlg(g_pDialogOwner);
        // Cancelling the disconnect keeps the window open and the unit connected.
        if (dlg.DoModal() != IdOk)
            return;
        ClearDeviceEdits();
        EnableBackupButtons(false);
        EnableRestoreButtons(false);
    }
    // This flag is what lets OnCancel close the window.
    m_closing = 1;
    OnCancel();
}

void CBackupToolDlg::OnExit() { OnClose(); }

void CBackupToolDlg::OnSysCommand(int command)
{
    // The low four bits are masked off before the command value is compared.
    if ((command & 0xFFF0) == SysCommandAbout) {
        CAboutDlg about(this);
        about.DoModal();
    }
}

void CBackupToolDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // The title bar belongs to the window manager: the window's own menu,
    // with the About item, opens on a right click in the window.
    QMenu menu(this);
    QAction* about = menu.addAction(QString::fromLatin1(AboutItemText));
    // exec returns the chosen action, or null when the menu is dismissed.
    if (menu.exec(event->globalPos()) == about)
        OnSysCommand(SysCommandAbout);
}

bool CBackupToolDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == DeviceList())
            OnSetFocusDeviceList();
        else if (watched == FileList())
            OnSetFocusFileList();
    }
    // The event is passed on to the base class in every case; focus is only observed here.
    return Dialog::eventFilter(watched, event);
}

void CBackupToolDlg::OnTimer(int id)
{
    // The link's own timers come first. Each step function returns true for an ID it owns, so the
    // first one that claims the ID ends the chain, and StepRereadProgram is offered what is left.
    if (OnLinkTimer(id))
        return;
    if (!StepReadProgramList(id) && !StepBackup(id) && !StepRestore(id) && !StepDeleteProgram(id))
        StepRereadProgram(id);
}

QListWidget* CBackupToolDlg::DeviceList() const { return Item<QListWidget>(IdcDeviceList); }
QListWidget* CBackupToolDlg::FileList() const { return Item<QListWidget>(IdcFileList); }

void CBackupToolDlg::SetButtonEnabled(int id, bool on)
{
    if (QWidget* w = GetDlgItem(id))
        w->setEnabled(on);
}

// ---------------------------------------------------------------- settings

void CBackupToolDlg::LoadSettings()
{
    // Both numbers default to 1 when the settings file lacks them.
    g_lastIdNo = static_cast<std::uint32_t>(GetProfileInt("LAST_IDNo", "LastIDNo", 1));
    g_lastComPort = static_cast<std::uint32_t>(GetProfileInt("LAST_COMPORT", "LastComPort", 1));
    const std::string here = CurrentDirectory();
    // Each last-used path defaults to the current directory.
    g_lastBackupFile = CutLastFile(GetProfileString("LAST_FILE", "LastFile", here));
    g_lastProgramFile = CutLastFile(GetProfileString("LAST_FILE_KVD", "LastFile_kvd", here));
    g_lastOpenFile = CutLastFile(GetProfileString("LAST_OPEN_FILE", "LastOpenfile", here));
}

void CBackupToolDlg::SaveSettings()
{
    WriteProfileInt("LAST_IDNo", "LastIDNo", static_cast<int>(g_lastIdNo));
    WriteProfileInt("LAST_COMPORT", "LastComPort", static_cast<int>(g_lastComPort));
    WriteProfileString("LAST_FILE", "LastFile", CutLastFile(g_lastBackupFile));
    WriteProfileString("LAST_FILE_KVD", "LastFile_kvd", CutLastFile(g_lastProgramFile));
    WriteProfileString("LAST_OPEN_FILE", "LastOpenfile", CutLastFile(g_lastOpenFile));
}

// ---------------------------------------------------------------- lines, status, buttons

void CBackupToolDlg::ShowProgramLine(int n) { SetListLine(DeviceList(), n, g_deviceProgramInfo); }

void CBackupToolDlg::ShowFileProgramLine(int n) { SetListLine(FileList(), n, g_fileProgramInfo); }

void CBackupToolDlg::FillFileList()
{
    if (QListWidget* list = FileList()) {
        list->clear();
        for (int n = 0; n < ProgramTableSize; ++n)
            ShowFileProgramLine(n);
    }
}

// The first line comes from the panel lock: 'E' gives "Panel Lock = No", any other nonzero state
// gives "Panel Lock = Yes", and 0 leaves it empty. The device information follows after CRLF.
void CBackupToolDlg::ShowStatus(int editId, const char* panelLock, const std::string& info)
{
    std::string text;
    if (panelLock[0] != 0)
        text = panelLock[0] == 'E' ? "Panel Lock = No" : "Panel Lock = Yes";
    text += "\r\n";
    text += info;
    // The flag makes the status edits' change handlers ignore this rewrite.
    m_rewritingStatus = true;
    SetDlgItemText(editId, text);
    m_rewritingStatus = false;
}

void CBackupToolDlg::ShowDeviceStatus() { ShowStatus(IdcDeviceStatus, g_devicePanelLock, m_deviceInfo); }

void CBackupToolDlg::ShowFileStatus() { ShowStatus(IdcFileStatus, g_filePanelLock, m_fileDeviceInfo); }

void CBackupToolDlg::OnChangeDeviceStatus()
{
    if (m_rewritingStatus)
        return;
    // Not connected the edit shows one blank, as a disconnect leaves it.
    if (g_connectedId == 0) {
        // Any typed text is replaced with a single blank, so the edit cannot hold user text.
        m_rewritingStatus = true;
        SetDlgItemText(IdcDeviceStatus, " ");
        m_rewritingStatus = false;
        return;
    }
    ShowDeviceStatus();
}

void CBackupToolDlg::OnChangeFileStatus()
{
    if (!m_rewritingStatus)
        ShowFileStatus();
}

void CBackupToolDlg::EnableBackupButtons(bool on)
{
    SetButtonEnabled(IdcBackup, on);
    // Save Program goes off together with Backup; only focus on the device list turns it on again.
    if (!on)
        SetButtonEnabled(IdcSaveProgram, false);
}

void CBackupToolDlg::EnableRestoreButtons(bool on)
{
    SetButtonEnabled(IdcRestore, on);
    // Store goes off together with Restore; only focus on the file list turns it on again.
    if (!on)
        SetButtonEnabled(IdcStore, false);
}

void CBackupToolDlg::ClearDeviceEdits()
{
    SetDlgItemText(IdcComPort, " ");
    SetDlgItemText(IdcIdNo, " ");
    // Only the status edit has a change handler, so only it needs the flag.
    m_rewritingStatus = true;
    SetDlgItemText(IdcDeviceStatus, " ");
    m_rewritingStatus = false;
}

// ---------------------------------------------------------------- selection and focus

namespace {

// Fills selection from the lines chosen in from (all: every line), clears
// the other list's selection, and leaves only the first chosen line
// selected when not all were taken.
int CollectSelection(QListWidget* from, QListWidget* other, bool all, int (&selection)[ProgramTableSize])
{
    // Every slot is first set to -1, so the sequences stop at the first slot left unused.
    std::fill(std::begin(selection), std::end(selection), -1);
    if (!from)
        return 0;
    int count = 0;
    if (all) {
        // All takes every program number, 0 through ProgramTableSize - 1, whatever the list holds.
        from->selectAll();
        if (other)
            other->clearSelection();
        for (int n = 0; n < ProgramTableSize; ++n)
            selection[n] = n;
        return ProgramTableSize;
    }
    // Rows are taken in order: with rows 3 and 7 selected, the selection is {3, 7, -1, ...} with a
    // count of 2, and only row 3 stays highlighted.
    for (int row = 0; row < from->count() && count < ProgramTableSize; ++row)
        if (from->item(row)->isSelected())
            selection[count++] = row;
    from->clearSelection();
    if (count > 0)
        from->item(selection[0])->setSelected(true);
    return count;
}

} // namespace

void CBackupToolDlg::CollectDeviceSelection(bool all)
{
    m_selectionCount = CollectSelection(DeviceList(), FileList(), all, m_selection);
}

void CBackupToolDlg::CollectFileSelection(bool all)
{
    m_selectionCount = CollectSelection(FileList(), DeviceList(), all, m_selection);
}

void CBackupToolDlg::OnSetFocusDeviceList()
{
    // Only one list holds a selection at a time, and that is the list the transfer buttons act on.
    if (QListWidget* list = FileList())
        list->clearSelection();
    if (g_connectedId != 0 && !SequenceRunning()) {
        SetButtonEnabled(IdcStore, false);
        SetButtonEnabled(IdcSaveProgram, true);
    }
}

void CBackupToolDlg::OnSetFocusFileList()
{
    if (QListWidget* list = DeviceList())
        list->clearSelection();
    QListWidget* list = FileList();
    // Store is offered only when the file list has lines and the unit is connected and idle.
    if (list && list->count() > 0 && g_connectedId != 0 && !SequenceRunning()) {
        SetButtonEnabled(IdcStore, true);
        SetButtonEnabled(IdcSaveProgram, false);
    }
}

void CBackupToolDlg::OnDblclkFileList()
{
    QListWidget* list = FileList();
    // The PC side stays as it is while a transfer reads or writes it.
    if (!list || SequenceRunning())
        return;
    const int n = list->currentRow();
    // Only entries whose notUsed is 0 can be edited.
    if (n < 0 || n >= ProgramTableSize || g_fileProgramInfo[n].notUsed != 0)
        return;
    CProgramInfoEditDlg dlg(g_pDialogOwner);
    dlg.m_programNo = n;
    if (dlg.DoModal() != IdOk)
        return;
    // The edited values go into the program's text, the PC side's data.
    std::string& text = m_programDataText[static_cast<std::size_t>(n)];
    // A text shorter than the info header is left alone, and only the table entry changes.
    if (text.size() >= ProgramInfoTextLength) {
        const ProgramInfo& entry = g_fileProgramInfo[n];
        // Each value is written as two hex digits: the recall lock at characters 4-5,
        // overwriteEnable at 6-7, and the name from character 20. A recall lock of 255 writes
        // "FF".
        PutHexByte(text, 4, entry.recallLock);
        if (n != 1) {
            PutHexByte(text, 6, entry.overwriteEnable);
            text.replace(20, sizeof entry.name, entry.name, sizeof entry.name);
        }
    }
    ShowFileProgramLine(n);
}

// ---------------------------------------------------------------- connect and disconnect

void CBackupToolDlg::OnConnect()
{
    if (g_connectedId != 0 || SequenceRunning())
        return;
    // Connect stays disabled while its dialog is open, and on success until a disconnect.
    SetButtonEnabled(IdcConnect, false);
    CConnectDlg dlg(g_pDialogOwner);
    dlg.m_comPort = g_lastComPort;
    dlg.m_idNo = g_lastIdNo;
    const int result = dlg.DoModal();
    if (result != IdOk) {
        // Nothing of a connect that did not get through stays, even one
        // ended from outside mid-handshake.
        if (dlg.m_portOpen)
            ClosePort();
        g_connectedId = 0;
        g_devicePanelLock[0] = 0;
    }
    if (result == IdOk && g_connectedId != 0) {
        // With port 3 this shows " COM 3".
        SetDlgItemText(IdcComPort, Format(" COM %d", g_comPort));
        SetDlgItemText(IdcIdNo, Format(" ID %02d", g_connectedId));
        ShowDeviceStatus();
        // The list read enables Disconnect and the back-up buttons when it ends.
        StartReadProgramList();
        return;
    }
    SetButtonEnabled(IdcConnect, true);
    SetButtonEnabled(IdcDisconnect, false);
}

void CBackupToolDlg::OnDisconnect()
{
    if (g_connectedId == 0 || SequenceRunning())
        return;
    SetButtonEnabled(IdcDisconnect, false);
    CDisconnectDlg dlg(g_pDialogOwner);
    // The dialog returns IdOk even when the bye failed, because the port is closed either way. On
    // cancel the unit stays connected and the buttons are put back.
    if (dlg.DoModal() != IdOk) {
        SetButtonEnabled(IdcConnect, false);
        SetButtonEnabled(IdcDisconnect, true);
        return;
    }
    ClearDeviceEdits();
    if (QListWidget* list = DeviceList())
        list->clear();
    SetButtonEnabled(IdcDisconnect, false);
    SetButtonEnabled(IdcConnect, true);
    EnableBackupButtons(false);
    EnableRestoreButtons(false);
}

void CBackupToolDlg::LoseConnection()
{
    // Not waited for: the port lets the frame drain before it closes.
    SendCommand(CmdBye);
    m_replyTicks = 0;
    ClosePort();
    g_connectedId = 0;
    // The unit's information and panel lock are cleared along with the port, so a later connect
    // starts from nothing.
    std::memset(m_deviceInfo, 0, sizeof m_deviceInfo);
    g_devicePanelLock[0] = 0;
    ClearDeviceEdits();
    EnableBackupButtons(false);
    EnableRestoreButtons(false);
    SetButtonEnabled(IdcConnect, true);
    SetButtonEnabled(IdcDisconnect, false);
}

// ---------------------------------------------------------------- sequences

bool CBackupToolDlg::BeginSequence()
{
    // Refuses a second start, so two chains can never share the timers and the cursor.
    if (SequenceRunning())
        return false;
    m_sequenceRunning = 1;
    BeginWaitCursor();
    return true;
}

void CBackupToolDlg::EndSequence()
{
    // Does nothing when no sequence is running, so each EndWaitCursor pairs with a
    // BeginWaitCursor.
    if (!SequenceRunning())
        return;
    m_sequenceRunning = 0;
    EndWaitCursor();
}

void CBackupToolDlg::StartReadProgramList()
{
    if (!BeginSequence())
        return;
    // The list read walks every program from 0 up to the table's end.
    m_programCursor = 0;
    m_serialPort.PurgeReceive();
    if (QListWidget* list = DeviceList()) {
        list->setEnabled(false);
        list->clear();
    }
    SetTimer(TimerSendProgramInfo, SequenceStepMs);
}

bool CBackupToolDlg::SendProgramRequest(int index, int replyTimer)
{
    return SendStep(index, ProgramNumberArgs(m_programCursor), replyTimer);
}

bool CBackupToolDlg::SendStep(int index, FrameArgs args, int replyTimer)
{
    // SendCommand returns 1 once the frame is sent; only then does the reply timer start.
    if (SendCommand(index, std::move(args)) == 1) {
        SetTimer(replyTimer, SequenceStepMs);
        return true;
    }
    // A port that takes no frame has lost the unit.
    EndSequence();
    LoseConnection();
    return false;
}

bool CBackupToolDlg::ReplyStepDue(int id)
{
    // While the link is busy, the reply timer stays alive and fires again a step later. Only an
    // idle link kills it and lets the caller read the reply.
    if (!IsLinkIdle())
        return false;
    KillTimer(id);
    return true;
}

bool CBackupToolDlg::TakeProgramInfoReply(int n)
{
    // A program number outside the table counts as a failed reply.
    if (n < 0 || n >= ProgramTableSize)
        return false;
    // The program's own reply, or the unit's word that it is not there;
    // anything else fails.
    return TakeProgramReply(CmdGetProgramInfo, g_deviceProgramInfo[n]) != ProgramReplyKind::Failed;
}

bool CBackupToolDlg::StepReadProgramList(int id)
{
    if (id == TimerSendProgramInfo) {
        KillTimer(id);
        // The read is over; Restore is enabled as well only when a back-up file is loaded.
        if (m_programCursor >= ProgramTableSize) {
            EndSequence();
            if (QListWidget* list = DeviceList())
                list->setEnabled(true);
            EnableBackupButtons(true);
            SetButtonEnabled(IdcConnect, false);
            SetButtonEnabled(IdcDisconnect, true);
            if (QWidget* backup = GetDlgItem(IdcBackup))
                backup->setFocus(Qt::OtherFocusReason);
            if (m_fileLoaded == 1)
                EnableRestoreButtons(true);
            return true;
        }
        SendProgramRequest(CmdGetProgramInfo, TimerProgramInfoReply);
        return true;
    }
    if (id == TimerProgramInfoReply) {
        if (!ReplyStepDue(id))
            return true;
        // A failed read ends the sequence and drops the connection after telling the user.
        if (!TakeProgramInfoReply(m_programCursor)) {
            MessageBox(this, ProgramReadFailedText(CmdGetProgramInfo, m_programCursor), std::string(),
                       MbOk | MbIconExclamation);
            EndSequence();
            LoseConnection();
            return true;
        }
        ShowProgramLine(m_programCursor);
        // The list read moves to the next program only after this program's line is shown.
        ++m_programCursor;
        SetTimer(TimerSendProgramInfo, SequenceStepMs);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- back-up files

int CBackupToolDlg::AskOpenBackupFileName(std::string& path)
{
    FileDialogRequest request;
    request.open = true;
    request.filter = "KVD-A480 BackUpData(*.kvb)|*.kvb|All Files (*.*)|*.*||";
    request.defaultExt = " .kvb";
    request.initialFile = g_lastOpenFile;
    const std::optional<std::string> chosen = AskFileName(this, request);
    if (!chosen || chosen->empty())
        return 0;
    path = *chosen;
    return 1;
}

int CBackupToolDlg::AskSaveBackupFileName(std::string& path, std::string& fileName)
{
    if (!AskSaveFileName(this, "KVD-A480 BackUpData(*.kvb)|*.kvb||", " .kvb", g_lastBackupFile, path))
        return 0;
    // Keeps the part after the last '/', so "/home/a/b.kvb" gives "b.kvb".
    const std::size_t slash = path.find_last_of('/');
    fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    return 1;
}

void CBackupToolDlg::ShowFilePath(const std::string& path, bool dirWithSeparator)
{
    const std::size_t slash = path.find_last_of('/');
    // For "/x/y.kvb" the directory is "/x/" with the separator and "/x" without it.
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + (dirWithSeparator ? 1 : 0));
    SetDlgItemText(IdcFileName, slash == std::string::npos ? path : path.substr(slash + 1));
    SetDlgItemText(IdcFileDir, dir);
}

void CBackupToolDlg::OnFileOpen()
{
    if (SequenceRunning())
        return;
    // A failed open leaves m_fileLoaded and the PC side as they were.
    if (OpenBackupFile() == 1)
        m_fileLoaded = 1;
    if (g_connectedId != 0 && m_fileLoaded == 1)
        EnableRestoreButtons(true);
}

namespace {

// " 04 05 13": the programs a box names.
std::string ProgramNumbersText(const std::vector<int>& programs)
{
    std::string numbers;
    for (int n : programs)
        numbers += Format(" %02d", static_cast<unsigned>(n));
    return numbers;
}

// Says which lines of an opened back-up file could not be read, and when
// it gave no program at all; empty when the whole file was read.
std::string UnreadLinesText(const BackupData& read, const BackupUnreadLines& unread)
{
    std::vector<std::string> parts;
    // Reported when no program at all was present in the file.
    if (std::none_of(read.present.begin(), read.present.end(), [](bool p) { return p; }))
        parts.push_back("No program could be read from this file.");
    if (!unread.programs.empty())
        parts.push_back("These lines could not be read and are shown as not used:\n"
                        + ProgramNumbersText(unread.programs));
    if (unread.otherLines > 0)
        parts.push_back("Lines without a program number that could not be read: "
                        + std::to_string(unread.otherLines));
    if (unread.cutShort)
        parts.push_back("This file ends before its Device Information: it may have been cut short.");
    std::string text;
    // The parts are joined with blank lines between them.
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "\n\n") + part;
    return text;
}

} // namespace

int CBackupToolDlg::ReadBackupFile(const std::string& path, BackupData& staged, BackupUnreadLines& unread)
{
    std::string bytes;
    const FileReadResult read = ReadWholeFile(path, bytes, BackupFileReadLimit);
    if (read != FileReadResult::Read) {
        // A read that fails for any reason other than size reports the file as not found.
        MessageBox(this, read == FileReadResult::TooLarge ? FileTooLargeText(path, BackupFileReadLimit) : "File not found!",
                   std::string(), MbOk | MbIconExclamation);
        return 0;
    }
    // A file with the header and nothing readable after it is no back-up
    // either: taking it would leave an empty PC side for Restore (all).
    if (!ParseBackupFile(bytes, staged, unread) || unread.nothingRead) {
        MessageBox(this, PathText("%s\n\nNot KVD-A480 DATA BACK UP file.", path), std::string(),
                   MbOk | MbIconExclamation);
        return 0;
    }
    return 1;
}

int CBackupToolDlg::OpenBackupFile()
{
    std::string path;
    if (!AskOpenBackupFileName(path))
        return 0;
    // Read aside first: a file that fails leaves the PC side as it was.
    BackupData staged;
    BackupUnreadLines unread;
    if (!ReadBackupFile(path, staged, unread))
        return 0;

    // The previous file's state goes with it.
    ShowPcSide(staged);
    g_lastOpenFile = CutLastFile(path);
    SetButtonEnabled(IdcFileSaveAs, true);
    ShowFilePath(path, false);
    // What the file lacks would otherwise only show later, as programs a
    // Restore (all) offers to delete on the unit.
    const std::string lost = UnreadLinesText(staged, unread);
    if (!lost.empty())
        MessageBox(this, lost, std::string(), MbOk | MbIconInformation);
    return 1;
}

BackupData CBackupToolDlg::PcSide() const
{
    BackupData data;
    for (std::size_t n = 0; n < m_programDataText.size(); ++n) {
        // A program counts as present when its text is not empty.
        data.present[n] = !m_programDataText[n].empty();
        data.text[n] = m_programDataText[n];
        data.info[n] = g_fileProgramInfo[n];
    }
    data.panelLock = g_filePanelLock;
    data.deviceInfo = m_fileDeviceInfo;
    return data;
}

void CBackupToolDlg::ShowPcSide(const BackupData& data)
{
    for (int n = 0; n < ProgramTableSize; ++n) {
        const auto i = static_cast<std::size_t>(n);
        g_fileProgramInfo[n] = data.info[i];
        if (!data.present[i])
            g_fileProgramInfo[n].notUsed = 255;
        m_programDataText[i] = data.present[i] ? data.text[i] : std::string();
    }
    // Only the first character of the panel lock is kept, followed by a terminator.
    g_filePanelLock[0] = data.panelLock.empty() ? 0 : data.panelLock[0];
    g_filePanelLock[1] = 0;
    // The device information is cut to DeviceInfoCapacity characters.
    m_fileDeviceInfo = data.deviceInfo.substr(0, DeviceInfoCapacity);
    FillFileList();
    ShowFileStatus();
}

void CBackupToolDlg::OnFileSaveAs()
{
    if (SequenceRunning())
        return;
    SaveBackupFile();
}

int CBackupToolDlg::SaveBackupFile()
{
    std::string path, fileName;
    if (!AskSaveBackupFileName(path, fileName))
        return 0;
    if (!MayWrite(path))
        return 0;
    std::vector<int> leftOut;
    // BackupFileBytes puts into leftOut the programs it did not write.
    const std::string bytes = BackupFileBytes(PcSide(), leftOut);
    // Written beside the target and renamed over it: a failed save keeps
    // the old file, and the names shown change only when it worked.
    if (!WriteFileAtomically(path, bytes)) {
        MessageBox(this, PathText("%s\n\nThis file failed to save.", path), std::string(), MbOk | MbIconExclamation);
        return 1;
    }
    // The last-used name and the shown path change only after a successful write.
    g_lastBackupFile = CutLastFile(path);
    ShowFilePath(path, true);
    if (!leftOut.empty()) {
        // A program that could not be written is never reported as saved.
        MessageBox(this, PathText("%s\n\nNot saved (no valid data):", path) + ProgramNumbersText(leftOut),
                   std::string(),
                   MbOk | MbIconExclamation);
        return 1;
    }
    MessageBox(this, PathText("%s\n\n  Completed.", path), std::string(), MbOk | MbIconInformation);
    return 1;
}

bool CBackupToolDlg::MayWrite(const std::string& path)
{
    // An existing file is overwritten only after OK; the default button is Cancel.
    return !FileExists(path)
           || MessageBox(this, PathText("%s\n\nThis file already exists. Are you sure you want to save this file ?", path),
                         std::string(), MbOkCancel | MbIconQuestion | MbDefButton2)
                  == IdOk;
}

// ---------------------------------------------------------------- back-up sequences

void CBackupToolDlg::OnBackupAll()
{
    if (g_connectedId == 0 || SequenceRunning())
        return;
    if (MessageBox(this, "It will take a few minutes to download all program data.", std::string(),
                   MbOkCancel | MbIconInformation | MbDefButton2)
        != IdOk)
        return;
    // Makes StepBackup end by saving a whole back-up file instead of one program file.
    m_backupAll = 1;
    CollectDeviceSelection(true);
    StartBackup();
}

int CBackupToolDlg::ChosenProgram(bool deviceSide)
{
    // Returns -1 when not connected, when a sequence is running, or when nothing is selected.
    if (g_connectedId == 0 || SequenceRunning())
        return -1;
    if (deviceSide)
        CollectDeviceSelection(false);
    else
        CollectFileSelection(false);
    const int n = m_selection[0];
    return n >= 0 && n < ProgramTableSize ? n : -1;
}

void CBackupToolDlg::OnSaveAsProgramFile()
{
    const int n = ChosenProgram(true);
    if (n < 0)
        return;
    // A program data file of the current program or of program 01 would
    // hold its header alone, which nothing can open again.
    if (n < 2 || g_deviceProgramInfo[n].notUsed != 0) {
        MessageBox(this, "Select Data Not Infomation.", std::string(), MbOk | MbIconInformation);
        return;
    }
    m_backupAll = 0;
    StartBackup();
}

void CBackupToolDlg::StartBackup()
{
    if (m_selection[0] < 0 || !BeginSequence())
        return;
    // A snapshot, so that AbandonBackup can put the PC side back exactly.
    m_pcSideBeforeBackup = PcSide();
    m_pcSideShownBeforeBackup = FileList() != nullptr && FileList()->count() > 0;
    if (m_backupAll == 1) {
        // Back-up all takes the unit's information and panel lock at the start; StepBackup copies
        // them again at the end.
        m_fileDeviceInfo.assign(m_deviceInfo, strnlen(m_deviceInfo, DeviceInfoCapacity));
        std::memcpy(g_filePanelLock, g_devicePanelLock, sizeof g_filePanelLock);
        ShowFileStatus();
    }
    for (QListWidget* list : {FileList(), DeviceList()})
        if (list)
            list->setEnabled(false);
    EnableBackupButtons(false);
    m_backupPos = 0;
    // The back-up walks m_selection from its first slot; m_backupPos indexes the slot.
    m_programCursor = m_selection[0];
    m_serialPort.PurgeReceive();
    SetTimer(TimerSendProgramData, SequenceStepMs);
}

void CBackupToolDlg::EndBackup()
{
    EndSequence();
    for (QListWidget* list : {FileList(), DeviceList()})
        if (list)
            list->setEnabled(true);
    if (g_connectedId != 0)
        EnableBackupButtons(true);
    if (QListWidget* list = DeviceList())
        list->setFocus(Qt::OtherFocusReason);
}

void CBackupToolDlg::AbandonBackup()
{
    // The lines read so far go: a back-up that did not get through leaves
    // the PC side, and the file it came from, as they were.
    m_backupAll = 0;
    EndBackup();
    ShowPcSide(m_pcSideBeforeBackup);
    // A PC side that showed nothing yet shows nothing again, not a back-up
    // of an empty unit.
    if (!m_pcSideShownBeforeBackup)
        if (QListWidget* list = FileList())
            list->clear();
}

bool CBackupToolDlg::StepBackup(int id)
{
    if (id == TimerSendProgramData) {
        KillTimer(id);
        // A send that fails has already dropped the connection in SendStep; the PC side is then
        // put back.
        if (!SendProgramRequest(CmdGetProgramData, TimerProgramDataReply))
            AbandonBackup();
        return true;
    }
    if (id != TimerProgramDataReply)
        return false;
    // The reply timer keeps firing until the link is idle.
    if (!IsLinkIdle())
        return true;
    KillTimer(id);
    const int n = m_programCursor;
    // The program's own complete reply is taken; the unit's word that it
    // is empty leaves it out, shown and kept as not used.
    const ProgramReplyKind kind = n >= 0 && n < ProgramTableSize
                                      ? TakeProgramReply(CmdGetProgramData, g_fileProgramInfo[n])
                                      : ProgramReplyKind::Failed;
    if (kind == ProgramReplyKind::Failed) {
        // No file from a back-up that did not get through, and never a
        // program left out as if it were empty: the user is told.
        AbandonBackup();
        MessageBox(this, ProgramReadFailedText(CmdGetProgramData, n), std::string(), MbOk | MbIconExclamation);
        return true;
    }
    std::string& text = m_programDataText[static_cast<std::size_t>(n)];
    if (kind == ProgramReplyKind::Program)
        text.assign(m_reply + 11, ProgramDataTextLength);
    else
        text.clear();
    ShowFileProgramLine(n);
    ++m_backupPos;
    // The next slot of the selection; -1, or the end of the table, finishes the back-up.
    const int next = m_backupPos < ProgramTableSize ? m_selection[m_backupPos] : -1;
    if (next >= 0 && next < ProgramTableSize) {
        m_programCursor = next;
        SetTimer(TimerSendProgramData, SequenceStepMs);
        return true;
    }
    EndBackup();
    const bool all = m_backupAll == 1;
    m_backupAll = 0;
    if (all) {
        std::memcpy(g_filePanelLock, g_devicePanelLock, sizeof g_filePanelLock);
        m_fileDeviceInfo.assign(m_deviceInfo, strnlen(m_deviceInfo, DeviceInfoCapacity));
        ShowFileStatus();
        // The PC side now holds a whole back-up, so Restore is enabled even when the save dialog
        // is cancelled.
        m_fileLoaded = 1;
        SaveBackupFile();
        if (QListWidget* list = DeviceList())
            list->clearSelection();
        EnableRestoreButtons(true);
        SetButtonEnabled(IdcFileSaveAs, true);
    } else {
        // A single program goes to a program data file instead.
        SaveProgramFile();
    }
    return true;
}

void CBackupToolDlg::OnStoreOne()
{
    const int n = ChosenProgram(false);
    if (n < 0)
        return;
    if (g_fileProgramInfo[n].notUsed != 0) {
        MessageBox(this, "Select Data Not Infomation.", std::string(), MbOk | MbIconInformation);
        return;
    }
    // Starts at 0, so when the store dialog leaves it unchanged, slot 0 is the slot read back.
    m_storedProgramNo = 0;
    g_storeSourceIndex = n;
    CProgramStoreDlg dlg(g_pDialogOwner);
    dlg.DoModal();
    // A unit lost during the dialog, or a sequence already running, means nothing is read back.
    if (g_connectedId == 0 || !BeginSequence())
        return;
    m_programCursor = m_storedProgramNo;
    m_serialPort.PurgeReceive();
    SetTimer(TimerSendRereadInfo, SequenceStepMs);
}

bool CBackupToolDlg::StepRereadProgram(int id)
{
    if (id == TimerSendRereadInfo) {
        KillTimer(id);
        // A slot outside the table ends the sequence without reading anything.
        if (m_programCursor < 0 || m_programCursor >= ProgramTableSize) {
            EndSequence();
            return true;
        }
        SendProgramRequest(CmdGetProgramInfo, TimerRereadInfoReply);
        return true;
    }
    if (id != TimerRereadInfoReply)
        return false;
    if (!IsLinkIdle())
        return true;
    KillTimer(id);
    // The sequence is ended before the reply is taken, so the failure path below runs with no
    // sequence open.
    EndSequence();
    // Only the slot's own reply or its unit's word that it is empty; as in
    // the list read, a unit that does not answer it is gone, so no stale
    // line is left for a later Restore to act on.
    if (!TakeProgramInfoReply(m_programCursor)) {
        MessageBox(this, ProgramReadFailedText(CmdGetProgramInfo, m_programCursor), std::string(),
                   MbOk | MbIconExclamation);
        LoseConnection();
        return true;
    }
    // The line is refreshed from the unit's reply, so the list shows what the store left on the
    // unit.
    ShowProgramLine(m_programCursor);
    if (QListWidget* list = DeviceList())
        list->setFocus(Qt::OtherFocusReason);
    return true;
}

int CBackupToolDlg::AskSaveProgramFileName(std::string& path)
{
    return AskSaveFileName(this, "KVD-A480 Data(*.kvd)|*.kvd||", " .kvd", g_lastProgramFile, path) ? 1 : 0;
}

void CBackupToolDlg::SaveProgramFile()
{
    const int n = m_selection[0];
    // Only programs 2 and above can give a program file; any other number gives empty bytes.
    const std::string bytes
        = n >= 2 && n < ProgramTableSize ? BackupProgramFileBytes(m_programDataText[static_cast<std::size_t>(n)]) : std::string();
    // Never a header-only file: the program must have arrived whole.
    if (bytes.empty()) {
        MessageBox(this, "Select Data Not Infomation.", std::string(), MbOk | MbIconInformation);
        return;
    }
    std::string path;
    // A cancelled name dialog or a refused overwrite ends the save without any message.
    if (!AskSaveProgramFileName(path) || !MayWrite(path))
        return;
    if (!WriteFileAtomically(path, bytes)) {
        MessageBox(this, PathText("%s\n\nThis file failed to save.", path), std::string(), MbOk | MbIconExclamation);
        return;
    }
    // The last-used program file name changes only after a successful write.
    g_lastProgramFile = CutLastFile(path);
    MessageBox(this, PathText("%s\n\n  Completed.", path), std::string(), MbOk | MbIconInformation);
}
