#pragma once
// Tab 5: the compressors of both inputs side by side (ON/OFF, attack,
// release, threshold, ratio, side EQ, gain make), their shared link mode,
// the transfer curves and the gain-reduction meters.
#include "controls/CompCurves.h"
#include "core/kvd/EqBandRules.h"
#include "pages/FaderRepeat.h"
#include "pages/PageBase.h"

#include <QPointer>

class CControllerDlg;
class QComboBox;
class QLineEdit;
class QPushButton;

class CCompressorPage : public CPageBase {
    Q_OBJECT
public:
    static constexpr int TimerGainMakeFirst = 105;
    static constexpr int TimerGainMakeRepeat = 106;

    CCompressorPage();
    ~CCompressorPage() override;

    bool OnInitDialog() override;
    void OnTimer(int id) override;

    // Whether the input's block may be edited now; when not, the focus goes
    // to the main window and the EQ-mode or link-mode warning shows.
    bool CheckChannelValid(int input);

    void OnLinkModeChange();
    void OnCompressorOnOff(int input);
    void OnSideEqTypeChange(int input);
    void SendSideEqBand(int input);
    // direction: +1 upper arrow, -1 lower arrow.
    void StepAttack(int input, int direction);
    void StepRelease(int input, int direction);
    void StepThreshold(int input, int direction);
    void StepRatio(int input, int direction);
    void StepSideEq(int input, EqField field, int direction);

    // The curves after a change of what they show (invalidates the graph).
    void RedrawCompCurves();
    // The gain-reduction meters after new level data (invalidates the bars).
    void RefreshGainReductionMeters();

    // The knob top of each gain make fader (page pixels).
    int KnobTop(int input) const { return m_knobTop[input]; }

    // The drawings, members for the whole run.
    CCompCurveGraph m_graph;
    CGainReductionBar m_bars[2];

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    enum Row { Attack, Release, Threshold, Ratio };
    TypedField RowField(int input, Row row);
    TypedField SideEqField(int input, EqField field);
    TypedField GainMakeField(int input);
    void StepRow(int input, Row row, int direction);
    void CommitField(const TypedField& field);
    void ShowStepped(QLineEdit* edit, const TypedField& field);

    void LayoutControls();
    void LayoutCurveAxes();
    void LayoutGainReductionMeters();
    void InitFaderGeometry();
    void RefreshCompressorTexts();
    void RefreshGainMakeFaders();
    void UpdateSideEqControls();
    void ShowInputNumbers();
    void ShowOnOff(int input);
    void ShowSideEqType(int input);
    // Puts the input's knob at top; in a link mode the other input follows.
    void PlaceKnob(int input, int top, bool linked);
    void ApplyGainMake(int input, int top);
    QRect KnobRect(int input) const;
    QRect TrackRect(int input) const;

    int m_knobTop[2] = {70, 70};
    QRect m_track[2];
    QSize m_knobSize{14, 16};
    CFaderRepeat m_faders;
    bool m_inCommit = false;
};
