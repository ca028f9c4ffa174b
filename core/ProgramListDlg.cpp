/*
 * Lists the unit's fifty program slots and runs commands on a selected slot, all as timer steps on
 * the main window's link. On open, the level stream is stopped; then TimerNextProgram and
 * TimerInfoReply alternate to read slots 1 to 50 into g_programs, adding one line each, and the
 * list is enabled only when reading ends. Delete, Recall, Protection and Recall Lock each confirm,
 * send one command for m_programNo, and finish on their own reply timer by updating the slot's
 * record and line. Closing waits for a read in flight, restarts the level stream, then ends.
 * m_busy, m_readingList and m_closing keep these runs from overlapping.
 */
#include "core/ProgramListDlg.h"
#include "platform/Controls.h"

#include "core/CautionDlg.h"
#include "core/ControllerDlg.h"
#include "core/kvd/CommandTable.h"
#include "core/kvd/ProgramListLine.h"
#include "core/kvd/ProgramRecord.h"
#include "core/kvd/Settings.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/Printing.h"
#include "platform/WaitCursor.h"
#include "resources/ProgramListTemplates.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QPushButton>

#include <cstdio>
#include <utility>

using platform::IdCancel;
using platform::IdOk;
using namespace resources;

namespace {

// Slots are numbered 1 to ProgramCount and index g_programs directly by that number.
constexpr int StepMs = 60;
constexpr int ProgramCount = 50;

// Timer ids only need to differ from one another for OnTimer's switch.
enum : int {
    TimerInfoReply = 60,
    TimerNextProgram = 70,
    TimerDeleteReply = 80,
    TimerProtectReply = 90,
    TimerRecallReply = 100,
    TimerRecallLockReply = 110,
    TimerDownloadReply = 120,
    TimerCloseAfterReading = 130,
    TimerEnd = 140,
    TimerLevelOffReply = 159,
};

// The printed list, laid out on a page of 600 dots per inch.
constexpr int PrintDpi = 600;
// Page size in the printer's dots at PrintDpi, as passed to SetLayout.
constexpr int PrintWidth = 4400;
constexpr int PrintHeight = 6200;

constexpr char DeleteCaption[] = "List Delete";
constexpr char DeleteFailed[] = "The deletion of the program failed.";
constexpr char RecallCaption[] = "Program Recall";
constexpr char RecallFailed[] = "The recall of the program failed.";
constexpr char DownloadCaption[] = "ProgramDownLoad";
constexpr char DownloadFailed[] = "Program Download Err !!";
constexpr char ProtectCaption[] = "Program Protection";
constexpr char ProtectFailed[] = "The protection of the program failed.";
constexpr char RecallLockCaption[] = "RecallLock";
constexpr char RecallLockFailed[] = "The recall lock of the program failed";

} // namespace

// ---------------------------------------------------------------- list dialog

CProgramListDlg::CProgramListDlg(CControllerDlg* mainDlg)
    : platform::Dialog(resources::ProgramListTemplate(), mainDlg), m_pMainDlg(mainDlg)
{
}

// Ends a wait cursor still begun, for example when the dialog goes away during the reading.
CProgramListDlg::~CProgramListDlg() { SetWaitCursor(false); }

// m_waitCursor records whether a wait cursor is begun, so repeated calls do nothing and begin and
// end stay paired.
void CProgramListDlg::SetWaitCursor(bool on)
{
    if (on == m_waitCursor)
        return;
    m_waitCursor = on;
    if (on)
        platform::BeginWaitCursor();
    else
        platform::EndWaitCursor();
}

bool CProgramListDlg::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    m_busy = 0;
    // The reading starts at slot 1; m_linesRead limits which rows can be selected.
    m_programNo = 1;
    m_readingList = 0;
    m_closing = 0;
    m_selectedNo = 0;
    m_linesRead = 0;

    if (auto* list = Item<QListWidget>(IdcListPrograms)) {
        // The columns of the lines line up only in a fixed-pitch face.
        QFont font = platform::DialogFont("Liberation Mono", 8);
        font.setStyleHint(QFont::Monospace);
        list->setFont(font);
        platform::FitWholeLines(list);
        connect(list, &QListWidget::currentRowChanged, this, [this] { OnSelchangeList(); });
        // The list stays disabled until EndReading.
        list->setEnabled(false);
    }
    const std::pair<int, void (CProgramListDlg::*)()> buttons[] = {
        {IdcListDelete, &CProgramListDlg::OnDelete},         {IdcListRecall, &CProgramListDlg::OnRecall},
        {IdcListProtection, &CProgramListDlg::OnProtection}, {IdcListRecallLock, &CProgramListDlg::OnRecallLock},
        {IdcListPrint, &CProgramListDlg::OnPrint},
    };
    // Each button calls its handler through the member pointer in the table.
    for (const auto& [id, handler] : buttons)
        if (auto* button = Item<QPushButton>(id))
            connect(button, &QPushButton::clicked, this, [this, h = handler] { (this->*h)(); });
    // Program buttons follow the selection; Print is enabled only after a complete reading.
    EnableProgramButtons(false);
    if (QWidget* print = GetDlgItem(IdcListPrint))
        print->setEnabled(false);

    CControllerDlg& link = *m_pMainDlg;
    // With m_levelStreamOn at 0 the link does not restart level polling; SendLevelOn sets it back
    // to 1.
    link.m_levelStreamOn = 0;
    // No purge of our own: a reply still awaited (a level restart's ME) is
    // its command's, and the link purges as it writes the level stop.
    // Polling stops before the command goes out: stopping purges the
    // receive side, which would take the level stop's reply with it.
    link.StopLevelPolling();
    link.SendCommand(CmdLevelOff);
    // The reply to the level stop is waited for, though not judged, before the first slot is read.
    SetTimer(TimerLevelOffReply, StepMs);
    SetWaitCursor(true);
    return true;
}

void CProgramListDlg::EnableProgramButtons(bool enable)
{
    for (int id : {IdcListDelete, IdcListRecallLock, IdcListRecall, IdcListProtection})
        if (QWidget* button = GetDlgItem(id))
            button->setEnabled(enable);
}

// The slot number goes out as three digits, so m_programNo 7 gives "007", and current gives "000",
// the unit's current program. m_sentCommand is kept for CheckProgramReply. The result is true only
// when SendCommand returns 1.
bool CProgramListDlg::SendForProgram(int index, bool current)
{
    char number[4];
    std::snprintf(number, sizeof number, "%03d", current ? 0 : m_programNo);
    FrameArgs args;
    args.programNo = number;
    // L and W take the number in place of the "000" of their code.
    args.code = number;
    m_sentCommand = index;
    return m_pMainDlg->SendCommand(index, std::move(args)) == 1;
}

// Failed when the link has no good reply, Accepted when ReplyAccepted says so; anything else is
// DeviceError with errorText filled.
CProgramListDlg::Outcome CProgramListDlg::ReplyOutcome(int index, std::string& errorText) const
{
    const CControllerDlg& link = *m_pMainDlg;
    if (link.m_replyOk != 1)
        return Outcome::Failed;
    if (link.ReplyAccepted(index))
        return Outcome::Accepted;
    // An error reply of any code, or the echo of something else: the unit
    // did not do what was asked. A code without a text reads "Non Err Code.".
    link.GetErrorText(link.CheckReply(index), errorText);
    return Outcome::DeviceError;
}

// Appends the slot, so text "X" with m_programNo 7 shows as "X" and then "ProgramNo = 07".
void CProgramListDlg::ShowProgramMessage(const char* caption, const char* text, unsigned icon)
{
    std::snprintf(m_text, sizeof m_text, "%s\nProgramNo = %02d", text, m_programNo);
    platform::MessageBox(this, m_text, caption, platform::MbOk | icon);
}

// True only for Accepted; both other outcomes show a message and give false.
bool CProgramListDlg::CheckProgramReply(const char* caption, const char* failText)
{
    std::string errorText;
    switch (ReplyOutcome(m_sentCommand, errorText)) {
    case Outcome::Accepted:
        return true;
    case Outcome::DeviceError:
        ShowProgramMessage(caption, errorText.c_str(), platform::MbIconExclamation);
        return false;
    case Outcome::Failed:
        break;
    }
    ShowProgramMessage(caption, failText, platform::MbIconExclamation);
    return false;
}

// On acceptance, writes value into the slot's field through the member pointer, redraws its line
// and reports success. Reselecting the line and clearing m_busy happen whatever the reply was,
// which re-enables the buttons.
void CProgramListDlg::FinishProgramCommand(const char* caption, const char* failText,
                                           std::uint8_t ProgramRecord::*field, std::uint8_t value, const char* okText)
{
    if (CheckProgramReply(caption, failText)) {
        g_programs[m_programNo].*field = value;
        ShowProgramLine(m_programNo);
        ShowProgramMessage(caption, okText, platform::MbIconInformation);
    }
    ReselectLine();
    m_busy = 0;
}

// m_busy is set before sending so other commands are ignored until the reply step clears it.
bool CProgramListDlg::StartProgramCommand(int index, int timer, const char* caption, const char* failText)
{
    m_busy = 1;
    if (!SendForProgram(index)) {
        // Nothing went out: the link's flags still tell of the last command.
        ShowProgramMessage(caption, failText, platform::MbIconExclamation);
        m_busy = 0;
        return false;
    }
    SetTimer(timer, StepMs);
    return true;
}

// Slot n sits on row n-1. While reading, rows are added in order, so row equals the count and
// std::min keeps the insert in range.
void CProgramListDlg::ShowProgramLine(int n)
{
    auto* list = Item<QListWidget>(IdcListPrograms);
    if (!list || n < 1 || n > ProgramCount)
        return;
    const std::string line = ProgramListLine(n, g_programs[n]);
    const QString text = QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    const int row = n - 1;
    // Replacing the line drops the selection; the caller selects again.
    const QSignalBlocker quiet(list);
    if (row < list->count())
        delete list->takeItem(row);
    list->insertItem(std::min(row, list->count()), text);
}

// Not signal-blocked, so OnSelchangeList runs and restores m_selectedNo and the buttons.
void CProgramListDlg::ReselectLine()
{
    auto* list = Item<QListWidget>(IdcListPrograms);
    if (list && m_programNo >= 1 && m_programNo <= list->count())
        list->setCurrentRow(m_programNo - 1);
}

void CProgramListDlg::OnSelchangeList()
{
    auto* list = Item<QListWidget>(IdcListPrograms);
    const int row = list ? list->currentRow() : -1;
    // No row, or a row past the last slot read, leaves no valid slot and disables the buttons.
    if (row < 0 || row >= m_linesRead) {
        m_selectedNo = 0;
        EnableProgramButtons(false);
        return;
    }
    m_selectedNo = row + 1;
    EnableProgramButtons(true);
}

// complete is true only when the reading got past slot 50.
void CProgramListDlg::EndReading(bool complete)
{
    m_readingList = 0;
    KillTimer(TimerNextProgram);
    if (QWidget* list = GetDlgItem(IdcListPrograms))
        list->setEnabled(true);
    // The printout shows all 50 programs: only a complete reading has them.
    if (QWidget* print = GetDlgItem(IdcListPrint))
        print->setEnabled(complete);
    SetWaitCursor(false);
    m_busy = 0;
}

bool CProgramListDlg::ProgramCommandAllowed() const
{
    // Slot numbers come from the list; one outside 1-50 indexes nothing.
    return !m_busy && !m_readingList && !m_closing && m_selectedNo >= 1 && m_selectedNo <= ProgramCount;
}

// format must take exactly one int, which is m_programNo.
bool CProgramListDlg::Confirm(const char* format, const char* caption)
{
    std::snprintf(m_text, sizeof m_text, format, m_programNo);
    return platform::MessageBox(this, m_text, caption, platform::MbOkCancel | platform::MbIconInformation) == IdOk;
}

void CProgramListDlg::OnDelete()
{
    if (!ProgramCommandAllowed())
        return;
    // m_programNo is taken from the selection only after the checks, since Confirm and the send
    // both use it.
    m_programNo = m_selectedNo;
    if (!Confirm("Are you sure want to delete program %02d ?", "Program Delete"))
        return;
    StartProgramCommand(CmdDelete, TimerDeleteReply, DeleteCaption, DeleteFailed);
}

void CProgramListDlg::OnRecall()
{
    if (!ProgramCommandAllowed())
        return;
    // The caution dialog comes first; declining it leaves m_programNo untouched.
    if (m_pMainDlg->HasValuesBehindOffBands() == 1) {
        CCautionDlg caution(this);
        if (caution.DoModal() != IdOk)
            return;
    }
    m_programNo = m_selectedNo;
    if (!Confirm("Are you sure you want to recall program %02d ?", RecallCaption))
        return;
    StartProgramCommand(CmdRecall, TimerRecallReply, RecallCaption, RecallFailed);
}

void CProgramListDlg::OnProtection()
{
    if (!ProgramCommandAllowed())
        return;
    m_programNo = m_selectedNo;
    CProgramProtectDlg choice(this);
    // The dialog starts from the slot's current flag and returns IdOk only when the choice
    // changed.
    choice.m_value = g_programs[m_programNo].overwriteEnable;
    if (choice.DoModal() != IdOk)
        return;
    m_protectValue = choice.m_value;
    // CProgramProtectDlg gives 0 for set and 255 for clear, so below 255 means protection on.
    StartProgramCommand(m_protectValue < 255 ? CmdProtectOn : CmdProtectOff, TimerProtectReply, ProtectCaption,
                        ProtectFailed);
}

void CProgramListDlg::OnRecallLock()
{
    if (!ProgramCommandAllowed())
        return;
    m_programNo = m_selectedNo;
    CRecallLockDlg choice(this);
    choice.m_value = g_programs[m_programNo].recallLock;
    if (choice.DoModal() != IdOk)
        return;
    m_recallLockValue = choice.m_value;
    // CRecallLockDlg gives 255 for lock and 0 for release.
    StartProgramCommand(m_recallLockValue == 255 ? CmdRecallLockOn : CmdRecallLockOff, TimerRecallLockReply,
                        RecallLockCaption, RecallLockFailed);
}

void CProgramListDlg::OnPrint()
{
    // Print uses only the list already read, so no slot needs to be selected.
    if (m_busy || m_readingList || m_closing)
        return;
    const std::optional<platform::PrintSetup> setup = platform::AskPrint(this);
    if (!setup)
        return;
    std::snprintf(m_text, sizeof m_text, "KVD-A480 <ID=%02d>   Program List", static_cast<int>(g_connectedId));
    const std::string title = m_text;
    platform::TextPrinter printer;
    printer.SetLayout({PrintDpi, PrintWidth, PrintHeight});
    // One document per copy; the printer itself is asked for one copy each.
    for (int copy = 0; copy < setup->copies; ++copy) {
        if (!printer.StartDoc("ProgramList", *setup) || !printer.StartPage()) {
            ReportPrintFailed(printer);
            return;
        }
        printer.TextOut(400, 300, title);
        printer.TextOut(600, 500, "Number : Name              : Recall Lock : Protection");
        printer.TextOut(600, 590, std::string(53, '-'));
        // Slot n prints at y = 580 + 110·n: slot 1 at 690 and slot 50 at 6080, inside the 6200-dot
        // height.
        for (int n = 1; n <= ProgramCount; ++n)
            printer.TextOut(600, 580 + 110 * n, ProgramPrintLine(n, g_programs[n]));
        printer.EndPage();
        if (!printer.EndDoc()) {
            ReportPrintFailed(printer);
            return;
        }
    }
}

void CProgramListDlg::ReportPrintFailed(const platform::TextPrinter& printer)
{
    std::string text = "The program list could not be printed.\n";
    // Names the output file, the printer, or the lack of any printer.
    if (printer.TargetIsFile())
        text += "File = " + printer.TargetName();
    else if (printer.TargetName().empty())
        text += "No printer is set up.";
    else
        text += "Printer = " + printer.TargetName();
    platform::MessageBox(this, text, "Program List", platform::MbOk | platform::MbIconExclamation);
}

void CProgramListDlg::SendLevelOn()
{
    CControllerDlg& link = *m_pMainDlg;
    // Stale input is dropped before the level-start command.
    link.m_serialPort.PurgeReceive();
    // With the stream wanted again, the link restarts the level polling
    // once the unit has answered this command.
    link.m_levelStreamOn = 1;
    link.SendCommand(CmdLevelOn);
    // TimerEnd fires without waiting for the link, so the dialog ends one step after this send.
    SetTimer(TimerEnd, StepMs);
}

void CProgramListDlg::OnOK()
{
    // Ignored while a program command is in progress or once closing has begun.
    if (m_busy || m_closing)
        return;
    m_closing = 1;
    // No further program is asked for; a request in flight finishes first.
    m_readingList = 0;
    KillTimer(TimerLevelOffReply);
    KillTimer(TimerNextProgram);
    SetWaitCursor(false);
    // The close step waits for an idle link and for no info reply still pending.
    SetTimer(TimerCloseAfterReading, StepMs);
}

// Escape and the close box take the same closing path as OK.
void CProgramListDlg::OnCancel() { OnOK(); }

void CProgramListDlg::OnTimer(int id)
{
    CControllerDlg& link = *m_pMainDlg;
    // Every step but the next request waits for the link.
    if (id != TimerNextProgram && id != TimerEnd && !link.IsLinkIdle())
        return;
    switch (id) {
    case TimerLevelOffReply:
        // Whatever the answer to the level stop: the reading follows.
        KillTimer(id);
        SetTimer(TimerNextProgram, StepMs);
        return;

    case TimerNextProgram:
        KillTimer(id);
        m_readingList = 1;
        // Passing slot 50 is the only way the reading counts as complete.
        if (m_programNo > ProgramCount) {
            EndReading(true);
            return;
        }
        if (!SendForProgram(CmdGetProgramInfo)) {
            EndReading(false);
            return;
        }
        SetTimer(TimerInfoReply, StepMs);
        return;

    case TimerInfoReply: {
        KillTimer(id);
        // The program, or the unit's word that the memory is empty (the
        // slot is marked not used); anything else ends the reading here,
        // and the user is told where.
        if (link.TakeProgramReply(CmdGetProgramInfo, m_programNo) == ProgramReplyKind::Failed) {
            platform::MessageBox(this, link.ProgramReadFailedText(CmdGetProgramInfo, m_programNo), DownloadCaption,
                                 platform::MbOk | platform::MbIconExclamation);
            EndReading(false);
            return;
        }
        ShowProgramLine(m_programNo);
        // Selection is allowed up to this slot from now on.
        m_linesRead = m_programNo;
        ++m_programNo;
        // OnOK clears m_readingList; the slot just read is kept, and the reading ends incomplete,
        // so Print stays off.
        if (m_readingList)
            SetTimer(TimerNextProgram, StepMs);
        else
            EndReading(false);
        return;
    }

    case TimerDeleteReply:
        KillTimer(id);
        // A deleted slot is marked not used with 255.
        FinishProgramCommand(DeleteCaption, DeleteFailed, &ProgramRecord::notUsed, 255, "The program was deleted.");
        return;

    case TimerProtectReply:
        KillTimer(id);
        FinishProgramCommand(ProtectCaption, ProtectFailed, &ProgramRecord::overwriteEnable, m_protectValue,
                             m_protectValue == 0 ? "The program was done protection."
                                                 : "The program removed protection.");
        return;

    case TimerRecallLockReply:
        KillTimer(id);
        FinishProgramCommand(RecallLockCaption, RecallLockFailed, &ProgramRecord::recallLock, m_recallLockValue,
                             m_recallLockValue == 0 ? "The program was removed recall lock."
                                                    : "The program was locked and was recall.");
        return;

    case TimerRecallReply:
        KillTimer(id);
        // A refused recall fetches nothing; the main window keeps its program.
        if (!CheckProgramReply(RecallCaption, RecallFailed)) {
            ReselectLine();
            m_busy = 0;
            return;
        }
        // The unit's current program is now the recalled one: fetch it.
        if (!SendForProgram(CmdGetProgramData, true)) {
            ShowProgramMessage(DownloadCaption, DownloadFailed, platform::MbIconExclamation);
            ReselectLine();
            m_busy = 0;
            return;
        }
        SetTimer(TimerDownloadReply, StepMs);
        ShowProgramMessage(RecallCaption, "The program was recalled.", platform::MbIconInformation);
        ReselectLine();
        return;

    case TimerDownloadReply:
        KillTimer(id);
        // The current program changes only with the whole recalled program.
        if (CheckProgramReply(DownloadCaption, DownloadFailed)) {
            if (link.TakeProgramReply(CmdGetProgramData, 0) == ProgramReplyKind::Program) {
                // The shown page is hidden and the tab images are reloaded for the new program's
                // EQ mode before the main window is refreshed.
                link.HidePage(g_currentPage);
                link.SetTabImagesForEqMode();
                link.RefreshMainWindow();
            } else {
                ShowProgramMessage(DownloadCaption, DownloadFailed, platform::MbIconExclamation);
            }
        }
        m_busy = 0;
        return;

    case TimerCloseAfterReading:
        // The request in flight, if any, has had its answer.
        if (IsTimerRunning(TimerInfoReply))
            return;
        KillTimer(id);
        SendLevelOn();
        return;

    case TimerEnd:
        KillTimer(id);
        EndDialog(IdCancel);
        return;

    default:
        return;
    }
}

// ---------------------------------------------------------------- flag choice

CFlagChoiceDlg::CFlagChoiceDlg(const platform::DialogTemplate& tpl, int setRadio, int clearRadio,
                               std::uint8_t setValue, std::uint8_t clearValue, QWidget* parent)
    : platform::Dialog(tpl, parent), m_setRadio(setRadio), m_clearRadio(clearRadio), m_setValue(setValue),
      m_clearValue(clearValue)
{
}

// For protection, set is 0: m_value 0 gives choice 0 and 255 gives choice 1. For the recall lock,
// set is 255, so any nonzero m_value gives choice 0.
bool CFlagChoiceDlg::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    // "Set" is the program's state when its flag reads as set: protection
    // is set at 0, the recall lock at any nonzero value.
    const bool isSet = (m_value != 0) == (m_setValue != 0);
    m_choice = isSet ? 0 : 1;
    m_initialChoice = m_choice;
    auto* set = Item<QAbstractButton>(m_setRadio);
    auto* clear = Item<QAbstractButton>(m_clearRadio);
    if (set)
        set->setChecked(m_choice == 0);
    if (clear)
        clear->setChecked(m_choice == 1);
    for (QAbstractButton* radio : {set, clear})
        if (radio)
            connect(radio, &QAbstractButton::clicked, this, [this] { OnChoice(); });
    if (QWidget* ok = GetDlgItem(IdOk))
        ok->setEnabled(false);
    return true;
}

// OK is enabled only while the choice differs from the state the dialog opened with.
void CFlagChoiceDlg::OnChoice()
{
    auto* set = Item<QAbstractButton>(m_setRadio);
    m_choice = set && set->isChecked() ? 0 : 1;
    if (QWidget* ok = GetDlgItem(IdOk))
        ok->setEnabled(m_choice != m_initialChoice);
}

void CFlagChoiceDlg::OnOK()
{
    // Enter must not confirm the state the program has already.
    if (m_choice == m_initialChoice)
        return;
    // m_value becomes exactly the set or clear value, not the original nonzero value.
    m_value = m_choice == 0 ? m_setValue : m_clearValue;
    EndDialog(IdOk);
}

// Protection is set at 0 and cleared at 255.
CProgramProtectDlg::CProgramProtectDlg(QWidget* parent)
    : CFlagChoiceDlg(resources::ProgramProtectTemplate(), IdcProtectSet, IdcProtectClear, 0, 255, parent)
{
}

// The recall lock is set at 255 and cleared at 0.
CRecallLockDlg::CRecallLockDlg(QWidget* parent)
    : CFlagChoiceDlg(resources::RecallLockTemplate(), IdcRecallLockSet, IdcRecallLockClear, 255, 0, parent)
{
}

// The list dialog runs modally and its result is not used.
void RunProgramList(CControllerDlg& mainDlg)
{
    CProgramListDlg dlg(&mainDlg);
    dlg.DoModal();
}
