/*
 * Drives the compressor page for two inputs. Each text field is described by a TypedField that is
 * built on demand: its edit, typed range, format, and getters and setters into the current program
 * record, plus a send. Showing, stepping and committing all go through that description. A change
 * first passes the EQ-mode check and, for a per-input control, the link-mode check; it then writes
 * the record, refreshes what shows it and sends the parameter. Gain make also has two faders
 * driven by the shared fader helper, and in a link mode moving one knob copies its level to the
 * other input.
 */
#include "pages/CompressorPage.h"

#include "controls/kvd/CompressorDrawing.h"
#include "core/kvd/Fader.h"
#include "core/kvd/ValueTables.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "resources/CompressorPageLayout.h"
#include "resources/PageTemplates.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

using namespace resources;

namespace {

// The compressor runs only in PEQ+Compressor mode.
constexpr int AllowedEqMode = 1;

// The item order is the combo index, which OnLinkModeChange stores as compLinkMode and
// OnInitDialog selects from LinkMode(), so it must follow the link-mode numbering.
const char* const LinkModeItems[4] = {"INDIVIDUAL", "LINK(STEREO)", "LINK(IN-1)", "LINK(IN-2)"};
// The combo index is the band type: it is compared with the shown type and passed to
// EqBandWithType.
const char* const SideEqTypeItems[EqTypeCount] = {"Off", "Peaking", "Bandpass", "Hi-Shelf", "Lo-Shelf", "Notch"};

// The side EQ edits and spins in template order: frequency, Q, level.
constexpr EqField SideEqFields[3] = {EqField::Frequency, EqField::Q, EqField::Gain};

// Gives the field's slot, 0 to 2, in the side EQ id arrays; any field other than frequency or Q
// gives 2.
int SideEqSlot(EqField field)
{
    return field == EqField::Frequency ? 0 : field == EqField::Q ? 1 : 2;
}

// The code for a single-field step; a typed entry sends the whole band instead.
ParamCode SideEqStepCode(EqField field)
{
    return field == EqField::Frequency ? ParamSideEqFrequency : field == EqField::Q ? ParamSideEqQ : ParamSideEqGain;
}

// Any mode other than stereo or IN-1 gets the IN-2 text.
const char* LinkModeWarningText(int mode)
{
    switch (mode) {
    case CompLinkStereo: return "In LINK(STEREO) mode, IN-1 block is valid.";
    case CompLinkIn1: return "In LINK(IN-1) mode, IN-1 block is valid.";
    default: return "In LINK(IN-2) mode, IN-2 block is valid.";
    }
}

// The link mode as read from the record through CompLinkModeOf; the combo, the input numbers and
// the linking rules all use it.
int LinkMode() { return CompLinkModeOf(CPageBase::Program().compLinkMode); }

// Fader pictures: track IN-1 at (590, 2), IN-2 36 pixels right of it.
constexpr QPoint TrackOrigin(590, 2);
// With the 20-pixel fallback track, IN-2 starts at x = 590 + 20 + 36 = 646.
constexpr int TrackGap = 36;
// The knob's left edge is 3 pixels right of its track's left edge.
constexpr int KnobInset = 3;

} // namespace

// The bars get indexes 0 and 1, and the fader helper gets this page and the two timer ids for the
// first step and for repeated steps.
CCompressorPage::CCompressorPage()
    : CPageBase(CompressorPageTemplate()),
      m_bars{CGainReductionBar(0), CGainReductionBar(1)},
      m_faders(*this, TimerGainMakeFirst, TimerGainMakeRepeat)
{
    BindControl(IdcCompGraph, &m_graph);
    BindControl(IdcCompReductionBar1, &m_bars[0]);
    BindControl(IdcCompReductionBar2, &m_bars[1]);
    // The curves follow the gain make once the fader is let go.
    m_faders.SetReleased([this] { RedrawCompCurves(); });
}

CCompressorPage::~CCompressorPage() = default;

// ---------------------------------------------------------------- fields

CPageBase::TypedField CCompressorPage::RowField(int input, Row row)
{
    // One row's rules: typed range, display format, index-to-text function, the record's per-input
    // two-byte array, the parameter code, and whether a change redraws the curves.
    struct RowRule {
        TypedEntryArgs args;
        const char* format;
        const char* (*text)(int);
        std::uint8_t (ProgramRecord::*field)[2];
        ParamCode code;
        bool curves;
    };
    // Indexed by Row, so the order must stay Attack, Release, Threshold, Ratio, as in the enum.
    static const RowRule Rules[4] = {
        {TypedAttack, "%smsec", AttackText, &ProgramRecord::attack, ParamAttack, false},
        {TypedRelease, "%smsec", ReleaseText, &ProgramRecord::release, ParamRelease, false},
        {TypedThreshold, "%sdBFS", ThresholdText, &ProgramRecord::threshold, ParamThreshold, true},
        {TypedRatio, "%s", RatioText, &ProgramRecord::ratio, ParamRatio, true},
    };
    const RowRule& r = Rules[row];
    TypedField f;
    f.edit = Item<QLineEdit>(CompInputs[input].edits[row]);
    f.args = r.args;
    f.format = r.format;
    f.text = r.text;
    // field is a pointer to an array member, so get and set reach the current program's byte for
    // this input at call time; set keeps only the low 8 bits.
    f.get = [input, field = r.field] { return int((Program().*field)[input]); };
    f.set = [input, field = r.field](int i) { (Program().*field)[input] = std::uint8_t(i); };
    f.send = [this, input, code = r.code](int i) { SendParam(code, std::uint32_t(i), input); };
    // Only threshold and ratio change the curves, so only those rows redraw them on a store.
    if (r.curves)
        f.onStored = [this](int) { RedrawCompCurves(); };
    // A refused entry cancels the fader helper's current action.
    f.onRefused = [this] { m_faders.Cancel(); };
    return f;
}

CPageBase::TypedField CCompressorPage::SideEqField(int input, EqField field)
{
    const EqFieldText shown = EqFieldTextOf(field);
    TypedField f;
    f.edit = Item<QLineEdit>(CompInputs[input].sideEqEdits[SideEqSlot(field)]);
    // The typed range depends on the band type as it is shown now, so a field built before a type
    // change keeps the old range.
    f.args = TypedEqField(EqBandForDisplay(Program().sideEq[input]).type, field);
    f.format = shown.format;
    f.text = shown.text;
    f.get = [input, field] { return int(EqFieldValue(Program().sideEq[input], field)); };
    f.set = [input, field](int i) { SetEqFieldValue(Program().sideEq[input], field, i); };
    // A typed value sends the whole band.
    f.send = [this, input](int) { SendSideEqBand(input); };
    f.onRefused = [this] { m_faders.Cancel(); };
    return f;
}

CPageBase::TypedField CCompressorPage::GainMakeField(int input)
{
    TypedField f;
    f.edit = Item<QLineEdit>(CompInputs[input].gainMakeEdit);
    f.args = TypedLevel;
    f.format = "%sdB";
    f.text = LevelText;
    f.get = [input] { return int(Program().gainMake[input]); };
    f.set = [input](int i) { Program().gainMake[input] = std::uint8_t(i); };
    f.send = [this, input](int i) { SendParam(ParamGainMake, std::uint32_t(i), input); };
    // A stored value moves the knob with linked true, so in a link mode the other input copies the
    // level; the curves then redraw.
    f.onStored = [this, input](int i) {
        PlaceKnob(input, FaderKnobTop(GainMakeFader, i), true);
        RedrawCompCurves();
    };
    f.onRefused = [this] { m_faders.Cancel(); };
    return f;
}

// ---------------------------------------------------------------- building

bool CCompressorPage::OnInitDialog()
{
    LayoutControls();

    if (auto* combo = Item<QComboBox>(IdcCompLinkMode)) {
        for (const char* item : LinkModeItems)
            combo->addItem(QString::fromLatin1(item));
        // activated fires only on a user's choice, so this setCurrentIndex, and the one that
        // undoes a refused change, do not re-enter OnLinkModeChange.
        combo->setCurrentIndex(LinkMode());
        connect(combo, &QComboBox::activated, this, [this] { OnLinkModeChange(); });
    }
    ShowInputNumbers();

    for (int input = 0; input < 2; ++input) {
        const CompInputIds& ids = CompInputs[input];
        if (auto* type = Item<QComboBox>(ids.sideEqType)) {
            for (const char* item : SideEqTypeItems)
                type->addItem(QString::fromLatin1(item));
            connect(type, &QComboBox::activated, this, [this, input] { OnSideEqTypeChange(input); });
        }
        if (auto* onOff = Item<QAbstractButton>(ids.onOff))
            connect(onOff, &QAbstractButton::clicked, this, [this, input] { OnCompressorOnOff(input); });

        // Commits go through CommitField, so m_inCommit is true while the commit runs.
        auto watch = [this, input](QLineEdit* edit, std::function<void()> commit) {
            // Focus into a refused block bounces off with its warning; the
            // refocus of a refused commit is not a new visit.
            WatchEdit(edit, std::move(commit), [this, input] {
                if (!m_inCommit)
                    CheckChannelValid(input);
            });
        };
        auto spin = [this](int id, std::function<void(int)> handler) {
            if (auto* s = Item<platform::UpDownControl>(id))
                connect(s, &platform::UpDownControl::stepped, this, std::move(handler));
        };
        for (int r = 0; r < 4; ++r) {
            const Row row = Row(r);
            // Row spins use CheckEqMode, which warns on the wrong EQ mode; StepRow then checks the
            // link mode.
            spin(ids.spins[r], [this, input, row](int d) {
                if (CheckEqMode(AllowedEqMode))
                    StepRow(input, row, d);
            });
            // Each commit builds a fresh TypedField, so its range and text follow the record at
            // that moment.
            watch(Item<QLineEdit>(ids.edits[r]), [this, input, row] { CommitField(RowField(input, row)); });
        }
        for (EqField field : SideEqFields) {
            // In GEQ mode these spins do nothing, with no warning.
            spin(ids.sideEqSpins[SideEqSlot(field)], [this, input, field](int d) {
                if (EqModeAllows(AllowedEqMode))
                    StepSideEq(input, field, d);
            });
            watch(Item<QLineEdit>(ids.sideEqEdits[SideEqSlot(field)]),
                  [this, input, field] { CommitField(SideEqField(input, field)); });
        }
        watch(Item<QLineEdit>(ids.gainMakeEdit), [this, input] { CommitField(GainMakeField(input)); });
    }

    RefreshCompressorTexts();
    // Must come before RefreshGainMakeFaders, because placing a knob uses the track rectangles and
    // knob size set here.
    InitFaderGeometry();
    RefreshGainMakeFaders();
    UpdateSideEqControls();
    LayoutGainReductionMeters();
    LayoutCurveAxes();
    return CPageBase::OnInitDialog();
}

void CCompressorPage::LayoutControls()
{
    for (const PagePlace& p : CompressorPlaces())
        if (QWidget* w = GetDlgItem(p.id))
            w->setGeometry(p.x, p.y, p.cx, w->minimumHeight() == w->maximumHeight() ? w->height() : p.cy);
}

void CCompressorPage::LayoutCurveAxes()
{
    QWidget* graph = GetDlgItem(IdcCompGraph);
    if (!graph)
        return;
    // The graph is forced to 150 by 150 at its template position; the axes and the frame are
    // placed from this rectangle.
    const QRect g(graph->pos(), QSize(150, 150));
    graph->setGeometry(g);
    const int bottom = g.top() + g.height();
    for (int k = 0; k < 5; ++k)
        if (QWidget* axis = GetDlgItem(IdcCompInputAxis0 + k))
            axis->setGeometry(g.left() - 5 + 32 * k, bottom + 5, 32, 32);
    // The output axes keep the first one's position and stack downward in 32-pixel steps.
    if (QWidget* first = GetDlgItem(IdcCompOutputAxis0)) {
        const QPoint at = first->pos();
        for (int k = 0; k < 5; ++k)
            if (QWidget* axis = GetDlgItem(IdcCompOutputAxis0 + k))
                axis->setGeometry(at.x(), at.y() + 32 * k, 32, 32);
    }
    if (QWidget* frame = GetDlgItem(IdcCompGraphFrame))
        frame->setGeometry(g.adjusted(-2, -2, 2, 2));
}

void CCompressorPage::LayoutGainReductionMeters()
{
    QWidget* anchor = GetDlgItem(IdcCompMeterScale0);
    if (!anchor)
        return;
    const QPoint at = anchor->pos();
    for (int input = 0; input < 2; ++input)
        if (QWidget* bar = GetDlgItem(input == 0 ? IdcCompReductionBar1 : IdcCompReductionBar2))
            bar->setGeometry(at.x() + 17, at.y() + 17 + 17 * input, 100, 10);
    // Four columns of two: 1032 and 1033 in the first, and so on.
    for (int k = 0; k < 8; ++k)
        if (QWidget* scale = GetDlgItem(IdcCompMeterScale0 + k))
            scale->setGeometry(at.x() + 32 * (k / 2), at.y() + 32 * (k % 2), 32, 32);
}

void CCompressorPage::InitFaderGeometry()
{
    // Cleared first, so the helper holds exactly the two faders added below.
    m_faders.Clear();
    // A missing label or an empty pixmap gives the fallback size.
    auto pictureSize = [this](int id, QSize fallback) {
        auto* label = Item<QLabel>(id);
        const QPixmap pixmap = label ? label->pixmap() : QPixmap();
        return pixmap.isNull() ? fallback : pixmap.size();
    };
    m_knobSize = pictureSize(CompInputs[0].knob, QSize(14, GainMakeFader.knobHeight));
    const QSize track = pictureSize(CompInputs[0].track, QSize(20, 281));
    m_track[0] = QRect(TrackOrigin, track);
    m_track[1] = QRect(TrackOrigin + QPoint(track.width() + TrackGap, 0), track);
    for (int input = 0; input < 2; ++input)
        if (QWidget* t = GetDlgItem(CompInputs[input].track))
            t->setGeometry(m_track[input]);
    // The scale column starts 4 pixels right of IN-1's track, and scale k sits 10 + 32k below the
    // track's top.
    const int scaleLeft = m_track[0].left() + m_track[0].width() + 4;
    for (int k = 0; k < 9; ++k)
        if (QWidget* scale = GetDlgItem(CompFaderScaleIds[k]))
            scale->setGeometry(scaleLeft, m_track[0].top() + 10 + 32 * k, 32, 32);

    for (int input = 0; input < 2; ++input) {
        CFaderRepeat::Fader f;
        f.knob = [this, input] { return KnobRect(input); };
        f.track = [this, input] { return TrackRect(input); };
        // Single steps do nothing; the knob moves only through drag and stepToward.
        f.step = [](int) {};
        f.drag = [this, input](int centreY) { ApplyGainMake(input, FaderDragTop(GainMakeFader, centreY)); };
        f.stepToward = [this, input](int pointerY) {
            // Steps from the input's current knob top toward the pointer.
            ApplyGainMake(input, FaderStepTop(GainMakeFader, m_knobTop[input], pointerY));
        };
        m_faders.Add(std::move(f));
    }
}

QRect CCompressorPage::KnobRect(int input) const
{
    return QRect(m_track[input].left() + KnobInset, m_knobTop[input], m_knobSize.width(), m_knobSize.height());
}

QRect CCompressorPage::TrackRect(int input) const { return m_track[input]; }

// ---------------------------------------------------------------- showing

void CCompressorPage::ShowInputNumbers()
{
    const int mode = LinkMode();
    for (int input = 0; input < 2; ++input) {
        const bool valid = CompInputValid(mode, input);
        if (QWidget* lit = GetDlgItem(CompInputs[input].numberLit))
            lit->setVisible(valid);
        if (QWidget* grey = GetDlgItem(CompInputs[input].numberGrey))
            grey->setVisible(!valid);
    }
}

void CCompressorPage::ShowOnOff(int input)
{
    if (auto* button = Item<QAbstractButton>(CompInputs[input].onOff)) {
        // Only a stored 1 counts as on.
        const bool on = Program().compOn[input] == 1;
        button->setChecked(on);
        button->setText(on ? "ON" : "OFF");
    }
}

void CCompressorPage::ShowSideEqType(int input)
{
    if (auto* type = Item<QComboBox>(CompInputs[input].sideEqType))
        type->setCurrentIndex(EqBandForDisplay(Program().sideEq[input]).type);
}

void CCompressorPage::RefreshCompressorTexts()
{
    for (int input = 0; input < 2; ++input) {
        ShowOnOff(input);
        for (int r = 0; r < 4; ++r)
            ShowFieldText(RowField(input, Row(r)));
        for (EqField field : SideEqFields)
            ShowFieldText(SideEqField(input, field));
        ShowSideEqType(input);
    }
}

void CCompressorPage::UpdateSideEqControls()
{
    for (int input = 0; input < 2; ++input) {
        const CompInputIds& ids = CompInputs[input];
        const int type = EqBandForDisplay(Program().sideEq[input]).type;
        for (EqField field : SideEqFields) {
            const int slot = SideEqSlot(field);
            const bool used = EqTypeUsesField(type, field);
            // Captions are indexed one past the slot, so caption 0 is never enabled or disabled
            // here.
            for (int id : {ids.sideEqCaptions[slot + 1], ids.sideEqEdits[slot], ids.sideEqSpins[slot]})
                if (QWidget* w = GetDlgItem(id))
                    w->setEnabled(used);
            // A field the band type does not use is emptied as well as disabled.
            if (!used)
                if (auto* edit = Item<QLineEdit>(ids.sideEqEdits[slot]))
                    edit->clear();
        }
    }
}

void CCompressorPage::RefreshGainMakeFaders()
{
    for (int input = 0; input < 2; ++input)
        PlaceKnob(input, FaderKnobTop(GainMakeFader, Program().gainMake[input]), false);
}

void CCompressorPage::PlaceKnob(int input, int top, bool linked)
{
    // Each placement sets the top, moves the knob widget and shows the input's text again.
    auto place = [this](int i, int t) {
        m_knobTop[i] = t;
        if (QWidget* knob = GetDlgItem(CompInputs[i].knob))
            knob->setGeometry(KnobRect(i));
        ShowFieldText(GainMakeField(i));
    };
    place(input, top);
    // In any link mode the other input takes this input's record byte and the same top; with input
    // 0 at level 20, input 1 also becomes 20.
    if (linked && LinkMode() != CompLinkIndividual) {
        const int other = 1 - input;
        Program().gainMake[other] = Program().gainMake[input];
        place(other, top);
    }
}

void CCompressorPage::ApplyGainMake(int input, int top)
{
    // before allows only a changed level to be sent; in a link mode the other input's byte may
    // change here without being sent.
    const int before = Program().gainMake[input];
    const int level = FaderLevel(GainMakeFader, top);
    Program().gainMake[input] = std::uint8_t(level);
    // The knob goes to the top it was given, not to the top of the level that top maps to.
    PlaceKnob(input, top, true);
    if (level != before)
        SendParam(ParamGainMake, std::uint32_t(level), input);
}

void CCompressorPage::RedrawCompCurves()
{
    if (!IsWindowCreated())
        return;
    m_graph.update();
    if (QWidget* frame = GetDlgItem(IdcCompGraphFrame))
        frame->update();
}

void CCompressorPage::RefreshGainReductionMeters()
{
    // Only the two bars: the level stream calls this at every packet.
    if (!IsWindowCreated())
        return;
    m_bars[0].update();
    m_bars[1].update();
}

// ---------------------------------------------------------------- rules

bool CCompressorPage::CheckChannelValid(int input)
{
    // EQ mode is checked first, so in the wrong EQ mode the link-mode warning never shows.
    if (!EqModeAllows(AllowedEqMode)) {
        FocusMainWindow();
        ShowEqModeWarning(AllowedEqMode);
        return false;
    }
    const int mode = LinkMode();
    if (CompInputValid(mode, input))
        return true;
    FocusMainWindow();
    platform::MessageBox(this, LinkModeWarningText(mode), "Link Mode Warning",
                         platform::MbOk | platform::MbIconExclamation);
    return false;
}

void CCompressorPage::OnLinkModeChange()
{
    auto* combo = Item<QComboBox>(IdcCompLinkMode);
    if (!combo)
        return;
    if (!EqModeAllows(AllowedEqMode)) {
        // A refused change puts the combo back to the stored mode.
        combo->setCurrentIndex(LinkMode());
        ShowEqModeWarning(AllowedEqMode);
        return;
    }
    const int mode = combo->currentIndex();
    // The index is -1 when nothing is selected; nothing is stored or sent then.
    if (mode < 0)
        return;
    ProgramRecord& rec = Program();
    rec.compLinkMode = std::uint8_t(mode);
    // Entering a link mode, the leading input's gain make goes to the other
    // one; the device makes its own copy, so nothing is sent for it.
    if (const int leading = CompLeadingInput(mode); leading >= 0)
        rec.gainMake[1 - leading] = rec.gainMake[leading];
    RefreshCompressorTexts();
    RefreshGainMakeFaders();
    UpdateSideEqControls();
    RedrawCompCurves();
    RefreshGainReductionMeters();
    ShowInputNumbers();
    // The mode is sent last, after the record and every display have changed.
    SendParam(ParamCompLinkMode, std::uint32_t(mode));
}

void CCompressorPage::OnCompressorOnOff(int input)
{
    if (!EqModeAllows(AllowedEqMode)) {
        // A refusal redraws the button from the record, which undoes the toggle the click made.
        ShowOnOff(input);
        ShowEqModeWarning(AllowedEqMode);
        return;
    }
    if (!CheckChannelValid(input)) {
        ShowOnOff(input);
        return;
    }
    auto* button = Item<QAbstractButton>(CompInputs[input].onOff);
    // A missing button counts as off.
    const bool on = button && button->isChecked();
    Program().compOn[input] = on ? 1 : 0;
    ShowOnOff(input);
    SendParam(ParamCompOn, Program().compOn[input], input);
}

void CCompressorPage::OnSideEqTypeChange(int input)
{
    if (!EqModeAllows(AllowedEqMode)) {
        ShowSideEqType(input);
        ShowEqModeWarning(AllowedEqMode);
        return;
    }
    if (!CheckChannelValid(input)) {
        ShowSideEqType(input);
        return;
    }
    auto* combo = Item<QComboBox>(CompInputs[input].sideEqType);
    const int chosen = combo ? combo->currentIndex() : -1;
    EqBand& band = Program().sideEq[input];
    // Choosing the type already shown only shows it again; a new type rebuilds the band through
    // EqBandWithType, shows its fields again and sends the whole band.
    if (chosen >= 0 && chosen != EqBandForDisplay(band).type) {
        band = EqBandWithType(band, chosen);
        for (EqField field : SideEqFields)
            ShowFieldText(SideEqField(input, field));
        SendSideEqBand(input);
    } else {
        ShowSideEqType(input);
    }
    UpdateSideEqControls();
}

void CCompressorPage::SendSideEqBand(int input)
{
    // The record takes what the unit gets: no byte past its table.
    EqBand& band = Program().sideEq[input];
    // Kept so the fields are shown again only when the send changed the band.
    const EqBand before = band;
    band = EqBandForSending(band);
    SendParam(ParamCodeText(ParamSideEqBand, input), EqBandValueText(band));
    // A field the send brought into its range shows what the unit has.
    if (!(band == before)) {
        for (EqField field : SideEqFields)
            ShowFieldText(SideEqField(input, field));
        UpdateSideEqControls();
    }
}

void CCompressorPage::ShowStepped(QLineEdit* edit, const TypedField& field)
{
    ShowFieldText(field);
    // Moves the cursor to the end of the text without selecting it.
    if (edit)
        edit->end(false);
}

void CCompressorPage::StepRow(int input, Row row, int direction)
{
    if (!CheckChannelValid(input))
        return;
    const TypedField f = RowField(input, row);
    // The threshold table falls: its upper arrow lowers the index.
    const int toward = row == Threshold ? -direction : direction;
    const int before = f.get();
    // StepIndex keeps the index within min to max; at an end it returns the same index, and
    // nothing is shown or sent.
    const int after = StepIndex(before, toward, f.args.min, f.args.max);
    if (after == before)
        return;
    f.set(after);
    ShowStepped(f.edit, f);
    // The same rows as the curves flag in Rules.
    if (row == Threshold || row == Ratio)
        RedrawCompCurves();
    f.send(after);
}

void CCompressorPage::StepAttack(int input, int direction) { StepRow(input, Attack, direction); }
void CCompressorPage::StepRelease(int input, int direction) { StepRow(input, Release, direction); }
void CCompressorPage::StepThreshold(int input, int direction) { StepRow(input, Threshold, direction); }
void CCompressorPage::StepRatio(int input, int direction) { StepRow(input, Ratio, direction); }

void CCompressorPage::StepSideEq(int input, EqField field, int direction)
{
    if (!CheckChannelValid(input))
        return;
    EqBand& band = Program().sideEq[input];
    const int before = EqFieldValue(band, field);
    // SteppedEqField computes the next value; the band is written only below, and only when that
    // value differs.
    const int after = SteppedEqField(band, field, direction);
    if (after == before)
        return;
    SetEqFieldValue(band, field, after);
    const TypedField f = SideEqField(input, field);
    ShowStepped(f.edit, f);
    // A step sends just the changed field under its own code.
    SendParam(SideEqStepCode(field), std::uint32_t(after), input);
}

void CCompressorPage::CommitField(const TypedField& field)
{
    m_inCommit = true;
    CommitTyped(field);
    m_inCommit = false;
}

// ---------------------------------------------------------------- faders

namespace {
QPoint ClientPos(const platform::Dialog& page, QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Without a client, the point local to the page is used unchanged.
    return page.Client() ? page.Client()->mapFrom(&page, p) : p;
}
} // namespace

void CCompressorPage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !IsWindowCreated())
        return CPageBase::mousePressEvent(event);
    if (!EqModeAllows(AllowedEqMode)) {
        // In the wrong EQ mode a left press warns, and the helper never sees it.
        ShowEqModeWarning(AllowedEqMode);
        return;
    }
    m_faders.MousePress(ClientPos(*this, event));
}

void CCompressorPage::mouseMoveEvent(QMouseEvent* event)
{
    // Moves are ignored without a warning in the wrong EQ mode.
    if (EqModeAllows(AllowedEqMode))
        m_faders.MouseMove(ClientPos(*this, event));
}

void CCompressorPage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return CPageBase::mouseReleaseEvent(event);
    // Release is not checked against the EQ mode, so the helper always sees the end of a left
    // press.
    m_faders.MouseRelease();
}

void CCompressorPage::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && EqModeAllows(AllowedEqMode))
        m_faders.MouseDoubleClick(ClientPos(*this, event));
}

void CCompressorPage::OnTimer(int id)
{
    // The fader helper gets the timer first; when it does not handle the id, the id goes to the
    // base class.
    if (!m_faders.OnTimer(id))
        CPageBase::OnTimer(id);
}
