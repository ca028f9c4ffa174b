#pragma once
// The back-up tool's main window: the connected device on the left (its
// connection, panel-lock state, device information and program list), the
// PC side on the right (the back-up file, its panel-lock state, device
// information and program list), and the transfer buttons between them.
// The window owns the device link; every transfer is a chain of steps on
// its 60 ms timers, and one busy flag keeps them one at a time.
#include "backup/kvd/BackupFile.h"
#include "backup/kvd/BackupTables.h"
#include "core/link/DeviceLink.h"
#include "platform/Dialog.h"

#include <QIcon>

#include <array>
#include <string>

class QListWidget;
class QPlainTextEdit;

class CBackupToolDlg : public platform::Dialog, public DeviceLink {
public:
    // Steps of the device list read.
    static constexpr int TimerSendProgramInfo = 63;
    static constexpr int TimerProgramInfoReply = 143;
    // Steps of a back-up (Back up (all) and "> Save as *.kvd").
    static constexpr int TimerSendProgramData = 61;
    static constexpr int TimerProgramDataReply = 111;
    // Re-read of the slot Store (1) wrote.
    static constexpr int TimerSendRereadInfo = 88;
    static constexpr int TimerRereadInfoReply = 138;
    // Steps of Restore (all): per program the decision, the protection off
    // and the write with their results, the recall lock of program 01, the
    // delete path, and the re-read of the program handled; then the device
    // information, the panel lock, the recall and the current program.
    static constexpr int TimerRestoreDecide = 62;
    static constexpr int TimerRestoreWriteUnprotected = 87;
    static constexpr int TimerRestoreProtectOff = 67;
    static constexpr int TimerRestoreWriteReply = 112;
    static constexpr int TimerRestoreProtectOffReply = 117;
    static constexpr int TimerRestoreRecallLockReply = 115;
    static constexpr int TimerDeleteDecide = 85;
    static constexpr int TimerDeleteProtectOffReply = 142;
    static constexpr int TimerDeleteSend = 60;
    static constexpr int TimerDeleteReply = 110;
    static constexpr int TimerRefreshReply = 163;
    static constexpr int TimerDeviceInfoReply = 120;
    static constexpr int TimerPanelLockReply = 102;
    static constexpr int TimerRecallReply = 108;
    static constexpr int TimerUploadCurrentReply = 124;
    static constexpr int SequenceStepMs = 60;
    // Window menu command of the About box.
    static constexpr int SysCommandAbout = 16;

    explicit CBackupToolDlg(QWidget* parent = nullptr);
    ~CBackupToolDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;
    void OnTimer(int id) override;
    void OnSysCommand(int command);

    void OnConnect();
    void OnDisconnect();
    void OnExit();
    void OnFileOpen();
    void OnFileSaveAs();
    void OnChangeDeviceStatus();
    void OnChangeFileStatus();
    void OnSetFocusDeviceList();
    void OnSetFocusFileList();
    void OnDblclkFileList();

    // Line n (0-50) of a list from its table entry; line n is always program n.
    void ShowProgramLine(int n);
    void ShowFileProgramLine(int n);
    void ShowDeviceStatus();
    void ShowFileStatus();
    void EnableBackupButtons(bool on);
    void EnableRestoreButtons(bool on);
    void CollectDeviceSelection(bool all);
    void CollectFileSelection(bool all);
    void LoadSettings();
    void SaveSettings();

    // Reading the device's program list after a connect.
    void StartReadProgramList();
    bool StepReadProgramList(int id);

    // Reading programs into the PC side: all of them into a back-up file,
    // or the selected ones with the first into a program data file.
    void OnBackupAll();
    void OnSaveAsProgramFile();
    void StartBackup();
    bool StepBackup(int id);
    int AskSaveProgramFileName(std::string& path);
    // Restore (all): the PC side written back to the unit, program by
    // program, then its device information, panel lock, recall and current
    // program.
    void OnRestoreAll();
    void StartRestore();
    bool StepRestore(int id);
    bool StepDeleteProgram(int id);
    void RestoreRecallLock(int n);
    void RefreshRestoredProgram(int n);
    void RestoreDeviceInfo();
    void RestorePanelLock();
    void RecallCurrentProgram();
    void UploadCurrentData();

    // Store (1): one PC program into a device slot, then that slot's line
    // read again.
    void OnStoreOne();
    bool StepRereadProgram(int id);
    void SaveProgramFile();

    // Back-up files.
    int AskOpenBackupFileName(std::string& path);
    int AskSaveBackupFileName(std::string& path, std::string& fileName);
    int OpenBackupFile();
    int ReadBackupFile(const std::string& path, BackupData& staged, BackupUnreadLines& unread);
    int SaveBackupFile();

    // The one busy flag of every sequence: false (and nothing started) while
    // one runs already.
    bool BeginSequence();
    void EndSequence();
    bool SequenceRunning() const { return m_sequenceRunning == 1; }

    QListWidget* DeviceList() const;
    QListWidget* FileList() const;

    // PC side.
    std::string m_fileDeviceInfo;
    int m_closing = 0;
    int m_backupAll = 0;
    // The PC side as it was when a back-up started, put back when it fails.
    BackupData m_pcSideBeforeBackup;
    bool m_pcSideShownBeforeBackup = false;
    int m_fileLoaded = 0;
    int m_storedProgramNo = 0;
    int m_overwriteDecision = OverwriteUndecided;
    int m_deleteAnswer = DeleteNotAsked;
    int m_restorePos = 0;
    // Results of Restore's last steps; a step with nothing to send counts
    // as done.
    int m_deviceInfoRestored = 0;
    int m_panelLockRestored = 0;
    int m_recallDone = 0;
    int m_currentUploaded = 0;
    // Program data texts 0-50 of the PC side, 1019 characters each; empty
    // means no data.
    std::array<std::string, ProgramTableSize> m_programDataText;

    QIcon m_hIcon;
    int m_programCursor = 0;
    int m_backupPos = 0;
    int m_sequenceRunning = 0;
    // Program numbers chosen for a sequence, ascending; -1 after the last.
    int m_selection[ProgramTableSize] = {};
    int m_selectionCount = 0;

protected:
    void LinkSetTimer(int id, int ms) override { SetTimer(id, ms); }
    void LinkKillTimer(int id) override { KillTimer(id); }
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A failed exchange with a connected unit: bye without waiting, port
    // closed, not connected, the device side shown empty, Connect usable.
    void LoseConnection();
    void ClearDeviceEdits();
    void SetButtonEnabled(int id, bool on);
    void ShowStatus(int editId, const char* panelLock, const std::string& info);
    void FillFileList();
    void ShowFilePath(const std::string& path, bool dirWithSeparator);
    BackupData PcSide() const;
    void ShowPcSide(const BackupData& data);
    void EndBackup();
    void AbandonBackup();
    // The first selected program of one list (the other list's selection
    // cleared); -1 when none, no unit or a sequence runs.
    int ChosenProgram(bool deviceSide);
    // Command index on m_programCursor and its reply step; false (sequence
    // ended, connection dropped) when the frame could not go out.
    bool SendProgramRequest(int index, int replyTimer);
    bool SendStep(int index, FrameArgs args, int replyTimer);
    // A reply step's turn: false while the link still waits; otherwise its
    // timer is stopped.
    bool ReplyStepDue(int id);
    // An I reply for program n into the device table: true for the
    // program's own reply or the unit's "not there" error reply.
    bool TakeProgramInfoReply(int n);

    // Restore's moves: on to the next program (through the re-read of the
    // one handled), the write of program n, and the two ways it ends.
    void NextRestoreProgram();
    void WriteRestoreProgram(int n);
    void ProtectOffRestoreProgram(int n, int replyTimer);
    void StopRestore(const std::string& message);
    void FinishRestore();
    std::string ProgramErrorText(int index, int n) const;
    void SetRestoreControls(bool running);
    int m_deleteProtectRetried = 0;
    int m_refreshProgram = 0;  // the program the re-read is for
    int m_recallProgram = -1;  // the program the current data came from
    // The "already exists" question for path; true to go on.
    bool MayWrite(const std::string& path);

    bool m_rewritingStatus = false;
};

// The main window while it runs (set by the application object).
extern CBackupToolDlg* g_pMainDlg;
// The owner and m_pMainDlg of every dialog (set by OnInitDialog).
extern CBackupToolDlg* g_pDialogOwner;
