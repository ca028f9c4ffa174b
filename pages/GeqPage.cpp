/*
 * The graphic EQ page for one shown input: a row of band faders with gain and frequency boxes, a
 * level fader, and the on/off and link controls. OnInitDialog places every control from the
 * template's sizes and registers each band's knob and track in one CFaderRepeat group and the
 * level fader in another; the page's mouse events and timers are forwarded to those groups, and a
 * Ctrl-press on a track draws gains across bands instead. Each change moves the knob rectangle,
 * writes the program record through WriteInputs (both inputs when linked), refreshes the box text
 * and sends a parameter only when the value changed. Typed values go through the TypedField
 * objects from BandGainField and LevelField, whose refusals call EndPresses so that no press
 * outlives them.
 */
#include "pages/GeqPage.h"

#include "core/ControllerDlg.h"
#include "core/kvd/Fader.h"
#include "core/kvd/LevelData.h"
#include "pages/EqDialogs.h"
#include "platform/Controls.h"
#include "resources/PageTemplates.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QMouseEvent>

#include <algorithm>

using namespace resources;

namespace {

constexpr int BandTop = 100;      // band tracks' top
constexpr int FirstTrackLeft = 40;
constexpr int KnobInset = 3;      // knob left within its track
constexpr int KnobMargin = 8;     // knobs stop this far inside their tracks
// The highest gain byte; gain 24 puts the knob at the track's centre, and each gain step is 2
// pixels of knob travel.
constexpr int MaxGain = 48;

// Qt's rectangles end at their last pixel; the layout counts in edges.
int Bottom(const QRect& r) { return r.top() + r.height(); }
int Right(const QRect& r) { return r.left() + r.width(); }

constexpr int LevelTrackLeft = 620;
constexpr int LevelTrackTop = 40;

} // namespace

// ---------------------------------------------------------------- CFocusEdit

CFocusEdit::CFocusEdit(QWidget* parent) : QLineEdit(parent)
{
    // Read-only and click-focus only, so the box acts as a label that can still take the focus to
    // select its band.
    setReadOnly(true);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // A label: clicks focus it, Tab passes it by.
    setFocusPolicy(Qt::ClickFocus);
}

CFocusEdit::~CFocusEdit() = default;

// A right-button press only takes the focus; the line edit's own press handling is skipped.
void CFocusEdit::OnRButtonDown() { setFocus(Qt::MouseFocusReason); }

void CFocusEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        OnRButtonDown();
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

// Accepting the event without opening a menu suppresses the line edit's context menu.
void CFocusEdit::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

// ---------------------------------------------------------------- CGeqPage

CGeqPage::CGeqPage()
    : CPageBase(GeqPageTemplate()),
      m_bandFaders(*this, TimerBandFirst, TimerBandRepeat),
      m_levelFader(*this, TimerLevelFirst, TimerLevelRepeat)
{
    // The frequency boxes are bound to their template ids so they are created as this page's
    // controls.
    for (int b = 0; b < Bands; ++b)
        BindControl(IdcGeqFreqEdit(b), &m_freqEdit[b]);
}

CGeqPage::~CGeqPage() = default;

QLineEdit* CGeqPage::GainEdit(int band) const { return Item<QLineEdit>(IdcGeqGainEdit(band)); }
QWidget* CGeqPage::Knob(int band) const { return GetDlgItem(IdcGeqKnob(band)); }

// Gain bytes above MaxGain (from a file) are drawn at the top of the track.
int CGeqPage::ShownGain(int band) const { return std::min<int>(Program().geqGain[band][m_shownInput], MaxGain); }

bool CGeqPage::OnInitDialog()
{
    const ProgramRecord& rec = Program();
    // The page serves both inputs: page 2 shows the second input, every other page the first.
    m_shownInput = g_currentPage == 2 ? 1 : 0;

    // Six header icons in two rows of three, 32 pixels apart.
    for (int i = 0; i < 6; ++i)
        if (QWidget* icon = GetDlgItem(IdcGeqHeader0 + i))
            icon->setGeometry(20 + 32 * (i % 3), i < 3 ? 0 : 13, 32, 32);
    auto place = [this](int id, int x, int y, int w, int h) {
        if (QWidget* c = GetDlgItem(id))
            c->setGeometry(x, y, w, h);
    };
    place(IdcGeqChLink, 150, 10, 110, 24);
    place(IdcGeqOnOffLabel, 280, 10, 90, 24);
    place(IdcGeqOnOff, 380, 10, 60, 24);

    // The bands come before the level fader and the on/off button, and both read the record
    // through m_shownInput, which must already be set.
    LayoutGeqBands();
    InitLevelFader();

    ShowOnOffButton();
    if (auto* link = Item<QAbstractButton>(IdcGeqChLink))
        link->setChecked(rec.geqLink == 1);
    place(IdcGeqOverUnlit, 530, 20, 55, 10);
    place(IdcGeqOverLit, 530, 20, 55, 10);
    UpdateOverLamp();
    place(IdcGeqLevelLabel, 610, 0, 59, 17);
    place(IdcGeqLevelEdit, 610, 17, 59, 21);

    if (auto* b = Item<QAbstractButton>(IdcGeqOnOff))
        connect(b, &QAbstractButton::clicked, this, [this] { OnGeqOnOff(); });
    if (auto* b = Item<QAbstractButton>(IdcGeqChLink))
        connect(b, &QAbstractButton::clicked, this, [this] { OnGeqChLink(); });
    ShowFieldText(LevelField());
    // A refused level entry gives the focus back to the level edit.
    WatchEdit(Item<QLineEdit>(IdcGeqLevelEdit), [this] { CommitGeqLevel(); }, [this] { RefuseEditFocus(0); });

    return CPageBase::OnInitDialog();
}

void CGeqPage::LayoutGeqBands()
{
    // The layout starts from a clean state: Add appends, so without the Clear a second layout
    // would register every band twice, and a selection or Ctrl-drawing would point at old
    // rectangles.
    m_selectedBand = -1;
    m_ctrlDragging = 0;
    m_ctrlPress.End();
    m_bandFaders.Clear();

    const QSize knob = Knob(0) ? Knob(0)->size() : QSize(14, 16);
    QWidget* firstTrack = GetDlgItem(IdcGeqTrack(0));
    const QSize track = firstTrack ? firstTrack->size() : QSize(20, 128);
    const int fh = m_freqEdit[0].height();
    const int gh = GainEdit(0) ? GainEdit(0)->height() : fh;
    // The knob top for gain 24; with the default 128-pixel track and 16-pixel knob it is 64 + 100
    // - 8 = 156.
    m_zeroKnobTop = track.height() / 2 + BandTop - knob.height() / 2;
    const int spacing = track.width() - 3;  // neighbouring tracks overlap by 3 pixels

    for (int b = 0; b < Bands; ++b) {
        const int left = FirstTrackLeft + spacing * b;
        m_trackRect[b] = QRect(left, BandTop, track.width(), track.height());
        // Gain g puts the top at m_zeroKnobTop - (2g - 48): with the defaults, gain 30 gives 156 -
        // 12 = 144, gain 48 gives 108 and gain 0 gives 204.
        m_knobRect[b] = QRect(left + KnobInset, m_zeroKnobTop - (2 * ShownGain(b) - 2 * 24), knob.width(), knob.height());
        if (QWidget* t = GetDlgItem(IdcGeqTrack(b)))
            t->setGeometry(m_trackRect[b]);
        if (QWidget* k = Knob(b))
            k->setGeometry(m_knobRect[b]);

        // Each box is centred on its track and spans about a spacing on each side (35 pixels for a
        // 20-pixel track), wider than the 17-pixel spacing, so even bands put their boxes nearer
        // the track and odd bands one row further out.
        const int editLeft = left - spacing / 2 + 1;
        const int editWidth = Right(m_trackRect[b]) + spacing / 2 - editLeft;
        const bool even = b % 2 == 0;
        CFocusEdit& freq = m_freqEdit[b];
        freq.setGeometry(editLeft, even ? BandTop - fh - 5 : BandTop - 2 * fh - 6, editWidth, fh);
        freq.setReadOnly(true);
        freq.setText(QString::fromLatin1(GeqBandText(b)));
        const int trackBottom = Bottom(m_trackRect[b]);
        QLineEdit* gain = GainEdit(b);
        if (gain)
            gain->setGeometry(editLeft, even ? trackBottom + 5 : trackBottom + gh + 6, editWidth, gh);
        if (m_pMainDlg) {
            freq.setFont(m_pMainDlg->m_pageFont);
            if (gain)
                gain->setFont(m_pMainDlg->m_pageFont);
        }
        ShowFieldText(BandGainField(b));

        // A refused band gain reselects its band.
        WatchEdit(gain, [this, b] { CommitBandGain(b); }, [this, b] { FocusBand(b); });
        // The frequency box commits nothing; when it gets the focus, it passes the focus to its
        // band's gain box.
        WatchEdit(&freq, {}, [this, b] {
            if (QLineEdit* g = GainEdit(b))
                g->setFocus(Qt::OtherFocusReason);
        });
        if (auto* spin = Item<platform::UpDownControl>(IdcGeqGainSpin(b)))
            connect(spin, &platform::UpDownControl::stepped, this, [this](int d) { OnBandSpin(d); });

        CFaderRepeat::Fader fader;
        fader.knob = [this, b] { return m_knobRect[b]; };
        fader.track = [this, b] { return m_trackRect[b]; };
        // The knob's centre is on even rows: an odd pointer row counts as
        // the row below, so the knob stops exactly at the pointer.
        fader.stepToward = [this, b](int y) {
            // Example: a pointer at row 151 counts as 152; with a 16-pixel knob whose top is 140,
            // the centre is 148, so the knob steps 2 pixels down and stops once its centre reaches
            // 152.
            MoveBandKnob(b, MoveHold, y % 2 != 0 ? y + 1 : y);
            SendBandGain(b);
        };
        fader.drag = [this, b](int centreY) {
            MoveBandKnob(b, MoveDrag, centreY);
            SendBandGain(b);
        };
        // A press on a band selects it and focuses its gain box, which may commit or refuse a
        // pending typed value and so end the press.
        fader.focus = [this, b] { PressBand(b); };
        m_bandFaders.Add(std::move(fader));
    }

    // Four scale icons to the left of the first track and four right of the last.
    const int scaleRight = Right(m_trackRect[Bands - 1]) + 4;
    for (int i = 0; i < 8; ++i)
        if (QWidget* icon = GetDlgItem(IdcGeqBandScale[i]))
            icon->setGeometry(i < 4 ? 8 : scaleRight, 110 + 32 * (i % 4), 32, 32);
    const int labelX = FirstTrackLeft - spacing - 10;
    const QSize editSize = m_freqEdit[0].size();
    if (QWidget* hz = GetDlgItem(IdcGeqHzLabel))
        hz->setGeometry(labelX, BandTop - 2 * fh - 6, editSize.width(), fh);
    if (QWidget* db = GetDlgItem(IdcGeqDbLabel))
        db->setGeometry(labelX, Bottom(m_trackRect[0]) + gh + 10, editSize.width(), gh);
}

void CGeqPage::InitLevelFader()
{
    m_levelFader.Clear();
    if (QWidget* edit = GetDlgItem(IdcGeqLevelEdit); edit && m_pMainDlg)
        edit->setFont(m_pMainDlg->m_dialogFont);
    QWidget* track = GetDlgItem(IdcGeqLevelTrack);
    QWidget* knob = GetDlgItem(IdcGeqLevelKnob);
    // Template sizes are used when present; the fallbacks only stand in when a picture is missing.
    m_levelTrackRect = QRect(QPoint(LevelTrackLeft, LevelTrackTop), track ? track->size() : QSize(20, 245));
    if (track)
        track->setGeometry(m_levelTrackRect);
    // The top here is a placeholder: ShowGeqLevel sets it from the record on the next line.
    m_levelKnobRect = QRect(QPoint(LevelTrackLeft + KnobInset, 0), knob ? knob->size() : QSize(14, 16));
    ShowGeqLevel();
    for (int i = 0; i < 8; ++i)
        if (QWidget* icon = GetDlgItem(IdcGeqLevelScale0 + i))
            icon->setGeometry(Right(m_levelTrackRect) + 4, LevelTrackTop + 32 * i + 10, 32, 32);

    CFaderRepeat::Fader fader;
    fader.knob = [this] { return m_levelKnobRect; };
    fader.track = [this] { return m_levelTrackRect; };
    fader.stepToward = [this](int y) {
        // FaderStepTop and FaderDragTop turn the pointer into a knob top for LevelFader;
        // SendGeqLevel then reads the level back from that top.
        m_levelKnobRect.moveTop(FaderStepTop(LevelFader, m_levelKnobRect.top(), y));
        SendGeqLevel();
    };
    fader.drag = [this](int centreY) {
        m_levelKnobRect.moveTop(FaderDragTop(LevelFader, centreY));
        SendGeqLevel();
    };
    m_levelFader.Add(std::move(fader));
}

void CGeqPage::ShowGeqLevel()
{
    // The knob follows the record here, the reverse of SendGeqLevel, which derives the record from
    // the knob.
    m_levelKnobRect.moveTop(FaderKnobTop(LevelFader, Program().geqLevel[m_shownInput]));
    if (QWidget* knob = GetDlgItem(IdcGeqLevelKnob))
        knob->setGeometry(m_levelKnobRect);
}

void CGeqPage::ShowOnOffButton()
{
    auto* button = Item<QAbstractButton>(IdcGeqOnOff);
    if (!button)
        return;
    // Only the byte 1 counts as on; any other value shows OFF.
    const bool on = Program().geqOn[m_shownInput] == 1;
    button->setChecked(on);
    button->setText(on ? "ON" : "OFF");
}

void CGeqPage::UpdateOverLamp()
{
    // The lamp may be updated while the page is not created; its controls are only touched once it
    // is.
    if (!IsWindowCreated())
        return;
    // The lit and unlit pictures share one rectangle; exactly one of them is visible, the lit one
    // when the reading is 126 or more.
    const bool over = g_levels.geqOver[m_shownInput] >= 126;
    if (QWidget* lit = GetDlgItem(IdcGeqOverLit))
        lit->setVisible(over);
    if (QWidget* unlit = GetDlgItem(IdcGeqOverUnlit))
        unlit->setVisible(!over);
}

// ---------------------------------------------------------------- bands

void CGeqPage::MoveBandKnob(int band, KnobMove mode, int y)
{
    QRect& knob = m_knobRect[band];
    const QRect& track = m_trackRect[band];
    const int half = knob.height() / 2;
    int top = knob.top();
    // MoveDrag and MoveDraw place the centre at y, MoveHold moves 2 pixels toward y, and MoveSpin
    // moves 2 pixels up for a positive delta and down otherwise.
    switch (mode) {
    case MoveDrag:
    case MoveDraw:
        top = y - half;
        break;
    case MoveHold: {
        const int centre = Bottom(knob) - half;
        if (y < centre)
            top -= 2;
        else if (y > centre)
            top += 2;
        break;
    }
    case MoveSpin:
        top += y > 0 ? -2 : 2;
        break;
    }
    // The knob stays KnobMargin inside the track; with the defaults the top stays within 108 to
    // 204, which SendBandGain reads as gains 48 and 0.
    if (top < track.top() + KnobMargin)
        top = track.top() + KnobMargin;
    // With the defaults, a top past the lower limit becomes 228 - 16 - 8 - 1 = 203, which the even
    // rule below raises to 204.
    if (top + knob.height() > Bottom(track) - KnobMargin)
        top = Bottom(track) - knob.height() - KnobMargin - 1;
    // Even tops only: every position is a whole gain step.
    if (top % 2 != 0)
        ++top;
    knob.moveTop(top);
}

void CGeqPage::SendBandGain(int band)
{
    ProgramRecord& rec = Program();
    const int before = rec.geqGain[band][m_shownInput];
    // The knob picture follows the rectangle first, even when the gain ends up unchanged.
    if (QWidget* k = Knob(band))
        k->setGeometry(m_knobRect[band]);
    // The inverse of the layout formula: with the defaults, a top of 144 gives (156 - 144) / 2 +
    // 24 = 30, clamped to 0..48.
    const int gain = std::clamp((m_zeroKnobTop - m_knobRect[band].top()) / 2 + 24, 0, MaxGain);
    WriteInputs(rec.geqLink, m_shownInput, [&](int in) { rec.geqGain[band][in] = std::uint8_t(gain); });
    if (QLineEdit* edit = GainEdit(band)) {
        ShowFieldText(BandGainField(band));
        // The cursor goes to the end of the refreshed text.
        edit->end(false);
    }
    // Moves that leave the gain as it was, such as a drag within one step, send nothing.
    if (gain != before)
        SendParam(ParamGeqBandGain, std::uint32_t(gain), m_shownInput, band, Linked());
}

void CGeqPage::SelectBand(int band, bool on)
{
    // A band of -1 (no selection) is ignored, so callers can deselect m_selectedBand without
    // checking it.
    if (band < 0 || band >= Bands)
        return;
    if (QLineEdit* gain = GainEdit(band))
        gain->setReadOnly(!on);
    m_freqEdit[band].setReadOnly(!on);
    QWidget* track = GetDlgItem(IdcGeqTrack(band));
    // One shared "selected" track picture is moved over the chosen band and shown in place of that
    // band's own track.
    QWidget* lit = GetDlgItem(IdcGeqSelectedTrack);
    if (lit) {
        lit->setGeometry(m_trackRect[band]);
        lit->setVisible(on);
    }
    if (track)
        track->setVisible(!on);
}

void CGeqPage::FocusBand(int band)
{
    // Unlike PressBand, focusing a box is refused while the EQ mode does not allow the GEQ; the
    // caller's presses are already checked.
    if (!EqModeAllows(0))
        return;
    SelectBand(m_selectedBand, false);
    m_selectedBand = band;
    SelectBand(band, true);
}

void CGeqPage::PressBand(int band)
{
    if (m_selectedBand != band)
        SelectBand(m_selectedBand, false);
    m_selectedBand = band;
    SelectBand(band, true);
    // Taking the focus commits a value still being typed elsewhere; a
    // refused one ends the press (EndPresses).
    if (QLineEdit* gain = GainEdit(band))
        gain->setFocus(Qt::MouseFocusReason);
}

// The first band whose track right edge minus 4 is at or right of x; Bands when x is past them
// all. Example: with the defaults, x = 50 gives band 0, whose right edge is 60.
int CGeqPage::ColumnAt(int x) const
{
    for (int b = 0; b < Bands; ++b)
        if (Right(m_trackRect[b]) - 4 >= x)
            return b;
    return Bands;
}

void CGeqPage::DrawAcrossBands(QPoint point)
{
    m_pointerColumn = ColumnAt(point.x());
    if (m_anchorColumn < m_pointerColumn) {
        // Every band the pointer left to the right gets the height on the
        // straight line from the anchor to the pointer.
        const int step = (point.y() - m_anchorPoint.y()) / (m_pointerColumn - m_anchorColumn);
        const int first = m_selectedBand;
        for (int b = first; b >= 0 && b < m_pointerColumn && b < Bands; ++b) {
            MoveBandKnob(b, MoveDraw, m_anchorPoint.y() + step * (b - first));
            SendBandGain(b);
        }
        m_selectedBand = std::min(m_pointerColumn, Bands - 1);
    } else if (m_anchorColumn > m_pointerColumn) {
        m_selectedBand = std::min(m_pointerColumn, Bands - 1);
    }
    // The next band starts from where the pointer is now, however far this
    // move went.
    m_anchorPoint = point;
    m_anchorColumn = m_pointerColumn;
}

void CGeqPage::OnBandSpin(int delta)
{
    // Without a selected band the spin does nothing.
    if (!EqModeAllows(0) || m_selectedBand < 0)
        return;
    MoveBandKnob(m_selectedBand, MoveSpin, delta);
    SendBandGain(m_selectedBand);
}

CPageBase::TypedField CGeqPage::BandGainField(int band)
{
    TypedField f;
    f.edit = GainEdit(band);
    f.args = TypedGeqBandGain;
    f.format = " %s";
    f.text = GainText;
    f.get = [this, band] { return int(Program().geqGain[band][m_shownInput]); };
    f.set = [this, band](int g) {
        ProgramRecord& rec = Program();
        WriteInputs(rec.geqLink, m_shownInput, [&](int in) { rec.geqGain[band][in] = std::uint8_t(g); });
    };
    f.send = [this, band](int g) { SendParam(ParamGeqBandGain, std::uint32_t(g), m_shownInput, band, Linked()); };
    // Typed gains are refused while the EQ mode does not allow the GEQ.
    f.allowed = [] { return EqModeAllows(0); };
    // Committed or refused, the selected band shows unselected (it stays
    // the one the spin steps); a refusal then gives its edit the focus back.
    f.onStored = [this, band](int g) {
        // The stored gain places the knob with the same formula as the layout, so typed and
        // dragged values agree.
        m_knobRect[band].moveTop(m_zeroKnobTop - (2 * g - 2 * 24));
        if (QWidget* k = Knob(band))
            k->setGeometry(m_knobRect[band]);
        SelectBand(m_selectedBand, false);
    };
    f.onRefused = [this] {
        EndPresses();
        SelectBand(m_selectedBand, false);
    };
    return f;
}

void CGeqPage::CommitBandGain(int band) { CommitTyped(BandGainField(band)); }

// ---------------------------------------------------------------- level

void CGeqPage::SendGeqLevel()
{
    ProgramRecord& rec = Program();
    const int before = rec.geqLevel[m_shownInput];
    if (QWidget* knob = GetDlgItem(IdcGeqLevelKnob))
        knob->setGeometry(m_levelKnobRect);
    // The level comes from the knob top, not the pointer, so a clamped drag sends the clamped
    // level.
    const int level = FaderLevel(LevelFader, m_levelKnobRect.top());
    WriteInputs(rec.geqLink, m_shownInput, [&](int in) { rec.geqLevel[in] = std::uint8_t(level); });
    ShowFieldText(LevelField());
    if (level != before)
        SendParam(ParamGeqLevel, std::uint32_t(level), m_shownInput, -1, Linked());
}

CPageBase::TypedField CGeqPage::LevelField()
{
    TypedField f;
    f.edit = Item<QLineEdit>(IdcGeqLevelEdit);
    f.args = TypedLevel;
    f.format = " %sdB";
    // Bytes beyond the fader's range (from a file) show as its top level.
    f.text = [](int level) { return LevelText(std::min(level, LevelFader.MaxLevel())); };
    f.get = [this] { return int(Program().geqLevel[m_shownInput]); };
    f.set = [this](int level) {
        ProgramRecord& rec = Program();
        WriteInputs(rec.geqLink, m_shownInput, [&](int in) { rec.geqLevel[in] = std::uint8_t(level); });
    };
    f.send = [this](int level) { SendParam(ParamGeqLevel, std::uint32_t(level), m_shownInput, -1, Linked()); };
    f.onStored = [this](int) { ShowGeqLevel(); };
    f.onRefused = [this] { EndPresses(); };
    return f;
}

void CGeqPage::CommitGeqLevel() { CommitTyped(LevelField()); }

// ---------------------------------------------------------------- buttons

void CGeqPage::OnGeqOnOff()
{
    auto* button = Item<QAbstractButton>(IdcGeqOnOff);
    if (!button)
        return;
    // The click has already toggled the button, so a refusal puts back the record's state before
    // warning.
    if (!EqModeAllows(0)) {
        ShowOnOffButton();
        ShowEqModeWarning(0);
        return;
    }
    ProgramRecord& rec = Program();
    const std::uint8_t on = button->isChecked() ? 1 : 0;
    button->setText(on ? "ON" : "OFF");
    WriteInputs(rec.geqLink, m_shownInput, [&](int in) { rec.geqOn[in] = on; });
    // Unlike the faders, the on/off value is sent on every allowed click, changed or not.
    SendParam(ParamGeqOn, on, m_shownInput, -1, Linked());
}

void CGeqPage::OnGeqChLink()
{
    // The box shows the link byte; only the dialogs change it.
    if (auto* box = Item<QAbstractButton>(IdcGeqChLink))
        box->setChecked(Program().geqLink == 1);
    // The click also toggled the box, which was reset above; with the mode refused, nothing more
    // happens.
    if (!CheckEqMode(0))
        return;
    // An OK rebuilds this page: nothing of the window is touched afterwards.
    RunLinkDialog(m_pMainDlg, 0, Program().geqLink != 1);
}

// ---------------------------------------------------------------- mouse

bool CGeqPage::OnFader(QPoint point) const
{
    // Used only to decide whether a refused press deserves the EQ-mode warning.
    for (int b = 0; b < Bands; ++b)
        if (m_knobRect[b].contains(point) || m_trackRect[b].contains(point))
            return true;
    return m_levelKnobRect.contains(point) || m_levelTrackRect.contains(point);
}

void CGeqPage::EndPresses()
{
    // Ends the Ctrl-drawing and both fader groups; refused typed values call this, and so does
    // every new press.
    m_ctrlPress.End();
    m_ctrlDragging = 0;
    m_bandFaders.Cancel();
    m_levelFader.Cancel();
}

void CGeqPage::OnLButtonDown(QPoint point, bool ctrl)
{
    // A press of the page still marked lost its release: it ends first.
    EndPresses();
    if (!EqModeAllows(0)) {
        if (OnFader(point))
            ShowEqModeWarning(0);
        return;
    }
    if (ctrl) {
        int band = -1;
        // The first track containing the point wins where neighbouring tracks overlap by 3 pixels.
        for (int b = 0; b < Bands && band < 0; ++b)
            if (m_trackRect[b].contains(point))
                band = b;
        if (band >= 0) {
            m_ctrlDragging = 1;
            m_ctrlPress.Begin(this);
            if (m_selectedBand >= 0) {
                SelectBand(m_selectedBand, false);
                // A refused typed value ends the press here.
                setFocus(Qt::MouseFocusReason);
                // m_ctrlDragging was set just above, so it reads 0 here only when the focus change
                // refused a typed value and EndPresses ran.
                if (!m_ctrlDragging)
                    return;
            }
            m_anchorPoint = point;
            m_anchorColumn = band;
            m_selectedBand = band;
            return;
        }
    } else if (m_bandFaders.MousePress(point)) {
        return;
    }
    // Reached by a Ctrl-press outside every track or a plain press off the band faders; the level
    // fader ignores presses off its own track and knob.
    m_levelFader.MousePress(point);
}

void CGeqPage::OnMouseMove(QPoint point)
{
    if (m_ctrlDragging) {
        DrawAcrossBands(point);
        return;
    }
    m_bandFaders.MouseMove(point);
    m_levelFader.MouseMove(point);
}

void CGeqPage::OnLButtonUp() { EndPresses(); }

void CGeqPage::OnLButtonDblClk(QPoint point, bool ctrl)
{
    // A Ctrl double click is ignored, so it neither draws nor steps.
    if (!EqModeAllows(0) || ctrl)
        return;
    if (!m_bandFaders.MouseDoubleClick(point))
        m_levelFader.MouseDoubleClick(point);
}

void CGeqPage::OnTimer(int id)
{
    // Each group's timer ids are its own, so the level group only sees ids the bands did not
    // claim.
    if (!m_bandFaders.OnTimer(id))
        m_levelFader.OnTimer(id);
}

void CGeqPage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint(), event->modifiers() & Qt::ControlModifier);
    // Every button's press is accepted here, so it is handled by this page; only the left button
    // acts.
    event->accept();
}

void CGeqPage::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(event->position().toPoint());
    event->accept();
}

void CGeqPage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp();
    event->accept();
}

void CGeqPage::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(event->position().toPoint(), event->modifiers() & Qt::ControlModifier);
    event->accept();
}
