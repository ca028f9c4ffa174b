#pragma once
// Tabs 7 to 12: one page object for outputs A to F. Source, the HPF, LPF
// and three EQ bands with the response graph and the Display Ch boxes, the
// CH level fader, Peak Limiter, channel delay with its arrows, Phase, and
// the Link Ch picture that opens the CH Link dialog. Every change but the
// source goes to all outputs of the shown output's link group; one command
// is sent, for the shown output.
#include "controls/DisplayChSelector.h"
#include "controls/OutputGraph.h"
#include "core/kvd/DelayMath.h"
#include "core/kvd/EqBandRules.h"
#include "pages/DelayArrowRepeat.h"
#include "pages/FaderRepeat.h"
#include "pages/PageBase.h"

#include <QRect>

#include <functional>
#include <vector>

class CControllerDlg;
class QAbstractButton;
class QComboBox;

class COutputPage : public CPageBase {
    Q_OBJECT
public:
    // Filters: 0 HPF, 1 LPF, 2-4 EQ1-EQ3 (band e = f - 2).
    static constexpr int FilterCount = 5;
    // The controls PlaceControls puts at places of its own or gives the
    // dialog font: each one must be on the page's template.
    static std::vector<int> PlacedIds();
    // Timers: the level fader's hold, the delay arrows' hold.
    static constexpr int TimerFaderFirst = 103;
    static constexpr int TimerFaderRepeat = 104;
    static constexpr int TimerArrowFirst = CDelayArrowRepeat::FirstTimerId;
    static constexpr int TimerArrowRepeat = CDelayArrowRepeat::RepeatTimerId;

    COutputPage();
    ~COutputPage() override;

    bool OnInitDialog() override;
    void OnTimer(int id) override;

    // The graph column of filter f's frequency for the shown output.
    int FrequencyToGraphColumn(int f) const;
    void RedrawGraph();

    // Section handlers. Spin deltas: +1 the upper arrow, -1 the lower one.
    void OnSourceChange();
    void ShowFilter(int f);
    void OnFilterTypeChange();
    void StepFilterFrequency(int delta);
    void OnQSpin(int delta);
    void StepEqLevel(int delta);
    void OnFilterOff(int f);
    void CommitFilterFrequency();
    void CommitEqQ();
    void CommitEqLevel();

    // Right-hand column.
    void OnPhase();
    void OnLimiterSpin(int delta);
    void CommitOutputLevel();
    void CommitLimiter();
    void CommitChannelDelay(DelayEntryKind kind);

    // The graph's drags, for the selected filter: the new index goes to the
    // link group, the page shows it and sends it.
    void ApplyGraphFrequency(int index);
    void ApplyGraphGain(int gainIndex);
    void ApplyGraphQ(int q);

    int m_shownOutput = 0;
    int m_selectedFilter = -1;
    int m_selectedEqBand = -1;

    CDelayArrowRepeat m_arrows;

    // The values shown in the millisecond and meter edits.
    double m_delayMsec = 0.0;
    double m_delayMeters = 0.0;

    COutputGraph m_graph;
    CDisplayChSelector m_selector;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    OutputRecord& Shown();
    // Every output of the shown output's link group (itself included).
    void ForGroup(const std::function<void(OutputRecord& out, OutputRecord& kept)>& write);
    void PlaceControls();
    void ConnectControls();
    void ShowOutputTexts();
    void ShowDelayTexts(int meterWidth);
    void ShowOutputLevel();
    void ShowLinkLetters();
    void EnableOutputControls();
    void UpdateFilterButtons();
    void ShowFilterTexts();
    // HPF/LPF frequency edit, filter button icon and Off button from the record.
    void ShowFilterFrequency(int f);
    void SetOffButton(int f, bool on, bool enabled);
    bool FilterInUse(int f) const;
    bool FilterKept(int f) const;
    // HPF or LPF frequency index of the shown output.
    int FilterFrequency(int f) const;
    // The EQ band fields: record, link copy, edit text, redraw, send.
    void SetEqField(EqField field, int value, bool sendWholeBand);
    void StepEqField(EqField field, int delta);
    void SetFilterFrequency(int f, int index);
    // Sends the stored HPF (f 0) or LPF (1) frequency, after the type when
    // that was past its table.
    void SendFilterFrequency(int f);
    void SendEqBand();
    void SendEqBand(int e);  // EQ band e (0-2) of the shown output
    TypedField FilterFrequencyField();
    TypedField EqFieldEntry(EqField field);
    TypedField OutputLevelField();
    TypedField LimiterField();
    void SetLevel(int level);
    void MoveKnob(int top);
    // Ends the fader's and the arrows' presses (a refused typed value).
    void CancelPresses();
    // One arrow step of the delay, shown, not sent; true when it changed.
    bool StepDelay(bool up, std::uint32_t step);
    void PressArrowOrFader(QMouseEvent* event, bool doubleClick);
    void FocusDelayEdit(DelayEntryKind kind);
    void RefuseDelay(DelayEntryKind kind, const char* message, const std::string& caption);
    QRect WindowRect(int id) const;

    CFaderRepeat m_fader;
    int m_knobTop = 0;
    // Counts refusals of typed values, so a press can tell that the commit
    // its focus change caused was refused.
    unsigned m_refusals = 0;
};
