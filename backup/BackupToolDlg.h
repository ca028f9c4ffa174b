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

    // The link's last reply into entry n of the device or the PC table.
    int ParseProgramReply(int n);
    int ParseFileProgramReply(int n);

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
    // Store (1): one PC program into a device slot, then that slot's line
    // read again.
    void OnStoreOne();
    bool StepRereadProgram(int id);
    void SaveProgramFile();

    // Back-up files.
    int AskOpenBackupFileName(std::string& path);
    int AskSaveBackupFileName(std::string& path, std::string& fileName);
    int OpenBackupFile();
    int ReadBackupFile(const std::string& path, BackupData& staged);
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
    int m_fileLoaded = 0;
    int m_storedProgramNo = 0;
    int m_overwriteDecision = OverwriteUndecided;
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
    void EndBackup();
    // The first selected program of one list (the other list's selection
    // cleared); -1 when none, no unit or a sequence runs.
    int ChosenProgram(bool deviceSide);
    // Command index on m_programCursor and its reply step; false (sequence
    // ended, connection dropped) when the frame could not go out.
    bool SendProgramRequest(int index, int replyTimer);
    // The "already exists" question for path; true to go on.
    bool MayWrite(const std::string& path);

    bool m_rewritingStatus = false;
};

// The main window while it runs (set by the application object).
extern CBackupToolDlg* g_pMainDlg;
// The owner and m_pMainDlg of every dialog (set by OnInitDialog).
extern CBackupToolDlg* g_pDialogOwner;
