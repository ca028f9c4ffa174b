#include "pages/PageBase.h"

#include "core/ControllerDlg.h"
#include "core/kvd/CommandTable.h"
#include "core/kvd/Settings.h"
#include "platform/Latin1.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cstring>

CPageBase::CPageBase(const platform::DialogTemplate& tpl) : platform::Dialog(tpl)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { OnFocusMoved(now); });
}

CPageBase::~CPageBase()
{
    QObject::disconnect(m_ownerGone);
}

ProgramRecord& CPageBase::Program() { return g_programs[g_currentSlot]; }

void CPageBase::CreatePage()
{
    if (!g_pPageOwner || !g_pPageOwner->Client())
        return;
    // A window left over from an owner window that went away is replaced.
    if (IsWindowCreated())
        DestroyPage();
    m_pLastEdit = nullptr;
    m_watched.clear();
    ++m_windowSerial;
    QWidget* parent = g_pPageOwner->Client();
    // The page object is a member of the main window: should the area it
    // sits in go away first, the page window goes, the object stays.
    QObject::disconnect(m_ownerGone);
    m_ownerGone = connect(parent, &QObject::destroyed, this, [this] {
        m_watched.clear();
        if (IsWindowCreated())
            DestroyWindow();
        setParent(nullptr);
    });
    Create(parent);
    // Opening a tab leaves the focus off the page, so it commits nothing,
    // warns of nothing and selects nothing.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        FocusMainWindow();
}

void CPageBase::DestroyPage()
{
    if (!IsWindowCreated())
        return;
    // A value still being typed is committed while the window is whole.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        FocusMainWindow();
    if (!IsWindowCreated())
        return;
    m_watched.clear();
    QObject::disconnect(m_ownerGone);
    DestroyWindow();
}

bool CPageBase::OnInitDialog()
{
    setGeometry(g_pageRect);
    update();
    return false;
}

void CPageBase::FocusMainWindow()
{
    QWidget* main = m_pMainDlg ? static_cast<QWidget*>(m_pMainDlg) : g_pPageOwner;
    if (main)
        main->setFocus(Qt::OtherFocusReason);
}

void CPageBase::OnOK()
{
    FocusMainWindow();
    if (m_pLastEdit && IsWindowCreated())
        m_pLastEdit->setFocus(Qt::OtherFocusReason);
}

std::string CPageBase::FormatValue(const char* format, const char* text)
{
    std::string out = format ? format : "%s";
    const std::size_t at = out.find("%s");
    if (at != std::string::npos)
        out.replace(at, 2, text ? text : "");
    return out;
}

int CPageBase::StepIndex(int current, int delta, int min, int max)
{
    return StepClampedIndex(current, delta, min, max);
}

void CPageBase::SendParam(const std::string& code, const std::string& value)
{
    if (!m_pMainDlg || code.empty() || value.empty() || code.size() >= sizeof m_codeText
        || value.size() >= sizeof m_valueText)
        return;
    std::memcpy(m_codeText, code.c_str(), code.size() + 1);
    std::memcpy(m_valueText, value.c_str(), value.size() + 1);
    FrameArgs args;
    args.code = code;
    args.value = value;
    m_pMainDlg->SendCommand(CmdSetParam, std::move(args));
}

void SendDialogParam(CControllerDlg* main, const std::string& code, const std::string& value)
{
    if (!main || g_connectedId == 0 || code.empty() || value.empty())
        return;
    FrameArgs args;
    args.code = code;
    args.value = value;
    main->SendCommand(CmdSetParam, std::move(args));
}

void CPageBase::SendParam(ParamCode code, std::uint32_t value, int channel, int band, bool linked)
{
    SendParam(ParamCodeText(code, channel, band, linked), ParamValueText(code, value));
}

int CPageBase::ShownIndex(const TypedField& field)
{
    const int stored = field.get();
    return field.shown ? field.shown(stored) : stored;
}

void CPageBase::ShowFieldText(const TypedField& field)
{
    if (field.edit && field.text && field.get)
        field.edit->setText(QString::fromLatin1(FormatValue(field.format, field.text(ShownIndex(field))).c_str()));
}

bool CPageBase::CommitTyped(const TypedField& field)
{
    // Focus moves made by a commit itself (the failure's refocus, a message
    // box taking the activation) do not commit again.
    if (m_committing || !field.edit)
        return false;
    m_committing = true;
    const unsigned serial = m_windowSerial;
    QPointer<QLineEdit> edit = field.edit;
    bool changed = false;
    bool refused = false;
    if (!field.allowed || field.allowed()) {
        const std::string text = platform::ToLatin1(edit->text());
        if (ValidateNumberText(text, field.args.kind, false) == 1) {
            const int index = ValueTextToIndex(text, field.args.table, field.args.min, field.args.max);
            changed = index != field.get();
            field.set(index);
            if (field.onStored)
                field.onStored(index);
            if (changed && field.send)
                field.send(index);
        } else {
            refused = true;
        }
    }
    if (edit)
        ShowFieldText(field);
    if (refused) {
        if (field.onRefused)
            field.onRefused();
        if (edit && serial == m_windowSerial && IsWindowCreated())
            edit->setFocus(Qt::OtherFocusReason);
        platform::MessageBox(this, "Please enter a number.", platform::AppName(),
                             platform::MbOk | platform::MbIconExclamation);
    }
    // A window rebuilt meanwhile starts with no edit committed.
    if (serial == m_windowSerial)
        m_pLastEdit = edit.data();
    m_committing = false;
    return changed;
}

std::optional<std::uint32_t> CPageBase::CommitTypedDelay(DelayEntryKind kind, DelayOwner owner, QLineEdit* edit,
                                                         QLineEdit* feet, QLineEdit* inches,
                                                         const DelayRefusal& refuse)
{
    // Focus moves made by a commit (the refusal's refocus, its message box)
    // commit nothing again: one bad edit, one message.
    if (m_committing || !edit || !IsWindowCreated())
        return std::nullopt;
    m_committing = true;
    const unsigned serial = m_windowSerial;
    QPointer<QLineEdit> committed = edit;
    DelayEntryResult r;
    std::string caption = DelayCaption(owner);
    if (kind == DelayMsec || kind == DelayMeters) {
        if (const std::optional<double> value = ParseDelayNumber(platform::ToLatin1(edit->text()))) {
            r = ConvertTypedDelay(kind, owner, *value);
        } else {
            // The data exchange's own message, in the program's own caption.
            r.status = DelayEntryResult::RefusedText;
            r.message = DelayNotNumberMessage;
            caption = platform::AppName();
        }
    } else {
        r = ConvertTypedFeetInches(kind, owner, feet ? platform::ToLatin1(feet->text()) : std::string(),
                                   inches ? platform::ToLatin1(inches->text()) : std::string());
    }
    if (r.status != DelayEntryResult::Accepted && refuse)
        refuse(r.message, caption);
    // Enter keeps the caret in the edit committed, accepted or refused.
    if (serial == m_windowSerial && committed)
        m_pLastEdit = committed.data();
    m_committing = false;
    if (r.status != DelayEntryResult::Accepted)
        return std::nullopt;
    return r.samples;
}

void CPageBase::WatchEdit(QLineEdit* edit, std::function<void()> onKillFocus,
                          std::function<void()> onSetFocus)
{
    if (!edit)
        return;
    m_watched.push_back(WatchedEdit{edit, std::move(onKillFocus), std::move(onSetFocus)});
    edit->installEventFilter(this);
}

bool CPageBase::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::FocusOut || type == QEvent::FocusIn) && IsWindowCreated()) {
        for (const WatchedEdit& w : m_watched) {
            if (w.edit != watched)
                continue;
            // A popup (the edit's context menu, a menu) or the menu bar
            // borrows the focus and gives it back: the typing goes on.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason) {
                if (type == QEvent::FocusOut)
                    m_interrupted = w.edit;
                break;
            }
            if (type == QEvent::FocusOut) {
                LeaveEdit(w);
            } else if (w.onSetFocus) {
                // A copy: the handler may end the window and clear the list.
                std::function<void()> handler = w.onSetFocus;
                handler();
            }
            break;
        }
    }
    return platform::Dialog::eventFilter(watched, event);
}

void CPageBase::OnFocusMoved(QWidget* now)
{
    QLineEdit* edit = m_interrupted;
    if (!edit || !now || qobject_cast<QMenu*>(now) || qobject_cast<QMenuBar*>(now))
        return;
    // Back in the edit, the typing goes on; in another window (a dialog the
    // menu opened) it waits for the focus to come back.
    if (now != edit && now->window() != edit->window())
        return;
    m_interrupted = nullptr;
    if (now == edit || !IsWindowCreated())
        return;
    for (const WatchedEdit& w : m_watched) {
        if (w.edit == edit) {
            LeaveEdit(w);
            break;
        }
    }
}

void CPageBase::LeaveEdit(const WatchedEdit& w)
{
    if (!w.onKillFocus)
        return;
    // Only typed text commits: an edit as the page last wrote it holds the
    // stored value already, or one out of the field's range that its text
    // could only change.
    if (!w.edit->isModified()) {
        m_pLastEdit = w.edit;
        return;
    }
    // A copy: the handler may end the window and clear the list.
    std::function<void()> handler = w.onKillFocus;
    handler();
}

bool CPageBase::EqModeAllows(int allowedMode)
{
    return IsPeqCompMode(Program()) == (allowedMode != 0);
}

void CPageBase::WriteInputs(std::uint8_t linkByte, int input, const std::function<void(int)>& write)
{
    write(input);
    if (InputsLinked(linkByte))
        write(input == 0 ? 1 : 0);
}

void CPageBase::ShowEqModeWarning(int allowedMode)
{
    platform::MessageBox(this, allowedMode == 0 ? "Now PEQ+Compressor mode." : "Now GEQ mode.",
                         "EQ Mode Warning", platform::MbOk | platform::MbIconExclamation);
}

bool CPageBase::CheckEqMode(int allowedMode)
{
    if (EqModeAllows(allowedMode))
        return true;
    ShowEqModeWarning(allowedMode);
    return false;
}

void CPageBase::RefuseEditFocus(int allowedMode)
{
    if (EqModeAllows(allowedMode))
        return;
    setFocus(Qt::OtherFocusReason);
    ShowEqModeWarning(allowedMode);
}
