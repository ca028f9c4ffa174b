/*
 * Output channel page: it shows one of six outputs and writes most changes to the shown output's
 * whole link group. ForGroup also hands over g_offButtonMemory, which keeps the values parked
 * behind the Off buttons. Five filter slots (0 HPF, 1 LPF, 2 to 4 EQ bands) share one row of
 * edits, and m_selectedFilter says which one they show. A press-and-hold fader sets the level and
 * delay arrows set the delay; both are driven by the mouse handlers and OnTimer. m_refusals counts
 * refused typed values, so a press can tell whether committing a value failed.
 */
#include "pages/OutputPage.h"

#include "core/ControllerDlg.h"
#include "core/kvd/Fader.h"
#include "core/kvd/LinkGroup.h"
#include "core/kvd/Settings.h"
#include "core/kvd/ShownValues.h"
#include "pages/ChLinkDlg.h"
#include "platform/Controls.h"
#include "platform/Drawing.h"
#include "platform/Latin1.h"
#include "platform/MessageBox.h"
#include "resources/PageTemplates.h"

#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <iterator>
#include <string>

using namespace resources;

namespace {

constexpr int HpfOff = HpfFrequencyOff;
constexpr int LpfOff = LpfFrequencyOff;
// MaxLimiter is the top limiter index. Display and spin steps both stay within 0 to 53.
constexpr int MaxLimiter = 53;

// Combo entries in this order. SourceFromIndex and IndexFromSource map them to the stored source
// bytes.
constexpr const char* SourceEntries[3] = {"IN-1", "IN-2", "MIX"};

// Combo index <-> stored source: IN-1, IN-2, MIX are 1, 2, 0.
int SourceFromIndex(int index) { return index == 2 ? SourceMix : index + SourceIn1; }
// The stored byte goes through OutputSourceShown before it is mapped, so any byte lands on one of
// the three entries. For example, SourceIn1 gives 0, SourceIn1 + 1 gives 1 and SourceMix gives 2.
int IndexFromSource(int source)
{
    const int shown = OutputSourceShown(source);
    return shown == SourceMix ? 2 : shown - SourceIn1;
}

// Frequency texts of the HPF and LPF: the Off entry alone, else with "Hz".
const char* FilterFrequencyText(int index)
{
    // The static string keeps the returned pointer valid only until the next call. Both filters
    // show the HPF Off text when not in use.
    static std::string text;
    text = !FilterFrequencyInUse(index) ? FrequencyText(HpfOff) : CPageBase::FormatValue("%sHz", FrequencyText(index));
    return text.c_str();
}
const char* LimiterEditText(int index)
{
    static std::string text;
    // Index 0 shows its text alone. Every other index gets "dBFS".
    text = index == 0 ? LimiterText(0) : CPageBase::FormatValue("%sdBFS", LimiterText(index));
    return text.c_str();
}
const char* OutputLevelText(int index) { return LevelText(LevelShown(index)); }

// A failed load clears the icon and leaves the icon size as it was.
void SetIcon(QAbstractButton* button, int iconId)
{
    if (!button)
        return;
    const QImage image = platform::LoadImageResource(iconId);
    button->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    if (!image.isNull())
        button->setIconSize(image.size());
}

void CaretToEnd(QLineEdit* edit)
{
    // end(false) moves the caret to the end without selecting text.
    if (edit)
        edit->end(false);
}

// Where PlaceControls puts each control (page pixels).
struct Place {
    int id;
    int x, y, w, h;
};
// Fixed geometry. The meters edit and the feet and inches pair share one row, of which g_delayUnit
// shows only one. The arrow icon and its two pressed pictures share one 32 by 32 square.
constexpr Place Places[] = {
    {IdcOutputGraph, 3, 72, 433, 217},
    {IdcLinkChCaption, 240, 15, 45, 16},
    {IdcSourceCaption, 240, 43, 45, 16},
    {IdcLinkPicture, 295, 10, 122, 25},
    {IdcSourceCombo, 295, 40, 90, 10},
    {IdcPhaseCaption, 445, 8, 75, 16},
    {IdcLimiterCaption, 445, 33, 75, 16},
    {IdcDelayCaption, 445, 72, 35, 16},
    // 2 px wider than the labels were drawn, so "[meters]" keeps a margin.
    {IdcMsecLabel, 483, 60, 42, 16},
    {IdcUnitLabel, 483, 87, 42, 16},
    {IdcPhaseButton, 526, 3, 90, 22},
    {IdcLimiterEdit, 526, 30, 74, 22},
    {IdcMsecEdit, 526, 57, 74, 22},
    {IdcMetersEdit, 526, 84, 74, 22},
    {IdcFeetEdit, 526, 84, 42, 22},
    {IdcInchesEdit, 568, 84, 42, 22},
    {IdcLimiterSpin, 601, 30, 16, 24},
    {IdcArrowIcon, 601, 57, 32, 32},
    {IdcArrowDownPressed, 601, 57, 32, 32},
    {IdcArrowUpPressed, 601, 57, 32, 32},
    {IdcFilterGroup, 443, 105, 184, 182},
    {IdcTypeCaption, 455, 180, 35, 16},
    {IdcFreqCaption, 455, 208, 40, 16},
    {IdcQCaption, 455, 233, 40, 16},
    {IdcLevelCaption, 455, 258, 40, 16},
    {IdcFilterTypeCombo, 492, 175, 125, 10},
    {IdcOutFrequencyEdit, 505, 205, 75, 24},
    {IdcOutQEdit, 505, 230, 75, 24},
    {IdcOutLevelEdit, 505, 255, 75, 24},
    {IdcOutFrequencySpin, 586, 205, 16, 24},
    {IdcOutQSpin, 586, 230, 16, 24},
    {IdcOutLevelSpin, 586, 255, 16, 24},
    {IdcChLevelCaption, 627, 2, 50, 14},
    {IdcChLevelEdit, 627, 18, 60, 20},
};

// Controls that take the main window's dialog font.
constexpr int DialogFontIds[] = {
    IdcSourceCaption, IdcPhaseCaption, IdcLimiterCaption, IdcDelayCaption, IdcMsecLabel, IdcUnitLabel,
    IdcSourceCombo, IdcPhaseButton, IdcLimiterEdit, IdcMsecEdit, IdcMetersEdit, IdcTypeCaption,
    IdcFreqCaption, IdcQCaption, IdcLevelCaption, IdcFilterTypeCombo, IdcOutFrequencyEdit, IdcOutQEdit,
    IdcOutLevelEdit, IdcChLevelCaption, IdcChLevelEdit,
};

// Eight scale pictures. The last two have their own ids instead of IdcScale0 + 6 and + 7.
constexpr int ScaleIds[8] = {IdcScale0, IdcScale0 + 1, IdcScale0 + 2, IdcScale0 + 3,
                             IdcScale0 + 4, IdcScale0 + 5, IdcScale6, IdcScale7};

} // namespace

COutputPage::COutputPage()
    : CPageBase(OutputPageTemplate()), m_arrows(*this), m_fader(*this, TimerFaderFirst, TimerFaderRepeat)
{
    BindControl(IdcOutputGraph, &m_graph);
    BindControl(IdcDisplayChSelector, &m_selector);
    // The graph follows the level once the fader is let go.
    m_fader.SetReleased([this] { RedrawGraph(); });
}

COutputPage::~COutputPage() = default;

// The index is clamped, so a shown output outside 0 to 5 reads output 0 or 5.
OutputRecord& COutputPage::Shown() { return Program().output[std::clamp(m_shownOutput, 0, 5)]; }

// write is called once for each output that ForEachLinkedOutput gives for the shown output. It
// receives that output's record and its Off button memory.
void COutputPage::ForGroup(const std::function<void(OutputRecord& out, OutputRecord& kept)>& write)
{
    ProgramRecord& rec = Program();
    ForEachLinkedOutput(rec, std::clamp(m_shownOutput, 0, 5),
                        [&](int k) { write(rec.output[k], g_offButtonMemory.output[k]); });
}

QRect COutputPage::WindowRect(int id) const
{
    QWidget* w = GetDlgItem(id);
    // A missing control gives an empty rectangle.
    return w ? w->geometry() : QRect();
}

// ---------------------------------------------------------------- building

bool COutputPage::OnInitDialog()
{
    // The owners are set before anything is drawn or pressed.
    m_graph.m_pOwner = this;
    m_selector.m_pOwner = this;

    // The delay's second unit.
    const bool feet = g_delayUnit != 0;
    // A nonzero g_delayUnit shows the feet and inches edits and hides the meters edit.
    if (QWidget* w = GetDlgItem(IdcMetersEdit))
        w->setVisible(!feet);
    if (QWidget* w = GetDlgItem(IdcFeetEdit))
        w->setVisible(feet);
    if (QWidget* w = GetDlgItem(IdcInchesEdit))
        w->setVisible(feet);
    SetDlgItemText(IdcUnitLabel, feet ? "[ft./in.]" : "[meters]");

    // The page number picks the output. For example, page 9 shows output 2. A page outside 7 to 12
    // is clamped.
    m_shownOutput = std::clamp(g_currentPage - 7, 0, 5);
    // The page opens with no filter or EQ band selected.
    m_selectedFilter = -1;
    m_selectedEqBand = -1;

    PlaceControls();
    ShowLinkLetters();
    ShowOutputTexts();

    // The delay arrows: hit halves from the icon's place.
    m_arrows.Clear();
    // step changes the record through StepDelay and reports whether anything changed. send is a
    // separate callback that sends the shown output's delay.
    CDelayArrowRepeat::Arrow arrow;
    arrow.icon = GetDlgItem(IdcArrowIcon);
    arrow.upPressed = GetDlgItem(IdcArrowUpPressed);
    arrow.downPressed = GetDlgItem(IdcArrowDownPressed);
    arrow.step = [this](bool up, std::uint32_t step) { return StepDelay(up, step); };
    arrow.send = [this] { SendParam(ParamChannelDelay, Shown().delay, m_shownOutput); };
    m_arrows.Add(std::move(arrow));

    // The CH level fader: the track with its left top at (637, 40).
    m_fader.Clear();
    // The track is moved before the fader is registered and before ShowOutputLevel places the
    // scales and knob relative to it.
    if (QWidget* track = GetDlgItem(IdcFaderTrack))
        track->move(637, 40);
    // The knob and track rectangles are read live. The drag maps the pointer's centre to a knob
    // top, and the hold steps from m_knobTop toward the pointer. Both end in MoveKnob.
    m_fader.Add(CFaderRepeat::Fader{
        [this] {
            QWidget* knob = GetDlgItem(IdcFaderKnob);
            return knob ? knob->geometry() : QRect();
        },
        [this] { return WindowRect(IdcFaderTrack); },
        {},
        [this](int centreY) { MoveKnob(FaderDragTop(LevelFader, centreY)); },
        [this](int pointerY) { MoveKnob(FaderStepTop(LevelFader, m_knobTop, pointerY)); },
    });
    ShowOutputLevel();

    ConnectControls();
    EnableOutputControls();
    UpdateFilterButtons();
    // The controls are connected and enabled before the base class finishes.
    return CPageBase::OnInitDialog();
}

// The Places ids followed by the dialog font ids. Many ids appear in both, so the list repeats
// them.
std::vector<int> COutputPage::PlacedIds()
{
    std::vector<int> ids;
    for (const Place& p : Places)
        ids.push_back(p.id);
    ids.insert(ids.end(), std::begin(DialogFontIds), std::end(DialogFontIds));
    return ids;
}

void COutputPage::PlaceControls()
{
    // Controls missing from the template are skipped.
    for (const Place& p : Places)
        if (QWidget* w = GetDlgItem(p.id))
            w->setGeometry(p.x, p.y, p.w, p.h);
    // Filter f sits at x = 455 + 32f, with its Off button just below. For example, filter 2 is at
    // x 519, y 120 and its Off button at y 144.
    for (int f = 0; f < FilterCount; ++f) {
        if (QWidget* w = GetDlgItem(IdcFilterButton0 + f))
            w->setGeometry(455 + 32 * f, 120, 32, 24);
        if (QWidget* w = GetDlgItem(IdcFilterOff0 + f))
            w->setGeometry(455 + 32 * f, 144, 32, 24);
    }
    // The selector keeps its template place, at its picture's size.
    m_selector.resize(92, 20);
    // Fonts are set only when a main dialog exists.
    if (m_pMainDlg)
        for (int id : DialogFontIds)
            if (QWidget* w = GetDlgItem(id))
                w->setFont(m_pMainDlg->m_dialogFont);

    // Every filter button starts unchecked. Each Off button shows ON or OFF from the record and
    // starts enabled; UpdateFilterButtons later disables the inactive ones.
    for (int f = 0; f < FilterCount; ++f) {
        if (auto* b = Item<QAbstractButton>(IdcFilterButton0 + f))
            b->setChecked(false);
        const bool on = FilterInUse(f);
        SetOffButton(f, on, true);
    }

    // The link letters sit in the Link Ch picture's slots.
    const QRect picture = WindowRect(IdcLinkPicture);
    for (int k = 0; k < 6; ++k)
        if (QWidget* letter = GetDlgItem(IdcLinkLetterA + k))
            letter->setGeometry(picture.left() + 19 * k + 5, picture.top() + 4, 17, 17);
}

void COutputPage::ConnectControls()
{
    if (auto* box = Item<QComboBox>(IdcSourceCombo)) {
        // The combo is refilled each time, so repeated calls do not stack entries.
        box->clear();
        for (const char* entry : SourceEntries)
            box->addItem(QString::fromLatin1(entry));
        box->setCurrentIndex(IndexFromSource(Shown().source));
        // activated fires only on a user's choice, not on the setCurrentIndex above.
        connect(box, &QComboBox::activated, this, [this] { OnSourceChange(); });
    }
    if (auto* box = Item<QComboBox>(IdcFilterTypeCombo))
        connect(box, &QComboBox::activated, this, [this] { OnFilterTypeChange(); });
    for (int f = 0; f < FilterCount; ++f) {
        if (auto* b = Item<QAbstractButton>(IdcFilterButton0 + f))
            connect(b, &QAbstractButton::clicked, this, [this, f] { ShowFilter(f); });
        if (auto* b = Item<QAbstractButton>(IdcFilterOff0 + f))
            connect(b, &QAbstractButton::clicked, this, [this, f] { OnFilterOff(f); });
    }
    if (auto* b = Item<QAbstractButton>(IdcPhaseButton))
        connect(b, &QAbstractButton::clicked, this, [this] { OnPhase(); });

    // A spin missing from the template is skipped.
    auto spin = [this](int id, std::function<void(int)> handler) {
        if (auto* s = Item<platform::UpDownControl>(id))
            connect(s, &platform::UpDownControl::stepped, this, [handler](int d) { handler(d); });
    };
    spin(IdcOutFrequencySpin, [this](int d) { StepFilterFrequency(d); });
    spin(IdcOutQSpin, [this](int d) { OnQSpin(d); });
    spin(IdcOutLevelSpin, [this](int d) { StepEqLevel(d); });
    spin(IdcLimiterSpin, [this](int d) { OnLimiterSpin(d); });

    WatchEdit(Item<QLineEdit>(IdcOutFrequencyEdit), [this] { CommitFilterFrequency(); });
    WatchEdit(Item<QLineEdit>(IdcOutQEdit), [this] { CommitEqQ(); });
    WatchEdit(Item<QLineEdit>(IdcOutLevelEdit), [this] { CommitEqLevel(); });
    WatchEdit(Item<QLineEdit>(IdcChLevelEdit), [this] { CommitOutputLevel(); });
    WatchEdit(Item<QLineEdit>(IdcLimiterEdit), [this] { CommitLimiter(); });
    // The four delay edits share one commit, told apart by their entry kind.
    WatchEdit(Item<QLineEdit>(IdcMsecEdit), [this] { CommitChannelDelay(DelayMsec); });
    WatchEdit(Item<QLineEdit>(IdcMetersEdit), [this] { CommitChannelDelay(DelayMeters); });
    WatchEdit(Item<QLineEdit>(IdcFeetEdit), [this] { CommitChannelDelay(DelayFeet); });
    WatchEdit(Item<QLineEdit>(IdcInchesEdit), [this] { CommitChannelDelay(DelayInches); });
}

void COutputPage::ShowOutputTexts()
{
    const OutputRecord& o = Shown();
    if (auto* box = Item<QComboBox>(IdcSourceCombo))
        box->setCurrentIndex(IndexFromSource(o.source));
    if (auto* b = Item<QAbstractButton>(IdcPhaseButton)) {
        // A phase of 1 shows Inverse. Any other byte shows Normal.
        b->setChecked(o.phase == 1);
        b->setText(o.phase == 1 ? "Inverse" : "Normal");
    }
    // The limiter is clamped only for display. The stored byte is left as it is.
    SetDlgItemText(IdcLimiterEdit, LimiterEditText(std::min<int>(o.limiter, MaxLimiter)));
    // A width of 9 for the meter text. StepDelay passes 8. Feet mode does not use it.
    ShowDelayTexts(9);
}

void COutputPage::ShowDelayTexts(int meterWidth)
{
    const std::uint32_t delay = DelayShown(Shown().delay);
    // Samples divided by 96. For example, 960 samples give 10.0 ms, and in meters 960 × 0.344 / 96
    // = 3.44 m.
    m_delayMsec = delay / 96.0;
    SetDlgItemText(IdcMsecEdit, DelayMsecText(delay));
    if (g_delayUnit == 0) {
        m_delayMeters = delay * 0.344f / 96.0;
        SetDlgItemText(IdcMetersEdit, DelayMetersText(delay, meterWidth));
    } else {
        SetDlgItemText(IdcFeetEdit, DelayFeetText(delay));
        SetDlgItemText(IdcInchesEdit, DelayInchesText(delay));
    }
}

void COutputPage::ShowLinkLetters()
{
    // The link group is a bitmask. Letter k shows when OutputBit(k) is set in it.
    const std::uint8_t group = OutputLinkGroup(Program(), std::clamp(m_shownOutput, 0, 5));
    for (int k = 0; k < 6; ++k)
        if (QWidget* letter = GetDlgItem(IdcLinkLetterA + k))
            letter->setVisible((group & OutputBit(k)) != 0);
}

void COutputPage::ShowOutputLevel()
{
    const QRect track = WindowRect(IdcFaderTrack);
    for (int k = 0; k < 8; ++k)
        if (QWidget* scale = GetDlgItem(ScaleIds[k]))
            scale->setGeometry(track.left() + track.width() + 4, track.top() + 10 + 32 * k, 32, 32);
    // The knob is moved while no fader press is active, so this positions it and sends nothing.
    MoveKnob(FaderKnobTop(LevelFader, Shown().level));
    SetDlgItemText(IdcChLevelEdit, FormatValue("%sdB", OutputLevelText(Shown().level)));
}

void COutputPage::MoveKnob(int top)
{
    // m_knobTop is kept even without a knob, because the hold step reads it.
    m_knobTop = top;
    QWidget* knob = GetDlgItem(IdcFaderKnob);
    if (!knob)
        return;
    const QRect track = WindowRect(IdcFaderTrack);
    knob->move(track.left() + 3, top);
    // Active() below 0 means no fader press. Only a press turns a knob move into a level change.
    if (m_fader.Active() < 0)
        return;
    // A fader move: the level under the knob, to the group, sent when it changed.
    SetLevel(FaderLevel(LevelFader, top));
}

void COutputPage::SetLevel(int level)
{
    // changed is read before ForGroup writes the group. The group and the edit are updated every
    // time, but the unit only gets a new level.
    const bool changed = level != Shown().level;
    ForGroup([level](OutputRecord& o, OutputRecord&) { o.level = std::uint8_t(level); });
    SetDlgItemText(IdcChLevelEdit, FormatValue("%sdB", OutputLevelText(level)));
    if (changed)
        SendParam(ParamOutputLevel, std::uint32_t(level), m_shownOutput);
}

// ------------------------------------------------------- filters and bands

bool COutputPage::FilterInUse(int f) const
{
    // const_cast only reaches the non-const Shown(); nothing is written.
    const OutputRecord& o = const_cast<COutputPage*>(this)->Shown();
    switch (f) {
    case 0: return FilterFrequencyInUse(o.hpfFrequency);
    case 1: return FilterFrequencyInUse(o.lpfFrequency);
    // Slots 2 to 4 are EQ bands 0 to 2. Any other slot counts as not in use.
    default: return f >= 2 && f <= 4 && EqBandInUse(o.eq[f - 2]);
    }
}

// True when the Off button memory holds a value that an ON click would restore.
bool COutputPage::FilterKept(int f) const
{
    const OutputRecord& kept = g_offButtonMemory.output[std::clamp(m_shownOutput, 0, 5)];
    switch (f) {
    case 0: return kept.hpfFrequency != HpfOff;
    case 1: return kept.lpfFrequency != LpfOff;
    default: return f >= 2 && f <= 4 && kept.eq[f - 2].type != EqTypeOff;
    }
}

int COutputPage::FilterFrequency(int f) const
{
    const OutputRecord& o = const_cast<COutputPage*>(this)->Shown();
    return f == 0 ? o.hpfFrequency : o.lpfFrequency;
}

// HPF and LPF go through their shown frequency with Off as the fallback. EQ bands use the raw
// byte. Any other slot maps column 0.
int COutputPage::FrequencyToGraphColumn(int f) const
{
    const OutputRecord& o = const_cast<COutputPage*>(this)->Shown();
    int index = 0;
    if (f == 0)
        index = FilterFrequencyShown(o.hpfFrequency, HpfOff);
    else if (f == 1)
        index = FilterFrequencyShown(o.lpfFrequency, LpfOff);
    else if (f >= 2 && f <= 4)
        index = o.eq[f - 2].frequency;
    return GraphColumn(index);
}

void COutputPage::RedrawGraph()
{
    // The graph is repainted only when the window exists; update() schedules it.
    if (IsWindowCreated())
        m_graph.update();
}

void COutputPage::SetOffButton(int f, bool on, bool enabled)
{
    auto* b = Item<QAbstractButton>(IdcFilterOff0 + f);
    if (!b)
        return;
    b->setChecked(on);
    b->setText(on ? "ON" : "OFF");
    b->setEnabled(enabled);
}

void COutputPage::UpdateFilterButtons()
{
    for (int f = 0; f < FilterCount; ++f) {
        // A filter counts as active when it is in use or has a kept value. The Off button is
        // enabled for either, and its checked state is left alone.
        const bool active = FilterInUse(f) || FilterKept(f);
        SetIcon(Item<QAbstractButton>(IdcFilterButton0 + f), active ? FilterIconActive[f] : FilterIconInactive[f]);
        if (QWidget* off = GetDlgItem(IdcFilterOff0 + f))
            off->setEnabled(active);
    }
}

void COutputPage::ShowFilterFrequency(int f)
{
    const bool on = FilterInUse(f);
    SetDlgItemText(IdcOutFrequencyEdit, FilterFrequencyText(FilterFrequency(f)));
    // Here the Off button is enabled only while the filter is in use.
    SetIcon(Item<QAbstractButton>(IdcFilterButton0 + f), on ? FilterIconActive[f] : FilterIconInactive[f]);
    SetOffButton(f, on, on);
}

void COutputPage::ShowFilterTexts()
{
    const int f = m_selectedFilter;
    // HPF and LPF have no Q or level, so those edits are emptied. EQ values come from the band as
    // displayed. With no selection nothing changes.
    if (f == 0 || f == 1) {
        ShowFilterFrequency(f);
        SetDlgItemText(IdcOutQEdit, "");
        SetDlgItemText(IdcOutLevelEdit, "");
    } else if (f >= 2) {
        const EqBand band = EqBandForDisplay(Shown().eq[f - 2]);
        SetDlgItemText(IdcOutFrequencyEdit, FormatValue("%sHz", FrequencyText(band.frequency)));
        SetDlgItemText(IdcOutQEdit, QText(band.q));
        SetDlgItemText(IdcOutLevelEdit, FormatValue("%sdB", GainText(band.gain)));
    }
}

void COutputPage::ShowFilter(int f)
{
    if (f < 0 || f >= FilterCount)
        return;
    auto* button = Item<QAbstractButton>(IdcFilterButton0 + f);
    // Clicking the selected filter deselects it. Another filter is selected only if its button is
    // checked after the click.
    if (f == m_selectedFilter) {
        m_selectedFilter = -1;
        m_selectedEqBand = -1;
    } else if (button && button->isChecked()) {
        m_selectedFilter = f;
    }
    RedrawGraph();

    auto* combo = Item<QComboBox>(IdcFilterTypeCombo);
    const int selected = m_selectedFilter;
    if (selected >= 0) {
        if (selected >= 2)
            m_selectedEqBand = selected - 2;
        // The type combo is filled with filter types for HPF and LPF, and with EQ types for the
        // bands.
        if (combo) {
            combo->clear();
            if (selected < 2)
                for (int t = 0; t < FilterTypeCount; ++t)
                    combo->addItem(QString::fromLatin1(FilterTypeText(t)));
            else
                for (int t = 0; t < EqTypeCount; ++t)
                    combo->addItem(QString::fromLatin1(EqTypeText(t)));
        }
        // A value kept behind the Off button comes back with the selection.
        if (FilterKept(selected)) {
            // The Off button is checked before OnFilterOff runs, so it takes the ON path, restores
            // the kept value and does not call ShowFilter again.
            if (auto* off = Item<QAbstractButton>(IdcFilterOff0 + selected))
                off->setChecked(true);
            OnFilterOff(selected);
        }
        const OutputRecord& o = Shown();
        // The shown type is used directly as the combo index.
        const int type = selected == 0   ? FilterTypeShown(o.hpfType)
                         : selected == 1 ? FilterTypeShown(o.lpfType)
                                         : EqBandForDisplay(o.eq[selected - 2]).type;
        if (combo)
            combo->setCurrentIndex(type);
        ShowFilterTexts();
    } else {
        // With nothing selected, the combo and the three edits are emptied.
        if (combo) {
            combo->clear();
            combo->setCurrentIndex(-1);
        }
        SetDlgItemText(IdcOutFrequencyEdit, "");
        SetDlgItemText(IdcOutQEdit, "");
        SetDlgItemText(IdcOutLevelEdit, "");
        if (button)
            button->setChecked(false);
    }
    EnableOutputControls();
    UpdateFilterButtons();
}

void COutputPage::EnableOutputControls()
{
    bool type = false, freq = false, q = false, level = false;
    const int f = m_selectedFilter;
    // HPF and LPF use only type and frequency. EQ bands use the fields their displayed type has.
    if (f == 0 || f == 1) {
        type = freq = true;
    } else if (f >= 2 && f <= 4) {
        type = true;
        const int t = EqBandForDisplay(Shown().eq[f - 2]).type;
        freq = EqTypeUsesField(t, EqField::Frequency);
        q = EqTypeUsesField(t, EqField::Q);
        level = EqTypeUsesField(t, EqField::Gain);
    }
    auto enable = [this](int id, bool on) {
        if (QWidget* w = GetDlgItem(id))
            w->setEnabled(on);
    };
    enable(IdcFilterTypeCombo, type);
    enable(IdcTypeCaption, type);
    const struct {
        int caption, edit, spin;
        bool on;
    } rows[] = {{IdcFreqCaption, IdcOutFrequencyEdit, IdcOutFrequencySpin, freq},
                {IdcQCaption, IdcOutQEdit, IdcOutQSpin, q},
                {IdcLevelCaption, IdcOutLevelEdit, IdcOutLevelSpin, level}};
    for (const auto& r : rows) {
        enable(r.caption, r.on);
        enable(r.edit, r.on);
        enable(r.spin, r.on);
        // A disabled edit is also emptied, so it shows no stale value.
        if (!r.on)
            SetDlgItemText(r.edit, "");
    }
}

void COutputPage::OnSourceChange()
{
    auto* box = Item<QComboBox>(IdcSourceCombo);
    if (!box)
        return;
    const int index = box->currentIndex();
    // The source is written only to the shown output. An invalid or unchanged choice puts the
    // combo back to the stored source.
    if (index >= 0 && index < 3 && SourceFromIndex(index) != Shown().source) {
        // The source is the one setting a link group does not share.
        Shown().source = std::uint8_t(SourceFromIndex(index));
        SendParam(ParamOutputSource, Shown().source, m_shownOutput);
    } else {
        box->setCurrentIndex(IndexFromSource(Shown().source));
    }
}

void COutputPage::SendEqBand(int e)
{
    // The group takes what the unit gets: no byte past its table.
    const EqBand before = Shown().eq[e];
    ForGroup([e](OutputRecord& o, OutputRecord&) { o.eq[e] = EqBandForSending(o.eq[e]); });
    // The text sent is the shown output's band after it was normalised.
    SendParam(ParamCodeText(ParamOutputEqBand, m_shownOutput, e), EqBandValueText(Shown().eq[e]));
    // A field the send brought into its range shows what the unit has.
    if (e == m_selectedEqBand && !(Shown().eq[e] == before)) {
        ShowFilterTexts();
        EnableOutputControls();
    }
}

void COutputPage::SendEqBand()
{
    // Only a valid selected band is sent.
    if (m_selectedEqBand >= 0 && m_selectedEqBand <= 2)
        SendEqBand(m_selectedEqBand);
}

void COutputPage::OnFilterTypeChange()
{
    auto* combo = Item<QComboBox>(IdcFilterTypeCombo);
    const int f = m_selectedFilter;
    if (!combo || f < 0)
        return;
    const int sel = combo->currentIndex();
    if (f < 2) {
        // A pointer to member picks hpfType or lpfType, so one path handles both filters.
        std::uint8_t OutputRecord::*type = f == 0 ? &OutputRecord::hpfType : &OutputRecord::lpfType;
        // A cleared combo or an unchanged type sends nothing.
        if (sel < 0 || sel == Shown().*type)
            return;
        ForGroup([&](OutputRecord& o, OutputRecord&) { o.*type = std::uint8_t(sel); });
        RedrawGraph();
        SendParam(f == 0 ? ParamHpfType : ParamLpfType, std::uint32_t(sel), m_shownOutput);
        return;
    }
    const int e = f - 2;
    if (sel >= 0 && sel != EqBandForDisplay(Shown().eq[e]).type) {
        // EqBandWithType builds the band for the new type. Each linked output takes it, and its
        // kept type is cleared.
        const EqBand band = EqBandWithType(Shown().eq[e], sel);
        ForGroup([&](OutputRecord& o, OutputRecord& kept) {
            o.eq[e] = band;
            kept.eq[e].type = EqTypeOff;
        });
        ShowFilterTexts();
        const bool on = band.type != EqTypeOff;
        // The Off button follows the new type: ON and enabled unless the type is Off.
        SetOffButton(f, on, on);
        RedrawGraph();
        UpdateFilterButtons();
        SendEqBand();
    } else {
        // An invalid or unchanged choice puts the combo back to the displayed type.
        combo->setCurrentIndex(EqBandForDisplay(Shown().eq[e]).type);
    }
    EnableOutputControls();
}

// Stores and shows the frequency but does not send it. Callers send it with SendFilterFrequency.
void COutputPage::SetFilterFrequency(int f, int index)
{
    // Writing a frequency forgets what the Off buttons of the group kept.
    ForGroup([&](OutputRecord& o, OutputRecord& kept) {
        if (f == 0) {
            o.hpfFrequency = std::uint8_t(index);
            kept.hpfFrequency = HpfOff;
        } else {
            o.lpfFrequency = std::uint8_t(index);
            kept.lpfFrequency = LpfOff;
        }
    });
    ShowFilterFrequency(f);
}

void COutputPage::SendFilterFrequency(int f)
{
    // A type byte past its table, here or in a linked output, goes to the
    // unit first as the type shown, which the group's send gives every
    // linked output; the record follows, so it and the unit agree.
    std::uint8_t OutputRecord::*type = f == 0 ? &OutputRecord::hpfType : &OutputRecord::lpfType;
    const auto shownType = std::uint8_t(FilterTypeShown(Shown().*type));
    bool outOfRange = false;
    // outOfRange becomes true when any output in the group holds a type byte that differs from its
    // shown type.
    ForGroup([&](OutputRecord& o, OutputRecord&) { outOfRange = outOfRange || FilterTypeShown(o.*type) != o.*type; });
    if (outOfRange) {
        ForGroup([&](OutputRecord& o, OutputRecord&) { o.*type = shownType; });
        SendParam(f == 0 ? ParamHpfType : ParamLpfType, shownType, m_shownOutput);
    }
    // The frequency sent is the shown output's stored byte.
    SendParam(f == 0 ? ParamHpfFrequency : ParamLpfFrequency, std::uint32_t(FilterFrequency(f)), m_shownOutput);
}

void COutputPage::SetEqField(EqField field, int value, bool sendWholeBand)
{
    // The band index is clamped, so a call with no band selected writes band 0 or 2.
    const int e = std::clamp(m_selectedEqBand, 0, 2);
    ForGroup([&](OutputRecord& o, OutputRecord&) { SetEqFieldValue(o.eq[e], field, value); });
    const EqFieldText text = EqFieldTextOf(field);
    const int id = field == EqField::Frequency ? IdcOutFrequencyEdit : field == EqField::Q ? IdcOutQEdit : IdcOutLevelEdit;
    SetDlgItemText(id, FormatValue(text.format, text.text(value)));
    CaretToEnd(Item<QLineEdit>(id));
    RedrawGraph();
    // With sendWholeBand, the band text goes through SendEqBand. Otherwise only the one field is
    // sent, with its own code and band index.
    if (sendWholeBand) {
        SendEqBand();
        return;
    }
    const ParamCode code = field == EqField::Frequency ? ParamOutputEqFrequency
                           : field == EqField::Q       ? ParamOutputEqQ
                                                       : ParamOutputEqGain;
    SendParam(code, std::uint32_t(value), m_shownOutput, e);
}

void COutputPage::StepFilterFrequency(int delta)
{
    const int f = m_selectedFilter;
    if (f < 0)
        return;
    if (f >= 2) {
        const EqBand& band = Shown().eq[f - 2];
        // EQ bands step through SteppedEqField and send the frequency alone.
        const int next = SteppedEqField(band, EqField::Frequency, delta);
        if (next != band.frequency)
            SetEqField(EqField::Frequency, next, false);
        return;
    }
    const IndexRange range = f == 0 ? HpfFrequencyRange : LpfFrequencyRange;
    // From the value shown: a byte past the table is Off and steps from there.
    const int before = FilterFrequencyShown(FilterFrequency(f), f == 0 ? HpfOff : LpfOff);
    const int next = StepIndex(before, delta, range.min, range.max);
    // The shown output's kept frequency is cleared even when the step changes nothing.
    // SetFilterFrequency clears it for the rest of the group.
    OutputRecord& kept = g_offButtonMemory.output[std::clamp(m_shownOutput, 0, 5)];
    if (f == 0)
        kept.hpfFrequency = HpfOff;
    else
        kept.lpfFrequency = LpfOff;
    if (next == before)
        return;
    SetFilterFrequency(f, next);
    CaretToEnd(Item<QLineEdit>(IdcOutFrequencyEdit));
    RedrawGraph();
    SendFilterFrequency(f);
}

void COutputPage::StepEqField(EqField field, int delta)
{
    // Only EQ bands (slots 2 to 4) have Q and gain.
    if (m_selectedFilter < 2)
        return;
    // The spins of fields the type has not are disabled.
    const EqBand& band = Shown().eq[m_selectedFilter - 2];
    const int now = EqFieldValue(band, field);
    const int next = SteppedEqField(band, field, delta);
    if (next != now)
        SetEqField(field, next, false);
}

void COutputPage::OnQSpin(int delta) { StepEqField(EqField::Q, delta); }
void COutputPage::StepEqLevel(int delta) { StepEqField(EqField::Gain, delta); }

void COutputPage::OnFilterOff(int f)
{
    auto* button = Item<QAbstractButton>(IdcFilterOff0 + f);
    if (!button || f < 0 || f >= FilterCount)
        return;
    // The click has already toggled the button, so checked means ON.
    const bool on = button->isChecked();
    button->setText(on ? "ON" : "OFF");
    const int s = std::clamp(m_shownOutput, 0, 5);
    // Snapshots are taken before the loop, because ForGroup also writes the shown output. Reading
    // it live would see values already overwritten.
    const OutputRecord shown = Shown();
    const OutputRecord kept = g_offButtonMemory.output[s];
    ForGroup([&](OutputRecord& o, OutputRecord& k) {
        // ON gives every linked output the shown output's kept value and clears the kept one. OFF
        // parks the shown value and sets the record to Off. For EQ bands only the type moves;
        // frequency, Q and gain stay in the record.
        if (on) {
            if (f == 0) {
                o.hpfFrequency = kept.hpfFrequency;
                k.hpfFrequency = HpfOff;
            } else if (f == 1) {
                o.lpfFrequency = kept.lpfFrequency;
                k.lpfFrequency = LpfOff;
            } else {
                o.eq[f - 2].type = kept.eq[f - 2].type;
                k.eq[f - 2].type = EqTypeOff;
            }
        } else if (f == 0) {
            k.hpfFrequency = shown.hpfFrequency;
            o.hpfFrequency = HpfOff;
        } else if (f == 1) {
            k.lpfFrequency = shown.lpfFrequency;
            o.lpfFrequency = LpfOff;
        } else {
            k.eq[f - 2].type = shown.eq[f - 2].type;
            o.eq[f - 2].type = EqTypeOff;
        }
    });
    RedrawGraph();
    // Turning off the selected filter deselects it through ShowFilter.
    if (!on && f == m_selectedFilter)
        ShowFilter(f);
    if (f < 2)
        SendFilterFrequency(f);
    else
        SendEqBand(f - 2);
}

// ------------------------------------------------------------ typed values

CPageBase::TypedField COutputPage::FilterFrequencyField()
{
    TypedField field;
    field.edit = Item<QLineEdit>(IdcOutFrequencyEdit);
    // Each refusal is counted and ends any fader or arrow press. mousePressEvent reads the count.
    field.onRefused = [this] {
        ++m_refusals;
        CancelPresses();
    };
    const int f = m_selectedFilter;
    if (f == 0 || f == 1) {
        field.args = f == 0 ? TypedHpfFrequency : TypedLpfFrequency;
        // No format is set here, because FilterFrequencyText adds "Hz" itself or shows the Off
        // text.
        field.text = FilterFrequencyText;
        field.get = [this, f] { return FilterFrequency(f); };
        // A typed frequency leaves what the Off buttons keep alone.
        field.set = [this, f](int i) {
            ForGroup([&](OutputRecord& o, OutputRecord&) { (f == 0 ? o.hpfFrequency : o.lpfFrequency) = std::uint8_t(i); });
        };
        field.onStored = [this, f](int) {
            RedrawGraph();
            UpdateFilterButtons();
            ShowFilterFrequency(f);
        };
        field.send = [this, f](int) { SendFilterFrequency(f); };
        return field;
    }
    return EqFieldEntry(EqField::Frequency);
}

// The range depends on the band's displayed type and on the field. The whole band is sent after a
// store.
CPageBase::TypedField COutputPage::EqFieldEntry(EqField which)
{
    TypedField field;
    const int e = std::clamp(m_selectedEqBand, 0, 2);
    const int id = which == EqField::Frequency ? IdcOutFrequencyEdit : which == EqField::Q ? IdcOutQEdit : IdcOutLevelEdit;
    field.edit = Item<QLineEdit>(id);
    field.args = TypedEqField(EqBandForDisplay(Shown().eq[e]).type, which);
    const EqFieldText text = EqFieldTextOf(which);
    field.format = text.format;
    field.text = text.text;
    field.get = [this, e, which] { return int(EqFieldValue(Shown().eq[e], which)); };
    field.set = [this, e, which](int i) { ForGroup([&](OutputRecord& o, OutputRecord&) { SetEqFieldValue(o.eq[e], which, i); }); };
    field.onStored = [this](int) { RedrawGraph(); };
    field.send = [this](int) { SendEqBand(); };
    field.onRefused = [this] {
        ++m_refusals;
        CancelPresses();
    };
    return field;
}

void COutputPage::CommitFilterFrequency()
{
    // Typing a frequency does nothing with no filter selected. Q and level are typed only for EQ
    // bands.
    if (m_selectedFilter < 0)
        return;
    CommitTyped(FilterFrequencyField());
}

void COutputPage::CommitEqQ()
{
    if (m_selectedFilter >= 2)
        CommitTyped(EqFieldEntry(EqField::Q));
}

void COutputPage::CommitEqLevel()
{
    if (m_selectedFilter >= 2)
        CommitTyped(EqFieldEntry(EqField::Gain));
}

CPageBase::TypedField COutputPage::OutputLevelField()
{
    TypedField field;
    field.edit = Item<QLineEdit>(IdcChLevelEdit);
    field.args = TypedLevel;
    field.format = "%sdB";
    field.text = OutputLevelText;
    field.get = [this] { return int(Shown().level); };
    field.set = [this](int i) { ForGroup([i](OutputRecord& o, OutputRecord&) { o.level = std::uint8_t(i); }); };
    // The knob is moved while no fader press is active, so MoveKnob sends nothing. send does the
    // sending.
    field.onStored = [this](int i) {
        MoveKnob(FaderKnobTop(LevelFader, i));
        RedrawGraph();
    };
    field.send = [this](int i) { SendParam(ParamOutputLevel, std::uint32_t(i), m_shownOutput); };
    field.onRefused = [this] {
        ++m_refusals;
        CancelPresses();
    };
    return field;
}

CPageBase::TypedField COutputPage::LimiterField()
{
    TypedField field;
    field.edit = Item<QLineEdit>(IdcLimiterEdit);
    // No format is set, because LimiterEditText adds the unit except at index 0.
    field.args = TypedLimiter;
    field.text = LimiterEditText;
    field.get = [this] { return int(Shown().limiter); };
    field.set = [this](int i) { ForGroup([i](OutputRecord& o, OutputRecord&) { o.limiter = std::uint8_t(i); }); };
    field.send = [this](int i) { SendParam(ParamLimiter, std::uint32_t(i), m_shownOutput); };
    field.onRefused = [this] {
        ++m_refusals;
        CancelPresses();
    };
    return field;
}

void COutputPage::CommitOutputLevel() { CommitTyped(OutputLevelField()); }

void COutputPage::CommitLimiter() { CommitTyped(LimiterField()); }

// ------------------------------------------------------- right-hand column

void COutputPage::OnPhase()
{
    auto* b = Item<QAbstractButton>(IdcPhaseButton);
    if (!b)
        return;
    // A checked button means phase 1, Inverse.
    const std::uint8_t phase = b->isChecked() ? 1 : 0;
    b->setText(phase ? "Inverse" : "Normal");
    ForGroup([phase](OutputRecord& o, OutputRecord&) { o.phase = phase; });
    SendParam(ParamPhase, phase, m_shownOutput);
}

void COutputPage::OnLimiterSpin(int delta)
{
    // The upper arrow lowers the index (toward +6.0 dBFS).
    const int before = Shown().limiter;
    // delta is negated, so the upper arrow (+1) takes the index from 10 to 9, within 0 to
    // MaxLimiter.
    const int next = StepIndex(before, -delta, 0, MaxLimiter);
    if (next == before)
        return;
    ForGroup([next](OutputRecord& o, OutputRecord&) { o.limiter = std::uint8_t(next); });
    SetDlgItemText(IdcLimiterEdit, LimiterEditText(next));
    SendParam(ParamLimiter, std::uint32_t(next), m_shownOutput);
}

void COutputPage::FocusDelayEdit(DelayEntryKind kind)
{
    static constexpr int Ids[4] = {IdcMsecEdit, IdcMetersEdit, IdcFeetEdit, IdcInchesEdit};
    if (auto* edit = Item<QLineEdit>(Ids[kind]); edit && IsWindowCreated()) {
        // m_pLastEdit records the delay edit that gets the focus.
        m_pLastEdit = edit;
        edit->setFocus(Qt::OtherFocusReason);
    }
}

void COutputPage::RefuseDelay(DelayEntryKind kind, const char* message, const std::string& caption)
{
    ++m_refusals;
    CancelPresses();
    // The refused edit goes back to the stored delay and takes the focus before the message box
    // appears.
    const std::uint32_t delay = DelayShown(Shown().delay);
    switch (kind) {
    case DelayMsec:
        m_delayMsec = delay / 96.0;
        SetDlgItemText(IdcMsecEdit, DelayMsecText(delay));
        break;
    case DelayMeters:
        m_delayMeters = delay * 0.344f / 96.0;
        SetDlgItemText(IdcMetersEdit, DelayMetersText(delay));
        break;
    case DelayFeet: SetDlgItemText(IdcFeetEdit, DelayFeetText(delay)); break;
    case DelayInches: SetDlgItemText(IdcInchesEdit, DelayInchesText(delay)); break;
    }
    FocusDelayEdit(kind);
    platform::MessageBox(this, message, caption, platform::MbOk | platform::MbIconExclamation);
}

void COutputPage::CommitChannelDelay(DelayEntryKind kind)
{
    static constexpr int Ids[4] = {IdcMsecEdit, IdcMetersEdit, IdcFeetEdit, IdcInchesEdit};
    // There is no value when the entry was refused.
    const std::optional<std::uint32_t> samples =
        CommitTypedDelay(kind, DelayOwner::Channel, Item<QLineEdit>(Ids[kind]), Item<QLineEdit>(IdcFeetEdit),
                         Item<QLineEdit>(IdcInchesEdit), [this, kind](const char* message, const std::string& caption) {
                             RefuseDelay(kind, message, caption);
                         });
    if (!samples)
        return;
    // changed is read before the group is written, so the unit gets only a new delay. The texts
    // are shown again in every case.
    const bool changed = *samples != Shown().delay;
    ForGroup([&](OutputRecord& o, OutputRecord&) { o.delay = *samples; });
    ShowDelayTexts(9);
    if (changed)
        SendParam(ParamChannelDelay, *samples, m_shownOutput);
}

bool COutputPage::StepDelay(bool up, std::uint32_t step)
{
    const std::uint32_t before = Shown().delay;
    // The step is stored but not sent; the arrows' send callback sends it. The return tells the
    // arrows whether anything changed.
    const std::uint32_t after = SteppedDelay(before, up, step);
    if (after == before)
        return false;
    ForGroup([after](OutputRecord& o, OutputRecord&) { o.delay = after; });
    ShowDelayTexts(8);
    return true;
}

// ------------------------------------------------------------- graph drags

void COutputPage::ApplyGraphFrequency(int index)
{
    // Graph drags act on the selected filter. HPF and LPF frequencies are sent at once; EQ fields
    // are sent one at a time.
    const int f = m_selectedFilter;
    if (f < 0)
        return;
    if (f >= 2) {
        SetEqField(EqField::Frequency, index, false);
        return;
    }
    SetFilterFrequency(f, index);
    SendFilterFrequency(f);
}

void COutputPage::ApplyGraphGain(int gainIndex)
{
    if (m_selectedFilter >= 2)
        SetEqField(EqField::Gain, gainIndex, false);
}

void COutputPage::ApplyGraphQ(int q)
{
    if (m_selectedFilter >= 2)
        SetEqField(EqField::Q, q, false);
}

// ------------------------------------------------------ mouse and timers

void COutputPage::CancelPresses()
{
    // Ends both the fader press and the arrow press.
    m_fader.Cancel();
    m_arrows.Cancel();
}

void COutputPage::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !IsWindowCreated())
        return;
    const QPoint point = event->position().toPoint();
    // A value being typed commits first; a refused one ends the press here.
    const unsigned refusals = m_refusals;
    FocusMainWindow();
    if (m_refusals != refusals || !IsWindowCreated())
        return;

    const QRect link = WindowRect(IdcLinkPicture);
    // Strict comparisons, so a press on the Link Ch picture's edge is not counted as a press on
    // it.
    if (point.x() > link.left() && point.x() < link.left() + link.width() && point.y() > link.top()
        && point.y() < link.top() + link.height()) {
        CChLinkDlg dlg;
        dlg.m_pMainDlg = m_pMainDlg;
        dlg.m_rebuildPage = false;
        if (dlg.DoModal() == platform::IdOk && m_pMainDlg) {
            // The page is rebuilt once this handler has returned.
            CControllerDlg* main = m_pMainDlg;
            QMetaObject::invokeMethod(
                main, [main] {
                    main->HidePage(g_currentPage);
                    main->RefreshMainWindow();
                },
                Qt::QueuedConnection);
        }
        return;
    }
    // Any other left press goes to the delay arrows or the fader.
    PressArrowOrFader(event, false);
}

// The second press of a double click: no focus move, no Link Ch test, and
// on the knob nothing.
void COutputPage::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && IsWindowCreated())
        PressArrowOrFader(event, true);
}

void COutputPage::PressArrowOrFader(QMouseEvent* event, bool doubleClick)
{
    const QPoint point = event->position().toPoint();
    // A press of the page still marked lost its release: it ends as one.
    m_arrows.MouseRelease();
    m_fader.MouseRelease();
    // Presses on the arrows take the focus and go to the arrows. Everything else goes to the
    // fader.
    if (m_arrows.IsOnArrow(point)) {
        setFocus(Qt::MouseFocusReason);
        m_arrows.MousePress(point, event->spontaneous());
        return;
    }
    if (doubleClick)
        m_fader.MouseDoubleClick(point);
    else
        m_fader.MousePress(point);
}

void COutputPage::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint point = event->position().toPoint();
    // While an arrow is held, moves go only to the arrows.
    if (m_arrows.IsHeld()) {
        m_arrows.MouseMove(point);
        return;
    }
    m_fader.MouseMove(point);
}

void COutputPage::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Only a left release ends the arrow and fader presses.
    if (event->button() != Qt::LeftButton)
        return;
    m_arrows.MouseRelease();
    m_fader.MouseRelease();
}

bool COutputPage::event(QEvent* e)
{
    // A press that loses the pointer (a window over the page, the page
    // hidden) ends as a release, so the delay shown is the one sent.
    if (e->type() == QEvent::WindowDeactivate || e->type() == QEvent::Hide)
        m_arrows.MouseRelease();
    return CPageBase::event(e);
}

void COutputPage::OnTimer(int id)
{
    // The fader gets each timer first. Ids it does not take go to the delay arrows.
    if (!m_fader.OnTimer(id))
        m_arrows.OnTimer(id);
}
