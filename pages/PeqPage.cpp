/*
 * Drives the PEQ page of one input: band buttons with Off buttons, a type combo, frequency, Q and
 * gain edits with spin arrows, a response graph, an ON/OFF button, a link button and a level
 * fader. Two values steer everything: m_shownInput (0 or 1, picked from g_currentPage) and
 * m_selectedBand (-1 for none). Edits, spins and the graph read and write
 * Program().peqBand[band][m_shownInput] through WriteBand, which also writes the other input while
 * peqLink is 1. Type and Off changes and typed band values go to the unit as a whole band through
 * SendBand, while spin steps and graph drags go as one field through SendBandValue.
 * g_offButtonMemory keeps the type a band had when it was switched off, and EqModeAllows(1)
 * refuses most actions while the GEQ mode is active.
 */
#include "pages/PeqPage.h"

#include "core/ControllerDlg.h"
#include "core/kvd/EqBandRules.h"
#include "core/kvd/Fader.h"
#include "core/kvd/LevelData.h"
#include "core/kvd/ValueTables.h"
#include "pages/EqDialogs.h"
#include "platform/Controls.h"
#include "platform/Drawing.h"
#include "resources/PageTemplates.h"

#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

using namespace resources;

namespace {

constexpr int Bands = CPeqGraph::BandCount;
constexpr int BandIconOn = 383;   // + band: the number on a green plate
constexpr int BandIconOff = 394;  // + band: the number alone
// The value in g_levels.peqOver at or above which the over lamp lights.
constexpr int OverThreshold = 126;

// The type combo's entries, in EqType order.
const char* const TypeNames[6] = {" Off", " Peaking", " Bandpass", " Hi-Shelf", " Lo-Shelf", " Notch"};

// PEQ level fader: the track's place and the pictures' sizes should a
// picture be missing.
constexpr int TrackX = 620;
constexpr int TrackY = 40;
constexpr int KnobW = 14, KnobH = 16, TrackW = 20, TrackH = 245;

// Maps a band field to the single-field code used by spin and drag sends; any field other than
// Frequency or Gain maps to Q.
ParamCode CodeOf(EqField field)
{
    return field == EqField::Frequency ? ParamPeqFrequency : field == EqField::Gain ? ParamPeqGain : ParamPeqQ;
}

// The edit of a field, with the same fallback to Q as CodeOf.
int EditOf(EqField field)
{
    return field == EqField::Frequency ? IdcPeqFrequencyEdit : field == EqField::Gain ? IdcPeqGainEdit : IdcPeqQEdit;
}

// The band buttons' icons, in use and off, made once and kept.
struct BandIcons {
    QIcon on[Bands];
    QIcon off[Bands];
    QSize size;

    // A missing image leaves its icon null. The size comes from the first band whose plate image
    // is non-empty, because a null image has an empty size and so does not stop the search.
    BandIcons()
    {
        for (int b = 0; b < Bands; ++b) {
            const QImage plate = platform::LoadImageResource(BandIconOn + b);
            const QImage alone = platform::LoadImageResource(BandIconOff + b);
            if (!plate.isNull())
                on[b] = QIcon(QPixmap::fromImage(plate));
            if (!alone.isNull())
                off[b] = QIcon(QPixmap::fromImage(alone));
            if (size.isEmpty())
                size = plate.size();
        }
    }
};

void ShowBandIcon(QAbstractButton* button, int band, bool inUse)
{
    // Function-local static: the images load on the first call only and are kept afterwards.
    static const BandIcons icons;
    if (!button)
        return;
    button->setIcon(inUse ? icons.on[band] : icons.off[band]);
    // With no plate image loaded, the button keeps its current icon size.
    if (!icons.size.isEmpty())
        button->setIconSize(icons.size);
}

} // namespace

// m_fader gets this page and the FirstTimer and RepeatTimer ids; OnTimer forwards timer events to
// it.
CPeqPage::CPeqPage() : CPageBase(PeqPageTemplate()), m_fader(*this, FirstTimer, RepeatTimer)
{
    BindControl(IdcPeqGraph, &m_graph);
}

CPeqPage::~CPeqPage() = default;

// ---------------------------------------------------------------- band values

EqBand& CPeqPage::Band(int band, int input) { return Program().peqBand[band][input]; }

// Valid only while a band is selected (m_selectedBand >= 0); every caller shown checks or sets
// that first.
EqBand& CPeqPage::SelectedBand() { return Band(m_selectedBand, int(m_shownInput)); }

// The band as it is displayed (EqBandForDisplay): the combo, the enabled rows and the spin steps
// follow it, while SelectedBand gives the stored record bytes.
EqBand CPeqPage::SelectedShown() const
{
    return EqBandForDisplay(Program().peqBand[m_selectedBand][m_shownInput]);
}

bool CPeqPage::Linked() const { return InputsLinked(Program().peqLink); }

// write receives each input's band and that input's number: the shown input, and also the other
// input while peqLink is 1.
void CPeqPage::WriteBand(int band, const std::function<void(EqBand&, int)>& write)
{
    WriteInputs(Program().peqLink, int(m_shownInput), [&](int input) { write(Band(band, input), input); });
}

void CPeqPage::SendBand(int band)
{
    // The unit takes the whole band: the bands written take what it gets, so
    // no byte past its table is sent and the record stays with the unit.
    const EqBand before = Band(band, int(m_shownInput));
    // While linked, both inputs are brought into range, so the stored copies match what the single
    // linked send tells the unit.
    WriteBand(band, [](EqBand& e, int) { e = EqBandForSending(e); });
    SendParam(ParamCodeText(ParamPeqBand, int(m_shownInput), band, Linked()),
              EqBandValueText(Band(band, int(m_shownInput))));
    // A field the send brought into its range shows what the unit has.
    if (band == m_selectedBand && !(Band(band, int(m_shownInput)) == before)) {
        ShowBandEdits();
        UpdateBandControls();
    }
}

// One field of one band, addressed by the shown input and the band; while linked, the code's
// channel digit addresses both inputs.
void CPeqPage::SendBandValue(ParamCode code, int band, int value)
{
    SendParam(code, std::uint32_t(value), int(m_shownInput), band, Linked());
}

// Out-of-range bands, including the -1 of no selection, fall back to the column of frequency index
// 0.
int CPeqPage::FrequencyToGraphColumn(int band) const
{
    if (band < 0 || band >= Bands)
        return GraphColumn(0);
    return GraphColumn(Program().peqBand[band][m_shownInput].frequency);
}

void CPeqPage::RedrawGraph()
{
    // Skipped when no window exists, so record changes made without a window draw nothing.
    if (IsWindowCreated())
        m_graph.update();
}

// ---------------------------------------------------------------- window

QComboBox* CPeqPage::TypeCombo() const { return Item<QComboBox>(IdcPeqType); }
QLineEdit* CPeqPage::Edit(int id) const { return Item<QLineEdit>(id); }

bool CPeqPage::OnInitDialog()
{
    const ProgramRecord& rec = Program();
    // Page 4 shows IN-2; any other page number shows IN-1.
    m_shownInput = g_currentPage == 4 ? 1 : 0;
    m_selectedBand = -1;
    // The graph reaches back to the page through m_pOwner, and any drag left over from a previous
    // window is ended.
    m_graph.m_pOwner = this;
    m_graph.EndDrag();

    // Places controls at fixed coordinates; an id the template lacks is skipped.
    auto place = [this](int id, int x, int y, int w, int h) {
        if (QWidget* c = GetDlgItem(id))
            c->setGeometry(x, y, w, h);
    };
    place(IdcPeqChLink, 50, 7, 100, 24);
    place(IdcPeqOnOffCaption, 180, 7, 90, 24);
    place(IdcPeqOnOff, 270, 7, 60, 24);
    // Left of the band buttons and below the link row.
    place(IdcPeqGraph, 5, 35, CPeqGraph::Width, CPeqGraph::Height);
    // Band buttons stack 23 pixels apart, each with its Off button just to the right. Example:
    // band 2 is at y 22 + 46 = 68, with its Off button at x 479.
    for (int b = 0; b < Bands; ++b) {
        place(IdcPeqBand0 + b, 443, 22 + 23 * b, 36, 23);
        place(IdcPeqBandOff0 + b, 479, 22 + 23 * b, 30, 23);
    }
    place(IdcPeqTypeCaption, 515, 55, 90, 16);
    place(IdcPeqFrequencyCaption, 515, 111, 90, 16);
    place(IdcPeqQCaption, 515, 167, 90, 16);
    place(IdcPeqGainCaption, 515, 223, 90, 16);
    if (QComboBox* combo = TypeCombo())
        combo->setGeometry(515, 73, 93, combo->height());
    place(IdcPeqFrequencyEdit, 515, 129, 77, 24);
    place(IdcPeqQEdit, 515, 185, 77, 24);
    place(IdcPeqGainEdit, 515, 241, 77, 24);
    place(IdcPeqFrequencySpin, 592, 128, 16, 26);
    place(IdcPeqQSpin, 592, 184, 16, 26);
    place(IdcPeqGainSpin, 592, 240, 16, 26);
    place(IdcPeqOverUnlit, 530, 20, 55, 10);
    place(IdcPeqOverLit, 530, 20, 55, 10);
    place(IdcPeqLevelCaption, 610, 0, 59, 17);
    place(IdcPeqLevelEdit, 610, 17, 59, 21);
    // The fonts come from the main window, so they are set only once it is known.
    if (m_pMainDlg) {
        for (int id : {IdcPeqTypeCaption, IdcPeqFrequencyCaption, IdcPeqQCaption, IdcPeqGainCaption, IdcPeqType,
                       IdcPeqFrequencyEdit, IdcPeqQEdit, IdcPeqGainEdit, IdcPeqLevelEdit})
            if (QWidget* c = GetDlgItem(id))
                c->setFont(m_pMainDlg->m_dialogFont);
    }

    // The entries are rebuilt in EqType order, so a combo index equals a band type, and index -1
    // shows nothing until a band is selected. The event filter lets eventFilter block the combo
    // outside PEQ mode. activated fires only on a user's choice, so the setCurrentIndex calls
    // elsewhere do not reach OnTypeChange.
    if (QComboBox* combo = TypeCombo()) {
        combo->clear();
        for (const char* name : TypeNames)
            combo->addItem(QString::fromLatin1(name));
        combo->setCurrentIndex(-1);
        combo->installEventFilter(this);
        connect(combo, &QComboBox::activated, this, [this](int) { OnTypeChange(); });
    }

    // Each Off button starts from the record's band. The band buttons start unchecked, matching
    // the reset selection.
    for (int b = 0; b < Bands; ++b) {
        ShowOffButton(b, EqBandInUse(rec.peqBand[b][m_shownInput]));
        if (auto* button = Item<QAbstractButton>(IdcPeqBand0 + b)) {
            button->setChecked(false);
            connect(button, &QAbstractButton::clicked, this, [this, b] { SelectBand(b); });
        }
        if (auto* off = Item<QAbstractButton>(IdcPeqBandOff0 + b))
            connect(off, &QAbstractButton::clicked, this, [this, b] { OnBandOff(b); });
    }
    UpdateBandButtons();
    // The fader geometry must exist before ShowPeqLevel places the track, the scale and the knob
    // from m_trackRect.
    InitFaderGeometry();
    ShowPeqLevel();
    ShowOnOffButton();
    ShowLinkButton();

    if (auto* b = Item<QAbstractButton>(IdcPeqOnOff))
        connect(b, &QAbstractButton::clicked, this, [this] { OnPeqOnOff(); });
    if (auto* b = Item<QAbstractButton>(IdcPeqChLink))
        connect(b, &QAbstractButton::clicked, this, [this] { OnPeqChLink(); });

    // Ties each spin control to its edit for arrow keys and routes its +1/-1 steps to the matching
    // step handler.
    auto spin = [this](int spinId, int editId, void (CPeqPage::*handler)(int)) {
        if (auto* s = Item<platform::UpDownControl>(spinId)) {
            s->SetArrowKeysEdit(Edit(editId));
            connect(s, &platform::UpDownControl::stepped, this, [this, handler](int d) { (this->*handler)(d); });
        }
    };
    spin(IdcPeqFrequencySpin, IdcPeqFrequencyEdit, &CPeqPage::OnFrequencySpin);
    spin(IdcPeqQSpin, IdcPeqQEdit, &CPeqPage::OnQSpin);
    spin(IdcPeqGainSpin, IdcPeqGainEdit, &CPeqPage::OnLevelSpin);

    // Each edit commits when it is left after typing. Only the level edit also refuses the focus
    // outside PEQ mode; the band edits take typing in either mode.
    WatchEdit(Edit(IdcPeqFrequencyEdit), [this] { CommitBandFrequency(); });
    WatchEdit(Edit(IdcPeqQEdit), [this] { CommitBandQ(); });
    WatchEdit(Edit(IdcPeqGainEdit), [this] { CommitBandLevel(); });
    WatchEdit(Edit(IdcPeqLevelEdit), [this] { CommitPeqLevel(); }, [this] { OnPeqLevelSetFocus(); });

    UpdateBandControls();
    UpdateOverLamp();
    // Last, as CPageBase asks of every page.
    return CPageBase::OnInitDialog();
}

void CPeqPage::UpdateOverLamp()
{
    if (!IsWindowCreated())
        return;
    // The index is clamped to 1, so at most the second entry of peqOver is read.
    const bool over = g_levels.peqOver[std::min<std::uint32_t>(m_shownInput, 1)] >= OverThreshold;
    if (QWidget* lit = GetDlgItem(IdcPeqOverLit))
        lit->setVisible(over);
    if (QWidget* unlit = GetDlgItem(IdcPeqOverUnlit))
        unlit->setVisible(!over);
}

// on means the band is in use: the button is checked and labelled ON.
void CPeqPage::ShowOffButton(int band, bool on)
{
    if (auto* off = Item<QAbstractButton>(IdcPeqBandOff0 + band)) {
        off->setChecked(on);
        off->setText(on ? "ON" : "OFF");
    }
}

void CPeqPage::ShowOnOffButton()
{
    if (auto* b = Item<QAbstractButton>(IdcPeqOnOff)) {
        const bool on = Program().peqOn[m_shownInput] == 1;
        b->setChecked(on);
        b->setText(on ? "ON" : "OFF");
    }
}

void CPeqPage::ShowLinkButton()
{
    if (auto* b = Item<QAbstractButton>(IdcPeqChLink))
        b->setChecked(Linked());
}

// A band counts as in use when it has a type or keeps one in g_offButtonMemory. A band switched
// off by its Off button therefore keeps its plate icon, and its Off button stays enabled so it can
// be switched back on.
void CPeqPage::UpdateBandButtons()
{
    if (!IsWindowCreated())
        return;
    for (int b = 0; b < Bands; ++b) {
        const bool inUse = EqBandInUse(Band(b, int(m_shownInput)))
                           || g_offButtonMemory.peqBand[b][m_shownInput].type != 0;
        ShowBandIcon(Item<QAbstractButton>(IdcPeqBand0 + b), b, inUse);
        if (QWidget* off = GetDlgItem(IdcPeqBandOff0 + b))
            off->setEnabled(inUse);
    }
}

// Does nothing with no band selected. Otherwise each edit is written through its TypedField, so
// the shown text uses the same format and table as the commit.
void CPeqPage::ShowBandEdits()
{
    if (m_selectedBand < 0)
        return;
    for (EqField field : {EqField::Frequency, EqField::Q, EqField::Gain})
        ShowFieldText(BandField(field));
}

// With no band selected, the type combo and all three rows are disabled and the edits are cleared.
// Otherwise a row is enabled only when the shown type uses its field, and a disabled row's edit is
// emptied.
void CPeqPage::UpdateBandControls()
{
    if (!IsWindowCreated())
        return;
    auto enable = [this](std::initializer_list<int> ids, bool on) {
        for (int id : ids)
            if (QWidget* c = GetDlgItem(id))
                c->setEnabled(on);
    };
    auto row = [&](int caption, int edit, int spin, bool on) {
        enable({caption, edit, spin}, on);
        if (!on)
            if (QLineEdit* e = Edit(edit))
                e->clear();
    };
    if (m_selectedBand < 0) {
        enable({IdcPeqType, IdcPeqTypeCaption}, false);
        row(IdcPeqFrequencyCaption, IdcPeqFrequencyEdit, IdcPeqFrequencySpin, false);
        row(IdcPeqQCaption, IdcPeqQEdit, IdcPeqQSpin, false);
        row(IdcPeqGainCaption, IdcPeqGainEdit, IdcPeqGainSpin, false);
        return;
    }
    enable({IdcPeqType, IdcPeqTypeCaption}, true);
    const int type = SelectedShown().type;
    row(IdcPeqFrequencyCaption, IdcPeqFrequencyEdit, IdcPeqFrequencySpin, EqTypeUsesField(type, EqField::Frequency));
    row(IdcPeqQCaption, IdcPeqQEdit, IdcPeqQSpin, EqTypeUsesField(type, EqField::Q));
    row(IdcPeqGainCaption, IdcPeqGainEdit, IdcPeqGainSpin, EqTypeUsesField(type, EqField::Gain));
}

// ---------------------------------------------------------------- bands

void CPeqPage::Deselect()
{
    // Clears the selection and its displays; the record is not touched.
    if (auto* button = Item<QAbstractButton>(IdcPeqBand0 + m_selectedBand))
        button->setChecked(false);
    m_selectedBand = -1;
    if (QComboBox* combo = TypeCombo())
        combo->setCurrentIndex(-1);
    for (int id : {IdcPeqFrequencyEdit, IdcPeqQEdit, IdcPeqGainEdit})
        if (QLineEdit* e = Edit(id))
            e->clear();
}

void CPeqPage::SelectBand(int band)
{
    if (band < 0 || band >= Bands)
        return;
    auto* button = Item<QAbstractButton>(IdcPeqBand0 + band);
    // A click on the selected band deselects it. A click that left another band's button checked
    // selects that band.
    if (band == m_selectedBand) {
        Deselect();
    } else if (button && button->isChecked()) {
        m_selectedBand = band;
        std::uint8_t& kept = g_offButtonMemory.peqBand[band][m_shownInput].type;
        // A kept Off-button type matters only in PEQ mode. A band with no type is switched back on
        // through OnBandOff, while a band that has a type again drops the kept one.
        if (kept != 0 && EqModeAllows(1)) {
            if (!EqBandInUse(SelectedBand())) {
                // The band is held off by its Off button: selecting switches it on.
                if (auto* off = Item<QAbstractButton>(IdcPeqBandOff0 + band))
                    off->setChecked(true);
                OnBandOff(band);
            } else {
                // Kept from before the band was given a type again (by a
                // link copy): applying it would overwrite that type.
                kept = 0;
            }
        }
        // The combo and edits follow the selection only while it is still this band.
        if (m_selectedBand == band) {
            if (QComboBox* combo = TypeCombo())
                combo->setCurrentIndex(SelectedShown().type);
            ShowBandEdits();
        }
    }
    // Every path, including a deselect or an ignored click, refreshes the graph, the rows and the
    // band icons.
    RedrawGraph();
    UpdateBandControls();
    UpdateBandButtons();
}

void CPeqPage::OnTypeSetFocus() { RefuseEditFocus(1); }

void CPeqPage::OnTypeChange()
{
    QComboBox* combo = TypeCombo();
    if (!combo || m_selectedBand < 0)
        return;
    const int stored = SelectedShown().type;
    // Refused: the combo snaps back to the stored type and the warning shows.
    if (!EqModeAllows(1)) {
        combo->setCurrentIndex(stored);
        ShowEqModeWarning(1);
        return;
    }
    const int chosen = combo->currentIndex();
    // Choosing the current type or nothing only restores the combo and the rows.
    if (chosen < 0 || chosen == stored) {
        combo->setCurrentIndex(stored);
        UpdateBandControls();
        return;
    }
    const int band = m_selectedBand;
    // EqBandWithType builds the band for the new type from the stored one. While linked, both
    // inputs get that same band and lose any kept Off-button type, since the chosen type replaces
    // it.
    const EqBand changed = EqBandWithType(SelectedBand(), chosen);
    // While linked the other input takes the whole band.
    WriteBand(band, [&changed, band](EqBand& e, int input) {
        e = changed;
        g_offButtonMemory.peqBand[band][input].type = 0;
    });
    ShowBandEdits();
    // Choosing Off shows the Off button as OFF without keeping a type, so ON has nothing to
    // restore.
    ShowOffButton(band, chosen != EqTypeOff);
    UpdateBandButtons();
    RedrawGraph();
    // SendBand comes after the displays, since it may bring fields into range and refresh the
    // edits again.
    SendBand(band);
    UpdateBandControls();
}

void CPeqPage::OnBandOff(int band)
{
    auto* off = Item<QAbstractButton>(IdcPeqBandOff0 + band);
    if (!off)
        return;
    // The click has already toggled the check, so a refused click toggles it back.
    if (!EqModeAllows(1)) {
        off->setChecked(!off->isChecked());
        ShowEqModeWarning(1);
        return;
    }
    if (off->isChecked()) {
        off->setText("ON");
        // A linked input takes the shown input's kept type.
        const std::uint8_t type = g_offButtonMemory.peqBand[band][m_shownInput].type;
        WriteBand(band, [type, band](EqBand& e, int input) {
            e.type = type;
            g_offButtonMemory.peqBand[band][input].type = 0;
        });
        RedrawGraph();
        SendBand(band);
    } else {
        off->setText("OFF");
        // Switching off keeps each input's own type before setting it to Off. A selected band is
        // deselected, because its rows no longer apply.
        WriteBand(band, [band](EqBand& e, int input) {
            g_offButtonMemory.peqBand[band][input].type = e.type;
            e.type = EqTypeOff;
        });
        RedrawGraph();
        if (band == m_selectedBand)
            Deselect();
        SendBand(band);
    }
    UpdateBandButtons();
    UpdateBandControls();
}

// Writes the field into the selected band (both inputs while linked) and refreshes its edit.
// Returns whether the shown input's stored byte differed.
bool CPeqPage::StoreBandValue(EqField field, int value)
{
    if (m_selectedBand < 0)
        return false;
    const bool changed = EqFieldValue(SelectedBand(), field) != value;
    WriteBand(m_selectedBand, [field, value](EqBand& e, int) { SetEqFieldValue(e, field, value); });
    ShowFieldText(BandField(field));
    return changed;
}

// The graph's drag path: the value is stored and sent as one field, even when it is unchanged.
void CPeqPage::StoreDraggedValue(EqField field, int value)
{
    StoreBandValue(field, value);
    SendBandValue(CodeOf(field), m_selectedBand, value);
}

void CPeqPage::StepBandValue(EqField field, int delta)
{
    // Refused: the focus goes to the page window, the warning shows and nothing is stored.
    if (!EqModeAllows(1)) {
        setFocus(Qt::OtherFocusReason);
        ShowEqModeWarning(1);
        return;
    }
    if (m_selectedBand < 0)
        return;
    // From the value shown, so a stored byte past its table steps from its end.
    const EqBand shown = SelectedShown();
    const int next = SteppedEqField(shown, field, delta);
    // A step that lands on the same value, as at an end of the table, stores and sends nothing.
    if (next == EqFieldValue(shown, field))
        return;
    StoreBandValue(field, next);
    // After the edit's text is rewritten, the caret goes to its end.
    if (QLineEdit* edit = Edit(EditOf(field)))
        edit->setCursorPosition(int(edit->text().size()));
    RedrawGraph();
    SendBandValue(CodeOf(field), m_selectedBand, next);
}

void CPeqPage::OnFrequencySpin(int delta) { StepBandValue(EqField::Frequency, delta); }
void CPeqPage::OnQSpin(int delta) { StepBandValue(EqField::Q, delta); }
void CPeqPage::OnLevelSpin(int delta) { StepBandValue(EqField::Gain, delta); }

// ---------------------------------------------------------------- typed values

CPageBase::TypedField CPeqPage::BandField(EqField field)
{
    // With no selection, the field is built for the Off type.
    const int type = m_selectedBand >= 0 ? SelectedShown().type : int(EqTypeOff);
    const EqFieldText look = EqFieldTextOf(field);
    TypedField f;
    f.edit = Edit(EditOf(field));
    // The type sets the accepted entry range of the field (TypedEqField).
    f.args = TypedEqField(type, field);
    f.format = look.format;
    f.text = look.text;
    // The stored byte, so a typed value that only looks the same is still sent.
    f.get = [this, field] { return int(EqFieldValue(SelectedBand(), field)); };
    f.set = [this, field](int i) {
        WriteBand(m_selectedBand, [field, i](EqBand& e, int) { SetEqFieldValue(e, field, i); });
    };
    // The whole band is sent whatever field was typed, so SendBand's range correction and edit
    // refresh apply.
    f.send = [this](int) { SendBand(m_selectedBand); };
    f.onStored = [this](int) { RedrawGraph(); };
    f.onRefused = [this] { EndFaderPress(); };
    return f;
}

CPageBase::TypedField CPeqPage::LevelField()
{
    TypedField f;
    f.edit = Edit(IdcPeqLevelEdit);
    f.args = TypedLevel;
    f.format = "%sdB";
    // Shown clamped; compared as stored, so a typed value that only looks
    // the same is still sent.
    f.text = [](int level) { return LevelText(std::min(level, LevelFader.MaxLevel())); };
    // The level is read for the shown input; set writes both inputs while linked.
    f.get = [this] { return int(Program().peqLevel[m_shownInput]); };
    f.set = [this](int i) {
        WriteInputs(Program().peqLink, int(m_shownInput), [i](int n) { Program().peqLevel[n] = std::uint8_t(i); });
    };
    // While linked, one send with the link code reaches both inputs.
    f.send = [this](int i) { SendParam(ParamPeqLevel, std::uint32_t(i), int(m_shownInput), -1, Linked()); };
    // A typed level moves the knob to its position.
    f.onStored = [this](int i) { PlaceKnob(FaderKnobTop(LevelFader, i)); };
    f.onRefused = [this] { EndFaderPress(); };
    return f;
}

// The band values are typed in either EQ mode; an edit is empty and
// disabled while its field does not apply, so there is nothing to commit then.
void CPeqPage::CommitBandField(EqField field)
{
    if (m_selectedBand >= 0 && EqTypeUsesField(SelectedShown().type, field))
        CommitTyped(BandField(field));
}
void CPeqPage::CommitBandFrequency() { CommitBandField(EqField::Frequency); }
void CPeqPage::CommitBandQ() { CommitBandField(EqField::Q); }
void CPeqPage::CommitBandLevel() { CommitBandField(EqField::Gain); }
void CPeqPage::CommitPeqLevel() { CommitTyped(LevelField()); }
// Unlike the band edits, the level edit is refused outside PEQ mode.
void CPeqPage::OnPeqLevelSetFocus() { RefuseEditFocus(1); }

// ---------------------------------------------------------------- ON/OFF and link

void CPeqPage::OnPeqOnOff()
{
    auto* b = Item<QAbstractButton>(IdcPeqOnOff);
    if (!b)
        return;
    // Refused: the button is redrawn from the record, which undoes the click.
    if (!EqModeAllows(1)) {
        ShowOnOffButton();
        ShowEqModeWarning(1);
        return;
    }
    const std::uint8_t on = b->isChecked() ? 1 : 0;
    b->setText(on ? "ON" : "OFF");
    // Linked, both inputs take the state, and one send reaches both.
    WriteInputs(Program().peqLink, int(m_shownInput), [on](int n) { Program().peqOn[n] = on; });
    SendParam(ParamPeqOn, on, int(m_shownInput), -1, Linked());
}

void CPeqPage::OnPeqChLink()
{
    // The check shows the record's link; a click never toggles it.
    ShowLinkButton();
    if (!CheckEqMode(1))
        return;
    // An OK rebuilds this page: nothing of the window is touched afterwards.
    RunLinkDialog(m_pMainDlg, 1, !Linked());
}

// ---------------------------------------------------------------- PEQ level fader

void CPeqPage::InitFaderGeometry()
{
    // Drops any fader from a previous window before adding this one.
    m_fader.Clear();
    const QWidget* knob = GetDlgItem(IdcPeqKnob);
    const QWidget* track = GetDlgItem(IdcPeqTrack);
    // The template's sizes come first; the constants serve only when a picture control is missing
    // or has no width.
    const QSize knobSize = knob && knob->width() > 0 ? knob->size() : QSize(KnobW, KnobH);
    const QSize trackSize = track && track->width() > 0 ? track->size() : QSize(TrackW, TrackH);
    m_trackRect = QRect(QPoint(TrackX, TrackY), trackSize);
    // The knob starts at the 0 dB top, 3 pixels right of the track; ShowPeqLevel then moves it to
    // the stored level.
    m_knobRect = QRect(QPoint(TrackX + 3, LevelFader.zeroDbTop), knobSize);
    CFaderRepeat::Fader fader;
    fader.knob = [this] { return m_knobRect; };
    fader.track = [this] { return m_trackRect; };
    // Dragging places the knob by its centre, and stepToward moves it one step from its current
    // top toward the pointer; both go through MoveKnob.
    fader.drag = [this](int centreY) { MoveKnob(FaderDragTop(LevelFader, centreY)); };
    fader.stepToward = [this](int pointerY) { MoveKnob(FaderStepTop(LevelFader, m_knobRect.top(), pointerY)); };
    m_fader.Add(std::move(fader));
}

// The fader hit-tests m_knobRect, so the rectangle moves even when no knob control exists.
void CPeqPage::PlaceKnob(int top)
{
    m_knobRect.moveTop(top);
    if (QWidget* knob = GetDlgItem(IdcPeqKnob))
        knob->setGeometry(m_knobRect);
}

void CPeqPage::ShowPeqLevel()
{
    if (QWidget* track = GetDlgItem(IdcPeqTrack))
        track->setGeometry(m_trackRect);
    // Eight scale pictures sit right of the track, 32 pixels apart. Example with the fallback
    // track size: x = 620 + 19 + 1 + 4 = 643, and scale 0 is at y 40 + 10 = 50.
    for (int k = 0; k < 8; ++k)
        if (QWidget* scale = GetDlgItem(IdcPeqScale0 + k))
            scale->setGeometry(m_trackRect.right() + 1 + 4, m_trackRect.top() + 10 + 32 * k, 32, 32);
    // The knob and the level edit both show the stored level.
    PlaceKnob(FaderKnobTop(LevelFader, LevelField().get()));
    ShowFieldText(LevelField());
}

void CPeqPage::MoveKnob(int top)
{
    PlaceKnob(top);
    // The level is read back from the new knob top. It is stored and shown on every move but sent
    // only when it differs from the shown input's previous level, so a move within one level step
    // sends nothing.
    const int level = FaderLevel(LevelFader, top);
    const int before = Program().peqLevel[m_shownInput];
    const TypedField f = LevelField();
    f.set(level);
    ShowFieldText(f);
    if (level != before)
        f.send(level);
}

// Refused commits call this to end a fader press or drag in progress.
void CPeqPage::EndFaderPress() { m_fader.Cancel(); }

void CPeqPage::OnTimer(int id) { m_fader.OnTimer(id); }

void CPeqPage::mousePressEvent(QMouseEvent* event)
{
    // Buttons other than the left one go to the base. A left press outside PEQ mode shows the
    // warning and never reaches the fader.
    if (event->button() != Qt::LeftButton)
        return CPageBase::mousePressEvent(event);
    if (!CheckEqMode(1))
        return;
    m_fader.MousePress(event->position().toPoint());
}

void CPeqPage::mouseMoveEvent(QMouseEvent* event)
{
    // Moves outside PEQ mode are ignored without a warning.
    if (EqModeAllows(1))
        m_fader.MouseMove(event->position().toPoint());
}

void CPeqPage::mouseReleaseEvent(QMouseEvent* event)
{
    // The release is not mode-checked, so any press the fader holds can always end.
    if (event->button() == Qt::LeftButton)
        m_fader.MouseRelease();
}

void CPeqPage::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && EqModeAllows(1))
        m_fader.MouseDoubleClick(event->position().toPoint());
}

bool CPeqPage::eventFilter(QObject* watched, QEvent* event)
{
    // Outside PEQ mode, returning true swallows presses, keys and wheel turns, so the list never
    // opens or changes. FocusIn goes on to the base after RefuseEditFocus has moved the focus
    // away.
    if (watched == TypeCombo() && IsWindowCreated() && !EqModeAllows(1)) {
        // In GEQ mode the combo neither opens nor keeps the focus.
        switch (event->type()) {
        case QEvent::FocusIn:
            OnTypeSetFocus();
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            return true;
        default:
            break;
        }
    }
    return CPageBase::eventFilter(watched, event);
}
