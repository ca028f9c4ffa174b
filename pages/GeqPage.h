#pragma once
// Tabs 1 and 2: the 31-band graphic EQ of IN-1 or IN-2, its level fader,
// ON/OFF, the channel link and the OVER lamp. A band is changed by dragging
// its knob, holding its track, the Up and Down keys in its gain edit, typing
// a gain, or drawing across bands with Ctrl held.
#include "pages/FaderRepeat.h"
#include "pages/PageBase.h"
#include "platform/HeldPress.h"

#include <QLineEdit>
#include <QPoint>
#include <QRect>

class CControllerDlg;
class QAbstractButton;

// A read-only label edit that a right press focuses, with no menu.
class CFocusEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CFocusEdit(QWidget* parent = nullptr);
    ~CFocusEdit() override;

    void OnRButtonDown();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

class CGeqPage : public CPageBase {
    Q_OBJECT
public:
    static constexpr int Bands = 31;
    static constexpr int TimerBandFirst = 101;
    static constexpr int TimerBandRepeat = 102;
    static constexpr int TimerLevelFirst = 103;
    static constexpr int TimerLevelRepeat = 104;

    // How MoveBandKnob reads its y.
    enum KnobMove { MoveDrag = 0, MoveHold = 1, MoveDraw = 2, MoveSpin = 3 };

    CGeqPage();
    ~CGeqPage() override;

    bool OnInitDialog() override;
    void OnTimer(int id) override;

    // The OVER lamp after new level data.
    void UpdateOverLamp();

    // Page coordinates; ctrl: the Ctrl key was held at the press.
    void OnLButtonDown(QPoint point, bool ctrl);
    void OnMouseMove(QPoint point);
    void OnLButtonUp();
    void OnLButtonDblClk(QPoint point, bool ctrl);
    // delta: +1 a step up (the Up key), -1 a step down.
    void OnBandSpin(int delta);
    void OnGeqOnOff();
    void OnGeqChLink();
    void CommitBandGain(int band);
    void CommitGeqLevel();

    // Per window: the band knob and track rectangles, the selected band (-1
    // none), and the level fader's.
    QRect m_knobRect[Bands];
    QRect m_trackRect[Bands];
    int m_selectedBand = -1;
    int m_ctrlDragging = 0;
    int m_zeroKnobTop = 156;   // knob top at gain 24 (0.0 dB)
    int m_shownInput = 0;      // 0 IN-1, 1 IN-2
    QPoint m_anchorPoint;
    int m_anchorColumn = 0;
    int m_pointerColumn = 0;
    QRect m_levelKnobRect;
    QRect m_levelTrackRect;
    // Frequency labels 0-30, bound to the template's edits 1159-1189.
    CFocusEdit m_freqEdit[Bands];

    // The press-and-hold of the band faders (timers 101/102) and of the
    // level fader (103/104).
    CFaderRepeat m_bandFaders;
    CFaderRepeat m_levelFader;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void LayoutGeqBands();
    void InitLevelFader();
    void ShowGeqLevel();
    void MoveBandKnob(int band, KnobMove mode, int y);
    void SendBandGain(int band);
    void SelectBand(int band, bool on);
    void FocusBand(int band);
    // A press on band's knob or track: the band becomes the selected one
    // and its gain edit takes the focus.
    void PressBand(int band);
    void DrawAcrossBands(QPoint point);
    int ColumnAt(int x) const;
    void SendGeqLevel();
    // True when point is on a knob or track of any fader.
    bool OnFader(QPoint point) const;
    // Ends every press, drag and hold (a refused typed value).
    void EndPresses();
    void ShowOnOffButton();
    QLineEdit* GainEdit(int band) const;
    QWidget* Knob(int band) const;
    // The stored gain as shown: a byte beyond the table counts as its last
    // entry.
    int ShownGain(int band) const;
    int OtherInput() const { return m_shownInput == 0 ? 1 : 0; }
    bool Linked() const { return InputsLinked(Program().geqLink); }
    TypedField BandGainField(int band);
    TypedField LevelField();

    // The Ctrl drawing across the bands, ended by a box as by its release.
    platform::HeldPress m_ctrlPress{[this] { EndPresses(); }};
};
