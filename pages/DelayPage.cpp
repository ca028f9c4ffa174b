/*
 * Builds the delay page: each input's master delay and each output's channel delay and total,
 * stored in the program record as sample counts and shown in four unit edits at once. A typed
 * value goes through ReadCommit, which returns the accepted samples or refuses through Refuse.
 * CommitMasterDelay or CommitChannelDelay then stores it, redraws and sends once if it changed.
 * The arrows are a CDelayArrowRepeat fed by this page's mouse, hide, deactivate and timer events.
 * Its step callbacks change the record and redraw without sending, and its send callbacks send.
 * Every redraw goes through RefreshDelayTexts, which rewrites all edits from the record.
 */
#include "pages/DelayPage.h"

#include "core/ControllerDlg.h"
#include "core/kvd/LinkGroup.h"
#include "core/kvd/Settings.h"
#include "core/kvd/ShownValues.h"
#include "core/kvd/ValueTables.h"
#include "platform/MessageBox.h"
#include "resources/PageTemplates.h"

#include <QLineEdit>
#include <QMouseEvent>

using namespace resources;

namespace {

// Rows are indexed by DelayEntryKind and columns by input. Input 2's feet and inches edits sit one
// id above input 1's.
constexpr int MasterIds[4][2] = {
    {IdcMasterMsec1, IdcMasterMsec2},
    {IdcMasterMeters1, IdcMasterMeters2},
    {IdcMasterFeet1, IdcMasterFeet1 + 1},
    {IdcMasterInches1, IdcMasterInches1 + 1},
};

// Each output's msec edit id anchors its other ids: meters at +1, the total's msec at +4 and the
// total's meters at +5, while OnInitDialog writes the source text at +3. Feet and inches come from
// separate runs indexed by output. For example, output 2's total meters edit is
// DelayChannelMsecIds[2] + 5.
int ChannelId(DelayEntryKind kind, int output, bool total)
{
    const int msec = DelayChannelMsecIds[output];
    switch (kind) {
    case DelayMsec: return total ? msec + 4 : msec;
    case DelayMeters: return total ? msec + 5 : msec + 1;
    case DelayFeet: return (total ? IdcTotalFeetA : IdcChannelFeetA) + output;
    case DelayInches: return (total ? IdcTotalInchesA : IdcChannelInchesA) + output;
    }
    return 0;
}

bool ValidIndex(int index, int count) { return index >= 0 && index < count; }

} // namespace

// The repeater keeps a reference to this page, which it uses to map icons into page coordinates
// and to set and kill its timers.
CDelayPage::CDelayPage() : CPageBase(DelayPageTemplate()), m_arrows(*this) {}

CDelayPage::~CDelayPage() = default;

QLineEdit* CDelayPage::MasterEdit(DelayEntryKind kind, int input) const
{
    // An out-of-range kind or index gives null, and every caller here skips a null edit.
    if (!ValidIndex(kind, 4) || !ValidIndex(input, 2))
        return nullptr;
    return Item<QLineEdit>(MasterIds[kind][input]);
}

QLineEdit* CDelayPage::ChannelEdit(DelayEntryKind kind, int output) const
{
    if (!ValidIndex(kind, 4) || !ValidIndex(output, OutputCount))
        return nullptr;
    return Item<QLineEdit>(ChannelId(kind, output, false));
}

QLineEdit* CDelayPage::TotalEdit(DelayEntryKind kind, int output) const
{
    if (!ValidIndex(kind, 4) || !ValidIndex(output, OutputCount))
        return nullptr;
    return Item<QLineEdit>(ChannelId(kind, output, true));
}

bool CDelayPage::OnInitDialog()
{
    const ProgramRecord& rec = Program();
    constexpr DelayEntryKind Kinds[4] = {DelayMsec, DelayMeters, DelayFeet, DelayInches};

    for (int o = 0; o < OutputCount; ++o) {
        // Written only here: the source is edited on the Output page.
        SetDlgItemText(DelayChannelMsecIds[o] + 3, SourceText(OutputSourceShown(rec.output[o].source)));
    }

    // The arrows, in hit-test order: the inputs' first, then the outputs'.
    m_arrows.Clear();
    // When both exist, each pressed icon takes the raised icon's geometry and starts hidden.
    auto addArrow = [this](int iconId, int upId, int downId, auto step, auto send) {
        QWidget* icon = GetDlgItem(iconId);
        CDelayArrowRepeat::Arrow a;
        a.icon = icon;
        a.upPressed = GetDlgItem(upId);
        a.downPressed = GetDlgItem(downId);
        for (QWidget* pressed : {a.upPressed.data(), a.downPressed.data()})
            if (pressed && icon) {
                pressed->setGeometry(icon->geometry());
                pressed->hide();
            }
        a.step = step;
        a.send = send;
        m_arrows.Add(std::move(a));
    };
    const int masterArrow[3][2] = {{IdcMasterArrow1, IdcMasterArrow2},
                                   {IdcMasterUpPressed1, IdcMasterUpPressed2},
                                   {IdcMasterDownPressed1, IdcMasterDownPressed2}};
    // Master arrows step masterDelay directly. A step that leaves the value unchanged returns
    // false, which stops the repeat at a limit.
    for (int i = 0; i < 2; ++i)
        addArrow(
            masterArrow[0][i], masterArrow[1][i], masterArrow[2][i],
            [this, i](bool up, std::uint32_t step) {
                std::uint32_t& d = Program().masterDelay[i];
                const std::uint32_t after = SteppedDelay(d, up, step);
                if (after == d)
                    return false;
                d = after;
                RefreshDelayTexts();
                return true;
            },
            [this, i] { SendMaster(i); });
    for (int o = 0; o < OutputCount; ++o) {
        // Each output's arrow ids: the raised icon at a, the down-pressed icon at a + 1 and the
        // up-pressed icon at a + 4.
        const int a = DelayChannelArrowIds[o];
        addArrow(
            a, a + 4, a + 1,
            [this, o](bool up, std::uint32_t step) {
                // The step writes the whole link group through SetChannelGroup, so linked outputs
                // move together; the send is left to the release.
                const std::uint32_t before = Program().output[o].delay;
                const std::uint32_t after = SteppedDelay(before, up, step);
                if (after == before)
                    return false;
                SetChannelGroup(o, after);
                RefreshDelayTexts();
                return true;
            },
            [this, o] { SendChannel(o); });
    }

    // Each master and channel unit edit gets its own commit. Channel edits commit through
    // ParseChannelDelay, and total edits get no watch.
    for (DelayEntryKind kind : Kinds) {
        for (int i = 0; i < 2; ++i)
            WatchEdit(MasterEdit(kind, i), [this, kind, i] { CommitMasterDelay(kind, i); });
        for (int o = 0; o < OutputCount; ++o)
            WatchEdit(ChannelEdit(kind, o), [this, kind, o] { ParseChannelDelay(kind, o); });
    }

    // The texts and the visible unit edits are set before the base init runs.
    RefreshDelayTexts();
    UpdateDelayUnitLabels();
    return CPageBase::OnInitDialog();
}

void CDelayPage::CreatePage()
{
    CPageBase::CreatePage();
    // Focus is set only when the window exists and the IN-1 msec edit is found.
    if (QLineEdit* first = IsWindowCreated() ? MasterEdit(DelayMsec, 0) : nullptr)
        first->setFocus(Qt::OtherFocusReason);
}

void CDelayPage::SetDelayTexts(QLineEdit* const edits[4], std::uint64_t samples, int meterWidth)
{
    // All four texts come from the same sample count, so the units always agree. meterWidth is
    // passed to DelayMetersText: 8 for masters, 9 for channels and totals.
    const std::string texts[4] = {DelayMsecText(samples), DelayMetersText(samples, meterWidth),
                                  DelayFeetText(samples), DelayInchesText(samples)};
    for (int k = 0; k < 4; ++k)
        if (edits[k])
            edits[k]->setText(QString::fromLatin1(texts[k].c_str()));
}

void CDelayPage::RefreshDelayTexts()
{
    // Before the window exists this does nothing; the record keeps the values.
    if (!IsWindowCreated())
        return;
    const ProgramRecord& rec = Program();
    for (int i = 0; i < 2; ++i) {
        QLineEdit* const edits[4] = {MasterEdit(DelayMsec, i), MasterEdit(DelayMeters, i),
                                     MasterEdit(DelayFeet, i), MasterEdit(DelayInches, i)};
        SetDelayTexts(edits, DelayShown(rec.masterDelay[i]), 8);
    }
    for (int o = 0; o < OutputCount; ++o) {
        QLineEdit* const channel[4] = {ChannelEdit(DelayMsec, o), ChannelEdit(DelayMeters, o),
                                       ChannelEdit(DelayFeet, o), ChannelEdit(DelayInches, o)};
        SetDelayTexts(channel, DelayShown(rec.output[o].delay), 9);
        QLineEdit* const total[4] = {TotalEdit(DelayMsec, o), TotalEdit(DelayMeters, o),
                                     TotalEdit(DelayFeet, o), TotalEdit(DelayInches, o)};
        // The total is computed by OutputTotalDelay from the record, not taken from the channel's
        // shown text.
        SetDelayTexts(total, OutputTotalDelay(rec, o), 9);
    }
}

void CDelayPage::UpdateDelayUnitLabels()
{
    // Any nonzero g_delayUnit means feet and inches. The msec edits are never hidden here.
    const bool feet = g_delayUnit != 0;
    for (int id : {IdcMasterUnitLabel1, IdcMasterUnitLabel2})
        SetDlgItemText(id, feet ? "[ft./in.]" : "[meters]");
    for (int id : {IdcChannelUnitHeader, IdcTotalUnitHeader})
        SetDlgItemText(id, feet ? "[feet/inches]" : "[meters]");
    auto show = [](QWidget* w, bool on) {
        if (w)
            w->setVisible(on);
    };
    for (int i = 0; i < 2; ++i) {
        show(MasterEdit(DelayMeters, i), !feet);
        show(MasterEdit(DelayFeet, i), feet);
        show(MasterEdit(DelayInches, i), feet);
    }
    for (int o = 0; o < OutputCount; ++o)
        for (bool total : {false, true}) {
            auto edit = [&](DelayEntryKind k) { return total ? TotalEdit(k, o) : ChannelEdit(k, o); };
            show(edit(DelayMeters), !feet);
            show(edit(DelayFeet), feet);
            show(edit(DelayInches), feet);
        }
}

// ------------------------------------------------------------ typed delays

void CDelayPage::Refuse(QLineEdit* edit, const char* message, const std::string& caption)
{
    // The counter lets PressArrow tell whether committing a typed value was refused.
    ++m_refusals;
    // The redraw puts the stored value back over the refused text before the message shows.
    RefreshDelayTexts();
    // Every refusal puts the caret back into the refused edit.
    m_pLastEdit = edit;
    if (edit && IsWindowCreated())
        edit->setFocus(Qt::OtherFocusReason);
    platform::MessageBox(this, message, caption, platform::MbOk | platform::MbIconExclamation);
}

std::optional<std::uint32_t> CDelayPage::ReadCommit(DelayEntryKind kind, DelayOwner owner, QLineEdit* edit,
                                                     QLineEdit* feet, QLineEdit* inches)
{
    // The refusal callback is bound to the edit being committed, so the caret returns to that
    // edit.
    return CommitTypedDelay(kind, owner, edit, feet, inches,
                            [this, edit](const char* message, const std::string& caption) {
                                Refuse(edit, message, caption);
                            });
}

void CDelayPage::CommitMasterDelay(DelayEntryKind kind, int input)
{
    const std::optional<std::uint32_t> s = ReadCommit(kind, DelayOwner::Master, MasterEdit(kind, input),
                                                      MasterEdit(DelayFeet, input), MasterEdit(DelayInches, input));
    if (!s)
        return;
    // The value is stored and redrawn even when unchanged, which rewrites the edit's text from the
    // record; only a change is sent.
    std::uint32_t& stored = Program().masterDelay[input];
    const bool changed = *s != stored;
    stored = *s;
    RefreshDelayTexts();
    if (changed)
        SendMaster(input);
}

void CDelayPage::ParseChannelDelay(DelayEntryKind kind, int output)
{
    const std::optional<std::uint32_t> s = ReadCommit(kind, DelayOwner::Channel, ChannelEdit(kind, output),
                                                      ChannelEdit(DelayFeet, output), ChannelEdit(DelayInches, output));
    if (s)
        CommitChannelDelay(*s, output);
}

void CDelayPage::CommitChannelDelay(std::uint32_t samples, int output)
{
    // changed is taken before SetChannelGroup writes, and it compares against the edited output
    // only.
    const bool changed = samples != Program().output[output].delay;
    SetChannelGroup(output, samples);
    RefreshDelayTexts();
    // One send, for the edited output; its group has the copies already.
    if (changed)
        SendChannel(output);
}

void CDelayPage::SetChannelGroup(int output, std::uint32_t samples)
{
    ProgramRecord& rec = Program();
    // Writes samples into every output that ForEachLinkedOutput yields for output.
    ForEachLinkedOutput(rec, output, [&](int k) { rec.output[k].delay = samples; });
}

// Both sends read the value back from the record, so they send what was stored.
void CDelayPage::SendMaster(int input) { SendParam(ParamMasterDelay, Program().masterDelay[input], input); }

void CDelayPage::SendChannel(int output) { SendParam(ParamChannelDelay, Program().output[output].delay, output); }

// ------------------------------------------------------------ arrows

void CDelayPage::PressArrow(QMouseEvent* event, bool doubleClick)
{
    // The event is accepted even when it is ignored, so the press does not go on to the page's
    // parent.
    event->accept();
    if (event->button() != Qt::LeftButton || !IsWindowCreated())
        return;
    if (!doubleClick) {
        // A value being typed commits first; a refused one starts no press.
        const unsigned refusals = m_refusals;
        // The refusal count is compared across FocusMainWindow, which takes the focus off an edit
        // being typed in.
        FocusMainWindow();
        // The press is also dropped if the commit left the window closed.
        if (m_refusals != refusals || !IsWindowCreated())
            return;
        m_pLastEdit = nullptr;
    }
    // A double click skips the focus step, because its first click already ran it. spontaneous()
    // marks a press that came from the mouse, so a timer tick can detect a lost release.
    m_arrows.MousePress(event->position().toPoint(), event->spontaneous());
}

void CDelayPage::mousePressEvent(QMouseEvent* event) { PressArrow(event, false); }

void CDelayPage::mouseDoubleClickEvent(QMouseEvent* event) { PressArrow(event, true); }

void CDelayPage::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    m_arrows.MouseMove(event->position().toPoint());
}

void CDelayPage::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Only the left button ends a press.
    if (event->button() == Qt::LeftButton)
        m_arrows.MouseRelease();
}

bool CDelayPage::event(QEvent* event)
{
    // A press that loses the pointer ends as a release: the delay shown is sent.
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide)
        m_arrows.MouseRelease();
    // The release runs before the base class handles the hide or deactivate event.
    return CPageBase::event(event);
}

// Ids other than the two arrow timers are ignored, and the result is dropped.
void CDelayPage::OnTimer(int id) { m_arrows.OnTimer(id); }
