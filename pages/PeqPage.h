#pragma once
// Tabs 3 and 4: the parametric EQ of IN-1 or IN-2: eleven bands with their
// buttons, Off buttons, type, frequency, Q and level, the response graph,
// PEQ ON/OFF, the PEQ link, the PEQ level fader and the OVER lamp.
#include "controls/PeqGraph.h"
#include "core/kvd/EqBandRules.h"
#include "pages/FaderRepeat.h"
#include "pages/PageBase.h"

#include <QPointer>

class CControllerDlg;
class QComboBox;
class QLineEdit;
class QMouseEvent;

class CPeqPage : public CPageBase {
    Q_OBJECT
public:
    static constexpr int FirstTimer = 103;
    static constexpr int RepeatTimer = 104;

    CPeqPage();
    ~CPeqPage() override;

    bool OnInitDialog() override;
    void OnTimer(int id) override;

    // The OVER lamp after new level data.
    void UpdateOverLamp();
    // The graph column 0-381 of band b's frequency on the shown input.
    int FrequencyToGraphColumn(int band) const;
    // Repaints the graph from the record.
    void RedrawGraph();

    // Handlers, as the controls call them.
    void SelectBand(int band);
    void OnTypeChange();
    void OnTypeSetFocus();
    void OnPeqOnOff();
    void OnPeqChLink();
    // delta: +1 upper arrow, -1 lower arrow.
    void OnFrequencySpin(int delta);
    void OnQSpin(int delta);
    void OnLevelSpin(int delta);
    void OnBandOff(int band);
    void CommitBandFrequency();
    void CommitBandQ();
    void CommitBandLevel();
    void CommitPeqLevel();
    void OnPeqLevelSetFocus();

    // True in PEQ+Compressor mode, where the page and the graph take edits.
    static bool PeqMode() { return EqModeAllows(1); }

    // A graph drag step: writes the field of the selected band, to both
    // inputs while linked, shows it in its edit and sends it, even when it
    // did not change.
    void StoreDraggedValue(EqField field, int value);

    std::uint32_t m_shownInput = 0;
    int m_selectedBand = -1;
    CPeqGraph m_graph;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EqBand& Band(int band, int input);
    EqBand& SelectedBand();
    EqBand SelectedShown() const;
    bool Linked() const;
    // Writes one band of the shown input and, while linked, of the other.
    void WriteBand(int band, const std::function<void(EqBand&, int input)>& write);
    void SendBand(int band);
    void SendBandValue(ParamCode code, int band, int value);

    void UpdateBandControls();
    void UpdateBandButtons();
    void ShowBandEdits();
    void ShowOffButton(int band, bool on);
    void ShowOnOffButton();
    void ShowLinkButton();
    void Deselect();
    void StepBandValue(EqField field, int delta);
    // Writes value into the field of the selected band (both inputs while
    // linked) and shows it; true when it changed.
    bool StoreBandValue(EqField field, int value);
    void CommitBandField(EqField field);

    // PEQ level fader.
    void InitFaderGeometry();
    void ShowPeqLevel();
    void PlaceKnob(int top);
    // The knob to top: the level it stands for is stored, shown and, when
    // it changed, sent.
    void MoveKnob(int top);
    void EndFaderPress();

    TypedField BandField(EqField field);
    TypedField LevelField();

    QComboBox* TypeCombo() const;
    QLineEdit* Edit(int id) const;

    CFaderRepeat m_fader;
    QRect m_knobRect;
    QRect m_trackRect;
};
