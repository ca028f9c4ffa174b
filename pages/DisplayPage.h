#pragma once
// Tab 13: the unit's front-panel display of the current program (six LEDs
// per output from its source, filters and muting) and a read-only table of
// each output's Source, HPF and LPF. It edits nothing but the record's
// ledState, which it computes, and sends nothing.
#include "pages/PageBase.h"

#include <QPointer>
#include <QRect>

class CControllerDlg;

class CDisplayPage : public CPageBase {
    Q_OBJECT
public:
    CDisplayPage();
    ~CDisplayPage() override;

    bool OnInitDialog() override;
    // Nothing to commit on this page.
    void OnOK() override {}

    // Recomputes ledState of output (0-5) and shows its lit LEDs; the main
    // window calls it after a muting change while this page is shown.
    void UpdateOutputLeds(int output);
    // Writes ledState of output (0-5) of the current program.
    void ComputeOutputLeds(int output);

    // [output][led], led 0-5 = IN-1, IN-2, HF, MF, LF, SLF: where the LED
    // pictures sit, in page coordinates.
    QRect m_ledCell[6][6];
    QPointer<QWidget> m_ledPicture[6][6];
    // [icon][output]: unlit LED frames (0-2) and their names (3-5).
    QPointer<QWidget> m_panelIcon[6][6];
    QPointer<QWidget> m_legendIcon[8];
    // [output][row]: Source, HPF, LPF.
    QPointer<QWidget> m_tableEdit[6][3];
    // The orange face over a lit IN-1 LED, one per output.
    QPointer<QWidget> m_in1Fill[6];
};
