/*
 * Two dialogs edit the text fields of the current program, which is slot 0 of g_programs:
 * CProgramNameDlg edits its name and CProgramInfoDlg its information. While the user types, each
 * edit is filtered and cut to the field's length. Sending pads the text with '.' to the full
 * width. With no unit connected, the text goes straight into slot 0. Otherwise it is sent as
 * CmdSetProgramInfo for program "000", and a 60 ms timer waits for the link to go idle before the
 * reply decides whether slot 0 takes the sent text.
 */
#include "core/ProgramTextDialogs.h"

#include "core/ControllerDlg.h"
#include "core/link/TextFilter.h"
#include "core/kvd/CommandTable.h"
#include "core/kvd/ProgramRecord.h"
#include "core/kvd/Settings.h"
#include "platform/Latin1.h"
#include "platform/MessageBox.h"
#include "resources/ProgramTextTemplates.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <algorithm>
#include <cstring>

using platform::IdCancel;
using platform::IdOk;

namespace {

constexpr int StepMs = 60;
constexpr int TimerReply = 60;

// A field's text as stored: up to the first NUL of its length characters.
QString FieldText(const char* field, std::size_t length)
{
    // std::find returns field + length when there is no NUL, so a full field with no terminator
    // yields all length characters.
    const char* end = std::find(field, field + length, '\0');
    return platform::FromLatin1(std::string(field, end));
}

// What is sent and kept: the allowed characters of the edit, cut to the
// field and padded with '.' to exactly its width.
std::string PaddedText(const QString& editText, int length)
{
    // The caret is only an argument FilterTypedText needs; its result is not used here.
    int caret = 0;
    std::string text = platform::ToLatin1(FilterTypedText(editText, caret));
    // resize both truncates and pads: "AB" with length 5 becomes "AB...", and a 7-character text
    // with length 5 keeps its first 5.
    text.resize(static_cast<std::size_t>(length), '.');
    return text;
}

// Filtered and cut to length; true when the edit must be rewritten.
bool KeepAllowed(const QString& text, int length, QString& kept, int& caret)
{
    kept = FilterTypedText(text, caret);
    if (kept.size() > length)
        kept.truncate(length);
    // Truncation can leave the caret past the end: a caret at 12 in text cut to 10 becomes 10.
    caret = std::clamp(caret, 0, static_cast<int>(kept.size()));
    return kept != text;
}

// The text goes to the device's current program ("000").
void SendProgramText(CControllerDlg& link, const char* subField, const std::string& text)
{
    FrameArgs args;
    args.programNo = "000";
    args.code = subField;
    args.text = text;
    link.SendCommand(CmdSetProgramInfo, std::move(args));
}

// The failure message: the device's own error text where it has one.
void ShowRefusal(platform::Dialog* dlg, const CControllerDlg& link, std::string text, const char* caption)
{
    link.DeviceErrorText(CmdSetProgramInfo, text);
    platform::MessageBox(dlg, text, caption, platform::MbOk | platform::MbIconExclamation);
}

} // namespace

// ---------------------------------------------------------------- Program Name

CProgramNameDlg::CProgramNameDlg(CControllerDlg* mainDlg)
    : platform::Dialog(resources::ProgramNameTemplate(), mainDlg), m_pMainDlg(mainDlg)
{
}

bool CProgramNameDlg::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    m_nameEdit = Item<QLineEdit>(resources::IdcProgramNameEdit);
    connect(m_nameEdit, &QLineEdit::textChanged, this, [this] { OnChangeProgramName(); });
    m_nameEdit->setText(FieldText(g_programs[0].name, NameLength));
    return true;
}

void CProgramNameDlg::OnChangeProgramName()
{
    // m_filtering stops the setText below from re-entering this handler through textChanged and
    // filtering twice.
    if (m_filtering || !m_nameEdit)
        return;
    const QString text = m_nameEdit->text();
    int caret = m_nameEdit->cursorPosition();
    QString kept;
    if (!KeepAllowed(text, NameLength, kept, caret))
        return;
    m_filtering = true;
    m_nameEdit->setText(kept);
    // setText puts the cursor at the end, so the filtered position is restored to keep typing in
    // place.
    m_nameEdit->setCursorPosition(caret);
    m_filtering = false;
}

void CProgramNameDlg::OnOK()
{
    if (m_busy)
        return;
    // m_busy is never cleared, because every later path ends the dialog. A second OK or an Escape
    // while the reply is awaited does nothing.
    m_busy = 1;
    m_sentText = PaddedText(m_nameEdit->text(), NameLength);
    // When offline, the padded text is written to slot 0 at once, with no reply to wait for.
    if (g_connectedId == 0) {
        std::memcpy(g_programs[0].name, m_sentText.data(), NameLength);
        EndDialog(IdOk);
        return;
    }
    SendProgramText(*m_pMainDlg, m_subField, m_sentText);
    SetTimer(TimerReply, StepMs);
}

void CProgramNameDlg::OnCancel()
{
    if (m_busy)
        return;
    m_busy = 1;
    EndDialog(IdCancel);
}

void CProgramNameDlg::OnTimer(int id)
{
    CControllerDlg& link = *m_pMainDlg;
    // The timer repeats every 60 ms until the link is idle, so the reply is read only after the
    // exchange is over.
    if (id != TimerReply || !link.IsLinkIdle())
        return;
    KillTimer(id);
    // On a refused or failed reply, slot 0 keeps its old name and the dialog closes as cancelled.
    if (!link.ReplyAccepted(CmdSetProgramInfo)) {
        ShowRefusal(this, link, "Can not renew the Program name.", "Program Name");
        EndDialog(IdCancel);
        return;
    }
    // What the device took, not what the edit may hold by now.
    std::memcpy(g_programs[0].name, m_sentText.data(), NameLength);
    platform::MessageBox(this, "Program name was renewed.", "Program Name",
                         platform::MbOk | platform::MbIconInformation);
    EndDialog(IdOk);
}

// ---------------------------------------------------------------- Program Information

CProgramInfoDlg::CProgramInfoDlg(CControllerDlg* mainDlg)
    : platform::Dialog(resources::ProgramInfoTemplate(), mainDlg), m_pMainDlg(mainDlg)
{
}

bool CProgramInfoDlg::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    m_infoEdit = Item<QPlainTextEdit>(resources::IdcProgramInfoEdit);
    if (auto* send = Item<QPushButton>(resources::IdcSendProgramInfo))
        connect(send, &QPushButton::clicked, this, [this] { OnSend(); });
    connect(m_infoEdit, &QPlainTextEdit::textChanged, this, [this] { OnChangeInfo(); });
    m_infoEdit->setPlainText(FieldText(g_programs[0].info, InfoLength));
    return true;
}

void CProgramInfoDlg::OnChangeInfo()
{
    // The same re-entry guard as the name edit, here for setPlainText.
    if (m_filtering || !m_infoEdit)
        return;
    const QString text = m_infoEdit->toPlainText();
    int caret = m_infoEdit->textCursor().position();
    QString kept;
    if (!KeepAllowed(text, InfoLength, kept, caret))
        return;
    m_filtering = true;
    m_infoEdit->setPlainText(kept);
    // setPlainText resets the cursor, so it is rebuilt at the clamped caret.
    QTextCursor cursor = m_infoEdit->textCursor();
    cursor.setPosition(caret);
    m_infoEdit->setTextCursor(cursor);
    m_filtering = false;
}

void CProgramInfoDlg::OnOK()
{
    // Enter's OK neither sends nor closes the dialog. It only returns focus to the edit, and
    // sending happens only through the Send button.
    if (m_infoEdit)
        m_infoEdit->setFocus(Qt::OtherFocusReason);
}

void CProgramInfoDlg::OnSend()
{
    if (m_busy)
        return;
    // As with the name, busy stays set until the dialog ends, which blocks a second Send and
    // Escape.
    m_busy = 1;
    m_sentText = PaddedText(m_infoEdit->toPlainText(), InfoLength);
    if (g_connectedId == 0) {
        std::memcpy(g_programs[0].info, m_sentText.data(), InfoLength);
        EndDialog(IdOk);
        return;
    }
    SendProgramText(*m_pMainDlg, m_subField, m_sentText);
    SetTimer(TimerReply, StepMs);
}

void CProgramInfoDlg::OnCancel()
{
    if (m_busy)
        return;
    m_busy = 1;
    EndDialog(IdCancel);
}

void CProgramInfoDlg::OnTimer(int id)
{
    CControllerDlg& link = *m_pMainDlg;
    if (id != TimerReply || !link.IsLinkIdle())
        return;
    KillTimer(id);
    if (!link.ReplyAccepted(CmdSetProgramInfo)) {
        ShowRefusal(this, link, "Can not renew the Program information.", "Program Information");
        EndDialog(IdCancel);
        return;
    }
    std::memcpy(g_programs[0].info, m_sentText.data(), InfoLength);
    platform::MessageBox(this, "Program information was renewed.", "Program Information",
                         platform::MbOk | platform::MbIconInformation);
    EndDialog(IdOk);
}

// ---------------------------------------------------------------- menu commands

void RunProgramName(CControllerDlg& mainDlg)
{
    CProgramNameDlg dlg(&mainDlg);
    dlg.DoModal();
    // Whatever the dialog's outcome, the current page is hidden and the main window refreshed, so
    // it shows slot 0 as it now stands.
    mainDlg.HidePage(g_currentPage);
    mainDlg.RefreshMainWindow();
}

void RunProgramInformation(CControllerDlg& mainDlg)
{
    CProgramInfoDlg dlg(&mainDlg);
    dlg.DoModal();
    mainDlg.HidePage(g_currentPage);
    mainDlg.RefreshMainWindow();
}
